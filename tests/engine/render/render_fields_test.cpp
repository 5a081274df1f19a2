// Render components from templates: their editor fields, the sorting layers file, and broken
// values that fail loudly naming the file and the field.
#include <gtest/gtest.h>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "tests/support/temp_dir.h"

namespace {

// Gives each test a content folder of its own, holding a layers file and one sprite, and points
// the content root at it. Build writes a template there and instantiates it; ExpectFails runs
// Build on a bad template and checks what the error names. The tests then read the built
// components or the layer list back through the engine.
class RenderFields : public ::testing::Test {
 protected:
  RenderFields() {
    tw::RegisterRenderComponents();
    tw::Content::SetRoot(dir.Path().string());
    // Position in this list is the layer's index: Back 0, Default 1, Front 2. The index checks
    // below rely on it.
    dir.Write("Settings/sorting_layers.json", R"({"layers": ["Back", "Default", "Front"]})");
    dir.Write("Sprites/dot.json",
              R"({"size": [8, 8], "pixelsPerUnit": 8, "layers": [{"shape": "circle", "radius": 3}]})");
  }
  // The body runs before the members are destroyed, so the objects are gone and the root points
  // elsewhere by the time dir goes.
  ~RenderFields() override {
    rt.DestroyAll();
    tw::Content::SetRoot(TIDEWELL_CONTENT_DIR);
  }
  // Takes the inside of a JSON array, so several components are passed joined by commas. Every
  // call rewrites the same file, and without clearing the cache Get could return the template of
  // an earlier call.
  tw::GameObject* Build(const std::string& components) {
    dir.Write("T/Thing.json", R"({"name": "Thing", "components": [)" + components + "]}");
    tw::Content::ClearCache();
    return tw::Prefab::Get("T/Thing").Instantiate();
  }
  // Only a ContentError is caught; another exception type escapes and fails the test. The field is
  // matched as a substring, so a longer path around the name passes too.
  void ExpectFails(const std::string& components, const std::string& field) {
    SCOPED_TRACE(components);
    try {
      Build(components);
      ADD_FAILURE() << "no error";
    } catch (const tw::ContentError& e) {
      EXPECT_NE(e.Field().find(field), std::string::npos) << e.what();
      EXPECT_NE(e.File().find("Thing.json"), std::string::npos) << e.what();
    }
  }
  tidewell::testing::TempDir dir;
  tw::Runtime rt;
};

TEST_F(RenderFields, ReadsEveryComponent) {
  tw::GameObject* g = Build(R"(
    {"type": "SpriteRenderer", "sprite": "dot", "color": "#FF000080", "flipX": true, "sortingLayer": "Front",
     "sortingOrder": 4, "maskInteraction": "VisibleOutsideMask", "blend": "Additive"},
    {"type": "SpriteMask", "sprite": "dot", "horizontalSkew": 0.25, "backSortingLayer": "Back", "frontSortingLayer": "Front"},
    {"type": "ParticleSystem", "startLifetime": [1, 2], "startSize": 0.3, "startColor": ["#FF0000", "#0000FF"],
     "shape": "Circle", "radius": 1.5, "simulationSpace": "World", "maxParticles": 40, "looping": false,
     "bursts": [{"time": 0.2, "count": 5}], "velocityOverLifetime": [0, 2], "sortingLayer": "Back"},
    {"type": "TrailRenderer", "time": 0.4, "startWidth": 0.5, "endWidth": 0.1, "maxPoints": 16, "emitting": false},
    {"type": "Camera", "orthographicSize": 7.5, "backgroundColor": "#102030"})");
  auto* sr = g->GetComponent<tw::SpriteRenderer>();
  ASSERT_NE(sr, nullptr);
  // Compares addresses: the renderer has to hold the very sprite that Get returns, not an equal
  // copy.
  EXPECT_EQ(sr->GetSprite(), &tw::Sprite::Get("dot"));
  EXPECT_TRUE(sr->flipX);
  EXPECT_EQ(sr->SortingLayerName(), "Front");
  EXPECT_EQ(sr->SortingLayerIndex(), 2);
  EXPECT_EQ(sr->SortingOrder(), 4);
  EXPECT_EQ(sr->maskInteraction, tw::MaskInteraction::VisibleOutsideMask);
  EXPECT_EQ(sr->blend, tw::BlendMode::Additive);
  // The last two digits of #FF000080 are alpha: hex 80 is 128, so a is 128/255, about 0.502.
  EXPECT_NEAR(sr->color.a, 128.0f / 255, 1e-6f);

  auto* mask = g->GetComponent<tw::SpriteMask>();
  EXPECT_FLOAT_EQ(mask->HorizontalSkew(), 0.25f);
  // The template never sets customRange; naming the back and front layers is what turns it on.
  EXPECT_TRUE(mask->customRange);
  EXPECT_EQ(mask->back.layer, 0);
  EXPECT_EQ(mask->front.layer, 2);

  auto* ps = g->GetComponent<tw::ParticleSystem>();
  EXPECT_FLOAT_EQ(ps->startLifetime.min, 1);
  EXPECT_FLOAT_EQ(ps->startLifetime.max, 2);
  // An array of two colours selects this mode, just as the pair [1, 2] above becomes a min and a
  // max.
  EXPECT_EQ(ps->startColor.mode, tw::StartColorMode::TwoColors);
  EXPECT_EQ(ps->shape, tw::ParticleShape::Circle);
  EXPECT_EQ(ps->simulationSpace, tw::SimulationSpace::World);
  EXPECT_EQ(ps->MaxParticles(), 40);
  // Has to be fatal, because the next check indexes bursts[0].
  ASSERT_EQ(ps->bursts.size(), 1u);
  EXPECT_EQ(ps->bursts[0].count, 5);
  // Also absent from the template: giving a velocity range enables it.
  EXPECT_TRUE(ps->velocityOverLifetimeEnabled);
  EXPECT_TRUE(ps->IsPlaying());  // plays on awake

  auto* trail = g->GetComponent<tw::TrailRenderer>();
  EXPECT_EQ(trail->MaxPoints(), 16);
  EXPECT_FALSE(trail->emitting);

  auto* cam = g->GetComponent<tw::Camera>();
  EXPECT_FLOAT_EQ(cam->OrthographicSize(), 7.5f);
  EXPECT_NEAR(cam->BackgroundColor().g, 32.0f / 255, 1e-6f);
}

TEST_F(RenderFields, BrokenValuesNameTheField) {
  ExpectFails(R"({"type": "SpriteRenderer", "sprite": "nope"})", "sprite");
  ExpectFails(R"({"type": "SpriteRenderer", "sortingLayer": "Middle"})", "sortingLayer");
  ExpectFails(R"({"type": "SpriteRenderer", "maskInteraction": "Sometimes"})", "maskInteraction");
  // A number and a pair are both accepted in ReadsEveryComponent, but three values are not.
  ExpectFails(R"({"type": "ParticleSystem", "startSize": [1, 2, 3]})", "startSize");
  ExpectFails(R"({"type": "ParticleSystem", "maxParticles": 0})", "maxParticles");
  ExpectFails(R"({"type": "ParticleSystem", "shape": "Cube"})", "shape");
  // For a value inside a list, the error gives the whole path, with the index of the entry.
  ExpectFails(R"({"type": "ParticleSystem", "bursts": [{"count": -4}]})", "bursts[0].count");
  ExpectFails(R"({"type": "TrailRenderer", "time": 0})", "time");
  ExpectFails(R"({"type": "Camera", "orthographicSize": -1})", "orthographicSize");
  ExpectFails(R"({"type": "SpriteMask", "frontSortingLayer": "Nowhere"})", "frontSortingLayer");
}

TEST_F(RenderFields, TheSortingLayersFile) {
  // Drops any layer list read earlier, so that Names() reads this fixture's file. Each change to
  // the file below needs the same step.
  tw::Content::ClearCache();
  EXPECT_EQ(tw::SortingLayers::Names(), (std::vector<std::string>{"Back", "Default", "Front"}));
  EXPECT_EQ(tw::SortingLayers::DefaultIndex(), 1);
  EXPECT_EQ(tw::SortingLayers::IndexOf("front"), -1);  // names are exact

  // This list repeats A and also has no Default; the error comes when the names are asked for, not
  // when the cache is cleared.
  dir.Write("Settings/sorting_layers.json", R"({"layers": ["A", "B", "A"]})");
  tw::Content::ClearCache();
  EXPECT_THROW(tw::SortingLayers::Names(), tw::ContentError);

  // A missing file is no error: the list falls back to Default alone, at index 0.
  std::filesystem::remove(dir.File("Settings/sorting_layers.json"));
  tw::Content::ClearCache();
  EXPECT_EQ(tw::SortingLayers::Names(), (std::vector<std::string>{"Default"}));
  EXPECT_EQ(tw::SortingLayers::DefaultIndex(), 0);
}

}  // namespace
