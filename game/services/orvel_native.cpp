// The bridge calls, routed to the platform's current bridge.
#include "game/services/orvel_native.h"

#include <string>
#include <vector>

#include "engine/platform/data_folder.h"
#include "engine/platform/native_bridge.h"
#include "engine/render/image.h"
#include "engine/save/durable_file.h"

namespace orvel::native {

// Passes the game's requests to the bridge the platform has at that moment, and reports a missing
// bridge as a plain failure. The bridge is looked up on each call and not kept. Share does more
// than forward: it encodes the picture, writes it to the data folder and only then gives the
// bridge the path.
bool OrvelNative::Review(std::string_view androidPackageName, std::string_view iosAppId) {
  tw::NativeBridge* bridge = tw::CurrentNativeBridge();
  return bridge && bridge->Review(androidPackageName, iosAppId);
}

bool OrvelNative::ShowAppInStore(std::string_view androidPackageName, std::string_view iosAppId) {
  tw::NativeBridge* bridge = tw::CurrentNativeBridge();
  return bridge && bridge->ShowAppInStore(androidPackageName, iosAppId);
}

bool OrvelNative::ShowFacebookPage(std::string_view pageName, std::string_view pageId) {
  tw::NativeBridge* bridge = tw::CurrentNativeBridge();
  return bridge && bridge->ShowFacebookPage(pageName, pageId);
}

std::filesystem::path OrvelNative::ScreenshotPath() {
  return std::filesystem::path(tw::DataFolder::Path()) / ScreenshotFileName;
}

ShareOutcome OrvelNative::Share(std::string_view shareText, const tw::Image& image) {
  const std::vector<uint8_t> png = image.EncodePng(/*dropAlpha=*/true);
  if (png.empty()) return ShareOutcome::PictureNotWritten;
  const std::filesystem::path path = ScreenshotPath();
  // The view borrows the bytes of `png`, which must stay alive until the write is done.
  const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  // A picture that did not reach the disk whole is never handed to the share sheet.
  if (!tw::WriteFileAtomically(path, bytes).Ok()) return ShareOutcome::PictureNotWritten;
  tw::NativeBridge* bridge = tw::CurrentNativeBridge();
  // The && binds before the ?:, so without a bridge the result is NotShared, although the picture
  // is already on disk.
  return bridge && bridge->Share(shareText, path) ? ShareOutcome::Shared : ShareOutcome::NotShared;
}

}  // namespace orvel::native
