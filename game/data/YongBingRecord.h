// Upgrade data of one troop kind (config/enemy.xml "YONGBING" + n); the level is progress.
#pragma once

struct YongBingRecord {
    int JINBISHENGJI_BASE = 0;
    int JINBISHENGJI_DIZENG = 0;
    int CD = 0;
    int level = 0; // progress: "YONGBING" + n + "_LV"
    int BASE_STAR = 0;
};
