// How controls of the interface reach the operations they stand for.
//
// One way for every screen: a component binds the controls it answers to in its OnCreate, with
// these helpers, by the control's path from its own object ("" for the object itself). Content
// only places the controls; nothing in a template names an operation. A control that is missing
// is a fault of the template and fails loudly, naming the path. Subscriptions live as long as the
// control, which is the component's own object or a child of it.
//
//   void MainShopBtn::OnCreate() { BindClick(*this, "", [this] { OnClick(); }); }
//   void Options::OnCreate() { BindClick(*this, "Panel/Close", [this] { Close(); }); }
#pragma once

#include <functional>
#include <string_view>

namespace tw {
class Button;
class Component;
class Toggle;
}  // namespace tw

namespace tidewell {

/// Calls `onClick` whenever the Button at `path` is clicked; returns the button.
tw::Button* BindClick(tw::Component& owner, std::string_view path, std::function<void()> onClick);
/// Calls `onChange` with the new state whenever the Toggle at `path` changes; returns the toggle.
tw::Toggle* BindToggle(tw::Component& owner, std::string_view path, std::function<void(bool)> onChange);

}  // namespace tidewell
