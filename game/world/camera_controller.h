// The game camera: design sizes for the screen's shape, follow, zoom by world, shake, apex turn.
//
// Scene contract (content/Prefabs/CameraRig.json): the rig's root holds CameraController and a
// Timeline on the "Game" clock; the child "Main Camera" holds the Camera (tagged "MainCamera"),
// CameraCuller and the shake Animator (state "game_camera_shake"); children "Dark" and "Light" hold
// the ambient particle systems. Its after-update work runs in the first group (LateOrder::Camera),
// so the world sees the camera's final position wherever the rig is in the scene.
#pragma once

#include <map>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/util/min_max.h"
#include "game/world/world.h"

namespace tw {
class Animator;
class Camera;
class ParticleSystem;
class Timeline;
}  // namespace tw

namespace tidewell {

class Game;
class Squid;
struct WorldData;

class CameraController : public tw::Component {
 public:
  /// Width over height of the design playfield: a 9:16 portrait.
  static constexpr float DesignAspect = 0.5625f;

  /// The zoom table: fraction of the way from the smallest to the largest orthographic size for
  /// `level` (the greatest key not above it; 0 below -1).
  static float ZoomFraction(int level);
  /// The averaged display-metrics dots per inch when within 0.9 to 1.1 times `engineDpi`
  /// (inclusive), else `engineDpi`; `engineDpi` too when the platform has no such query.
  static float ChooseDpi(float engineDpi, std::optional<tw::Vec2> displayMetricsDpi);
  /// Keeps a view of half width `halfView` centred at `x` inside a playfield of half width
  /// `halfField` (both tests on the unclamped x; the right edge wins when both hold).
  static float ClampToPlayfield(float x, float halfView, float halfField);

  /// The game camera.
  tw::Camera* camera() const { return cam; }
  /// Design width and height of the playfield, world units.
  tw::Vec2 DesignSize() const { return designSize; }
  /// Design width, and the height the screen's shape gives at that width, world units.
  tw::Vec2 AspectAdjustedDesignSize() const { return aspectAdjustedDesignSize; }
  /// Dots per inch of the screen.
  float Dpi() const { return dpi; }
  /// The camera's offset from the player, world units.
  float OffsetX() const { return offsetX; }
  float OffsetY() const { return offsetY; }
  bool FollowsOnX() const { return followOnX; }
  /// The range of orthographic sizes (half view heights, world units).
  MinMax OrthoSize() const { return orthoSize; }
  /// The orthographic size that the zoom table gives `level`.
  float WantedOrthographicSize(int level) const;
  /// Where the zoom stands: 0 the smallest orthographic size, 1 the largest.
  float ZoomFractionNow() const { return zoomFraction; }
  int CachedLevel() const { return cachedLevel; }

  /// At a reset and at start-up: zoomed in, above the player at the pre-game offset.
  void Reset();
  /// The pre-game move: vertical offset to `tutorialOffsetY`; room for the buttons at once when
  /// `makeRoomForBonus`.
  void TweenSquidToTutorialPosition(bool makeRoomForBonus);
  /// The move into play: vertical offset to `heroineOffsetY` over 3 s, horizontal to 0.
  void TweenSquidToGamePosition();
  /// Plays the shake from normalised time 1 − `power` (clamped to 0..0.999); nothing unless
  /// `power` is above 0.
  void StartScreenshake(float power);
  /// At the surface apex: centre on the player, zoom in and turn the view upside down (1.2 s).
  void ZoomInAfterApex();
  /// At re-entry: the game move; the rig goes to (−x, 0, −1) unrotated.
  void OnSurfaceLevelReenter();
  /// Stills the particles and the zoom.
  void OnGameOver();
  void StopFollowOnX() { followOnX = false; }
  void StartFollowOnX() { followOnX = true; }
  /// Orthographic size / half the design height.
  float GetCurrentZoom() const;
  /// The orthographic size of the pre-game view (the smallest).
  float TutorialOrthgraphicSize() const { return orthoSize.min; }
  /// Stops the offset tweens and takes the present distance to the player as the offset.
  void SetCurrentDistanceAsWantedOffset();

  /// The vertical particle velocity last set (world units per second).
  float ParticleVelocityY() const { return particleVelocityY; }
  /// The run that the zoom follows (tests; by default the run controller at "/Game").
  void SetRun(const RunProgress* run) { runOverride = run; }
  /// The player the camera follows.
  void SetHeroine(tw::GameObject* player);

  /// Fields: "heroine" (reference to the player), "heroineOffsetY", "tutorialOffsetY",
  /// "buttonsOffsetX", "particlesParallax", "zoomDuration" (s), "zoomEase" (curve name).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnDestroy() override;
  void OnLateUpdate() override;
  bool WantsUpdate() const override { return false; }
  /// The world and the backdrop layers read where the rig is this frame, wherever the scene puts it.
  tw::LateOrder LateUpdateOrder() const override { return tw::LateOrder::Camera; }

 private:
  void TweenSquidToApexPosition();
  /// Design sizes, the zoom range and the dots per inch for the screen as it is now; the zoom keeps
  /// its fraction of the range.
  void FitToScreen();
  float WantedZoomFraction(int level) const;
  void SetZoomFraction(float fraction);
  void StartOffsetTweens(float toY, float durationY, float toX, float durationX);
  int RunLevel() const;
  tw::Vec3 HeroinePosition() const;
  void SetParticleVelocity(float vy);

  // Editor fields.
  tw::Ref<tw::GameObject> heroine;
  float heroineOffsetY = 2.5f;
  float tutorialOffsetY = 0.5f;
  float buttonsOffsetX = 0;
  float particlesParallax = 0.3f;
  float zoomDuration = 1.5f;
  tw::EaseType zoomEase = tw::EaseType::InOutQuad;

  // Found when created / set on the first frame.
  tw::Camera* cam = nullptr;
  tw::Animator* shakeAnimator = nullptr;
  tw::Timeline* timeline = nullptr;
  tw::ParticleSystem* darkParticles = nullptr;
  tw::ParticleSystem* lightParticles = nullptr;
  tw::Vec2 designSize{0, 0};
  tw::Vec2 aspectAdjustedDesignSize{0, 0};
  float dpi = 160;
  MinMax orthoSize{0, 0};
  float editorOrthographicSize = 5;  ///< the camera's own value, world units
  float zoomFraction = 0;
  // The screen the sizes were fitted to.
  float fittedAspect = 0;
  float fittedDpi = 0;
  std::optional<tw::Vec2> fittedMetricsDpi;
  std::map<int, float> orthoScales;
  tw::Tween zoomTween, offsetTweenY, offsetTweenX, apexAngleTween;
  const RunProgress* runOverride = nullptr;
  tw::Ref<Game> game;
  int cachedLevel = -1;
  float offsetY = 0, offsetX = 0;
  bool followOnX = true;
  float particleVelocityY = 0;
  const WorldData* clearColorWorld = nullptr;
};

}  // namespace tidewell
