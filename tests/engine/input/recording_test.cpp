// Recording input, saving and loading it, replaying it; broken recordings; steady frames.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_recording.h"
#include "gesture_test_scene.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/temp_dir.h"

namespace {

using input_test::GestureScene;
using tw::InputEvent;
using tw::InputEventType;

using Recording = GestureScene;

// Two empty frames come first, so the recorded frame numbers don't simply start at 1. The run is
// saved, loaded and pushed back into the same running system, and the two gesture logs are
// compared entry by entry.
TEST_F(Recording, ReplayGivesTheSameGestures) {
  tidewell::testing::TempDir dir;
  system.StartRecording();
  Frames(2);
  system.Queue().Push(InputEventType::Down, 0, 120.5f, 300.25f);  // stamped by the frame that takes it
  Frames(1);
  for (int i = 0; i < 4; ++i) {
    Push(InputEventType::Move, 120.5f + 10 * i, 300.25f);
    Frames(1);
  }
  Push(InputEventType::Up, 160, 310);
  Push(InputEventType::Back, 0, 0);
  Frames(3);
  system.StopRecording();
  // One down, four moves, one up and one back key make seven. A shorter list would mean that a
  // kind of event was not recorded.
  ASSERT_EQ(system.Recording().size(), 7u);
  // The down was pushed without a frame after two empty frames, so it carries the number of the
  // third, which took it.
  EXPECT_EQ(system.Recording()[0].frame, 3);
  std::string file = dir.File("run.input");
  // The screen turned to landscape in the middle, on a display that tells its density.
  const std::vector<tw::RecordedScreen> screens = {{0, 540, 960, 160, std::nullopt},
                                                   {5, 960, 540, 96.5f, tw::Vec2{96, 97}}};
  // The session length is given as 0 although the last two events are stamped 8. The length read
  // back below must therefore come from the lines themselves.
  ASSERT_TRUE(tw::SaveInputRecording(file, {system.Recording(), screens, 0}));
  // A copy, because the log is cleared before the replay fills it again.
  std::vector<input_test::Logged> original = gestures;

  tw::InputRecording loaded;
  std::string error;
  ASSERT_TRUE(tw::LoadInputRecording(file, loaded, &error)) << error;
  EXPECT_EQ(loaded.events, system.Recording());
  EXPECT_EQ(loaded.screens, screens);
  EXPECT_EQ(loaded.frames, system.Recording().back().frame);  // at least its last line's frame

  // Fed again later, every frame shifted by the same amount.
  gestures.clear();
  // The first run took 10 frames, so the down of frame 3 returns in frame 13 and the up of frame 8
  // in frame 18. The 12 frames run below reach frame 22, past the last event.
  int start = runtime.Time().frameCount;
  system.Queue().PushAll(loaded.events, start);
  Frames(12);
  // The loop below indexes both logs with one counter, so a difference in length has to stop the
  // test here.
  ASSERT_EQ(gestures.size(), original.size());
  for (size_t i = 0; i < gestures.size(); ++i) {
    EXPECT_EQ(gestures[i].type, original[i].type) << i;
    EXPECT_EQ(gestures[i].frame - start, original[i].frame) << i;
    EXPECT_EQ(gestures[i].position, original[i].position) << i;
  }
}

// Each text is loaded over a recording that already holds something. The load must fail, name the
// file and the reason, and leave the old content as it was.
TEST(InputRecordingFile, BrokenFilesAreRefusedAndChangeNothing) {
  tidewell::testing::TempDir dir;
  struct Case {
    const char* what;
    const char* text;
    const char* error;  // part of the message
  } cases[] = {
      {"another kind of file", "hello\n1 D 0 1 2\n", "not an input recording"},
      {"an unknown type", "tidewell-input 1\n1 X 0 1 2\n", ":2: unknown event type"},
      {"a missing field", "tidewell-input 1\n1 D 0 1\n", ":2: expected"},
      {"a field too many", "tidewell-input 1\n1 D 0 1 2 3\n", ":2: expected"},
      {"a finger out of range", "tidewell-input 1\n1 D 10 1 2\n", "finger out of range"},
      {"frames going back", "tidewell-input 1\n5 D 0 1 2\n4 U 0 1 2\n", ":3: frames"},
      {"frame zero", "tidewell-input 1\n0 D 0 1 2\n", "frames"},
      {"not a number", "tidewell-input 1\n1 D 0 nan 2\n", ":2:"},
      {"far off", "tidewell-input 1\n1 D 0 1e30 2\n", "usable number"},
      {"an empty file", "", "empty"},
      {"cut off before the end line", "tidewell-input 2\n1 D 0 1 2\n3 U 0 1 2\n", ":3: cut off"},
      {"cut off inside a line", "tidewell-input 2\n1 D 0 1 2\n3 U 0 1", ":3: expected"},
      {"an end before the last event", "tidewell-input 2\n9 D 0 1 2\nend 4\n", ":3: the session ends"},
      {"a bad end", "tidewell-input 2\nend many\n", ":2: expected end"},
      {"lines after the end", "tidewell-input 2\nend 4\n5 D 0 1 2\n", ":3: nothing may follow"},
      {"a screen without a size", "tidewell-input 2\nscreen 0 540\nend 1\n", ":2: expected screen"},
      {"a screen of no pixels", "tidewell-input 2\nscreen 0 0 960 160\nend 1\n", ":2: screen size"},
      {"a huge screen", "tidewell-input 2\nscreen 0 540 99999 160\nend 1\n", ":2: screen size"},
      {"a screen of no density", "tidewell-input 2\nscreen 0 540 960 0\nend 1\n", ":2: screen density"},
      {"half a metrics density", "tidewell-input 2\nscreen 0 540 960 160 96\nend 1\n", ":2: expected screen"},
      {"a screen going back", "tidewell-input 2\n4 D 0 1 2\nscreen 3 540 960 160\nend 5\n", ":3: frames"},
      {"an event before its screen", "tidewell-input 2\nscreen 3 540 960 160\n2 D 0 1 2\nend 5\n",
       ":3: frames"},
      {"a screen in a version 1 file", "tidewell-input 1\nscreen 0 540 960 160\n", ":2: expected <frame>"},
  };
  for (const Case& c : cases) {
    dir.Write("bad.input", c.text);
    // One event and a length of 9 that no case text contains, so a loader that cleared or filled
    // its target before finding the error would be caught.
    tw::InputRecording kept{{{7, InputEventType::Down, 0, 1, 1}}, {}, 9};
    std::string error;
    EXPECT_FALSE(tw::LoadInputRecording(dir.File("bad.input"), kept, &error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find("bad.input"), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(kept.events.size(), 1u) << c.what;
    EXPECT_EQ(kept.frames, 9) << c.what;
  }
  tw::InputRecording recording;
  EXPECT_FALSE(tw::LoadInputRecording(dir.File("missing.input"), recording));
  // Saving does not create the folders on the way; a path through a missing one is a plain
  // failure.
  EXPECT_FALSE(tw::SaveInputRecording(dir.File("no/such/folder/x.input"), recording));

  // A version 1 file has no end line: it lasts to its last event.
  dir.Write("old.input", "tidewell-input 1\n3 D 0 1 2\n8 U 0 1 2\n");
  ASSERT_TRUE(tw::LoadInputRecording(dir.File("old.input"), recording));
  EXPECT_EQ(recording.events.size(), 2u);
  EXPECT_EQ(recording.frames, 8);
}

TEST_F(Recording, HeldFingerFramesAllocateNothing) {
  // The horizontal position runs from 100 to 149 and starts over, so there is a real move event to
  // handle in each measured frame, not just a resting finger.
  auto frame = [&](int i) {
    Push(InputEventType::Move, 100.0f + static_cast<float>(i % 50), 500);
    Frames(1);
  };
  Push(InputEventType::Down, 100, 500);
  // The fixture's own log must not grow while counting. One start and 360 touch-downs need 361
  // places, far fewer than are reserved.
  gestures.reserve(4096);
  // Warm-up: buffers that grow on first use do so here, before the count is read.
  for (int i = 0; i < 60; ++i) frame(i);
  long before = tidewell::testing::AllocationCount();
  for (int i = 0; i < 300; ++i) frame(i);
  EXPECT_EQ(tidewell::testing::AllocationCount() - before, 0);
  // Had the touch ended on the way, the measured frames would have been idle ones and the zero
  // would prove nothing.
  EXPECT_TRUE(system.IsFingerDown(0));
}

}  // namespace
