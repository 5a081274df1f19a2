// Template names of the animation components.
#include "engine/anim/anim_components.h"

#include "engine/anim/animation_events.h"
#include "engine/anim/animator.h"
#include "engine/content/component_registry.h"

namespace tw {

void RegisterAnimComponents() {
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<AnimationEvents>("AnimationEvents");
}

}  // namespace tw
