#include "game/platform/AgreementPanel.h"

#include "engine/core/FileUtils.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr const char* kAgreementFile = "config/agreement.txt";

} // namespace

AgreementPanel* AgreementPanel::create() {
    auto* p = new AgreementPanel();
    p->init();
    std::string text;
    if (!eng::FileUtils::readText(kAgreementFile, text)) {
        ENG_LOG_ERROR("agreement: cannot read %s", kAgreementFile);
        text = "用户协议暂时无法显示。";
    }
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        p->text_.push_back(line);
    }
    p->autorelease();
    return p;
}

void AgreementPanel::onKeyReleased(int code) {
    using namespace eng::KeyCode;
    const int last = std::max(0, static_cast<int>(text_.size()) - kVisibleLines);
    if (code == Up || code == DpadUp) {
        first_ = std::max(0, first_ - 1);
    } else if (code == Down || code == DpadDown) {
        first_ = std::min(last, first_ + 1);
    }
}

std::vector<std::string> AgreementPanel::lines() const {
    const size_t end = std::min(text_.size(), static_cast<size_t>(first_ + kVisibleLines));
    return {text_.begin() + first_, text_.begin() + static_cast<std::ptrdiff_t>(end)};
}
