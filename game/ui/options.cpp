// Opening and closing the options screen.
#include "game/ui/options.h"

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "game/ui/ui_bind.h"
#include "game/ui/ui_controller.h"

namespace tidewell {

// Opens and closes the options screen together with the UiController, and binds the buttons that
// do so. Show asks the controller first and may be refused; Close leaves the hiding to it, or
// hides the object directly when there is none.
void Options::ReadFields(const tw::Fields& f) { f.Read("ui", ui); }

void Options::OnCreate() {
  BindClick(*this, "Panel/Close", [this] { Close(); });
  BindClick(*this, "Dim", [this] { Close(); });
}

bool Options::Shown() const { return gameObject().ActiveSelf(); }

bool Options::Show() {
  if (ui && !ui->CanOpenMenus()) return false;
  gameObject().SetActive(true);
  if (ui) ui->ShowOptions();
  return true;
}

void Options::Hide() { gameObject().SetActive(false); }

void Options::Close() {
  // Two buttons lead here, so a close while the screen is already off is ignored.
  if (!Shown()) return;
  if (ui)
    ui->HideOptions();
  else
    Hide();
}

void MainOptionsBtn::ReadFields(const tw::Fields& f) { f.Read("options", options); }

void MainOptionsBtn::OnCreate() {
  BindClick(*this, "", [this] { OnClick(); });
}

void MainOptionsBtn::OnClick() {
  if (options) options->Show();
}

}  // namespace tidewell
