// The ten kinds of achievement. Record k of the achievement table is of kind k.
#pragma once

enum ChengJiuType : int {
    CHENGJIU_TONGGUAN = 1,  // whole scenes of the map cleared
    CHENGJIU_KILL = 2,      // enemies the hero killed
    CHENGJIU_WUQI = 3,      // every weapon unlocked
    CHENGJIU_TAOZHUANG = 4, // every suit unlocked
    CHENGJIU_BINGZHONG = 5, // every troop kind unlocked
    CHENGJIU_JINENG = 6,    // every skill unlocked
    CHENGJIU_DAOJU = 7,     // every item owned
    CHENGJIU_HEROLV = 8,    // the hero at the top level
    CHENGJIU_PAIHANG = 9,   // first place on the ranking
    CHENGJIU_ALL = 10,      // the nine others
};
