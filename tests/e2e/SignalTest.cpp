// Ending the game from outside (SIGTERM, SIGINT: a shell closing, a service stopping) is a
// normal end: the hero's values are saved as on going to the background, and status 0.
#include "tests/e2e/GameProcess.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// A loaded machine may take many seconds to reach the menu under the sanitizers.
constexpr double kToMenuSeconds = 120;
constexpr double kToEndSeconds = 60;

TEST(Signal, ATerminationSignalSavesTheHeroAndEndsNormally) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        testing_support::TempDir dir;
        const std::string script = dir.file("menu.txt");
        std::ofstream(script) << "wait btn_start 30000\n";
        GameProcess game({"--headless", "--seed", "7", "--data-dir", dir.file("data"), "--input", script},
                         dir.file("out.txt"), {"SDL_AUDIODRIVER=dummy"});
        // The start movement's end is logged as the menu opens.
        ASSERT_TRUE(game.waitForOutput("ani_game_start1", kToMenuSeconds)) << game.output();
        game.signal(sig);
        EXPECT_EQ(game.waitForExit(kToEndSeconds), 0) << game.output();

        const std::string dump = dir.file("dump.txt");
        ASSERT_EQ(runCommand(std::string(STONEWAKE_BINARY) + " --dump-store --data-dir " + dir.file("data") +
                             " >" + dump + " 2>/dev/null"),
                  0);
        std::ifstream in(dump);
        const std::string keys((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const char* key : {"HEROLV", "HEROEXP", "HEROXUEPING", "HEROJINBI", "CAN_PLAYSOUND"}) {
            EXPECT_NE(keys.find(std::string("\"key\":\"") + key + "\""), std::string::npos) << key << "\n"
                                                                                            << keys;
        }
    }
}

} // namespace
