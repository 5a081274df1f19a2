// The windowed game under SDL's dummy video driver: the window remembered between sessions, and
// full-resolution pictures at a forced pixel scale.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/game_window.h"
#include "app/options.h"
#include "app/windowed.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/screen.h"
#include "engine/platform/window_settings.h"
#include "tests/support/temp_dir.h"

namespace tidewell::app {
namespace {

using tidewell::testing::TempDir;

class WindowTest : public ::testing::Test {
 protected:
  void TearDown() override { tw::Screen::Reset(); }

  // A short session of the game.
  int Session(int frames = 3) {
    options.dataDir = dir.Path().string();
    WindowedOptions o;
    o.frames = frames;
    o.dataDir = options.dataDir;
    o.createGame = [&](const WindowedOptions& opened) { return MakeWindowedGame(options, opened.window); };
    return RunWindowed(o);
  }
  std::string SettingsFile() const { return dir.File(tw::WindowSettings::FileName); }

  TempDir dir;
  Options options;
};

TEST_F(WindowTest, TheRememberedSizeSurvivesARestart) {
  tw::WindowSettings s;
  s.width = 432;
  s.height = 860;
  ASSERT_TRUE(s.Store(SettingsFile()).Ok());
  for (int session = 0; session < 2; ++session) {
    ASSERT_EQ(Session(), 0);
    // Kept at the end of the session from the window as it was: the one it opened with.
    const tw::WindowSettings kept = tw::WindowSettings::Load(SettingsFile());
    EXPECT_EQ(kept.width, 432) << session;
    EXPECT_EQ(kept.height, 860) << session;
    EXPECT_FALSE(kept.fullscreen);
  }
  // Nothing of the window goes into the game's save file.
  std::ifstream save(dir.File("tidewell.sav"));
  std::stringstream text;
  text << save.rdbuf();
  EXPECT_EQ(text.str().find("fullscreen"), std::string::npos);
}

TEST_F(WindowTest, ADamagedSettingsFileStartsWithTheDefaults) {
  dir.Write(tw::WindowSettings::FileName, "{\"format\":\"tw-window\",\"width\":43");
  ASSERT_EQ(Session(), 0);
  std::ifstream in(SettingsFile());
  std::stringstream text;
  text << in.rdbuf();
  const auto kept = tw::WindowSettings::Parse(text.str());
  ASSERT_TRUE(kept.has_value()) << text.str();
  EXPECT_EQ(kept->width, 540);
  EXPECT_EQ(kept->height, 960);
}

TEST_F(WindowTest, ARememberedFullscreenOpensFullscreenAndIsKept) {
  tw::WindowSettings s;
  s.width = 432;
  s.height = 860;
  s.fullscreen = true;
  ASSERT_TRUE(s.Store(SettingsFile()).Ok());
  ASSERT_EQ(Session(), 0);
  const tw::WindowSettings kept = tw::WindowSettings::Load(SettingsFile());
  EXPECT_TRUE(kept.fullscreen);
  EXPECT_EQ(kept.width, 432);
  EXPECT_EQ(kept.height, 860);
}

TEST_F(WindowTest, FullscreenTwiceComesBackToTheSameWindow) {
  tw::WindowSettings s;
  s.width = 432;
  s.height = 860;
  ASSERT_TRUE(s.Store(SettingsFile()).Ok());
  // F11 presses land in the window's queue before the first frame's events are read.
  const auto session = [&](int presses) {
    options.dataDir = dir.Path().string();
    WindowedOptions o;
    o.frames = 5;
    o.dataDir = options.dataDir;
    o.createGame = [&](const WindowedOptions& opened) {
      for (int i = 0; i < presses; ++i) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F11;
        e.key.windowID = SDL_GetWindowID(opened.window);
        SDL_PushEvent(&e);
      }
      return MakeWindowedGame(options, opened.window);
    };
    return RunWindowed(o);
  };
  ASSERT_EQ(session(2), 0);
  tw::WindowSettings kept = tw::WindowSettings::Load(SettingsFile());
  EXPECT_FALSE(kept.fullscreen);
  EXPECT_EQ(kept.width, 432);
  EXPECT_EQ(kept.height, 860);
  // Once: fullscreen is kept, and so is the window to come back to.
  ASSERT_EQ(session(1), 0);
  kept = tw::WindowSettings::Load(SettingsFile());
  EXPECT_TRUE(kept.fullscreen);
  EXPECT_EQ(kept.width, 432);
  EXPECT_EQ(kept.height, 860);
  ASSERT_EQ(session(1), 0);
  kept = tw::WindowSettings::Load(SettingsFile());
  EXPECT_FALSE(kept.fullscreen);
  EXPECT_EQ(kept.width, 432);
  EXPECT_EQ(kept.height, 860);
}

struct Picture {
  int w = 0, h = 0;
  std::vector<float> luma;  // 0..1
  float At(int x, int y) const { return luma[static_cast<size_t>(y) * w + x]; }
};

Picture Load(const std::string& file) {
  Picture p;
  int n = 0;
  unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &n, 3);
  if (!data) return p;
  p.luma.resize(static_cast<size_t>(p.w) * p.h);
  for (size_t i = 0; i < p.luma.size(); ++i)
    p.luma[i] = (0.2126f * data[3 * i] + 0.7152f * data[3 * i + 1] + 0.0722f * data[3 * i + 2]) / 255.0f;
  stbi_image_free(data);
  return p;
}

// The picture twice as large, filtered as a stretched texture would be.
Picture Stretched(const Picture& p) {
  Picture s;
  s.w = p.w * 2, s.h = p.h * 2;
  s.luma.resize(static_cast<size_t>(s.w) * s.h);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const float fx = std::clamp((x + 0.5f) / 2 - 0.5f, 0.0f, p.w - 1.0f);
      const float fy = std::clamp((y + 0.5f) / 2 - 0.5f, 0.0f, p.h - 1.0f);
      const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
      const int x1 = std::min(x0 + 1, p.w - 1), y1 = std::min(y0 + 1, p.h - 1);
      const float ax = fx - x0, ay = fy - y0;
      const float top = p.At(x0, y0) * (1 - ax) + p.At(x1, y0) * ax;
      const float bottom = p.At(x0, y1) * (1 - ax) + p.At(x1, y1) * ax;
      s.luma[static_cast<size_t>(y) * s.w + x] = top * (1 - ay) + bottom * ay;
    }
  return s;
}

// Mean width in pixels of the rises from the dark water into the title's bright letters, along
// the rows of the band [y0, y1): the pixels strictly between the last dark one and the first
// bright one.
double MeanRise(const Picture& p, int y0, int y1) {
  double sum = 0;
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    int lastDark = -1;
    for (int x = 0; x < p.w; ++x) {
      const float v = p.At(x, y);
      if (v <= 0.45f) lastDark = x;
      if (v >= 0.85f && lastDark >= 0) {
        sum += x - lastDark - 1;
        ++count;
        lastDark = -1;
      }
    }
  }
  return count > 0 ? sum / count : 1e9;
}

TEST_F(WindowTest, AForcedScaleDrawsTheWholePictureAtFullResolution) {
  options.dataDir = dir.Path().string();
  auto shoot = [&](int scale, const std::string& file) {
    WindowedOptions o;
    o.frames = 20;
    o.screenshot = file;
    o.dataDir = options.dataDir;
    o.pixelScale = scale;
    o.createGame = [&](const WindowedOptions& opened) { return MakeWindowedGame(options, opened.window); };
    return RunWindowed(o);
  };
  ASSERT_EQ(shoot(1, dir.File("x1.png")), 0);
  ASSERT_EQ(shoot(2, dir.File("x2.png")), 0);
  const Picture one = Load(dir.File("x1.png")), two = Load(dir.File("x2.png"));
  ASSERT_EQ(one.w, 540);
  ASSERT_EQ(one.h, 960);
  ASSERT_EQ(two.w, 1080);
  ASSERT_EQ(two.h, 1920);
  // The title's band (the upper fifth, where "TIDEWELL" stands).
  const double sharp = MeanRise(two, 1920 * 16 / 100, 1920 * 24 / 100);
  const double stretched = MeanRise(Stretched(one), 1920 * 16 / 100, 1920 * 24 / 100);
  std::printf("title rise: %.2f px drawn at 2x, %.2f px when the 1x picture is stretched\n", sharp,
              stretched);
  EXPECT_LE(sharp, 1.5);
  EXPECT_LT(sharp, 0.75 * stretched);
}

}  // namespace
}  // namespace tidewell::app
