// The player's content templates load, wire up their parts, and the figure's swim follows the speed.
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/heroine.h"
#include "tests/game/player/squid_test_scene.h"

namespace tidewell::testing {
namespace {

// Loads the player's prefabs and checks that the components, children, tags and sprites the game
// relies on are there in their starting state. The fixture destroys the character built in code,
// instantiates the prefab in its place, connects it to the recording run controller and runs one
// frame before a test sees it. Tests must work with the returned character, because the fixture's
// own pointers still refer to the destroyed one.
class SquidTemplate : public SquidScene {
 protected:
  Squid* LoadTemplate() {
    tw::GameObject::Destroy(squidObject);
    tw::GameObject* obj = tw::Prefab::Get("Prefabs/Squid").Instantiate(root);
    Squid* s = obj->GetComponent<Squid>();
    s->SetReports(&game);
    Step();
    return s;
  }
};

TEST_F(SquidTemplate, TheCharacterFindsItsPartsAndWearsTheStarterFigure) {
  Squid* s = LoadTemplate();
  ASSERT_NE(s, nullptr);
  tw::GameObject& obj = s->gameObject();
  EXPECT_EQ(obj.GetComponent<tw::Timeline>()->ClockName(), "Game");
  EXPECT_NE(obj.GetComponent<tw::Rigidbody>(), nullptr);
  EXPECT_GT(s->Radius(), 0.1f);
  ASSERT_NE(s->GetFollow(), nullptr);
  EXPECT_EQ(s->GetFollow()->Capacity(), 1000);
  for (const char* child : {"Arrow", "Bubbles", "Perfect", "Heroine"})
    EXPECT_NE(obj.FindChild(child), nullptr) << child;
  EXPECT_TRUE(obj.FindChild("Arrow")->ActiveSelf());
  EXPECT_FALSE(obj.FindChild("Bubbles")->ActiveSelf());
  ASSERT_NE(s->GetHeroine(), nullptr);
  // The Heroine component sits on an object one level below the child named "Heroine", not on that
  // child itself.
  EXPECT_EQ(s->GetHeroine()->gameObject().Parent(), obj.FindChild("Heroine"));
  EXPECT_FALSE(s->GetHeroine()->Trails().empty());
}

TEST_F(SquidTemplate, TheSwimPaceFollowsTheSpeed) {
  Squid* s = LoadTemplate();
  game.level = 0;
  s->StartNewMove();
  // At 1/60 s a frame this is 12 frames, so the pace is read from a move under way.
  StepSeconds(0.2f);
  const tw::Timeline* clock = s->GetHeroine()->AnimationClock();
  ASSERT_NE(clock, nullptr);
  const float slow = clock->LocalTimeScale();
  EXPECT_NEAR(slow, s->Velocity().Length() / 6.2f, 1e-3f);  // speed / maxSpeed of the template
  // The level changes in the middle of the move, without a new StartNewMove, so the running move
  // has to take up the higher speed and pass it on to the figure's clock.
  game.level = 90;
  StepSeconds(0.2f);
  EXPECT_GT(clock->LocalTimeScale(), slow * 1.5f);
  // The speeds rise over the levels: the end of the shaft is nearly twice as fast as its start.
  EXPECT_GT(s->CurrentBaseSpeed(), 1.7f * 3.4f);
}

TEST_F(SquidTemplate, ChainAndPickupTemplatesLoadWithTheirLooks) {
  for (const char* sprite :
       {"essence_1", "essence_3", "essence_9", "essence_pickup", "squid_body", "squid_tentacle", "squid_eyes",
        "squid_arrow", "squid_bubble", "squid_spark", "squid_trail", "squid_egg_shell", "squid_egg_core"}) {
    const tw::Sprite* found = tw::Sprite::Find(sprite);
    ASSERT_NE(found, nullptr) << sprite;
    EXPECT_GT(found->Size().x, 0) << sprite;
  }
  tw::GameObject* essence = tw::Prefab::Get("Prefabs/PlayerEssence").Instantiate(root);
  PlayerEssence* e = essence->GetComponent<PlayerEssence>();
  ASSERT_NE(e, nullptr);
  // No frame runs before the renderer is read, so the state change itself has to swap the sprite.
  e->SetState(PlayerEssence::State::Nine);
  EXPECT_EQ(essence->FindChild("Sprite")->GetComponent<tw::SpriteRenderer>()->GetSprite()->Name(),
            "essence_9");

  tw::GameObject* egg = tw::Prefab::Get("Prefabs/PlayerEgg").Instantiate(root);
  EXPECT_EQ(egg->Tag(), "Egg");
  ASSERT_NE(egg->GetComponent<Egg>(), nullptr);
  EXPECT_FALSE(egg->GetComponent<PlayerEgg>()->Enabled());  // until collected
  // This one call hands the egg from the field to the player: PlayerEgg goes on and the collider
  // goes off, with no frame in between.
  egg->GetComponent<Egg>()->OnCollected();
  EXPECT_TRUE(egg->GetComponent<PlayerEgg>()->Enabled());
  EXPECT_FALSE(egg->GetComponent<tw::CircleCollider>()->Enabled());
  EXPECT_EQ(egg->FindChild("Shell")->GetComponent<tw::SpriteRenderer>()->SortingLayerName(), "GameFront");
  EXPECT_FALSE(egg->FindChild("Particles")->ActiveSelf());

  tw::GameObject* pickup = tw::Prefab::Get("Prefabs/Pickup_Essence").Instantiate(root);
  EXPECT_EQ(pickup->Tag(), "Pickup");
  EXPECT_NE(pickup->GetComponent<tw::CircleCollider>(), nullptr);
}

}  // namespace
}  // namespace tidewell::testing
