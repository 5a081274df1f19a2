// Validation of every content file at start-up, so that a content mistake fails before play.
#pragma once

#include <string>

namespace tidewell {

/// Checks every .json file under the content folder through the reader its folder has: templates
/// and scenes are built once as throw-away copies (tw::Prefab::Check: typed fields, no unread
/// keys, references linked), data files go through the loaders play uses. A file in a folder that
/// no reader claims fails too, so new content cannot slip past: give a new folder its reader in
/// content_check.cpp. Throws tw::ContentError naming the file and the field. Needs a current
/// Runtime with every component type registered (GameHost does both). Returns the files checked.
int CheckAllContent();

/// CheckAllContent once per content folder and process (GameHost::Boot calls this).
void CheckContentOnce();

/// CheckContentOnce in a runtime of its own, for the window's content worker while the window
/// opens, so that GameHost::Boot finds it done. Nothing else may make objects or touch content
/// until it returns, and no other Runtime may exist. Throws what CheckAllContent throws.
void CheckContentAside();

}  // namespace tidewell
