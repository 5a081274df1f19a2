// The installed renderer, and the shared null renderer used when none is installed.
#include "engine/render/renderer.h"

namespace tw {

namespace {
Renderer* installed = nullptr;
uint32_t serial = 1;

Renderer& SharedNull() {
  static std::unique_ptr<Renderer> null = CreateNullRenderer();
  return *null;
}
}  // namespace

Renderer& Renderer::Current() { return installed ? *installed : SharedNull(); }

void Renderer::SetCurrent(Renderer* renderer) {
  if (renderer == installed) return;
  installed = renderer;
  ++serial;
}

uint32_t Renderer::CurrentSerial() { return serial; }

}  // namespace tw
