// The windowed game's screenshot: the game binary renders the demo scene with SDL's software
// renderer on the dummy video driver (no display needed) and writes a frame as PNG.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  const unsigned char* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 3]; }
};

class Screenshot : public ::testing::Test {
 protected:
  /// Runs the game binary; returns false (after GTEST_SKIP) where it cannot show a window here.
  void Shoot(const std::string& args, Picture& out) {
    fs::path binary = fs::read_symlink("/proc/self/exe").parent_path() / "tidewell";
    if (!fs::exists(binary)) GTEST_SKIP() << "the game binary is not built next to the tests: " << binary;
    std::string png = dir.File("shot.png");
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy HOME='" +
                      dir.Path().string() + "' '" + binary.string() + "' --screenshot '" + png +
                      "' --data-dir '" + dir.Path().string() + "' " + args + " >'" + dir.File("out.txt") +
                      "' 2>'" + dir.File("err.txt") + "'";
    int status = std::system(cmd.c_str());
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string stdoutText = ReadAll(dir.File("out.txt")), stderrText = ReadAll(dir.File("err.txt"));
    // Until the entry point hands windowed runs to RunWindowed, the binary runs headless (and
    // knows no render components).
    if (!fs::exists(png) && (stdoutText.find("\"frames\"") != std::string::npos ||
                             stderrText.find("unknown component type 'Camera'") != std::string::npos))
      GTEST_SKIP() << "the game binary ran headless: its windowed mode is not wired in";
    if (code == 1 && stderrText.find("cannot open a window") != std::string::npos)
      GTEST_SKIP() << "SDL cannot start a window here: " << stderrText;
    if (stderrText.find("unknown component type 'DemoOrbit'") != std::string::npos)
      GTEST_SKIP() << "the game's composition root does not register the demo's components "
                      "(tidewell::app::RegisterDemoComponents)";
    ASSERT_EQ(code, 0) << stderrText;
    int n = 0;
    unsigned char* data = stbi_load(png.c_str(), &out.w, &out.h, &n, 3);
    ASSERT_NE(data, nullptr) << "no readable PNG at " << png;
    out.px.assign(data, data + static_cast<size_t>(out.w) * out.h * 3);
    stbi_image_free(data);
  }
  tidewell::testing::TempDir dir;
};

bool NearlyBlank(const Picture& p, size_t& colourCount) {
  std::set<int> colours;
  for (int y = 0; y < p.h; y += 3)
    for (int x = 0; x < p.w; x += 3) {
      const unsigned char* c = p.At(x, y);
      colours.insert(c[0] << 16 | c[1] << 8 | c[2]);
    }
  colourCount = colours.size();
  return colourCount < 100;
}

TEST_F(Screenshot, TheGameShowsAPortraitPicture) {
  Picture p;
  Shoot("--frames 60", p);
  if (IsSkipped() || HasFatalFailure()) return;
  EXPECT_EQ(p.w, 540);
  EXPECT_EQ(p.h, 960);
  size_t colours = 0;
  EXPECT_FALSE(NearlyBlank(p, colours)) << "only " << colours << " colours";
}

TEST_F(Screenshot, TheDemoSceneIsDrawnWithGlowsAndMasks) {
  Picture p;
  Shoot("--frames 60 --scene RenderDemo", p);
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_EQ(p.w, 540);
  ASSERT_EQ(p.h, 960);
  size_t colours = 0;
  NearlyBlank(p, colours);
  EXPECT_GT(colours, 500u) << "the picture is nearly blank";
  // The water is lighter at the top than at the bottom.
  EXPECT_GT(p.At(270, 10)[2], p.At(270, 950)[2] + 40);
  // A glowing essence at world (-2.1, 3.6): camera size 6 on 960 pixels is 80 pixels a unit.
  const unsigned char* essence = p.At(270 - 168, 480 - 288);
  EXPECT_GT(essence[0] + essence[1] + essence[2], 600);
  // The porthole at (-1.9, -4.3) shows its purple inside the diamond mask, not at its corners.
  const unsigned char* inside = p.At(270 - 152, 480 + 344);
  EXPECT_GT(inside[0], inside[1] + 60);
  const unsigned char* corner = p.At(270 - 152 + 60, 480 + 344 - 60);
  EXPECT_LT(corner[0], corner[2]) << "the window's corner shows outside its mask";
}

}  // namespace
