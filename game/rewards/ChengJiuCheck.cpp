/*
 * Compares counters and progress with targets and has DataManager mark what is reached.
 * checkChengJiu() goes by the type and target in the records, checkChengJiuReached() by
 * achievement number. Numbers start at 1 and ChengJiuData at 0, so number n is record n - 1.
 */
#include "game/rewards/ChengJiuCheck.h"

#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"

namespace {

bool reached(ChengJiuType kind, int target) {
    switch (kind) {
    case CHENGJIU_KILL:
        return chengjiu_kill_count >= target;
    case CHENGJIU_TONGGUAN:
        // The division rounds down, so a scene counts only when all its tasks are passed: 2 *
        // kTasksPerScene - 1 gives 1.
        return passedLevel / kTasksPerScene >= target;
    default:
        return false;
    }
}

} // namespace

void checkChengJiu(ChengJiuType kind) {
    if (kind == CHENGJIU_KILL) {
        DataManager::setChengJiuKillCount(chengjiu_kill_count); // the kill just counted
    }
    for (int i = 0; i < kChengJiuCount; ++i) {
        const ChengJiuRecord& record = ChengJiuData[i];
        if (record.CHENGJIU_TYPE == kind && record.complete == 0 && reached(kind, record.CHENGJIU_PARAM)) {
            DataManager::setChengJiu_Complete(i + 1);
            return;
        }
    }
}

void checkChengJiuReached() {
    for (int kind = CHENGJIU_WUQI; kind <= CHENGJIU_HEROLV; ++kind) {
        // A target that is missing from the configuration reads as 0, which nothing should reach.
        const int target = DataManager::getChengJiu_Target(kind);
        if (target > 0 && DataManager::getChengJiu_Progress(kind) >= target) {
            DataManager::setChengJiu_Complete(kind);
        }
    }
    for (int kind = CHENGJIU_TONGGUAN; kind < CHENGJIU_ALL; ++kind) {
        // A single uncompleted record ends the check before the last achievement is touched.
        if (ChengJiuData[kind - 1].complete == 0) {
            return;
        }
    }
    DataManager::setChengJiu_Complete(CHENGJIU_ALL);
}
