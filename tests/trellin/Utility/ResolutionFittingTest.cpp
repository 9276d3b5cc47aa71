/*
 * Checks which side of the 1278 × 2048 reference a canvas keeps on a given screen, and the canvas
 * height and camera size that follow.
 */
#include "trellin/Utility/ResolutionFitting.hpp"

#include <gtest/gtest.h>

namespace trellin_test {
namespace {

namespace Fitting = Quibblo::Trellin::ResolutionFitting;

TEST(ResolutionFittingTest, PhonesKeepTheWidthTabletsAndTheExactReferenceKeepTheHeight) {
  struct Case {
    float width, height, match, canvasHeight;
  };
  // 1080 / 1920 = 0.5625 is narrower than the reference, so the width is kept and the height grows
  // to 2272. 1536 / 2048 = 0.75 is wider, so the height stays 2048. An equal aspect counts as
  // wide.
  for (const Case& c : std::vector<Case>{{1080, 1920, 0, 1920.0f * 1278 / 1080},
                                         {1536, 2048, 1, 2048},
                                         {1278, 2048, 1, 2048},  // aspect exactly 0.6240234375
                                         {639, 1024, 1, 2048}}) {
    Fitting::Fit fit = Fitting::FitFor({c.width, c.height});
    EXPECT_EQ(fit.matchWidthOrHeight, c.match) << c.width << "x" << c.height;
    EXPECT_EQ(fit.referenceResolution.x, 1278);
    EXPECT_EQ(fit.referenceResolution.y, 2048);
    EXPECT_FLOAT_EQ(Fitting::CanvasHeightFor(fit, {c.width, c.height}), c.canvasHeight);
  }
  // Dividing by a power of two rounds nothing here, so exact comparison is sound.
  EXPECT_EQ(1278.0f / 2048.0f, Fitting::DefaultReferenceAspectRatio);
  // At 100 pixels per unit the camera shows the canvas height: 20.48 units for the reference.
  EXPECT_FLOAT_EQ(Fitting::OrthographicSizeFor(2048, 100), 10.24f);
}

}  // namespace
}  // namespace trellin_test
