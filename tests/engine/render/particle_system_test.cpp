// Particle systems: the fixed pool, emission by time, distance and bursts, the play/stop cycle,
// start colours, and emission directions through the object's transform.
#include "engine/render/particle_system.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/render/render_context.h"
#include "render_test_scene.h"

namespace {

using render_test::RenderScene;
using tw::ParticleSystem;
using tw::Vec2;

class ParticleTest : public RenderScene {
 protected:
  // With no speed and a ten second lifetime, the particle count changes only through emission,
  // unless a test sets other values.
  ParticleSystem* Make(float rate = 0, bool looping = true) {
    tw::GameObject* g = tw::GameObject::Create("Particles");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->rateOverTime = rate;
    ps->looping = looping;
    ps->startLifetime = 10;
    ps->startSpeed = 0;
    return ps;
  }
  void Run(ParticleSystem* ps, float seconds, float step = 1.0f / 60.0f) {
    // The slack keeps rounding from adding a step: sixty steps of 1/60 may add up to slightly less
    // than 1, and the loop would then run once more.
    for (float t = 0; t < seconds - 1e-5f; t += step) ps->Simulate(step);
  }
};

TEST_F(ParticleTest, ThePoolNeverGrows) {
  // This rate asks for about 1667 particles in a single step, far more than the 50 allowed. Thirty
  // steps are half a second, so no particle dies and the pool stays full for the Emit below.
  ParticleSystem* ps = Make(100000);
  ps->SetMaxParticles(50);
  ps->Play();
  for (int i = 0; i < 30; ++i) {
    ps->Simulate(1.0f / 60.0f);
    ASSERT_LE(ps->ParticleCount(), 50);
  }
  EXPECT_EQ(ps->ParticleCount(), 50);
  ps->Emit(10);
  EXPECT_EQ(ps->ParticleCount(), 50);
  EXPECT_EQ(ps->MaxParticles(), 50);
}

TEST_F(ParticleTest, ThePoolHoldsExactlyItsMaximum) {
  // Most systems ask for a few dozen particles: shrinking from the default must give memory back,
  // and growing again must hold the new count.
  ParticleSystem* ps = Make(10);
  // The cost of one particle is taken from the default pool. The exact comparison in the loop then
  // fails if a shrunk pool keeps spare capacity.
  const size_t perParticle = ps->PoolBytes() / static_cast<size_t>(ps->MaxParticles());
  for (int max : {16, 1, 300, 40}) {
    ps->SetMaxParticles(max);
    EXPECT_EQ(ps->PoolBytes(), perParticle * static_cast<size_t>(max)) << max;
  }
  ps->Emit(100);
  EXPECT_EQ(ps->ParticleCount(), 40);
}

TEST_F(ParticleTest, EmitsByRateAndByBursts) {
  ParticleSystem* rate = Make(30);
  Run(rate, 1.0f);
  // Half a particle is due per step, so the total may be one off, depending on how the fractions
  // round.
  EXPECT_NEAR(rate->ParticleCount(), 30, 1);

  ParticleSystem* bursts = Make(0, true);
  bursts->duration = 0.5f;
  // A burst of 12 at time 0, three times in all, 0.1 seconds apart: 36 particles in each cycle of
  // half a second.
  bursts->bursts = {{0, 12, 3, 0.1f}};
  // The restart makes the cycle begin with the duration and bursts set above.
  bursts->Stop();
  bursts->Play();
  bursts->Simulate(0.05f);
  EXPECT_EQ(bursts->ParticleCount(), 12);
  bursts->Simulate(0.2f);  // t 0.25: the repeats at 0.1 and 0.2 have come
  EXPECT_EQ(bursts->ParticleCount(), 36);
  // The cycle has wrapped at 0.5 and stands at 0.05, where only the burst at time 0 is due: 36 +
  // 12 = 48.
  bursts->Simulate(0.3f);  // t 0.55: the next cycle's first burst
  EXPECT_EQ(bursts->ParticleCount(), 48);
}

TEST_F(ParticleTest, EmitsByDistanceAlongTheWayTheEmitterMoved) {
  ParticleSystem* ps = Make(0);
  ps->rateOverDistance = 10;
  // In world space a particle keeps the place where it was emitted, which is what the spread check
  // below reads. In local space all of them would move along with the emitter.
  ps->simulationSpace = tw::SimulationSpace::World;
  ps->Simulate(0.02f);
  for (int i = 1; i <= 10; ++i) {
    ps->transform().SetPosition(tw::Vec3{i * 0.2f, 0, 0});
    ps->Simulate(0.02f);
  }
  // Ten moves of 0.2 cover 2 units, and 10 particles per unit make 20.
  EXPECT_NEAR(ps->ParticleCount(), 20, 1);
  // Spread along the path, not clumped at the frames' positions.
  float minX = 10, maxX = -10;
  for (int i = 0; i < ps->ParticleCount(); ++i) {
    minX = std::min(minX, ps->ParticlePosition(i).x);
    maxX = std::max(maxX, ps->ParticlePosition(i).x);
  }
  // Particles placed only at the frames' positions would start at x 0.2 and fail here.
  EXPECT_LT(minX, 0.15f);
  EXPECT_GT(maxX, 1.9f);
}

TEST_F(ParticleTest, AOneShotStopsPlayingWhenItsLastParticleDies) {
  ParticleSystem* ps = Make(20, false);
  ps->duration = 0.5f;
  ps->startLifetime = 0.3f;
  ps->Stop();
  ps->Play();
  Run(ps, 0.5f);
  // Emission ends with the duration, but particles born in the last 0.3 seconds are still alive,
  // and the system counts as playing until they are gone.
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_GT(ps->ParticleCount(), 0);
  // Slightly longer than one lifetime, so that even the last particle emitted has died.
  Run(ps, 0.35f);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutUnlessCleared) {
  ParticleSystem* ps = Make(60);
  ps->startLifetime = 1;
  Run(ps, 0.5f);
  int alive = ps->ParticleCount();
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  ps->Simulate(0.1f);
  // The oldest particle is about 0.6 seconds old here, with a lifetime of 1.
  EXPECT_EQ(ps->ParticleCount(), alive);  // no new ones, none died yet
  EXPECT_TRUE(ps->IsAlive());
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0);

  ps->Play();
  Run(ps, 0.2f);
  EXPECT_GT(ps->ParticleCount(), 0);
  ps->Clear();
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_TRUE(ps->IsPlaying());  // clearing keeps it playing
}

TEST_F(ParticleTest, StartDelayAndSwitchingTheObject) {
  ParticleSystem* ps = Make(60);
  ps->startDelay = 0.5f;
  // Stopping and playing again makes the delay count from zero. The two runs then end at about 0.4
  // and 0.7 seconds, on either side of the 0.5 second delay.
  ps->Stop(true);
  ps->Play();
  Run(ps, 0.4f);
  EXPECT_EQ(ps->ParticleCount(), 0);
  Run(ps, 0.3f);
  EXPECT_GT(ps->ParticleCount(), 0);

  ps->gameObject().SetActive(false);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
  ps->gameObject().SetActive(true);
  EXPECT_TRUE(ps->IsPlaying());  // plays on being switched on
  // The flag is read at every activation, not just the first: the object has been switched on
  // before, and now it stays stopped.
  ps->playOnAwake = false;
  ps->gameObject().SetActive(false);
  ps->gameObject().SetActive(true);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleTest, TwoColorStartPicksBetweenTheColours) {
  // A fixed seed makes the 40 picks the same on each run, so the spread check at the end cannot
  // fail by chance.
  tw::Random::Seed(7);
  ParticleSystem* ps = Make(0);
  ps->fadeOut = 0;
  ps->startSize = 1;
  ps->startColor.mode = tw::StartColorMode::TwoColors;
  ps->startColor.colorMin = {1, 0, 0, 1};
  ps->startColor.colorMax = {0, 0, 1, 1};
  ps->Emit(40);
  tw::DrawList list;
  tw::RenderContext ctx(list, {});
  ps->Draw(ctx);
  // Four vertices for each of the 40 particles.
  ASSERT_EQ(list.Vertices().size(), 160u);
  int lo = 255, hi = 0;
  for (const tw::Vertex& v : list.Vertices()) {
    // The sum stays at 255 only if one random factor blends all channels. Separate picks for red
    // and blue would leave the line.
    EXPECT_EQ(v.r + v.b, 255);  // on the line between red and blue
    EXPECT_EQ(v.g, 0);
    lo = std::min<int>(lo, v.r), hi = std::max<int>(hi, v.r);
  }
  EXPECT_GT(hi - lo, 100);  // and spread along it

  ps->Clear();
  ps->startColor.mode = tw::StartColorMode::Color;
  ps->startColor.color = {0, 1, 0, 0.5f};
  ps->Emit(3);
  // The context still draws into this list, so the red and blue vertices have to go before the
  // loop below checks for green. An alpha of 0.5 is 127.5 of 255 and rounds to 128.
  list.Clear();
  ps->Draw(ctx);
  for (const tw::Vertex& v : list.Vertices())
    EXPECT_EQ((tw::Rgba8{v.r, v.g, v.b, v.a}), (tw::Rgba8{0, 255, 0, 128}));
}

TEST_F(ParticleTest, DirectionsAndSpacesFollowTheTransform) {
  ParticleSystem* ps = Make(0);
  ps->startSpeed = 1;
  ps->spread = 0;  // straight along the object's up axis
  ps->simulationSpace = tw::SimulationSpace::World;
  ps->transform().SetLocalAngle(90);
  ps->Emit(1);
  ps->Simulate(1);
  EXPECT_NEAR(ps->ParticlePosition(0).x, -1, 1e-4f);  // up turned a quarter left
  EXPECT_NEAR(ps->ParticlePosition(0).y, 0, 1e-4f);

  // A mirrored edge emitter (x scale -1) still covers its edge and sends particles up its axis.
  ps->Clear();
  ps->transform().SetLocalAngle(0);
  ps->transform().SetLocalScale({-1, 1, 1});
  ps->shape = tw::ParticleShape::Edge;
  ps->radius = 2;
  ps->Emit(20);
  // Half a second at speed 1 lifts each particle by 0.5. The mirrored x scale must not turn that
  // direction, and the edge still reaches from -2 to 2.
  ps->Simulate(0.5f);
  for (int i = 0; i < ps->ParticleCount(); ++i) {
    EXPECT_NEAR(ps->ParticlePosition(i).y, 0.5f, 1e-4f);
    EXPECT_LE(std::fabs(ps->ParticlePosition(i).x), 2.0001f);
  }

  // World-space particles stay behind when the object moves; local ones go with it.
  ps->Clear();
  ps->startSpeed = 0;
  ps->Emit(1);
  ps->transform().SetPosition(tw::Vec3{5, 0, 0});
  // The shape is still the edge, so the particle may start anywhere within 2 of the middle. Had it
  // followed the object by 5, its x would be at least 3.
  EXPECT_NEAR(ps->ParticlePosition(0).x, 0, 2.0001f);
  ps->simulationSpace = tw::SimulationSpace::Local;
  ps->Clear();
  ps->shape = tw::ParticleShape::Point;
  ps->Emit(1);
  ps->transform().SetPosition(tw::Vec3{7, 0, 0});
  // Emitted while the object stood at x 5, the particle sits at its origin and so reads 7 after
  // the move.
  EXPECT_NEAR(ps->ParticlePosition(0).x, 7, 1e-4f);
}

TEST_F(ParticleTest, GravityDragAndVelocityOverLifetime) {
  ParticleSystem* ps = Make(0);
  ps->simulationSpace = tw::SimulationSpace::World;
  ps->gravityModifier = 1;
  ps->Emit(1);
  // Small steps keep the integration error below the tolerance. With one velocity per step the
  // fall is off by about 9.81 x step / 2 after a second: 0.08 at 1/60, but only 0.005 at 0.001.
  Run(ps, 1.0f, 0.001f);
  EXPECT_NEAR(ps->ParticlePosition(0).y, -9.81f / 2, 0.02f);

  // The old particle has already gained speed from the fall, so it is removed and index 0 is a
  // fresh one.
  ps->Clear();
  ps->gravityModifier = 0;
  ps->velocityOverLifetimeEnabled = true;
  ps->velocityOverLifetime = {0, 2};
  ps->Emit(1);
  Run(ps, 0.5f);
  EXPECT_NEAR(ps->ParticlePosition(0).y, 1, 1e-3f);
}

TEST_F(ParticleTest, BoundsCoverEveryParticle) {
  MakeCamera();
  ParticleSystem* ps = Make(0);
  EXPECT_TRUE(ps->GetBounds().empty);
  ps->simulationSpace = tw::SimulationSpace::World;
  ps->shape = tw::ParticleShape::Circle;
  ps->radius = 3;
  ps->startSize = 0.5f;
  ps->Emit(30);
  tw::Bounds b = ps->GetBounds();
  for (int i = 0; i < ps->ParticleCount(); ++i) {
    Vec2 p = ps->ParticlePosition(i);
    // The bounds have to hold the whole quad and not only its centre: half of the 0.5 start size
    // is added on each side.
    EXPECT_LE(p.x + 0.25f, b.Max().x + 1e-4f);
    EXPECT_GE(p.y - 0.25f, b.Min().y - 1e-4f);
  }
  Frame();
  // The particle system is the only renderer in the scene, and the camera made at the top is what
  // it is visible to.
  EXPECT_EQ(system.VisibleRenderers(), 1);
}

}  // namespace
