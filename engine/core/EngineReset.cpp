#include "engine/core/EngineReset.h"

#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/FrameTasks.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Services.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace eng {

void resetEngine() {
    // Scenes first: their teardown may still stop timers, sounds and requests.
    Director::getInstance()->reset();
    // Closing the HTTP client joins its workers, which may post their last completions.
    Services::reset();
    FrameTasks::clear();
    ArmatureDataManager::getInstance()->removeAll();
    SpriteFrameCache::instance().removeAll();
    BMFontConfiguration::purge();
    TextureCache::instance().removeAll();
    AutoreleasePool::drain();
    Clock::reset();
    Random::reset();
    FileUtils::setAssetsRoot("assets");
    setLogSink(nullptr, nullptr);
    setLogFile("");
    setLogLevel(LogLevel::Info);
}

} // namespace eng
