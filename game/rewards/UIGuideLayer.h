// The UI tutorial overlay's persistent stage: how far a new player has been led outside
// battle. Only the stage is kept here for now; the overlay that points at buttons comes with
// the hub and the barracks.
#pragma once

/// 0 new player, 1 tutorial battle played, 2 to 4 pointing at the hero upgrade, the barracks
/// back button and the start-battle button, 5 finished.
enum UIGuideStage : int {
    UIGUIDE_NEW = 0,
    UIGUIDE_BATTLE_PLAYED = 1,
    UIGUIDE_HERO_UPGRADE = 2,
    UIGUIDE_BARRACKS_BACK = 3,
    UIGUIDE_START_BATTLE = 4,
    UIGUIDE_DONE = 5,
};

class UIGuideLayer {
public:
    static int getUiGuideStage();
    static void setUiGuideStage(int stage);
};
