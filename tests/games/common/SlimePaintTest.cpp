/*
 * Checks how a slime's colour reaches its sprites, eye outline and particles, and how a group
 * alpha lies over them. The painter looks the colour up in a table and writes each listed part in
 * order; the colour and alpha set in the layout are applied on the first frame after activation,
 * later ones at once. Tests can therefore change fields while the slime is inactive, then activate
 * it and step a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "games/common/SpriteRendererGroup.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"

namespace Quibblo::Common::Slime {
namespace {

using puddle::Color;
using puddle::Ref;
using puddle::SceneObject;

const Color kRedBody{1, 0, 0, 1}, kRedCheek{1, 0.5f, 0.5f, 0.8f}, kBlueBody{0, 0, 1, 1}, kBlueCheek{0.5f, 0.5f, 1, 0.8f};

// A slime drawing with a body, a cheek, an eye outline and a particle system, and a two-colour table.
class SlimePaintTest : public ::testing::Test {
 protected:
  SlimePaintTest() {
    engine.SetActiveScene(&engine.CreateScene("Test"));
    table.SetAddress("Colours");
    // The flag at the end of each set decides whether the eye outline is shown: off for Red, on
    // for Blue. Gray has no body colour and Pink has no set, which gives two different failures.
    table.colorSetList = {{SlimeColor::Red, {{SlimeParts::Body, kRedBody}, {SlimeParts::CheekBase, kRedCheek}}, false},
                          {SlimeColor::Blue, {{SlimeParts::Body, kBlueBody}, {SlimeParts::CheekBase, kBlueCheek}}, true},
                          {SlimeColor::Gray, {{SlimeParts::CheekBase, kBlueCheek}}, false}};
    slime = SceneObject::CreateInactive("Slime");
    body = SceneObject::Create("Body", slime)->AddComponent<puddle::SpriteRenderer>();
    cheek = SceneObject::Create("Cheek", slime)->AddComponent<puddle::SpriteRenderer>();
    outline = SceneObject::Create("EyeOutline", slime);
    sparks = SceneObject::Create("Sparks", slime)->AddComponent<puddle::ParticleSystem>();
    painter = slime->AddComponent<SlimeColorRenderer>();
    painter->colorSetData = &table;
    painter->color = SlimeColor::Red;
    // The cheek comes before the body on purpose: parts are painted in this order, which the Gray
    // case relies on.
    painter->partsRendererList = {{SlimeParts::CheekBase, {cheek}}, {SlimeParts::Body, {body}}};
    painter->eyeOutlineList = {outline};
    painter->particleList = {sparks};
  }

  puddle::Engine engine;
  SlimeColorSetData table;
  Ref<SceneObject> slime, outline;
  Ref<puddle::SpriteRenderer> body, cheek;
  Ref<puddle::ParticleSystem> sparks;
  Ref<SlimeColorRenderer> painter;
};

TEST_F(SlimePaintTest, TheLayoutColourIsPaintedInALaterUpdateNotWhileCreating) {
  slime->SetActive(true);
  EXPECT_EQ(body->Color(), Color::White());
  engine.StepFrames(1);
  EXPECT_EQ(body->Color(), kRedBody);
  EXPECT_EQ(cheek->Color(), kRedCheek);
  EXPECT_FALSE(outline->ActiveSelf());
  // Particles have no entry of their own in the table and take the body colour, as both ends of
  // their start range.
  EXPECT_EQ(sparks->main.startColor.min, kRedBody);
}

TEST_F(SlimePaintTest, EverySetRepaintsFromTheTableEvenWithTheSameColour) {
  slime->SetActive(true);
  engine.StepFrames(1);
  painter->SetColor(SlimeColor::Blue);
  EXPECT_EQ(body->Color(), kBlueBody);
  EXPECT_EQ(cheek->Color(), kBlueCheek);
  EXPECT_TRUE(outline->ActiveSelf());
  EXPECT_EQ(sparks->main.startColor.max, kBlueBody);
  body->SetColor(Color::White());  // something else touched the paint
  // Blue is already the current colour, so skipping an unchanged value would leave the body white.
  painter->SetColor(SlimeColor::Blue);
  EXPECT_EQ(body->Color(), kBlueBody);
}

TEST_F(SlimePaintTest, MissingColoursAndPartsAreInvalidOperations) {
  slime->SetActive(true);
  engine.StepFrames(1);
  // The set is looked up before any part is touched, so an unknown colour changes nothing.
  EXPECT_THROW(painter->SetColor(SlimeColor::Pink), puddle::InvalidOperationException);
  EXPECT_EQ(body->Color(), kRedBody);  // nothing was painted
  // Gray has a cheek but no body: the cheek (listed first) keeps its new colour.
  EXPECT_THROW(painter->SetColor(SlimeColor::Gray), puddle::InvalidOperationException);
  EXPECT_EQ(cheek->Color(), kBlueCheek);
  EXPECT_EQ(body->Color(), kRedBody);
}

TEST_F(SlimePaintTest, WithoutATableColoursAreStoredAndNothingIsPainted) {
  painter->colorSetData = nullptr;
  slime->SetActive(true);
  engine.StepFrames(1);
  painter->SetColor(SlimeColor::Blue);
  // The choice is kept although there is nothing to paint with, and the missing table is no error.
  EXPECT_EQ(painter->Color(), SlimeColor::Blue);
  EXPECT_EQ(body->Color(), Color::White());
}

TEST_F(SlimePaintTest, AGroupFadeReachesInactiveChildrenAndKeepsTheirColours) {
  slime->SetActive(true);
  engine.StepFrames(1);
  // Switched off before the group is added, so the group has to search inactive children as well.
  cheek->Owner().SetActive(false);
  auto* group = slime->AddComponent<SpriteRendererGroup>();
  group->SetAlpha(0);
  EXPECT_EQ(body->Color(), (Color{1, 0, 0, 0}));
  EXPECT_EQ(cheek->Color(), (Color{1, 0.5f, 0.5f, 0}));
  // The alpha is written, not multiplied: the cheek was painted with 0.8 and then faded to 0, yet
  // it ends at exactly 0.5.
  group->SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(cheek->Color().a, 0.5f);
  EXPECT_FLOAT_EQ(cheek->Color().g, 0.5f);
}

TEST_F(SlimePaintTest, AGroupAppliesItsLayoutAlphaAfterCreation) {
  auto* group = slime->AddComponent<SpriteRendererGroup>();
  group->alpha = 0.25f;
  slime->SetActive(true);
  EXPECT_FLOAT_EQ(body->Color().a, 1.0f);
  // The same frame paints the body red with alpha 1, so 0.25 remains only if the group's alpha is
  // applied after the paint.
  engine.StepFrames(1);
  EXPECT_FLOAT_EQ(body->Color().a, 0.25f);
}

}  // namespace
}  // namespace Quibblo::Common::Slime
