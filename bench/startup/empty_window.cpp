// The floor for the start-up comparison: a 540x960 window with an accelerated renderer that
// presents three frames and exits, reporting what the game reports (--startup-report).
// With --textured it also draws one small texture each frame: what drawing anything at all costs
// the driver (with Mesa's software OpenGL, its shader compiler is paged in by the first draw).
#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {
long long RealtimeNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}
}  // namespace

int main(int argc, char** argv) {
  const bool textured = argc > 1 && std::strcmp(argv[1], "--textured") == 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960,
                                        SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Texture* texture = nullptr;
  if (textured) {
    std::vector<Uint32> pixels(64 * 64, 0xC0FFFFFFu);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
    if (texture) {
      SDL_UpdateTexture(texture, nullptr, pixels.data(), 64 * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
  }
  for (int frame = 0; frame < 3; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 8, 24, 40, 255);
    SDL_RenderClear(renderer);
    if (texture) {
      SDL_Rect r{238, 448, 64, 64};
      SDL_RenderCopy(renderer, texture, nullptr, &r);
    }
    SDL_RenderPresent(renderer);
    if (frame == 0) std::printf("{\"firstPresentNs\":%lld}\n", RealtimeNs());
  }
  if (texture) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("{\"peakRssKb\":%ld}\n", usage.ru_maxrss);
  return 0;
}
