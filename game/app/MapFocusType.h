// Where the remote's focus sits on the map page of the hub.
#pragma once

enum MapFocusType : int {
    MAPFOCUS_TAB_ROW = 0,     // the tab row at the top
    MAPFOCUS_LEVELS = 1,      // the task buttons of the map page
    MAPFOCUS_XUNBAO = 2,      // "btn_xunbao", the treasure hunt
    MAPFOCUS_BINGYING = 3,    // "btn_by", the barracks
    MAPFOCUS_START_FIGHT = 4, // "btn_kaishizhandou", start the battle
};
