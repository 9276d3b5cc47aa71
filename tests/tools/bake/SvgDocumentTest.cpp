/*
 * Checks how an SVG source becomes a canvas, a pivot and named layers, and then how a border and a
 * pivot measured on that canvas are carried over to the trimmed sprite. Parsing already converts
 * viewBox units to output pixels, so the later steps work in pixels alone. Bad input is expected
 * to throw a BakeError whose message names the source or the sprite.
 */
#include <gtest/gtest.h>

#include "tools/bake/art/SpriteRender.hpp"
#include "tools/bake/art/SvgDocument.hpp"
#include "tools/bake/common/BakeError.hpp"

using namespace slime::bake;

TEST(SvgDocument, ReadsCanvasPivotAndLayers) {
    const std::string svg = R"(<?xml version="1.0"?>
<!-- a comment with <g data-sprite="Fake" id="x"> inside -->
<svg xmlns="http://www.w3.org/2000/svg" width="600" height="400" viewBox="0 0 300 200" data-pivot="150 100">
  <g id="body" data-sprite="Body"><path d="M0,0"/></g>
  <g data-sprite="Mouth/A" id="mouth-a" data-pivot="center"/>
</svg>)";
    // The layer inside the XML comment must not count, which is why two layers are expected below
    // and not three.
    const SvgDocument doc = ParseSvgDocument(svg, "t.svg");
    EXPECT_DOUBLE_EQ(doc.width, 600);
    // A width of 600 pixels over a viewBox width of 300 gives 2 output pixels per user unit.
    EXPECT_DOUBLE_EQ(doc.scale, 2.0);
    EXPECT_FALSE(doc.pivot.centre);
    EXPECT_DOUBLE_EQ(doc.pivot.x, 300);  // user units scaled to output pixels
    EXPECT_DOUBLE_EQ(doc.pivot.y, 200);
    ASSERT_EQ(doc.layers.size(), 2u);
    EXPECT_EQ(doc.layers[0].id, "body");
    // Attribute order does not matter: this layer has data-sprite before its id, the first one the
    // other way round.
    EXPECT_EQ(doc.layers[1].spriteName, "Mouth/A");
    ASSERT_TRUE(doc.layers[1].pivot.has_value());
    EXPECT_TRUE(doc.layers[1].pivot->centre);
}

TEST(SvgDocument, RejectsBrokenSources) {
    struct Case {
        const char* svg;
        const char* expected;
    };
    // Each source breaks one rule. An empty data-sprite is refused here because a second layer
    // exists; a sole layer may have one, as the sliced border test shows.
    const Case cases[] = {
        {R"(<g id="a" data-sprite="A"/>)", "no <svg> root"},
        {R"(<svg height="10"><g id="a" data-sprite="A"/></svg>)", "width and height"},
        {R"(<svg width="10mm" height="10"><g id="a" data-sprite="A"/></svg>)", "positive pixel length"},
        {R"(<svg width="10" height="10"></svg>)", "no element carries data-sprite"},
        {R"(<svg width="10" height="10"><g data-sprite="A"/></svg>)", "has no id"},
        {R"(<svg width="10" height="10"><g id="a" data-sprite="A"/><g id="b" data-sprite="A"/></svg>)",
         "two layers are named 'A'"},
        {R"(<svg width="10" height="10" data-pivot="left"><g id="a" data-sprite="A"/></svg>)", "data-pivot"},
        {R"(<svg width="10" height="10" viewBox="5 0 10 10"><g id="a" data-sprite="A"/></svg>)", "viewBox must start"},
        {R"(<svg width="10" height="10"><g id="a" data-sprite=""/><g id="b" data-sprite="B"/></svg>)", "only layer"},
        {R"(<svg width="10" height="10"><g id="a" data-sprite="A)", "unterminated"},
        {R"(<svg width="10" height="10"><g id="a" data-sprite="A" data-border="1 2 3"/></svg>)", "data-border"},
        {R"(<svg width="10" height="10"><g id="a" data-sprite="A" data-border="1 2 3 -4"/></svg>)", "data-border"},
        {R"(<svg width="10" height="10"><g id="a" data-sprite="A" data-border="1 1 1 1" data-edges="wavy"/></svg>)",
         "data-edges"},
        {R"(<svg width="10" height="10"><g id="a" data-sprite="A" data-edges="tiled"/></svg>)", "needs a data-border"},
    };
    for (const Case& c : cases) {
        try {
            ParseSvgDocument(c.svg, "broken.svg");
            // Reached only when the parser did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "accepted: " << c.svg;
        } catch (const BakeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("broken.svg"), std::string::npos) << e.what();
        }
    }
}

TEST(SvgDocument, ReadsASlicedLayersBorderInOutputPixels) {
    const SvgDocument doc = ParseSvgDocument(
        R"(<svg width="200" height="100" viewBox="0 0 100 50"><g id="a" data-sprite="" data-border="10 20 30 5" data-edges="tiled"/></svg>)",
        "t.svg");
    ASSERT_TRUE(doc.layers[0].border.has_value());
    // data-border lists left, top, right, bottom in user units. With a scale of 200/100 = 2, "10
    // 20 30 5" becomes 20, 40, 60 and 10.
    EXPECT_DOUBLE_EQ(doc.layers[0].border->left, 20);
    EXPECT_DOUBLE_EQ(doc.layers[0].border->top, 40);
    EXPECT_DOUBLE_EQ(doc.layers[0].border->right, 60);
    EXPECT_DOUBLE_EQ(doc.layers[0].border->bottom, 10);
    EXPECT_TRUE(doc.layers[0].tiledEdges);
}

TEST(SpriteRender, ABorderMeasuredOnTheCanvasMovesOntoTheTrimmedSprite) {
    // A 100 x 80 canvas whose drawing leaves 2 px left, 4 right, 6 at the top and 8 at the bottom.
    const PixelRect trim{2, 6, 94, 66};
    // Each side loses its own transparent margin: 20-2=18, 20-6=14, 20-4=16 and 20-8=12. The right
    // margin is 100-(2+94)=4 and the bottom one 80-(6+66)=8.
    EXPECT_EQ(TrimmedBorder({20, 20, 20, 20}, trim, 100, 80, "UI/Panel"), (std::array<int, 4>{18, 14, 16, 12}));
    // A border inside the transparent margin, or one that leaves no middle, is an error.
    for (BorderSpec bad : {BorderSpec{1, 20, 20, 20}, BorderSpec{50, 20, 50, 20}}) {
        try {
            TrimmedBorder(bad, trim, 100, 80, "UI/Panel");
            ADD_FAILURE() << "accepted a border of " << bad.left << " " << bad.right;
        } catch (const BakeError& e) {
            EXPECT_NE(std::string(e.what()).find("UI/Panel"), std::string::npos) << e.what();
        }
    }
}

TEST(SpriteRender, PivotIsTheDrawingOriginAsAFractionOfTheTrimmedSprite) {
    struct Case {
        PivotSpec pivot;
        PixelRect trim;
        double fx, fy;
    };
    // Canvas y grows downwards but the fraction grows upwards from the bottom edge. In the last
    // case the bottom is at 180+20=200, so fy is (200-150)/20 = 2.5; fractions outside 0 to 1 are
    // valid. A centre pivot ignores its x and y.
    const Case cases[] = {
        {{true, 0, 0}, {10, 10, 50, 20}, 0.5, 0.5},
        {{false, 150, 150}, {100, 100, 100, 100}, 0.5, 0.5},  // centred
        {{false, 100, 200}, {100, 100, 100, 100}, 0.0, 0.0},  // bottom-left corner
        {{false, 150, 150}, {100, 180, 100, 20}, 0.5, 2.5},   // a small part below the origin
    };
    for (const Case& c : cases) {
        double fx = 0, fy = 0;
        PivotFraction(c.pivot, c.trim, fx, fy);
        EXPECT_DOUBLE_EQ(fx, c.fx);
        EXPECT_DOUBLE_EQ(fy, c.fy);
    }
}
