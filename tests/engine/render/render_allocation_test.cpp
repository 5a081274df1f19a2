// A warmed-up frame of the render step allocates nothing: sprites, masks, particles and trails on
// the move, drawn through the null renderer.
#include <cmath>

#include "engine/render/particle_system.h"
#include "engine/render/render_overlay.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/trail_renderer.h"
#include "render_test_scene.h"
#include "tests/support/allocation_counter.h"

namespace {

using render_test::RenderScene;
using RenderAllocation = RenderScene;

// Adds the overlay part of each frame: 20 half-transparent rectangles, then an additive one under
// a clip over the left half of the view. Blend changes and clipping are thus part of what the test
// counts. Each PushClip needs its PopClip.
struct Hud : tw::RenderOverlay {
  void DrawOverlay(tw::DrawList& list, const tw::RenderView& view) override {
    for (int i = 0; i < 20; ++i) list.AddRect({}, tw::BlendMode::Alpha, i * 10.0f, 5, 8, 8, {1, 1, 1, 0.5f});
    list.PushClip({0, 0, view.width / 2, view.height});
    list.AddRect({}, tw::BlendMode::Additive, 0, 0, 100, 100, tw::Color::White());
    list.PopClip();
  }
};

// Builds the scene, runs 600 uncounted frames, then reads the allocation counter before and after
// 120 more. Setup may allocate freely, since only the difference between the two readings is
// checked.
TEST_F(RenderAllocation, SteadyFramesAllocateNothing) {
  MakeCamera(5);
  const tw::Sprite* a = MakeSprite(8, 8, 8);
  const tw::Sprite* b = MakeSprite(16, 4, 8);
  std::vector<tw::SpriteRenderer*> movers;
  for (int i = 0; i < 40; ++i) {
    // The modulo steps mix sprite, layer, order and mask mode between neighbours. For i = 7:
    // sprite a at (-3.9, -3), layer Default, order 2, no mask interaction.
    auto* r =
        MakeSprite("s", i % 3 ? a : b, {i * 0.3f - 6, (i % 7) - 3.0f, 0}, i % 2 ? "Default" : "Lines", i % 5);
    r->maskInteraction =
        i % 4 == 0 ? tw::MaskInteraction::VisibleOutsideMask
                   : (i % 4 == 1 ? tw::MaskInteraction::VisibleInsideMask : tw::MaskInteraction::None);
    movers.push_back(r);
  }
  for (int i = 0; i < 3; ++i) {
    tw::GameObject* m = tw::GameObject::Create("Mask");
    m->transform().SetPosition(tw::Vec3{i * 2.0f - 2, 0, 0});
    m->transform().SetLocalScale({1, 6, 1});
    auto* mask = m->AddComponent<tw::SpriteMask>();
    mask->SetSprite(a);
    mask->SetHorizontalSkew(0.2f * i);
  }
  std::vector<tw::ParticleSystem*> systems;
  for (int i = 0; i < 3; ++i) {
    auto* ps = tw::GameObject::Create("Particles")->AddComponent<tw::ParticleSystem>();
    ps->rateOverTime = 80;
    ps->startLifetime = {0.5f, 1.5f};
    ps->simulationSpace = i == 0 ? tw::SimulationSpace::Local : tw::SimulationSpace::World;
    ps->shape = tw::ParticleShape::Circle;
    ps->bursts = {{0.1f, 20, 2, 0.2f}};
    ps->duration = 0.7f;
    // At 80 a second and lives of up to 1.5 s, the steady rate alone can reach 120, so the bursts
    // can press against this cap.
    ps->SetMaxParticles(120);
    systems.push_back(ps);
  }
  auto* trail = tw::GameObject::Create("Trail")->AddComponent<tw::TrailRenderer>();
  trail->time = 0.5f;
  Hud hud;
  tw::RenderOverlays::Add(&hud, 0);

  // Positions depend on f alone, so the counted frames continue the warm-up's paths from t = 18.
  auto frame = [&](int f) {
    float t = f * 0.03f;
    for (size_t i = 0; i < movers.size(); ++i)
      movers[i]->transform().SetPosition(tw::Vec3{std::sin(t + i) * 4, std::cos(t * 0.7f + i) * 5, 0});
    for (size_t i = 0; i < systems.size(); ++i)
      systems[i]->transform().SetPosition(tw::Vec3{std::sin(t * 2 + i) * 2, 0, 0});
    trail->transform().SetPosition(tw::Vec3{std::cos(t * 3) * 2, std::sin(t * 3) * 2, 0});
    Frame();
  };
  for (int f = 0; f < 600; ++f) frame(f);  // warm up: every buffer has reached its largest size
  long before = tidewell::testing::AllocationCount();
  for (int f = 600; f < 720; ++f) frame(f);
  long during = tidewell::testing::AllocationCount() - before;
  // hud is a local registered by address, so it has to be removed before the test returns.
  tw::RenderOverlays::Remove(&hud);
  EXPECT_EQ(during, 0);
  // These three guard against an empty pass: a scene that drew nothing could also allocate
  // nothing.
  EXPECT_GT(Stats().drawCalls, 3);
  EXPECT_GT(systems[1]->ParticleCount(), 0);
  EXPECT_GT(trail->PositionCount(), 2);
}

}  // namespace
