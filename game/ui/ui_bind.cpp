// Binding of buttons and toggles to the operations of the component that owns them.
#include "game/ui/ui_bind.h"

#include <string>

#include "engine/content/content_error.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "game/audio/sound_manager.h"

namespace tidewell {

namespace {
template <class T>
T& Control(tw::Component& owner, std::string_view path, const char* kind) {
  tw::GameObject* g = path.empty() ? &owner.gameObject() : owner.gameObject().FindChild(path);
  T* control = g ? g->GetComponent<T>() : nullptr;
  if (!control)
    throw tw::ContentError(owner.gameObject().Name(), std::string(path.empty() ? "." : path),
                           std::string("expected a ") + kind + " here");
  return *control;
}
}  // namespace

tw::Button* BindClick(tw::Component& owner, std::string_view path, std::function<void()> onClick) {
  tw::Button& b = Control<tw::Button>(owner, path, "Button");
  // Every press of a button is heard, before whatever it opens plays its own sound.
  b.onClick.Add([] {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundEffect("ui_button");
  });
  b.onClick.Add(std::move(onClick));
  return &b;
}

tw::Toggle* BindToggle(tw::Component& owner, std::string_view path, std::function<void(bool)> onChange) {
  tw::Toggle& t = Control<tw::Toggle>(owner, path, "Toggle");
  t.onValueChanged.Add(std::move(onChange));
  return &t;
}

}  // namespace tidewell
