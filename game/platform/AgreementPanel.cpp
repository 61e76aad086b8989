/*
 * Splits the agreement text into a heading and body lines once, when the panel is created, then
 * shows a window of the body that starts at `first_`. Keys and clicks move only `first_`, through
 * scroll(). HostPanel asks for lines() and hint() again after each input, so nothing here has to
 * redraw.
 */
#include "game/platform/AgreementPanel.h"

#include "engine/core/FileUtils.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr const char* kAgreementFile = "config/agreement.txt";
constexpr int kClickScroll = 3;

} // namespace

AgreementPanel* AgreementPanel::create() {
    auto* p = new AgreementPanel();
    p->init();
    std::string text;
    if (!eng::FileUtils::readText(kAgreementFile, text)) {
        ENG_LOG_ERROR("agreement: cannot read %s", kAgreementFile);
        text = "用户协议\n用户协议暂时无法显示。";
    }
    std::istringstream in(text);
    std::string line;
    if (std::getline(in, line) && !line.empty()) {
        p->title_ = line;
    }
    while (std::getline(in, line)) {
        // The blank lines under the heading belong to the heading's band, not to the text.
        if (!line.empty() || !p->text_.empty()) {
            p->text_.push_back(line);
        }
    }
    p->autorelease();
    return p;
}

// Keeps `first_` between 0 and the last start that still fills the box: 30 lines with 9 visible
// stop at 21, and a text of 9 lines or fewer cannot scroll. lines() relies on this range for its
// iterators.
void AgreementPanel::scroll(int by) {
    const int last = std::max(0, static_cast<int>(text_.size()) - kVisibleLines);
    first_ = std::clamp(first_ + by, 0, last);
}

void AgreementPanel::onKeyReleased(int code) {
    using namespace eng::KeyCode;
    if (code == Up || code == DpadUp) {
        scroll(-1);
    } else if (code == Down || code == DpadDown) {
        scroll(1);
    }
}

void AgreementPanel::onLineTouched(int line) {
    scroll(line < kVisibleLines / 2 ? -kClickScroll : kClickScroll);
}

std::vector<std::string> AgreementPanel::lines() const {
    const size_t end = std::min(text_.size(), static_cast<size_t>(first_ + kVisibleLines));
    return {text_.begin() + first_, text_.begin() + static_cast<std::ptrdiff_t>(end)};
}

std::string AgreementPanel::hint() const {
    const int total = static_cast<int>(text_.size());
    const int shownLast = std::min(total, first_ + kVisibleLines);
    return "第 " + std::to_string(total == 0 ? 0 : first_ + 1) + "–" + std::to_string(shownLast) +
           " 行，共 " + std::to_string(total) + " 行　↑/↓ 滚动，按返回键关闭";
}
