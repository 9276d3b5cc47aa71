/*
 * Turns pointer downs into paint and gives one slime its two looks, white while it is painted and
 * full colour when done. A tap goes from OnPointerDown through PaintAt to the paint layer, and
 * only a tap the layer accepts reaches the click stream. The colour kinds are coloured by
 * slimeColorRenderer, the special kinds by tinting the body and showing or hiding extra renderers.
 * Reset stores the kind that ResetPaintPos and Complete then work from, so it comes first.
 */
#include "games/game16/view/game/Slime.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/render/Camera.hpp"
#include "games/game16/model/MasterData.hpp"

namespace Quibblo::Game16::View::Game {

using Common::Slime::SlimeColor;
using Model::SlimeType;

namespace {

constexpr float kStep = 0.5f;

// The ordinary slime: a drop, 18 rows from 4.3 below its middle, each with its half-width in steps.
constexpr float kColorBottom = -4.3f;
// The second entry, 6, is the row at y = -3.8 and runs from x = -3 to 3, which is 13 points. All
// rows together give 240 points, so 235 must be covered before fewer than 6 are left.
constexpr std::array<int, 18> kColorHalfWidth = {2, 6, 8, 9, 9, 10, 10, 10, 9, 9, 8, 7, 6, 4, 2, 1, 1, 0};

// Fizzet and Drossel: 10 rows from 2.4 below the middle, with the row's left and right bounds.
constexpr float kSpecialBottom = -2.4f;
constexpr std::array<int, 10> kSpecialFrom = {-2, -4, -5, -9, -10, -9, -5, -4, -3, -1};
constexpr std::array<int, 10> kSpecialTo = {1, 3, 8, 10, 9, 8, 5, 4, 4, 3};

// Throws for the special kinds, so Complete handles those in cases of their own before it asks for
// a shared colour.
SlimeColor SharedColorOf(SlimeType type) {
  switch (type) {
    case SlimeType::LightBlue: return SlimeColor::LightBlue;
    case SlimeType::Orange: return SlimeColor::Orange;
    case SlimeType::LightGreen: return SlimeColor::LightGreen;
    case SlimeType::Pink: return SlimeColor::Pink;
    case SlimeType::Red: return SlimeColor::Red;
    case SlimeType::Purple: return SlimeColor::Purple;
    case SlimeType::Yellow: return SlimeColor::Yellow;
    case SlimeType::Gray: return SlimeColor::Gray;
    default: throw std::out_of_range("game 16: slime type " + std::to_string(static_cast<int>(type)) + " is not a colour");
  }
}

void ShowAndTint(const std::vector<puddle::Ref<puddle::SpriteRenderer>>& renderers, bool show, puddle::Color color) {
  for (const auto& r : renderers) {
    if (!r) continue;
    r->Owner().SetActive(show);
    r->SetColor(color);
  }
}

puddle::Color Rgb255(float r, float g, float b) { return puddle::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// Without master data the paint is white.
puddle::Color PaintColorOf(SlimeType type) {
  puddle::Ref<Model::MasterData> master = Model::MasterData::Current();
  return master ? master->PaintColor[type] : puddle::Color::White();
}

}  // namespace

std::vector<puddle::Vector2> TargetPointsOf(SlimeType type) {
  std::vector<puddle::Vector2> points;
  auto add = [&points](puddle::Vector2 p) {
    // Mirroring can yield the same point twice. Multiples of 0.5 this small are exact in float and
    // a row shares one y, so plain equality finds the repeats.
    if (std::find(points.begin(), points.end(), p) == points.end()) points.push_back(p);
  };
  if (Model::IsColorKind(type)) {
    for (size_t i = 0; i < kColorHalfWidth.size(); ++i) {
      const float y = kColorBottom + kStep * static_cast<float>(i);
      for (int j = 0; j <= kColorHalfWidth[i]; ++j) {
        add({kStep * static_cast<float>(j), y});
        if (j != 0) add({-kStep * static_cast<float>(j), y});
      }
    }
  } else {
    for (size_t i = 0; i < kSpecialFrom.size(); ++i) {
      const float y = kSpecialBottom + kStep * static_cast<float>(i);
      // Each point is added with its mirror image, so a row reaches its larger bound on both
      // sides: -5 to 8 gives -8 to 8, or 17 points.
      for (int j = kSpecialFrom[i]; j <= kSpecialTo[i]; ++j) {
        add({kStep * static_cast<float>(j), y});
        if (j != 0) add({-kStep * static_cast<float>(j), y});
      }
    }
  }
  return points;
}

void Slime::OnPointerDown(puddle::PointerEventData& eventData) {
  puddle::Camera* camera = puddle::Camera::Main();
  if (!camera) return;
  const puddle::Vector3 world = camera->ScreenToWorldPoint({eventData.position.x, eventData.position.y, 0});
  PaintAt({world.x, world.y});
}

void Slime::PaintAt(puddle::Vector2 worldPos) {
  // The click goes out after Paint has removed the covered points, so a listener that asks
  // IsComplete already sees the effect of this tap.
  if (paintControll && paintControll->Paint(worldPos)) clickedSubject.OnNext(puddle::Unit{});
}

void Slime::SetPaintEnable(bool enable) {
  if (paintControll) paintControll->SetPaintEnable(enable);
}

// A slime without a paint layer is never complete.
bool Slime::IsComplete() const { return paintControll && paintControll->IsComplete(); }

void Slime::Reset(SlimeType slimeType) {
  type = slimeType;
  if (Model::IsColorKind(type)) {
    if (slimeColorRenderer) slimeColorRenderer->SetColor(SlimeColor::White);
  } else {
    if (body) body->SetColor(puddle::Color::White());
    // The special kinds hide their coloured parts and show black eye lines while being painted;
    // Complete swaps the two.
    ShowAndTint(FizzetObjects, false, puddle::Color::White());
    ShowAndTint(FizzetObjectsLight, false, puddle::Color::White());
    ShowAndTint(FizzetEyeLineObjects, true, puddle::Color(0, 0, 0, 1));
  }
  if (paintControll) {
    paintControll->SetPaintColor(PaintColorOf(type));
    if (body) paintControll->SetMask(*body);
  }
}

void Slime::ResetPaintPos() {
  if (!paintControll) return;
  paintControll->Reset();
  const puddle::Vector3 origin = body ? body->Owner().Position() : Owner().Position();
  const puddle::Vector3 parent = paintControll->PaintParent ? paintControll->PaintParent->Position() : origin;
  // The points are kept relative to the paint layer, laid out round the body.
  for (puddle::Vector2 p : TargetPointsOf(type)) paintControll->AddPoint({origin.x - parent.x + p.x, origin.y - parent.y + p.y});
}

void Slime::Complete() {
  if (paintControll) {
    // The blobs go first so that they do not lie over the full colour.
    paintControll->Reset();
    paintControll->SetPaintEnable(false);
  }
  switch (type) {
    case SlimeType::Fizzet:
      if (body) body->SetColor(PaintColorOf(type));
      ShowAndTint(FizzetObjects, true, Rgb255(0, 152, 37));
      ShowAndTint(FizzetObjectsLight, true, Rgb255(97, 190, 0));
      ShowAndTint(FizzetEyeLineObjects, false, puddle::Color(0, 0, 0, 1));
      break;
    // Drossel uses the same renderer lists as Fizzet and differs only in its tints.
    case SlimeType::Drossel:
      if (body) body->SetColor(PaintColorOf(type));
      ShowAndTint(FizzetObjects, true, Rgb255(192, 178, 170));
      ShowAndTint(FizzetObjectsLight, true, Rgb255(229, 217, 210));
      ShowAndTint(FizzetEyeLineObjects, false, puddle::Color(0, 0, 0, 1));
      break;
    default:
      if (slimeColorRenderer) slimeColorRenderer->SetColor(SharedColorOf(type));
      break;
  }
  if (CompleteAnimation) CompleteAnimation->PlayFromStart();
}

}  // namespace Quibblo::Game16::View::Game
