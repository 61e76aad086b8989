// Label and layout costs: the same label text set every frame (should cost a comparison), a
// new text each time (layout and rasterising), and reading a 50-widget layout.
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/SceneReader.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace eng;

namespace {

// The root has to be set before the sheet is loaded, because the sheet is named relative to it.
// The log level, root and frame cache are shared by the whole process, so each benchmark calls
// this first instead of relying on what ran before.
void setUp() {
    setLogLevel(LogLevel::Warn);
    FileUtils::setAssetsRoot(std::string(STONEWAKE_SOURCE_DIR) + "/tests/fixtures/ui");
    SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist");
}

void BM_LabelSameText(benchmark::State& state) {
    setUp();
    RefPtr<LabelTTF> label(LabelTTF::create("剩余时间 01:15", "Arial", 22, Size(300, 60)));
    // Equal to the text the label was created with, so even the first setString() brings no
    // change. Built outside the loop to keep its construction out of the timing.
    const std::string text = "剩余时间 01:15";
    for (auto _ : state) {
        label->setString(text);
        benchmark::DoNotOptimize(label->getContentSize());
    }
    AutoreleasePool::drain();
}
BENCHMARK(BM_LabelSameText);

void BM_LabelNewText(benchmark::State& state) {
    setUp();
    RefPtr<LabelTTF> label(LabelTTF::create("", "Arial", 22, Size(300, 60)));
    long n = 0;
    for (auto _ : state) {
        // The counter makes each string differ from the last, so no call can end at the
        // comparison. Building the string is part of the measured time.
        label->setString("剩余时间 " + std::to_string(n++));
        benchmark::DoNotOptimize(label->getTexture());
    }
    AutoreleasePool::drain();
}
BENCHMARK(BM_LabelNewText);

std::string fiftyWidgetLayout() {
    std::string widgets;
    for (int i = 0; i < 50; ++i) {
        // Fields shared by all kinds, without braces, as each case opens and closes its own
        // object. Ten columns by five rows: widget 23 gets x = 20 + 3 * 75 = 245 and y = 40 + 2 *
        // 90 = 220, and 23 % 5 = 3 makes it a TextBMFont.
        const std::string common = R"("name":"w_)" + std::to_string(i) + R"(","x":)" +
                                   std::to_string(20 + (i % 10) * 75) + R"(,"y":)" +
                                   std::to_string(40 + (i / 10) * 90);
        std::string w;
        switch (i % 5) {
        case 0:
            w = R"({"type":"Button",)" + common +
                R"(,"normal":"btn_normal.png","pressed":"btn_pressed.png","text":"确定"})";
            break;
        case 1:
            w = R"({"type":"ImageView",)" + common +
                R"(,"frame":"box9.png","scale9":true,"capInsets":[8,8,14,14],"width":70,"height":40})";
            break;
        case 2:
            w = R"({"type":"Text",)" + common + R"(,"text":"中文说明文字","fontSize":20})";
            break;
        case 3:
            w = R"({"type":"TextBMFont",)" + common + R"(,"fnt":"digits.fnt","text":"1010"})";
            break;
        default:
            w = R"({"type":"LoadingBar",)" + common + R"(,"frame":"bar.png","percent":50})";
            break;
        }
        widgets += (i ? "," : "") + w;
    }
    return R"({"type":"Node","name":"bench","children":[{"type":"Node","tag":10003,"components":{"GUIComponent":
        {"type":"Panel","name":"Panel_Root","width":800,"height":480,"children":[)" +
           widgets + "]}}}]}";
}

void BM_Load50WidgetLayout(benchmark::State& state) {
    setUp();
    const std::string json = fiftyWidgetLayout();
    for (auto _ : state) {
        Node* n = ui::SceneReader::createNodeWithJson(json, "bench");
        benchmark::DoNotOptimize(n);
        // Drained in each iteration so that autoreleased objects don't pile up over the run; the
        // time therefore includes freeing them.
        AutoreleasePool::drain();
    }
}
BENCHMARK(BM_Load50WidgetLayout);

} // namespace

BENCHMARK_MAIN();
