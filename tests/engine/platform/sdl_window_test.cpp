// The SDL window under SDL's dummy video driver: fullscreen there and back, the keys that toggle
// it, and what the window reports to be remembered.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/window.h"

namespace tw {
namespace {

// Opens an SDL window and checks how it enters and leaves fullscreen, what its keys do and which
// size Settings() reports for the next start. Tests act on the window or push SDL key events, then
// call PumpEvents, which handles what is waiting and puts game input in the queue. Screen is
// shared state that follows the window's picture, so it is reset once the window is gone.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions o;
    o.width = 432;
    o.height = 860;
    std::string error;
    window = Window::Open(o, &error);
    ASSERT_NE(window, nullptr) << error;
    // Handles the events that opening caused, so each test starts from a settled window.
    Pump();
  }
  void TearDown() override {
    window.reset();
    Screen::Reset();
  }
  void Pump() { window->PumpEvents(queue); }
  void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // The id marks the event as meant for this window. Only key-down is sent, so toggles must act
    // on the press.
    e.key.windowID = SDL_GetWindowID(window->Handle());
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
    Pump();
  }
  // Asks SDL rather than the Window, so the checks do not rest on what Window believes.
  std::pair<int, int> Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window->Handle(), &w, &h);
    return {w, h};
  }

  std::unique_ptr<Window> window;
  InputQueue queue;
};

TEST_F(SdlWindowTest, FullscreenTwiceComesBackToTheSameWindow) {
  const auto before = Size();
  ASSERT_EQ(before, (std::pair{432, 860}));
  // A second round would show a size that drifts with each trip.
  for (int round = 0; round < 2; ++round) {
    window->SetFullscreen(true);
    Pump();
    ASSERT_TRUE(window->Fullscreen());
    // The display's whole area, with the portrait picture centred between side bars.
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0);
    const PictureRect p = window->Picture();
    EXPECT_EQ(p.h, mode.h);
    // Full height at 9:16: a 1080-high display gives 607.5, rounded to 608, and at 1920 wide the
    // left bar is (1920 - 608) / 2 = 656.
    EXPECT_EQ(p.w, static_cast<int>(std::lround(mode.h * 9.0 / 16.0)));
    EXPECT_EQ(p.x, (mode.w - p.w) / 2);
    EXPECT_EQ(Screen::Width(), p.w);
    // What is remembered is the window to come back to, and that it was fullscreen.
    const WindowSettings s = window->Settings();
    EXPECT_EQ(s.width, 432);
    EXPECT_EQ(s.height, 860);
    EXPECT_TRUE(s.fullscreen);
    window->SetFullscreen(false);
    Pump();
    EXPECT_FALSE(window->Fullscreen());
    EXPECT_EQ(Size(), before) << "round " << round;
    // 432 by 860 is narrower than 9:16, yet in a window the picture has no bars and fills it all.
    EXPECT_EQ(window->Picture(), (PictureRect{0, 0, 432, 860}));
    EXPECT_FALSE(window->Settings().fullscreen);
  }
}

TEST_F(SdlWindowTest, F11AndAltEnterToggleFullscreenAndEscapeStaysTheBackKey) {
  Key(SDLK_F11);
  EXPECT_TRUE(window->Fullscreen());
  Key(SDLK_F11);
  EXPECT_FALSE(window->Fullscreen());
  // The two presses cover both Alt keys and both Enter keys.
  Key(SDLK_RETURN, KMOD_LALT);
  EXPECT_TRUE(window->Fullscreen());
  Key(SDLK_KP_ENTER, KMOD_RALT);
  EXPECT_FALSE(window->Fullscreen());
  Key(SDLK_RETURN);  // Enter alone does nothing
  EXPECT_FALSE(window->Fullscreen());
  // Neither the toggles nor Enter alone reach the game as input.
  EXPECT_TRUE(queue.Empty());
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(window->Fullscreen());
  std::vector<InputEvent> events;
  queue.TakeDue(0, events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, InputEventType::Back);
}

TEST_F(SdlWindowTest, ANewSizeIsWhatIsRemembered) {
  SDL_SetWindowSize(window->Handle(), 400, 800);
  // The window learns its new size from SDL's events, so they are pumped before asking.
  Pump();
  const WindowSettings s = window->Settings();
  EXPECT_EQ(s.width, 400);
  EXPECT_EQ(s.height, 800);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_EQ(Screen::Width(), 400);
}

TEST(SdlWindowScale, AForcedScaleOpensMorePixelsAndRemembersPoints) {
  WindowOptions o;
  // Width and height keep their defaults of 540 by 960 points, which scale 2 turns into 1080 by
  // 1920 pixels.
  o.pixelScale = 2;
  auto window = Window::Open(o);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Picture(), (PictureRect{0, 0, 1080, 1920}));
  EXPECT_EQ(Screen::Width(), 1080);
  // Points, not pixels: remembering 1080 would double the window again at the next start.
  EXPECT_EQ(window->Settings().width, 540);
  EXPECT_EQ(window->Settings().height, 960);
  // No fixture here, so the test does the clean-up itself, window first.
  window.reset();
  Screen::Reset();
}

}  // namespace
}  // namespace tw
