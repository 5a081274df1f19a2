// Small scenes for the render tests: a runtime with the null renderer installed, a main camera, and
// sprites painted in code so that every test knows its textures.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace render_test {

class RenderScene : public ::testing::Test {
 protected:
  RenderScene() : renderer(tw::CreateNullRenderer()) {
    tw::Screen::Reset();
    tw::Renderer::SetCurrent(renderer.get());
    rt.AddSystem(tw::Phase::Render, &system);
  }
  ~RenderScene() override {
    rt.DestroyAll();
    rt.RemoveSystem(&system);
    tw::Renderer::SetCurrent(nullptr);
    tw::Screen::Reset();
  }

  /// A main camera at (x, y) looking at the world, orthographic size `size`.
  tw::Camera* MakeCamera(float size = 5, tw::Vec2 at = {0, 0}, float angle = 0) {
    tw::GameObject* g = tw::GameObject::Create("Main Camera");
    g->SetTag("MainCamera");
    g->transform().SetPosition(tw::Vec3{at.x, at.y, -10});
    g->transform().SetLocalAngle(angle);
    auto* c = g->AddComponent<tw::Camera>();
    c->SetOrthographicSize(size);
    return c;
  }

  /// A sprite of w x h pixels (its own texture), `ppu` pixels per unit, centred pivot.
  const tw::Sprite* MakeSprite(int w, int h, float ppu = 1) {
    auto tex = std::make_shared<tw::SpriteTexture>(tw::Image(w, h, {255, 255, 255, 255}));
    sprites.push_back(std::make_unique<tw::Sprite>("test", tex, ppu));
    return sprites.back().get();
  }

  tw::SpriteRenderer* MakeSprite(const std::string& name, const tw::Sprite* sprite, tw::Vec3 at,
                                 const std::string& layer = "Default", int order = 0) {
    tw::GameObject* g = tw::GameObject::Create(name);
    g->transform().SetPosition(at);
    auto* r = g->AddComponent<tw::SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    return r;
  }

  void Frame() { rt.Frame(1.0f / 60.0f); }
  const tw::RenderStats& Stats() const { return renderer->Stats(); }

  std::unique_ptr<tw::Renderer> renderer;
  tw::Runtime rt;
  tw::RenderSystem system;
  std::vector<std::unique_ptr<tw::Sprite>> sprites;
};

}  // namespace render_test
