// The desktop host's user-agreement panel: the agreement text of the assets under its heading,
// scrolled a line at a time with up and down (or three at a time by clicking the upper or lower
// half of the text), with where it stands shown in the hint line.
#pragma once

#include "game/platform/HostPanel.h"

class AgreementPanel : public HostPanel {
public:
    /// The text of config/agreement.txt, its first line the heading; a missing file shows a
    /// line saying so.
    static AgreementPanel* create();

    std::string title() const override { return title_; }
    std::vector<std::string> lines() const override;
    std::string hint() const override;

    int firstLine() const { return first_; }

protected:
    void onKeyReleased(int code) override;
    void onLineTouched(int line) override;

private:
    void scroll(int by);

    std::string title_ = "用户协议";
    std::vector<std::string> text_;
    int first_ = 0;
};
