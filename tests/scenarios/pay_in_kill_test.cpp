// Essence is never made or lost by a game killed at any moment: a child plays pay-ins into the
// warp egg and the shop's eggs and runs whose mission pays out, and is killed with SIGKILL at a
// random frame; after each kill the saved balance, what the registers hold for eggs still in
// opening and the prices of the eggs opened add up to the starting total plus 50 per mission
// completed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/input/input_event.h"
#include "engine/platform/screen.h"
#include "engine/save/tag_store.h"
#include "game/flow/game.h"
#include "game/flow/game_host.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_game_manager.h"
#include "game/progress/shop.h"
#include "game/progress/shop_slot.h"
#include "game/rewards/essence_tweener.h"
#include "game/ui/ui_controller.h"
#include "game/world/level_sweep.h"
#include "tests/support/temp_dir.h"

namespace tidewell::testing {
namespace {

using Register = std::map<std::string, std::int32_t>;
using S = SaveGameManager;

constexpr int Rounds = 100;
constexpr std::int32_t Opened = GameManager::OpenedValue;
const char* const Shortcuts[] = {"world2", "world3", "world4", "world5"};
const char* const ShortcutRecords[] = {"verden2", "verden3", "verden4", "verden5"};

// ---- the child: a player who keeps paying in --------------------------------------------------

class Player {
 public:
  Player(const std::filesystem::path& dir, std::uint64_t seed, int reportFd)
      : random(static_cast<std::mt19937::result_type>(seed)), report(reportFd) {
    HostOptions o;
    o.seed = seed;
    o.dataDir = dir.string();
    o.offline = true;
    host = std::make_unique<GameHost>(o);
    // Empty levels: no pickup changes the balance behind the test's back.
    quiet.level = &tw::Prefab::Get("Levels/Level_Empty");
    SetLevelSweep(&quiet);
  }

  [[noreturn]] void Play() {
    host->Boot();
    Until([&] { return InPreGame(); }, 60 * 10);
    for (;;) {
      if (tw::GameObject* egg = tw::GameObject::Find("/CameraRig/Main/WarpEgg");
          egg && egg->ActiveInHierarchy())
        Hold(*egg, Between(5, 90));
      OpenShop();
      if (ui().InShop()) {
        const std::vector<ShopSlot*>& slots = shop().Slots();
        if (!slots.empty())
          Hold(ShopSlotObject(slots, Between(0, static_cast<int>(slots.size()) - 1)), Between(5, 90));
        Push(tw::InputEventType::Back, 0, 0);
        Until([&] { return !ui().InShop() && !ui().Sliding(); }, 120);
      }
      // A run that ends on its own (the creature swims straight into the first bars), then the
      // mission panel counts and may pay out.
      Push(tw::InputEventType::Down, 270, 720);
      Until([&] { return game() && game()->state() == Game::State::Ingame; }, 120);
      Push(tw::InputEventType::Up, 270, 720);
      Until([&] { return game() && game()->state() == Game::State::GameOver; }, 60 * 30);
      Until([&] { return InPreGame(); }, 60 * 15);
    }
  }

 private:
  static tw::GameObject& ShopSlotObject(const std::vector<ShopSlot*>& slots, int i);
  Game* game() const { return host->FindGame(); }
  static UiController& ui() { return *tw::GameObject::Find("/UI")->GetComponent<UiController>(); }
  static Shop& shop() { return *tw::GameObject::Find("/CameraRig/Shop")->GetComponent<Shop>(); }
  bool InPreGame() const {
    return game() && game()->state() == Game::State::PreGame && game()->InputAllowed();
  }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

  void Step() {
    host->Step();
    ++frame;
    (void)!::write(report, &frame, sizeof frame);
  }
  template <class Done>
  void Until(Done&& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) Step();
  }
  void Push(tw::InputEventType type, float x, float y) { host->Input().Push(type, 0, x, y); }
  void PushAt(tw::InputEventType type, tw::GameObject& object) {
    const tw::Vec2 p = EssenceTweener::ScreenPointOf(object);
    Push(type, p.x, static_cast<float>(tw::Screen::Height()) - p.y);
  }
  void Hold(tw::GameObject& object, int frames) {
    PushAt(tw::InputEventType::Down, object);
    for (int i = 0; i < frames; ++i) Step();
    PushAt(tw::InputEventType::Up, object);
    for (int i = 0; i < 3; ++i) Step();
  }
  void OpenShop() {
    tw::GameObject* button = tw::GameObject::Find("/UI/Main/Buttons/Zuzuvazozu");
    if (!button || !button->ActiveInHierarchy()) return;
    PushAt(tw::InputEventType::Down, *button);
    Step();
    PushAt(tw::InputEventType::Up, *button);
    Until([&] { return ui().InShop() && !ui().Sliding(); }, 90);
  }

  std::mt19937 random;
  int report;
  int frame = 0;
  LevelSweep quiet;
  std::unique_ptr<GameHost> host;
};

tw::GameObject& Player::ShopSlotObject(const std::vector<ShopSlot*>& slots, int i) {
  return slots[static_cast<size_t>(i)]->gameObject();
}

// ---- the parent: the books ----------------------------------------------------------------------

struct Books {
  std::int32_t essence = 0;
  Register heroines;
  Register shortcuts;
  int missionIndex = 0;
};

Books Read(const std::filesystem::path& dir) {
  tw::TagStore store(dir);
  Books b;
  b.essence = store.Read<std::int32_t>(S::Identifier(S::EssenceTag)).value_or(-1);
  b.heroines = store.Read<Register>(S::Identifier(S::HeroinesTag)).value_or(Register{});
  b.shortcuts = store.Read<Register>(S::Identifier(S::ShortcutsTag)).value_or(Register{});
  const Register mission = store.Read<Register>(S::Identifier(S::MissionStandardTag)).value_or(Register{});
  b.missionIndex = mission.contains("index") ? mission.at("index") : -1;
  return b;
}

void Write(const std::filesystem::path& dir, const Books& b) {
  tw::TagStore store(dir);
  tw::TagWriter w = store.OpenWriter(S::Filename);
  w.Write(S::Identifier(S::HighScoreLevelTag), 10);
  w.Write(S::Identifier(S::EssenceTag), b.essence);
  w.Write(S::Identifier(S::HeroinesTag), b.heroines);
  w.Write(S::Identifier(S::ShortcutsTag), b.shortcuts);
  // "Play 3 games" two games in: the next game over completes it and pays 50.
  w.Write(S::Identifier(S::MissionStandardTag), Register{{"score", 2}, {"index", b.missionIndex}});
  ASSERT_TRUE(w.Commit().Ok());
}

class PayInKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& file : tw::Content::List("Heroines")) {
      const nlohmann::json& record = tw::Content::Json(file);
      heroinePrice[record.at("id").get<std::string>()] = record.at("price").get<std::int32_t>();
    }
    const nlohmann::json& catalogue = tw::Content::Json("Shortcuts/ShortcutData");
    for (int i = 0; i < 4; ++i) shortcutPrice[Shortcuts[i]] = catalogue.at(ShortcutRecords[i]).at("price");
  }
  /// The essence the books hold: the balance, what eggs in opening hold, and what opened eggs cost
  /// (heroines that came open with the profile are not counted).
  std::int64_t Total(const Books& b) const {
    std::int64_t total = b.essence;
    for (const auto& [id, paid] : b.heroines)
      if (!ownedFromStart.contains(id)) total += paid >= Opened ? heroinePrice.at(id) : paid;
    for (const auto& [id, paid] : b.shortcuts) total += paid >= Opened ? shortcutPrice.at(id) : paid;
    return total;
  }

  TempDir dir;
  std::map<std::string, std::int32_t> heroinePrice;
  std::map<std::string, std::int32_t> shortcutPrice;
  std::map<std::string, bool> ownedFromStart;
};

TEST_F(PayInKillTest, NoEssenceIsMadeOrLostByAKillAtAnyMoment) {
  Books books;
  books.essence = 800;
  for (const auto& [id, price] : heroinePrice) books.heroines[id] = 0;
  books.heroines["World1_Starter"] = Opened;
  ownedFromStart["World1_Starter"] = true;
  books.shortcuts["world2"] = 0;
  Write(dir.Path(), books);

  std::mt19937 random(2026);
  int completions = 0;
  int opened = 0;
  for (int round = 0; round < Rounds; ++round) {
    // Between kills the test tops up the balance, opens the next shortcut egg and rewinds the
    // mission, so every round can pay in and pay out; the books start from what it wrote.
    books = Read(dir.Path());
    if (books.essence < 400) books.essence += 400;
    for (const char* id : Shortcuts)
      if (!books.shortcuts.contains(id)) {
        if (books.shortcuts.rbegin()->second >= Opened) books.shortcuts[id] = 0;
        break;
      }
    books.missionIndex = 0;
    Write(dir.Path(), books);
    const std::int64_t before = Total(Read(dir.Path()));

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const int killAt = std::uniform_int_distribution<int>(20, 1500)(random);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(pipeFds[0]);
      ::fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
      Player(dir.Path(), 100 + static_cast<std::uint64_t>(round), pipeFds[1]).Play();
    }
    ::close(pipeFds[1]);
    int frame = 0;
    while (frame < killAt) {
      pollfd wait{pipeFds[0], POLLIN, 0};
      ASSERT_EQ(::poll(&wait, 1, 20000), 1) << "round " << round << ": the child stalled at frame " << frame;
      if (::read(pipeFds[0], &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) break;
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child ended by itself: " << status;

    const Books after = Read(dir.Path());
    ASSERT_GE(after.essence, 0) << "round " << round << ": no readable profile";
    const int paidOut = after.missionIndex - books.missionIndex;
    EXPECT_TRUE(paidOut == 0 || paidOut == 1) << "round " << round;
    EXPECT_EQ(Total(after), before + 50 * paidOut)
        << "round " << round << " killed at frame " << killAt << ": balance " << after.essence;
    completions += paidOut;
    for (const auto& [id, paid] : after.heroines)
      if (paid >= Opened && books.heroines[id] < Opened) ++opened;
  }
  // The rounds really paid in and out, or the books proved nothing.
  EXPECT_GT(completions, 5);
  EXPECT_GT(opened, 0);
  const Books last = Read(dir.Path());
  EXPECT_GT(Total(last) - last.essence, 0) << "nothing was ever paid into an egg";
  std::printf("%d kills: %d mission payouts, %d eggs opened, %lld essence in eggs at the end\n", Rounds,
              completions, opened, static_cast<long long>(Total(last) - last.essence));
}

}  // namespace
}  // namespace tidewell::testing
