// Which content folder the game uses: an explicit one, the installed one, then the source tree's.
#include "app/content_folder.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace tidewell::app {
namespace {

// Lays out small folder trees in a temporary directory and checks which one FindContentFolder
// picks. The tests write marker files through dir_ and then call Find, which clears error_ first,
// so a message checked afterwards comes from the latest call. Find turns an absent result into an
// empty string.
class ContentFolderTest : public ::testing::Test {
 protected:
  std::string Find(std::string_view requested, std::string_view builtIn) {
    error_.clear();
    auto found = FindContentFolder(requested, exe_, builtIn, error_);
    return found ? *found : "";
  }
  std::string Path(const std::string& relative) {
    return (dir_.Path() / relative).lexically_normal().string();
  }

  // Must stay declared before exe_, whose initializer calls dir_.Path().
  testing::TempDir dir_;
  std::string exe_ = (dir_.Path() / "prefix" / "bin").string() + "/";
  std::string error_;
};

TEST_F(ContentFolderTest, PicksTheFirstFolderThatHoldsContent) {
  dir_.Write("prefix/bin/content/settings.json", "{}");
  dir_.Write("source/content/settings.json", "{}");
  std::string source = Path("source/content");
  EXPECT_EQ(Find("", source), Path("prefix/bin/content"));

  // With both present, the share folder next to bin outranks the one inside bin.
  dir_.Write("prefix/share/tidewell/content/settings.json", "{}");
  EXPECT_EQ(Find("", source), Path("prefix/share/tidewell/content"));
}

TEST_F(ContentFolderTest, FallsBackToTheSourceTreeWhenNothingIsInstalled) {
  dir_.Write("prefix/share/tidewell/content/readme.txt", "not content: no settings.json");
  dir_.Write("source/content/settings.json", "{}");
  EXPECT_EQ(Find("", Path("source/content")), Path("source/content"));
}

TEST_F(ContentFolderTest, AnExplicitFolderWinsAndMustExist) {
  dir_.Write("prefix/share/tidewell/content/settings.json", "{}");
  // No settings.json here: a requested folder is accepted without one.
  dir_.Write("mine/x.json", "{}");
  EXPECT_EQ(Find(Path("mine"), ""), Path("mine"));

  // The built-in folder does hold content, yet a missing requested folder gives no result instead
  // of falling back to it.
  EXPECT_EQ(Find(Path("missing"), Path("prefix/share/tidewell/content")), "");
  EXPECT_NE(error_.find("--content-dir"), std::string::npos) << error_;
  EXPECT_NE(error_.find("no such folder"), std::string::npos) << error_;

  dir_.Write("a-file", "");
  EXPECT_EQ(Find(Path("a-file"), ""), "") << "a file is not a folder";
}

TEST_F(ContentFolderTest, NoContentAnywhereNamesWhereItLooked) {
  EXPECT_EQ(Find("", Path("nowhere")), "");
  // The message has to name the built-in path as well as the installed place.
  EXPECT_NE(error_.find(Path("nowhere")), std::string::npos) << error_;
  EXPECT_NE(error_.find("share"), std::string::npos) << error_;
}

}  // namespace
}  // namespace tidewell::app
