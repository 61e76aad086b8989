#include "game/app/StateSections.h"

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "game/battle/BattleStateSections.h"
#include "game/data/DataGlobals.h"

#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <typeinfo>

namespace {

using nlohmann::json;

/// The screen that runs: the running scene's main layer (its first child); while a transition
/// plays, the one it brings in.
eng::Node* runningScreen() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene)) {
        scene = transition->getInScene();
    }
    if (!scene) {
        return nullptr;
    }
    return scene->getChildren().empty() ? scene : scene->getChildren().front();
}

std::optional<json> frameSection() {
    return eng::Director::getInstance()->getTotalFrames();
}

std::optional<json> sceneSection() {
    const eng::Node* screen = runningScreen();
    return screen ? json(classNameOf(screen)) : json();
}

std::optional<json> topLayerSection() {
    const eng::Node* top = eng::Director::getInstance()->getTopLayer();
    return top ? json(classNameOf(top)) : json();
}

// Popups are layers added above a page, which hide themselves when they close and are removed
// by their owner a frame later: the visible layers among the children of the running screen
// and of the top layer, in drawing order.
std::optional<json> popupsSection() {
    json popups = json::array();
    for (eng::Node* owner : {runningScreen(), eng::Director::getInstance()->getTopLayer()}) {
        if (!owner) {
            continue;
        }
        owner->sortAllChildren();
        for (const eng::Node* child : owner->getChildren()) {
            if (child->isVisible() && dynamic_cast<const eng::Layer*>(child)) {
                popups.push_back(classNameOf(child));
            }
        }
    }
    return popups;
}

// The progress values that are one variable and one key each.
struct ProgressRow {
    const char* key;
    const int* value;
};
const ProgressRow kProgressRows[] = {
    {"HEROLV", &heroLv},
    {"HEROEXP", &heroExp},
    {"HEROXUEPING", &heroXueping},
    {"HEROJINBI", &heroJinbi},
    {"SKILL2_JIHUO", &skill2_jihuo},
    {"SKILL3_JIHUO", &skill3_jihuo},
    {"SKILL4_JIHUO", &skill4_jihuo},
    {"SKILL1_LV", &skill1_lv},
    {"SKILL2_LV", &skill2_lv},
    {"SKILL3_LV", &skill3_lv},
    {"WEAPON2_JIHUO", &weapon2_jihuo},
    {"WEAPON3_JIHUO", &weapon3_jihuo},
    {"WEAPON4_JIHUO", &weapon4_jihuo},
    {"PASSED_LEVEL", &passedLevel},
    {"HERO_UP_SKIN2_JIHUO", &heroUpSkin2_jihuo},
    {"HERO_UP_SKIN3_JIHUO", &heroUpSkin3_jihuo},
    {"HERO_UP_SKIN4_JIHUO", &heroUpSkin4_jihuo},
    {"HERO_DOWN_SKIN2_JIHUO", &heroDownSkin2_jihuo},
    {"HERO_DOWN_SKIN3_JIHUO", &heroDownSkin3_jihuo},
    {"HERO_DOWN_SKIN4_JIHUO", &heroDownSkin4_jihuo},
    {"HERO_UP_SKIN_TYPE", &heroUpSkinType},
    {"HERO_DOWN_SKIN_TYPE", &heroDownSkinType},
    {"DAOJU_ACTIVE", &heroDaoJuType},
    {"HECHENG_DAOJU1_COUNT", &hecheng_daoju1},
    {"HECHENG_DAOJU2_COUNT", &hecheng_daoju2},
    {"HECHENG_DAOJU3_COUNT", &hecheng_daoju3},
    {"HECHENG_DAOJU4_COUNT", &hecheng_daoju4},
    {"CHENGJIU_KILL_COUNT", &chengjiu_kill_count},
    {"BFYEAR", &bf_year},
    {"BFMONTH", &bf_month},
    {"BFDAY", &bf_day},
    {"TASK1_NEED_GUIDE", &task1_need_guide},
    {"TASK2_NEED_GUIDE", &task2_need_guide},
    {"TASK3_NEED_GUIDE", &task3_need_guide},
    {"BING2_JIHUO", &bing2_jihuo},
    {"BING3_JIHUO", &bing3_jihuo},
    {"BING4_JIHUO", &bing4_jihuo},
    {"HERO_ISVIP", &isVip},
    {"DOUBLE_DAOJU", &doubleCount},
    {"CAN_PLAYSOUND", &canPlaySound},
};

// Every progress value held in memory, under the persistent key it is stored in, as the data
// layer reads them from the store: the rows above, then the values kept in the tables.
std::optional<json> progressSection() {
    json p = json::object();
    for (const ProgressRow& row : kProgressRows) {
        p[row.key] = *row.value;
    }
    char key[64];
    auto put = [&](int value, const char* format, int a, int b = 0, int c = 0) {
        std::snprintf(key, sizeof key, format, a, b, c);
        p[key] = value;
    };
    for (int n = 1; n <= kWeaponCount; ++n) {
        put(WeaponData[n - 1].level, "WEAPON%d_LV", n);
    }
    for (int n = 1; n <= kSkinCount; ++n) {
        put(HeroUpSkinData[n - 1].level, "HERO_UP_SKIN%d_LV", n);
        put(HeroUpSkinData[n - 1].count, "HERO_UP_SKIN%d_COUNT", n);
        put(HeroDownSkinData[n - 1].level, "HERO_DOWN_SKIN%d_LV", n);
        put(HeroDownSkinData[n - 1].count, "HERO_DOWN_SKIN%d_COUNT", n);
    }
    for (int n = 1; n <= kDaoJuCount; ++n) {
        put(DaoJuData[n - 1].count, "DAOJU%d_COUNT", n);
        put(DaoJuData[n - 1].level, "DAOJU%d_LV", n);
    }
    for (int n = 1; n <= kSuiPianCount; ++n) {
        put(SuiPianData[n - 1].count, "SUIPIAN%d_COUNT", n);
    }
    for (int n = 1; n <= kTroopCount; ++n) {
        put(YongBingData[n - 1].level, "YONGBING%d_LV", n);
    }
    for (int s = 0; s < kSceneCount; ++s) {
        for (int t = 0; t < kTasksPerScene; ++t) {
            put(getGuoGuanJiangLi[s][t], "GETGUOGUANJIANGLI%d%d", s, t);
            for (int k = 0; k < kStarsPerTask; ++k) {
                put(GuanKaStar[s][t][k], "GUANKASTAR%d%d%d", s, t, k);
            }
        }
    }
    for (int n = 1; n <= kChengJiuCount; ++n) {
        put(ChengJiuData[n - 1].complete, "CHENGJIU_COMPLETE_%d", n);
        put(ChengJiuData[n - 1].giftTaken, "CHENGJIU_GET_%d", n);
    }
    return p;
}

const StateSection kSections[] = {
    {"frame", frameSection},          {"scene", sceneSection},       {"topLayer", topLayerSection},
    {"popups", popupsSection},        {"progress", progressSection}, {"battle", battleStateSection},
    {"camera", cameraStateSection},   {"hero", heroStateSection},    {"enemies", enemiesStateSection},
    {"friends", friendsStateSection}, {"gates", gatesStateSection},  {"pools", poolsStateSection},
};

} // namespace

std::span<const StateSection> stateSections() {
    return kSections;
}

std::string classNameOf(const eng::Node* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}
