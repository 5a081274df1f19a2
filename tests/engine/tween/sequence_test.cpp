// Sequences: placement by append, insert, join and interval; callback order; loops; kill; links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/tween/tween_fixture.h"

namespace tw {
namespace {

using testing_support::Prop;

// Builds sequences from small property tweens, steps the runtime a known number of frames and
// checks values and event order. Callbacks made by Logger append a name and the current frame to a
// shared log, so one comparison covers both order and timing. At 60 frames a second, an event at
// 0.25 s is expected as "@15" and one at 1.5 s as "@90".
class SequenceTest : public testing_support::TweenFixture {
 protected:
  void Log(const std::string& what) { log.push_back(what + "@" + std::to_string(Frame())); }
  TweenCallback Logger(std::string what) {
    // The name is moved into the closure because the callback runs long after Logger has returned.
    // The closure also holds the fixture pointer, so it must not run once the fixture is gone.
    return [this, what = std::move(what)] { Log(what); };
  }
  std::vector<std::string> log;
};

TEST_F(SequenceTest, AppendInsertIntervalAndCallbacksRunInTimeOrder) {
  Prop a, b, c;
  Sequence s = Sequence::Create();
  // Append and the interval extend the end: a fills 0 to 1 s, cb1 sits at 1 s, the interval
  // reaches 1.5 s and cb2 sits there. Insert and InsertCallback use absolute times and leave the
  // end alone.
  s.Append(a.To(1, 1).SetEase(EaseType::Linear).OnComplete(Logger("a")))
      .Insert(0, b.To(1, 0.5f).SetEase(EaseType::Linear).OnComplete(Logger("b")))
      .AppendCallback(Logger("cb1"))
      .AppendInterval(0.5f)
      .AppendCallback(Logger("cb2"))
      .InsertCallback(0.25f, Logger("quarter"))
      .Join(c.To(1, 0.25f).SetEase(EaseType::Linear).OnComplete(Logger("c")));  // with the last tween, at 0
  s.OnComplete(Logger("done"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  Frames(15);
  EXPECT_NEAR(a.value, 0.25f, 1e-4f);
  EXPECT_NEAR(b.value, 0.5f, 1e-4f);
  Frames(100);
  // Several events share a frame, so their order matters: c finishes before the callback placed at
  // its end time, a before cb1, and the sequence's own completion comes last.
  EXPECT_EQ(log,
            (std::vector<std::string>{"c@15", "quarter@15", "b@30", "a@60", "cb1@60", "cb2@90", "done@90"}));
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(tweens.Count(), 0u);  // the nested tweens died with it
}

TEST_F(SequenceTest, AppendAfterAnIntervalStartsLater) {
  Prop a, b;
  // Starting at -1 makes the halfway value 0, distinct from both ends.
  b.value = -1;
  Sequence s = Sequence::Create();
  s.Append(a.To(1, 1).SetEase(EaseType::Linear))
      .AppendInterval(0.5f)
      .Append(b.To(1, 1).SetEase(EaseType::Linear));
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  // Frame 89 is just short of 1.5 s, so b must not have been written yet, while a has held its end
  // value since frame 60.
  Frames(89);
  EXPECT_EQ(b.sets, 0);
  EXPECT_FLOAT_EQ(a.value, 1);
  Frames(31);
  EXPECT_NEAR(b.value, 0, 1e-3f);  // from -1 half way to 1
  Frames(30);
  EXPECT_FLOAT_EQ(b.value, 1);
}

TEST_F(SequenceTest, NestedTweenReadsItsStartWhenItsTurnComes) {
  Prop x;
  Sequence s = Sequence::Create();
  // The second tween must start from the 5 left by the first, giving 5 + 2 * 0.5 = 6 at frame 90
  // and 7 at the end. Reading the start at creation would give 1 at frame 90.
  s.Append(x.To(5, 1).SetEase(EaseType::Linear)).Append(x.To(2, 1).SetRelative().SetEase(EaseType::Linear));
  Frames(90);
  EXPECT_NEAR(x.value, 6, 1e-3f);
  Frames(30);
  EXPECT_FLOAT_EQ(x.value, 7);
}

TEST_F(SequenceTest, NestedDelaysCount) {
  Prop x;
  Sequence s = Sequence::Create();
  s.Append(x.To(1, 0.5f).SetDelay(0.5f).SetEase(EaseType::Linear)).AppendCallback(Logger("end"));
  EXPECT_FLOAT_EQ(s.Duration(), 1);
  Frames(29);
  EXPECT_EQ(x.sets, 0);
  Frames(31);
  EXPECT_EQ(log, (std::vector<std::string>{"end@60"}));
}

TEST_F(SequenceTest, KillWithCompletionFinishesEveryEntry) {
  Prop a, b;
  Sequence s = Sequence::Create();
  s.Append(a.To(1, 1)).Append(b.To(3, 1)).AppendCallback(Logger("cb"));
  s.OnComplete(Logger("done"));
  Frames(10);
  // At frame 10 a is under way and b has not begun, yet both must reach their end values, and the
  // remaining callback and the completion run within the same frame.
  s.Kill(true);
  EXPECT_FLOAT_EQ(a.value, 1);
  EXPECT_FLOAT_EQ(b.value, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"cb@10", "done@10"}));
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(SequenceTest, KillWithoutCompletionStopsEverything) {
  Prop a;
  Sequence s = Sequence::Create();
  Tween inner = a.To(1, 1);
  s.Append(inner).AppendCallback(Logger("cb"));
  Frames(10);
  s.Kill();
  EXPECT_FALSE(inner.IsActive());
  int sets = a.sets;
  Frames(60);
  EXPECT_EQ(a.sets, sets);
  EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, LoopsRunCallbacksEachTime) {
  Prop a;
  Sequence s = Sequence::Create();
  s.Append(a.To(1, 0.5f).SetEase(EaseType::Linear)).AppendCallback(Logger("cb")).SetLoops(3);
  s.OnComplete(Logger("done"));
  Frames(40);
  // One run takes 30 frames, so frame 40 is 10 frames into the second one: 10 / 30 of the way.
  EXPECT_NEAR(a.value, 1.0f / 3, 1e-3f);  // rewound for the second run
  Frames(60);
  EXPECT_EQ(log, (std::vector<std::string>{"cb@30", "cb@60", "cb@90", "done@90"}));
}

TEST_F(SequenceTest, RunsOnItsOwnTimeBaseNotTheNestedOnes) {
  rt.SetTimeScale(0.5f);
  Prop a;
  Sequence s = Sequence::Create();
  // At half time scale the scaled clock would need 120 frames for this second. Setting the base on
  // the sequence alone has to bring the end to frame 60.
  s.Append(a.To(1, 1).SetEase(EaseType::Linear)).SetTimeBase(TimeBase::Unscaled);
  s.OnComplete(Logger("done"));
  Frames(70);
  EXPECT_EQ(log, (std::vector<std::string>{"done@60"}));
}

TEST_F(SequenceTest, AKilledEntryIsSkippedAndTheRestRuns) {
  Prop a, b;
  Sequence s = Sequence::Create();
  Tween first = a.To(1, 1);
  s.Append(first).Append(b.To(1, 0.5f));
  s.OnComplete(Logger("done"));
  Frames(10);
  // The killed entry keeps its place in the schedule: b still starts at 1 s and ends at 1.5 s, so
  // completion stays at frame 90.
  first.Kill();
  Frames(80);
  EXPECT_FLOAT_EQ(b.value, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"done@90"}));
}

TEST_F(SequenceTest, StartedSequenceRefusesNewEntries) {
  Prop a, late;
  Sequence s = Sequence::Create();
  s.Append(a.To(1, 1));
  Frames(1);
  Tween t = late.To(1, 0.1f);
  // One frame has run, so the sequence is closed: the duration stays 1, the callback is dropped,
  // and t remains an independent tween.
  s.Append(t).AppendCallback(Logger("late")).AppendInterval(5);
  EXPECT_FLOAT_EQ(s.Duration(), 1);
  Frames(60);
  EXPECT_FLOAT_EQ(late.value, 1);  // ran on its own
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(s.IsActive());

  // A tween cannot go into two sequences, nor into itself.
  Sequence one = Sequence::Create(), two = Sequence::Create();
  Tween shared = a.To(0, 1);
  one.Append(shared);
  // Both appends are refused, the first because one already owns the tween, so the length of two
  // stays 0.
  two.Append(shared).Append(two);
  EXPECT_FLOAT_EQ(one.Duration(), 1);
  EXPECT_FLOAT_EQ(two.Duration(), 0);
}

TEST_F(SequenceTest, LinkedSequenceDiesWithItsObject) {
  GameObject* picture = GameObject::Create("UiEssence");
  Prop a;
  Sequence s = Sequence::Create();
  s.Append(a.To(1, 1)).AppendCallback(Logger("cb")).SetLink(picture);
  Frames(10);
  GameObject::Destroy(picture);
  // The count is taken after the destroy request and before the next frame, so even a single
  // further write would fail the test.
  int sets = a.sets;
  Frames(60);
  EXPECT_EQ(a.sets, sets);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(SequenceTest, NestedSequences) {
  Prop a, b;
  Sequence inner = Sequence::Create();
  inner.Append(a.To(1, 0.5f)).AppendCallback(Logger("inner"));
  Sequence outer = Sequence::Create();
  // The interval takes 0.5 s, inner the next 0.5 s and b the last 0.5 s. The callback at the end
  // of inner therefore lands at 1 s, frame 60, and the outer end at frame 90.
  outer.AppendInterval(0.5f).Append(inner).Append(b.To(1, 0.5f));
  outer.OnComplete(Logger("outer"));
  EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
  Frames(100);
  EXPECT_EQ(log, (std::vector<std::string>{"inner@60", "outer@90"}));
  EXPECT_FLOAT_EQ(a.value, 1);
  EXPECT_FLOAT_EQ(b.value, 1);
}

}  // namespace
}  // namespace tw
