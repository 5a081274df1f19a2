// A headless runtime with the profile's services over a save file in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/analytics.h"
#include "engine/save/tag_store.h"
#include "game/audio/sound_manager.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_game_manager.h"
#include "game/world/world_manager.h"
#include "tests/engine/save/save_test_folder.h"

namespace tidewell::testing {

class RecordingAnalytics final : public tw::Analytics {
 public:
  struct Event {
    std::string name;
    tw::AnalyticsParams params;
    bool operator==(const Event&) const = default;
  };
  void CustomEvent(std::string_view name, const tw::AnalyticsParams& params) override {
    events.push_back({std::string(name), params});
  }
  void StoreOpened(tw::StoreType) override {}
  void SocialShare(tw::ShareType, std::string_view) override {}
  std::vector<Event> events;
};

inline RecordingAnalytics::Event IdEvent(const char* name, const char* id) {
  return {name, tw::AnalyticsParams{{"id", std::string(id)}}};
}

class SaveProfileTest : public ::testing::Test {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;

  void SetUp() override {
    SaveGameManager::SetDataFolder(folder_.Path());
    tw::SetCurrentAnalytics(&analytics_);
  }
  void TearDown() override {
    runtime_.DestroyAll();
    tw::SetCurrentAnalytics(nullptr);
    GameManager::SetShortcutPriceLookup(nullptr);
  }

  /// Creates the services of the start scene and runs their first frame.
  void Start() {
    tw::GameObject* services = tw::GameObject::Create("Services");
    services->AddComponent<SaveGameManager>();
    services->AddComponent<WorldManager>();
    services->AddComponent<SoundManager>();
    services->AddComponent<GameManager>();
    runtime_.Frame(Frame);
  }
  /// Ends every service and starts them again: the profile comes back from the file.
  void Restart() {
    runtime_.DestroyAll();
    Start();
  }

  static GameManager& Profile() { return *GameManager::Instance(); }
  static SaveGameManager& Save() { return *SaveGameManager::Instance(); }
  std::filesystem::path SaveFile() const { return folder_ / "tidewell.sav"; }
  std::string SaveBytes() const { return tw::testing::ReadBytes(SaveFile()); }

  /// Writes tags straight into the save file, as an earlier version of the game would have.
  template <class Fill>
  void WriteSaveFile(Fill fill) {
    tw::TagStore store(folder_.Path());
    tw::TagWriter writer = store.OpenWriter(SaveGameManager::Filename);
    fill(writer);
    ASSERT_TRUE(writer.Commit().Ok());
  }
  static std::string Id(std::string_view tag) { return SaveGameManager::Identifier(tag); }

  tw::testing::SaveTestFolder folder_;
  tw::Runtime runtime_;
  RecordingAnalytics analytics_;
};

}  // namespace tidewell::testing
