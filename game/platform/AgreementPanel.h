// The desktop host's user-agreement panel: the agreement text of the assets, scrolled a line
// at a time with up and down.
#pragma once

#include "game/platform/HostPanel.h"

class AgreementPanel : public HostPanel {
public:
    /// The text of config/agreement.txt; a missing file shows a line saying so.
    static AgreementPanel* create();

    std::vector<std::string> lines() const override;

    int firstLine() const { return first_; }

protected:
    void onKeyReleased(int code) override;

private:
    std::vector<std::string> text_;
    int first_ = 0;
};
