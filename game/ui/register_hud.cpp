// Template names of the interface: counters, score panels, the screens' buttons and toggles, the
// mission panel, the shop as the screen flow sees it, and the essence flights' picture.
#include "game/ui/register_hud.h"

#include "engine/content/component_registry.h"
#include "game/progress/shop.h"
#include "game/progress/shop_panel.h"
#include "game/progress/shop_slot.h"
#include "game/progress/warp_egg.h"
#include "game/rewards/ui_essence.h"
#include "game/ui/hand_animation.h"
#include "game/ui/ingame_level.h"
#include "game/ui/ingame_pickups.h"
#include "game/ui/ingame_score.h"
#include "game/ui/main_end_score.h"
#include "game/ui/main_high_score.h"
#include "game/ui/main_shop_btn.h"
#include "game/ui/options.h"
#include "game/ui/options_controls.h"
#include "game/ui/save_notice.h"
#include "game/ui/ui_missions.h"
#include "game/ui/ui_title.h"

namespace tidewell {

// Ties strings to component classes in the engine's registry, so that a template can ask for a
// component by name. Each call gives the class as the template argument and its name as text. The
// compiler checks the class but not the string, so a class renamed here also needs its string to
// go on matching the name the templates carry. The calls share no state of their own.
void RegisterHudComponents() {
  using tw::ComponentRegistry;
  ComponentRegistry::Register<IngameScore>("IngameScore");
  ComponentRegistry::Register<IngameLevel>("IngameLevel");
  ComponentRegistry::Register<IngamePickups>("IngamePickups");
  ComponentRegistry::Register<HandAnimation>("HandAnimation");
  ComponentRegistry::Register<MainEndScore>("MainEndScore");
  ComponentRegistry::Register<MainHighScore>("MainHighScore");
  ComponentRegistry::Register<UiTitle>("UiTitle");
  ComponentRegistry::Register<MainShopBtn>("MainShopBtn");
  ComponentRegistry::Register<MainOptionsBtn>("MainOptionsBtn");
  ComponentRegistry::Register<Options>("Options");
  // The next three classes are all declared in options_controls.h. Each sits on the same object as
  // the button or toggle it serves, so a template places the pair together.
  ComponentRegistry::Register<OptionsAchievementBtn>("OptionsAchievementBtn");
  ComponentRegistry::Register<OptionsGooglePlayToggle>("OptionsGooglePlayToggle");
  ComponentRegistry::Register<OptionsSoundToggle>("OptionsSoundToggle");
  ComponentRegistry::Register<SaveNotice>("SaveNotice");
  ComponentRegistry::Register<UiMissions>("UiMissions");
  ComponentRegistry::Register<Shop>("Shop");
  ComponentRegistry::Register<ShopSlot>("ShopSlot");
  ComponentRegistry::Register<ShopEssence>("ShopEssence");
  ComponentRegistry::Register<ShopUi>("ShopUi");
  // The screen flow reaches this one through its PreGameOffer base, not by this name.
  ComponentRegistry::Register<WarpEgg>("WarpEgg");
  ComponentRegistry::Register<UiEssence>("UiEssence");
}

}  // namespace tidewell
