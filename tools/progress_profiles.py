"""Progress profiles: the store rows a simulated player starts a battle with.

Each profile is a set of persistent keys (their names as game/data/ProgressKeys.h spells them)
written into a fresh data dir's progress.db before the game starts; every key left out keeps its
default. All three mark the three battle tutorials as done, so that every task plays as a normal
battle.

- fresh:  a player at the very start (hero level 1, the sword, 10000 gold, 2 bottles, skill 1
          only, troops 1 and 3 only, no suits).
- mid:    the player of the content curve (assets/config/README.md) half way, at task 24: hero
          level 9, sword level 5, skills 2 and 3 and troops 2 and 4 unlocked at level 3, the
          first suit pieces at level 4, 5 bottles, 30000 gold, 23 tasks passed.
- maxed:  everything at the top level 90: hero, the four weapons, the three skills, the five
          troops, the four items (战神之锤 in use), every suit piece unlocked and the 战神 set
          worn, 20 bottles, 1000000 gold, every task passed.
"""

import sqlite3

TOP_LEVEL = 90

_TUTORIALS_DONE = {"TASK1_NEED_GUIDE": 0, "TASK2_NEED_GUIDE": 0, "TASK3_NEED_GUIDE": 0}


def _fresh():
    return dict(_TUTORIALS_DONE)


def _mid():
    rows = dict(_TUTORIALS_DONE)
    rows.update({"HEROLV": 9, "HEROJINBI": 30000, "HEROXUEPING": 5, "PASSED_LEVEL": 23, "WEAPON1_LV": 5})
    for skill in (2, 3):
        rows["SKILL%d_JIHUO" % skill] = 1
        rows["SKILL%d_LV" % skill] = 3
    rows["SKILL1_LV"] = 3
    for troop in (2, 4):
        rows["BING%d_JIHUO" % troop] = 1
    for troop in range(1, 6):
        rows["YONGBING%d_LV" % troop] = 3
    rows.update({"HERO_UP_SKIN1_LV": 4, "HERO_DOWN_SKIN1_LV": 4})
    return rows


def _maxed():
    rows = dict(_TUTORIALS_DONE)
    rows.update({"HEROLV": TOP_LEVEL, "HEROJINBI": 1000000, "HEROXUEPING": 20, "PASSED_LEVEL": 48})
    for weapon in range(1, 5):
        rows["WEAPON%d_LV" % weapon] = TOP_LEVEL
    for weapon in range(2, 5):
        rows["WEAPON%d_JIHUO" % weapon] = 1
    for skill in range(1, 4):
        rows["SKILL%d_LV" % skill] = TOP_LEVEL
    for skill in range(2, 5):
        rows["SKILL%d_JIHUO" % skill] = 1
    for troop in (2, 3, 4):
        rows["BING%d_JIHUO" % troop] = 1
    for troop in range(1, 6):
        rows["YONGBING%d_LV" % troop] = TOP_LEVEL
    for item in range(1, 5):
        rows["DAOJU%d_COUNT" % item] = 1
        rows["DAOJU%d_LV" % item] = TOP_LEVEL
    rows["DAOJU_ACTIVE"] = 3
    for side in ("UP", "DOWN"):
        for piece in range(1, 5):
            rows["HERO_%s_SKIN%d_LV" % (side, piece)] = TOP_LEVEL
            rows["HERO_%s_SKIN%d_COUNT" % (side, piece)] = 1
            rows["HERO_%s_SKIN%d_JIHUO" % (side, piece)] = 1
        rows["HERO_%s_SKIN_TYPE" % side] = 3
    return rows


PROFILES = {"fresh": _fresh, "mid": _mid, "maxed": _maxed}


def rows(profile):
    """The rows of a profile by name, sorted by key."""
    return dict(sorted(PROFILES[profile]().items()))


def seed_store(path, store_rows):
    """Writes rows into the SQLite store at path as the game keeps them (table kv)."""
    db = sqlite3.connect(path)
    try:
        db.execute("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
        db.executemany("INSERT OR REPLACE INTO kv (key, value) VALUES (?, ?)", sorted(store_rows.items()))
        db.commit()
    finally:
        db.close()
