// The scene helpers: direct-children lookups, typed finds by path, layers, tween settings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "game/util/component_extensions.h"
#include "game/util/game_object_helper.h"
#include "game/util/min_max.h"
#include "game/util/transform_extensions.h"
#include "game/util/tween_data.h"

namespace {

using orvel::utility::ComponentExtensions;
using tw::GameObject;

// Checks small scene and content helpers, each on a tiny object tree or an inline JSON node. Mark
// is a component that carries just an id, so a lookup can be judged by which object it found. The
// tree tests place matching components both inside and outside the range a helper should reach,
// and the content test reads ranges and tween settings and then uses the values.
struct Mark : tw::Component {
  int id = 0;
};

TEST(HelpersTest, DirectChildrenOnlyInChildOrder) {
  tw::Runtime rt;
  GameObject* root = GameObject::Create("root");
  for (int i = 0; i < 3; ++i) {
    GameObject* c = GameObject::Create("c", root);
    // The middle child has no Mark, so the result is ids 0 and 2 without a gap or null. The marks
    // one level deeper have ids 10 to 12 and would be easy to spot.
    if (i != 1) c->AddComponent<Mark>()->id = i;
    GameObject::Create("deep", c)->AddComponent<Mark>()->id = 10 + i;  // grandchildren never count
  }
  std::vector<Mark*> marks = ComponentExtensions::GetComponentsInDirectChildren<Mark>(*root);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0]->id, 0);
  EXPECT_EQ(marks[1]->id, 2);
}

TEST(HelpersTest, FindByPathGivesTheComponentOrNoneAndLayersReachEveryDescendant) {
  tw::Runtime rt;
  GameObject* root = GameObject::Create("root");
  GameObject* hole = GameObject::Create("Hole", root);
  GameObject* scale = GameObject::Create("Scale", hole);
  scale->AddComponent<Mark>()->id = 7;
  // The path is relative to the given transform and separated by slashes.
  EXPECT_EQ(orvel::utility::TransformExtensions::Find<Mark>(root->transform(), "Hole/Scale")->id, 7);
  // "Hole" exists but carries no Mark. The Mark on its child does not count, so the result is
  // null.
  EXPECT_EQ(orvel::utility::TransformExtensions::Find<Mark>(root->transform(), "Hole"), nullptr);
  orvel::utility::GameObjectHelper::ChangeLayersRecursively(*root, "Effects");
  int layer = tw::Layers::NameToLayer("Effects");
  // Rules out 0, so that the two checks below cannot pass on objects simply left on layer 0.
  EXPECT_NE(layer, 0);
  EXPECT_EQ(scale->Layer(), layer);
  EXPECT_EQ(root->Layer(), layer);
}

TEST(HelpersTest, SortingLayerReachesEveryRendererBelow) {
  tw::Runtime rt;
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root);  // no renderer: skipped, its children still reached
  auto* deep = GameObject::Create("deep", mid)->AddComponent<tw::SpriteRenderer>();
  // The starting object's own renderer is included, not just those below it.
  auto* top = root->AddComponent<tw::SpriteRenderer>();
  orvel::utility::TransformExtensions::SetSortingLayer(root->transform(), "Effects");
  EXPECT_EQ(top->SortingLayerName(), "Effects");
  EXPECT_EQ(deep->SortingLayerName(), "Effects");
}

TEST(HelpersTest, RangesAndTweenSettingsReadFromContent) {
  nlohmann::json node = nlohmann::json::parse(R"({"a": [1, 3], "b": {"min": -2, "max": 2},
    "t": {"duration": 1.5, "endValue": 4, "ease": "InOutQuad"}, "bad": {"ease": "Wobbly"}})");
  tw::Fields f(&node, "test.json");
  tidewell::MinMax a, b;
  // A range can be written as a two-element array or as an object with min and max.
  tidewell::MinMax::Read(f, "a", a);
  tidewell::MinMax::Read(f, "b", b);
  EXPECT_EQ(a.max, 3);
  EXPECT_EQ(b.min, -2);
  // Computed as min + value * (max - min): 1 + 1.5 * 2 = 4, beyond the max of 3.
  EXPECT_FLOAT_EQ(a.GetScaledValue(1.5f), 4);  // not clamped
  // The upper end belongs to the range; 2.001 is already outside.
  EXPECT_TRUE(b.IsInside(2));
  EXPECT_FALSE(b.IsInside(2.001f));
  EXPECT_EQ(a.ToString(), "1 - 3");
  orvel::utility::FloatTweenData t;
  orvel::utility::ReadTweenData(f, "t", t);
  EXPECT_FLOAT_EQ(t.duration, 1.5f);
  EXPECT_EQ(t.ease, tw::EaseType::InOutQuad);
  // An unknown ease name raises a content error rather than falling back to a default.
  EXPECT_THROW(orvel::utility::ReadTweenData(f, "bad", t), tw::ContentError);
}

}  // namespace
