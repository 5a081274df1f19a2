// Line: placing and tilting the hole, reporting its ends, and showing how it was broken.
#include "game/player/line.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/edge_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/hole_light.h"
#include "game/player/line_light_mask.h"
#include "game/player/line_shards.h"
#include "game/player/line_side.h"
#include "game/util/color_helper.h"
#include "game/util/transform_extensions.h"
#include "game/world/world_manager.h"

namespace tidewell {

namespace {

// Finds the bar's parts once, measures the template's hole, and expresses later widening and
// breaking relative to those measurements. A line goes through Reset, then Use with its placement,
// width and tilt, then OnBreak, and needs Reset before it is used again, because scaling and
// tilting build on the present transform. Part pointers may be null, so they are tested before
// use.
void MoveLocalX(tw::Transform& t, float dx) {
  tw::Vec3 p = t.LocalPosition();
  p.x += dx;
  t.SetLocalPosition(p);
}

template <class T>
T* Part(tw::GameObject* under, const char* path) {
  tw::GameObject* g = under ? under->FindChild(path) : nullptr;
  return g ? g->GetComponent<T>() : nullptr;
}

tw::GameObject* Child(tw::GameObject* under, const char* path) {
  return under ? under->FindChild(path) : nullptr;
}

void SetActive(tw::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

// The line's angle about the view axis as a rotation reads it back: 0 to 360.
float ReadAngle(const tw::Transform& t) {
  // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 below, while 390
  // becomes 30.
  float a = std::fmod(t.Angle(), 360.0f);
  return a < 0 ? a + 360.0f : a;
}

}  // namespace

void Line::OnCreate() {
  // A missing part is a fault of the template; the code below tolerates it rather than crash.
  tw::GameObject* anim = gameObject().FindChild("Animation");
  holeLight = Part<HoleLight>(anim, "Hole/Light");
  holeScalerObject = Child(anim, "Hole/Scale");
  holeScaler = holeScalerObject ? holeScalerObject->GetComponent<tw::SpriteRenderer>() : nullptr;
  holeSprite = Part<tw::SpriteRenderer>(holeScalerObject, "Sprite");
  masks.clear();
  if (tw::GameObject* m = Child(anim, "Hole/Scale/Masks"))
    m->GetComponentsInChildren<LineLightMask>(masks, true);
  breakParticles = Child(anim, "Break");
  perfect = Child(breakParticles, "Perfect");
  standardPoint = Child(breakParticles, "Standard/Point");
  grazePoint = Child(breakParticles, "Standard/GrazePoint");
  standardShards = Part<LineShards>(breakParticles, "Standard/Shards");
  graze = Child(breakParticles, "Standard/Graze");
  holeCollider = holeScalerObject ? holeScalerObject->GetComponent<tw::EdgeCollider>() : nullptr;
  left = Part<LineSide>(anim, "Left");
  right = Part<LineSide>(anim, "Right");
  light = Part<tw::SpriteRenderer>(anim, "Light");

  if (holeScalerObject) stdHoleScalerLocalScale = holeScalerObject->transform().LocalScale();
  // Extents are half sizes, hence the factor 2. The width is measured before any scaling;
  // SetHoleScale and the graze widening both convert through it.
  if (holeScaler) stdHoleScalerWidth = 2 * holeScaler->GetBounds().extents.x;
  inUse = false;
}

void Line::Reset() {
  if (holeScalerObject) {
    holeScalerObject->transform().SetLocalScale(stdHoleScalerLocalScale);
    holeScalerObject->transform().SetLocalPosition({0, 0, 0});
  }
  if (holeSprite) holeSprite->SetEnabled(true);
  if (holeLight) holeLight->Reset();
  SetActive(breakParticles, false);
  broken = false;
  transform().SetLocalAngle(0);
  // SetAngle turns the light against the line, so both angles have to return to 0.
  if (holeLight) holeLight->transform().SetLocalAngle(0);
  if (left) left->Reset();
  if (right) right->Reset();
  if (light) light->SetEnabled(true);
  // The skew is computed from the mask's world scale, so this must follow the restoring of the
  // scaler's scale above.
  for (LineLightMask* m : masks) m->SetSkewFromAngle(0);
  inUse = false;
  gameObject().SetActive(false);
}

void Line::Use(int nextLevel) {
  inUse = true;
  // Only the flag and the light change here; Reset left the object inactive, and switching it on
  // is up to the caller.
  if (nextLevel == WorldManager::SurfaceLevel && light) light->SetEnabled(false);
}

void Line::SetHoleX(float x) {
  tw::Vec3 p = transform().LocalPosition();
  p.x = x;
  transform().SetLocalPosition(p);
}

void Line::SetHoleOffsetX(float offset) { SetHoleX(offset); }

void Line::SetHoleScale(float scale) {
  if (holeScalerObject) {
    tw::Transform& t = holeScalerObject->transform();
    orvel::utility::TransformExtensions::SetLocalScaleX(t, t.LocalScale().x * scale);
  }
  // Half of the added width goes to each side. With a template width of 2 and a scale of 1.5, d is
  // 0.5 and each side moves out by 0.5. The formula starts from the template width, so it fits one
  // call after Reset, not several in a row.
  const float d = (scale - 1) * stdHoleScalerWidth * 0.5f;
  if (left) MoveLocalX(left->transform(), -d);
  if (right) MoveLocalX(right->transform(), d);
}

void Line::SetAngle(float angle) {
  transform().SetLocalAngle(transform().LocalAngle() + angle);
  // Turning the light back by the same amount cancels the tilt it inherits: a line at 10 degrees
  // carries a light at -10.
  if (holeLight) holeLight->transform().SetLocalAngle(holeLight->transform().LocalAngle() - angle);
  for (LineLightMask* m : masks) m->SetSkewFromAngle(angle);
}

std::array<tw::Vec2, 2> Line::GetHolePoints() const {
  if (!holeCollider || holeCollider->PointCount() < 2) {
    const tw::Vec2 c =
        holeScalerObject ? holeScalerObject->transform().Position().xy() : transform().Position().xy();
    // Both ends coincide, so JudgeLineContact sees a hole of no width and reports a hit for any
    // positive radius.
    return {c, c};
  }
  return {holeCollider->WorldPoint(0), holeCollider->WorldPoint(1)};
}

void Line::OnBreak(BreakState state, tw::Vec2 worldBreakPoint, int nextLevel, bool warping) {
  if (holeSprite) holeSprite->SetEnabled(false);

  if (nextLevel > WorldManager::SurfaceLevel) {
    // The line under the surface: it simply goes away.
    if (left) left->Hide();
    if (right) right->Hide();
    if (holeLight) holeLight->Off();
  } else {
    const bool isGraze = state == BreakState::GrazeLeft || state == BreakState::GrazeRight;
    // The effect objects are chosen while their parent is still off after Reset; activating
    // breakParticles further down then shows just the chosen ones.
    SetActive(perfect, state == BreakState::Perfect && !warping);
    SetActive(standardPoint, state == BreakState::Standard && !warping);
    SetActive(grazePoint, state == BreakState::GrazeLeft || (state == BreakState::GrazeRight && !warping));
    if (standardShards) standardShards->gameObject().SetActive(state != BreakState::Perfect || warping);
    SetActive(graze, isGraze);

    if (holeLight) holeLight->Open();

    tw::Transform* scaler = holeScalerObject ? &holeScalerObject->transform() : nullptr;
    LineSide* grazed = state == BreakState::GrazeLeft    ? left
                       : state == BreakState::GrazeRight ? right
                                                         : nullptr;
    if (grazed && scaler) {
      // The hole widens by the broken end's width towards the grazed side.
      grazed->BreakOff();
      const float w = grazed->BreakOffWidth();
      // Moving the centre by half the width keeps the opposite end in place. For a hole from -1 to
      // 1 and w = 0.5 on the left, the centre goes to -0.25 and the hole spans -1.5 to 1.
      MoveLocalX(*scaler, state == BreakState::GrazeLeft ? -w / 2 : w / 2);
      // Converts w from a width to a scale: with template scale 1 and width 2, w = 0.5 adds 0.25.
      scaler->SetLocalScale({scaler->LocalScale().x + w * stdHoleScalerLocalScale.x / stdHoleScalerWidth,
                             stdHoleScalerLocalScale.y, stdHoleScalerLocalScale.z});
    }

    if (breakParticles) {
      // Runs after the graze shift so that the effects sit on the widened hole, and before the
      // marker is placed, since the marker's parent lies under this object.
      if (scaler) breakParticles->transform().SetLocalPosition(scaler->LocalPosition());
      breakParticles->SetActive(true);
    }

    if (state != BreakState::Perfect) {
      tw::GameObject* marker = state == BreakState::Standard ? standardPoint : grazePoint;
      int direction = 1;
      if (marker) {
        tw::Transform* parent = marker->transform().Parent();
        // Only x is taken from the break point; the marker keeps its own height and depth. The
        // sign of x also tells the shards which way to face, with 0 counting as right.
        const float x = parent ? parent->InverseTransformPoint(worldBreakPoint).x : worldBreakPoint.x;
        const tw::Vec3 at = marker->transform().LocalPosition();
        marker->transform().SetLocalPosition({x, at.y, at.z});
        direction = x < 0 ? -1 : 1;
      }
      if (standardShards) {
        const float scaleX = scaler ? scaler->LocalScale().x : stdHoleScalerLocalScale.x;
        orvel::utility::TransformExtensions::SetLocalScaleX(standardShards->transform(),
                                                            static_cast<float>(direction) * scaleX);
        // Passes the width relative to the template, so a hole widened from scale 1 to 1.25 gives
        // shards 1.25 times the start size.
        standardShards->SetDirectionAndSize(direction, scaleX / stdHoleScalerLocalScale.x);
      }
    }
  }

  const float angle = ReadAngle(transform());
  // A graze has changed the scale the masks inherit, so their skew is worked out again. Angles
  // such as 350 and -10 give the same tangent and so the same lean.
  for (LineLightMask* m : masks) m->SetSkewFromAngle(angle);
  broken = true;
}

void Line::UpdateColors() {
  const WorldManager* wm = WorldManager::Instance();
  if (!wm) return;
  if (left) left->UpdateColors();
  if (right) right->UpdateColors();
  const tw::Color highlight = wm->GetCurrentHighlightColor();
  if (light) light->color = orvel::utility::ColorHelper::MixColorAndAlpha(highlight, light->color);
  // The hole sprite takes the highlight's alpha too, whereas the light above keeps its own.
  if (holeSprite) holeSprite->color = highlight;
  if (holeLight) holeLight->UpdateColors();
}

}  // namespace tidewell
