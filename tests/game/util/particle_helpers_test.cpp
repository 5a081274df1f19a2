// Particle helpers: one-shot removal, world-coloured start colours and clearing by list.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/particle_system.h"
#include "game/util/clear_particle_system.h"
#include "game/util/clear_particles_on_clone.h"
#include "game/util/color_particle_system.h"
#include "game/util/one_shot_particle_system.h"
#include "game/world/world_manager.h"

namespace {

using orvel::utility::ClearParticlesOnClone;
using orvel::utility::ClearParticleSystem;
using orvel::utility::ColorParticleSystem;
using orvel::utility::OneShotParticleSystem;
using tidewell::ColorType;
using tw::Color;
using tw::GameObject;
using tw::ParticleSystem;

// Covers helpers that remove or switch off finished effects, tint start colours from the current
// world and clear listed particle systems. The fixture supplies short bursts and a way to step
// frames, so an effect's whole life fits in one call. Objects are mostly set up while switched
// off, because the helpers and playOnAwake act on switching on and need their settings by then.
// Tests of removal hold a tw::Ref, which turns false once its object is destroyed.
class ParticleHelpersTest : public ::testing::Test {
 protected:
  ~ParticleHelpersTest() override { rt.DestroyAll(); }
  // Steps of 1/60 s, so 60 frames cover a second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(1.0f / 60);
  }
  /// A short burst: one cycle of 0.1 s whose particles live 0.1 s.
  static void MakeShort(ParticleSystem* p, bool playOnAwake) {
    // Without looping, the last particle is gone about 0.1 + 0.1 = 0.2 s after the start, or some
    // 12 frames. Two frames thus catch the effect playing and sixty more are ample for it to end.
    p->looping = false;
    p->playOnAwake = playOnAwake;
    p->duration = 0.1f;
    p->startLifetime = 0.1f;
    p->rateOverTime = 50;
  }
  /// An effect object with a system on it and one on a child, switched on after setting up.
  GameObject* MakeEffect(bool playOnAwake, OneShotParticleSystem** oneShot) {
    GameObject* g = GameObject::Create("Effect");
    // Kept off until both systems are configured; otherwise they would awake before playOnAwake
    // and the short times are set.
    g->SetActive(false);
    MakeShort(g->AddComponent<ParticleSystem>(), playOnAwake);
    MakeShort(GameObject::Create("Sparks", g)->AddComponent<ParticleSystem>(), playOnAwake);
    *oneShot = g->AddComponent<OneShotParticleSystem>();
    g->SetActive(true);
    return g;
  }
  tw::Runtime rt;
};

TEST_F(ParticleHelpersTest, AOneShotEffectIsLeftAloneUntilItPlaysAndRemovedOnceItHasStopped) {
  OneShotParticleSystem* oneShot;
  tw::Ref<GameObject> idle = MakeEffect(false, &oneShot);
  EXPECT_EQ(oneShot->Systems().size(), 2u);  // its own and the child's
  Frames(60);
  // After a full second the effect is still there: having no live particles is not enough for
  // removal, it must have played first.
  ASSERT_TRUE(idle);  // never played: not the per-frame check's business
  EXPECT_FALSE(oneShot->Active());

  // Starts an effect whose systems do not play on awake; from here on it counts as played and is
  // removed when it stops.
  oneShot->Play();
  Frames(2);
  ASSERT_TRUE(idle);  // still playing
  Frames(60);
  EXPECT_FALSE(idle);

  // Play is not called here. The component notices by itself that its systems are running, which
  // makes the effect due for removal.
  tw::Ref<GameObject> awake = MakeEffect(true, &oneShot);
  Frames(1);
  EXPECT_TRUE(oneShot->Active());  // seen playing on its first frame
  Frames(60);
  EXPECT_FALSE(awake);
}

TEST_F(ParticleHelpersTest, SwitchingAPlayingOneShotEffectOffRemovesItAtOnceAnIdleOneStays) {
  OneShotParticleSystem* oneShot;
  tw::Ref<GameObject> playing = MakeEffect(false, &oneShot);
  oneShot->Play();
  // Switched off before a single frame has run, so Play alone has to mark the effect as active.
  // The frame after it lets the removal finish.
  playing->SetActive(false);
  Frames(1);
  EXPECT_FALSE(playing);

  // This one never played, so switching it off leaves it in place for later use.
  tw::Ref<GameObject> idle = MakeEffect(false, &oneShot);
  Frames(1);
  idle->SetActive(false);
  Frames(1);
  EXPECT_TRUE(idle);

  tw::Ref<GameObject> disabled = MakeEffect(true, &oneShot);
  Frames(1);
  // Disabling just the component, with its object still on, removes a playing effect too.
  oneShot->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(disabled);
}

TEST_F(ParticleHelpersTest, AKeptOneShotEffectIsSwitchedOffWhenDoneAndPlaysAgainWhenSwitchedOn) {
  OneShotParticleSystem* oneShot;
  GameObject* g = GameObject::Create("Effect");
  g->SetActive(false);
  MakeShort(g->AddComponent<ParticleSystem>(), true);
  oneShot = g->AddComponent<OneShotParticleSystem>();
  // With "keep" the object is switched off at the end instead of destroyed, so it can be used
  // again.
  nlohmann::json fields = {{"keep", true}};
  oneShot->ReadFields(tw::Fields(&fields, "test"));
  g->SetActive(true);
  tw::Ref<GameObject> kept = g;
  // Three rounds show that the state is reset each time: Active is true while playing and false
  // once done.
  for (int round = 0; round < 3; ++round) {
    Frames(2);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(oneShot->Active()) << round;
    EXPECT_TRUE(kept->ActiveSelf()) << round;
    Frames(60);
    ASSERT_TRUE(kept) << "kept, not removed";
    EXPECT_FALSE(kept->ActiveSelf()) << round;
    EXPECT_FALSE(oneShot->Active()) << round;
    // Switching on is enough to restart it, since its system plays on awake; Play is not called.
    kept->SetActive(true);
  }
}

class ColorParticleSystemTest : public ParticleHelpersTest {
 protected:
  // The base fixture is built first, so the runtime already exists when the WorldManager object is
  // created.
  ColorParticleSystemTest() {
    // Worlds 1 and 2 with their own colours, none of them white.
    nlohmann::json looks = nlohmann::json::parse(R"({
      "world1": {"highlightColor": [1, 0, 0, 1], "brightColor": [0, 1, 0, 1], "darkColor": [0, 0, 1, 1]},
      "world2": {"highlightColor": [0.5, 0.5, 0, 1], "brightColor": [0, 0.5, 0.5, 1], "darkColor": [0.2, 0, 0, 1]}})");
    GameObject* g = GameObject::Create("WorldManager");
    // Off while the colours are read, so the manager does not awake before it has them.
    g->SetActive(false);
    world = g->AddComponent<tidewell::WorldManager>();
    world->ReadFields(tw::Fields(&looks, "looks"));
    g->SetActive(true);
  }
  /// A switched-off particle object with the helper; switch it on to apply.
  ColorParticleSystem* Make(ColorType type, bool keepAlpha, const tw::StartColor& start,
                            ParticleSystem** ps) {
    GameObject* g = GameObject::Create("Particles");
    g->SetActive(false);
    *ps = g->AddComponent<ParticleSystem>();
    (*ps)->startColor = start;
    auto* c = g->AddComponent<ColorParticleSystem>();
    nlohmann::json f = {{"color", type == ColorType::Highlight ? "Highlight"
                                  : type == ColorType::Bright  ? "Bright"
                                                               : "Back"},
                        {"keepAlpha", keepAlpha}};
    // Read before the caller switches the object on, because that is when the colour is applied.
    c->ReadFields(tw::Fields(&f, "t"));
    return c;
  }
  tidewell::WorldManager* world = nullptr;
};

// The kinds do not match the field names one to one: Bright gives white whatever the world says,
// and Back gives the world's brightColor. With world 1 in force, Highlight is red and Back is
// green.
TEST_F(ColorParticleSystemTest, StartColoursTakeTheWorldsColourOfTheirKind) {
  // An alpha of 0.25 differs from the world colours' 1, so the result shows whose alpha was used.
  const tw::StartColor one{tw::StartColorMode::Color, Color{0.3f, 0.3f, 0.3f, 0.25f}};
  tw::StartColor two{tw::StartColorMode::TwoColors};
  // Different alphas at the two ends show that keepAlpha preserves each one separately, not a
  // shared value.
  two.colorMin = {0.1f, 0.1f, 0.1f, 0.5f};
  two.colorMax = {0.9f, 0.9f, 0.9f, 0.75f};
  struct Case {
    const char* what;
    ColorType type;
    bool keepAlpha;
    tw::StartColor start;
    Color expectMin, expectMax;  // for one colour only expectMin is checked
  } cases[] = {
      {"highlight", ColorType::Highlight, false, one, {1, 0, 0, 1}, {}},
      {"bright is white", ColorType::Bright, false, one, {1, 1, 1, 1}, {}},
      {"back is the bright colour", ColorType::Back, false, one, {0, 1, 0, 1}, {}},
      {"keep alpha", ColorType::Highlight, true, one, {1, 0, 0, 0.25f}, {}},
      {"two colours", ColorType::Highlight, false, two, {1, 0, 0, 1}, {1, 0, 0, 1}},
      {"two colours keep their alphas", ColorType::Bright, true, two, {1, 1, 1, 0.5f}, {1, 1, 1, 0.75f}},
  };
  for (const auto& c : cases) {
    ParticleSystem* ps;
    // Switching on applies the colour at once; no frame is stepped before the checks.
    Make(c.type, c.keepAlpha, c.start, &ps)->gameObject().SetActive(true);
    if (c.start.mode == tw::StartColorMode::Color) {
      EXPECT_EQ(ps->startColor.color, c.expectMin) << c.what;
    } else {
      EXPECT_EQ(ps->startColor.colorMin, c.expectMin) << c.what;
      EXPECT_EQ(ps->startColor.colorMax, c.expectMax) << c.what;
    }
  }
}

TEST_F(ColorParticleSystemTest, BrightIsWhiteInEveryWorldAndEachSwitchOnTakesTheWorldInForce) {
  ParticleSystem* bright;
  ParticleSystem* highlight;
  // Starts as transparent black, so the white seen later has to come from the helper.
  Make(ColorType::Bright, false, {tw::StartColorMode::Color, Color{0, 0, 0, 0}}, &bright)
      ->gameObject()
      .SetActive(true);
  auto* h = Make(ColorType::Highlight, false, {}, &highlight);
  h->gameObject().SetActive(true);
  // Level 25 lies in world 2, as 25 / 20 + 1 = 2. The change is not pushed to helpers that are
  // already on.
  world->UpdateCurrentWorld(25);
  EXPECT_EQ(highlight->startColor.color, (Color{1, 0, 0, 1}));  // until switched on again
  h->gameObject().SetActive(false);
  h->gameObject().SetActive(true);
  EXPECT_EQ(highlight->startColor.color, (Color{0.5f, 0.5f, 0, 1}));
  bright->gameObject().SetActive(false);
  bright->gameObject().SetActive(true);
  EXPECT_EQ(bright->startColor.color, Color::White());
}

// This fixture creates no WorldManager, so the helper has no colour to take and leaves the start
// colour, alpha included.
TEST_F(ParticleHelpersTest, WithoutAWorldServiceTheStartColourStays) {
  GameObject* g = GameObject::Create("Particles");
  g->SetActive(false);
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->startColor.color = {0.2f, 0.3f, 0.4f, 0.5f};
  g->AddComponent<ColorParticleSystem>();
  g->SetActive(true);
  EXPECT_EQ(ps->startColor.color, (Color{0.2f, 0.3f, 0.4f, 0.5f}));
}

TEST_F(ParticleHelpersTest, ClearingEmptiesTheListedSystemsOnlyAndTheCloneRelayFindsItBelow) {
  GameObject* root = GameObject::Create("Clone");
  auto* relay = root->AddComponent<ClearParticlesOnClone>();
  relay->ClearParticleSystems();  // nothing to relay to yet: nothing happens
  // Added after the relay and its first call, so a lookup that found nothing earlier must not
  // stick.
  GameObject* fx = GameObject::Create("Fx", root);
  auto* a = fx->AddComponent<ParticleSystem>();
  auto* b = GameObject::Create("B", fx)->AddComponent<ParticleSystem>();
  // Sits beside B under the same object but is left out of the list, which shows that clearing
  // follows the list and not the hierarchy.
  auto* unlisted = GameObject::Create("C", fx)->AddComponent<ParticleSystem>();
  auto* clear = fx->AddComponent<ClearParticleSystem>();
  clear->SetParticleSystems({a, b});
  // Emitted by hand, so each system holds 5 particles without a frame being run.
  for (auto* p : {a, b, unlisted}) p->Emit(5);
  relay->ClearParticleSystems();
  EXPECT_EQ(a->ParticleCount(), 0);
  EXPECT_EQ(b->ParticleCount(), 0);
  EXPECT_EQ(unlisted->ParticleCount(), 5);
}

}  // namespace
