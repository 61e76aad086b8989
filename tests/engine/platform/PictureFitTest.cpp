// Where the design picture lands in a window of any shape, stretched or letterboxed, and that a
// click lands on the design point drawn under it in both.
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureFit, StretchedFillsTheWindowAndLetterboxKeepsTheShapeCentred) {
    struct Case {
        int width, height;
        eng::Rect letterboxed;
    };
    const Case cases[] = {
        {800, 480, {0, 0, 800, 480}},
        {1600, 960, {0, 0, 1600, 960}}, // the design's own shape
        {1280, 800, {0, 16, 1280, 768}},
        {1024, 768, {0, 77, 1024, 614}}, // 16:10 and 4:3: bars above and below
        {1920, 1080, {60, 0, 1800, 1080}},
        {400, 1000, {0, 380, 400, 240}}, // wider than tall, and a tall one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(eng::pictureRect(c.width, c.height, false),
                  eng::Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)));
        EXPECT_EQ(eng::pictureRect(c.width, c.height, true), c.letterboxed);
    }
}

TEST(PictureFit, AClickLandsOnTheDesignPointDrawnUnderIt) {
    for (bool letterbox : {false, true}) {
        for (auto [w, h] :
             {std::pair{800, 480}, std::pair{1280, 800}, std::pair{1024, 768}, std::pair{1920, 1080}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (letterbox ? " letterbox" : ""));
            const eng::Rect r = eng::pictureRect(w, h, letterbox);
            const struct {
                eng::Vec2 output, design;
            } points[] = {
                {{r.minX(), r.minY()}, {0, 480}},
                {{r.maxX(), r.maxY()}, {800, 0}},
                {{r.midX(), r.midY()}, {400, 240}},
            };
            for (const auto& p : points) {
                const eng::Vec2 d = eng::outputToDesign(p.output, w, h, letterbox);
                EXPECT_NEAR(d.x, p.design.x, 1e-3);
                EXPECT_NEAR(d.y, p.design.y, 1e-3);
            }
        }
    }
    const eng::Vec2 inTheBar = eng::outputToDesign({640, 5}, 1280, 800, true);
    EXPECT_GT(inTheBar.y, 480.0f) << "a click on a bar lands on no control";
}

} // namespace
