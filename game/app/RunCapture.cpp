#include "game/app/RunCapture.h"

#include "engine/core/AppRunner.h"
#include "engine/core/Clock.h"
#include "engine/core/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunRecorder.h"
#include "engine/io/RecordingHttpClient.h"
#include "engine/io/ReplayHttpClient.h"
#include "game/app/AppGlobals.h"
#include "game/app/CommandLine.h"
#include "game/app/StateWriter.h"
#include "game/platform/Bill.h"
#include "game/platform/JniCall.h"

#include <cstdio>

RunCapture::RunCapture(const CommandLine& commandLine) : commandLine_(commandLine) {
    const std::string& path = commandLine_.run.inputScript;
    eng::InputScript script;
    std::string error;
    if (!path.empty() && script.load(path, error)) {
        replaying_ = script.hasHostReports() || script.hasHttpReplies();
        checking_ = !script.stateChecks().empty() || script.endCheck().has_value();
        if (checking_) {
            checks_.replay(path, script);
        }
    }
}

RunCapture::~RunCapture() {
    eng::RunRecorder::stop();
}

bool RunCapture::begin(std::string& error) {
    if (commandLine_.record.empty()) {
        return true;
    }
    long seed = 0;
    if (commandLine_.seed) {
        seed = *commandLine_.seed;
    } else {
        // The title's own seed, taken now, so that the recording can name it.
        const eng::Clock::TimeOfDay now = eng::Clock::now();
        seed = static_cast<long>(now.seconds * 1000 + now.microseconds / 1000);
        eng::Random::seed(seed);
        eng::Random::cosmetic().seed(seed);
        randomSeedFixed = true;
    }
    // The date is fixed for the run, so that it cannot turn at midnight between record and replay.
    const eng::Clock::Date date = eng::Clock::today();
    eng::Clock::setToday(date);
    char today[16];
    std::snprintf(today, sizeof today, "%04d%02d%02d", date.year, date.month, date.day);
    // The cloud address is an input as well (whether the game syncs at all); a replay passes
    // it again, and nothing is sent there.
    const std::string cloud = commandLine_.cloud.empty() ? "" : " --cloud " + commandLine_.cloud;
    // So is the battle opened in place of the menu.
    std::string battle;
    if (const std::optional<CommandLine::Battle>& b = commandLine_.battle) {
        battle = b->xunBao ? " --battle xunbao"
                           : " --battle " + std::to_string(b->scene) + ":" + std::to_string(b->task);
    }
    const std::vector<std::string> notes = {
        "stonewake recording. Replay: stonewake --headless --input THIS_FILE --seed " + std::to_string(seed) +
            " --today " + today + cloud + battle,
        "with a data dir holding a copy of the store (progress.db) this run started from, or none if it",
        "started from none. Lines: input as dispatched, host reports and HTTP completions as applied.",
    };
    if (!eng::RunRecorder::start(commandLine_.record, notes)) {
        error = "--record: cannot write " + commandLine_.record;
        return false;
    }
    checks_.record(commandLine_.record);
    return true;
}

std::unique_ptr<eng::HttpClient> RunCapture::gameHttp(std::unique_ptr<eng::HttpClient> real) {
    if (replaying_) {
        unused_ = std::move(real);
        auto replay = std::make_unique<eng::ReplayHttpClient>();
        replay_ = replay.get();
        return replay;
    }
    if (!commandLine_.record.empty()) {
        return std::make_unique<eng::RecordingHttpClient>(std::move(real));
    }
    return real;
}

void RunCapture::configure(eng::RunOptions& run) {
    run.scriptSinks.hostReport = [](const eng::HostReport& report) {
        // Through the shell's own entry points, which apply the report at the frame's task point.
        switch (report.kind) {
        case eng::HostReport::Kind::Login:
            JniCall::loginSuccess(report.uid, report.document);
            break;
        case eng::HostReport::Kind::Logout:
            JniCall::loginOut();
            break;
        case eng::HostReport::Kind::SlowDevice:
            Bill::setVersionLow();
            break;
        case eng::HostReport::Kind::Background:
        case eng::HostReport::Kind::Foreground:
            break; // the script hands these to the director itself
        }
    };
    if (eng::ReplayHttpClient* replay = replay_) {
        run.scriptSinks.httpReply = [replay](const eng::HttpReply& reply) { replay->deliver(reply); };
    }
    if (checking_ || !commandLine_.record.empty()) {
        run.afterFrame = [this] { return checks_.afterFrame(); };
    }
    const std::string statePath = commandLine_.statePath;
    run.atEnd = [this, statePath] {
        if (!statePath.empty()) {
            StateWriter::write(statePath);
        }
        const int status = checks_.atEnd();
        eng::RunRecorder::stop();
        return status;
    };
}
