// Editor fields of the colliders, checked so that a broken template fails loudly instead of aborting Box2D.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/fields.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/edge_collider.h"

namespace tw {

namespace {
// Each ReadFields starts from the current member value, lets Read replace it, checks the result
// and passes it to the setter, so an absent field goes through the same check. Shape colliders run
// the Collider part first. Code after a Fail relies on it not returning.
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void Collider::ReadFields(const Fields& fields) {
  bool trigger = isTrigger_;
  fields.Read("isTrigger", trigger);
  SetIsTrigger(trigger);
  Vec2 offset = offset_;
  fields.Read("offset", offset);
  if (!Finite(offset)) fields.Fail("offset", "expected finite numbers");
  SetOffset(offset);
}

void CircleCollider::ReadFields(const Fields& fields) {
  Collider::ReadFields(fields);
  float radius = radius_;
  fields.Read("radius", radius);
  // Zero is allowed: BuildFixtures makes no fixture for a circle whose mapped radius is not above
  // 0.
  if (!(std::isfinite(radius) && radius >= 0)) fields.Fail("radius", "expected a number of at least 0");
  SetRadius(radius);
}

void BoxCollider::ReadFields(const Fields& fields) {
  Collider::ReadFields(fields);
  Vec2 size = size_;
  fields.Read("size", size);
  if (!(Finite(size) && size.x >= 0 && size.y >= 0))
    fields.Fail("size", "expected [width, height], each at least 0");
  SetSize(size);
  float angle = angle_;
  fields.Read("angle", angle);
  if (!std::isfinite(angle)) fields.Fail("angle", "expected a finite number of degrees");
  SetAngle(angle);
}

void EdgeCollider::ReadFields(const Fields& fields) {
  Collider::ReadFields(fields);
  // Without the key the present points stay; indexing a const json object by a missing key would
  // be undefined.
  if (!fields.Has("points")) return;
  const nlohmann::json& list = (*fields.Node())["points"];
  if (!list.is_array() || list.size() < 2)
    fields.Fail("points", "expected a list of at least two [x, y] points");
  std::vector<Vec2> points;
  points.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& p = list[i];
    // The size test must precede p[0] and p[1], which would otherwise read past a short array.
    if (!p.is_array() || p.size() != 2 || !IsFloatNumber(p[0]) || !IsFloatNumber(p[1]))
      fields.Fail("points", "point " + std::to_string(i) + ": expected [x, y]");
    Vec2 v{p[0].get<float>(), p[1].get<float>()};
    // Tested after narrowing, as a double beyond about 3.4e38 does not fit a float.
    if (!Finite(v)) fields.Fail("points", "point " + std::to_string(i) + ": expected finite numbers");
    points.push_back(v);
  }
  // Reached only once every point has passed, so a bad list never replaces part of the old one.
  SetPoints(std::move(points));
}

}  // namespace tw
