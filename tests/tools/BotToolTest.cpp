// tervolin-tool bot: the player models play a level the same way for a seed, each at its own
// pace.
#include <gtest/gtest.h>

#include <cstdio>

#include "content/PinnedLevel.h"
#include "support/RunTool.h"
#include "support/TempFolder.h"

namespace {

#ifdef TERVOLIN_GAME_FOLDER
// Each bot run reads this archive, so these tests exist only when the build defines the game
// folder.
const std::string Archive = std::string(TERVOLIN_GAME_FOLDER) + "/game.zxc";

// One bot run as read back: the result word, moves, game seconds and score from stdout, and the
// lowest mood from stderr; lowestMood stays -1 until stderr is read.
struct BotLine {
    char result[16] = {};
    int moves = 0, seconds = 0, score = 0, lowestMood = -1;
};

// Both scans are EXPECTs, so a malformed run fails the test but still returns a line with
// defaults; %15s keeps the result word within the 16-byte array and its terminator.
BotLine Parse(const ToolResult& run) {
    BotLine line;
    EXPECT_EQ(std::sscanf(run.out.c_str(), "result=%15s moves=%d game-s=%d score=%d", line.result,
                          &line.moves, &line.seconds, &line.score),
              4)
        << run.out << run.err;
    EXPECT_EQ(std::sscanf(run.err.c_str(), "lowest-mood=%d", &line.lowestMood), 1) << run.err;
    return line;
}

TEST(BotToolTest, EachModelRepeatsItsGameForASeedAndThinksAtLeastItsShortestTime) {
    TempFolder folder;
    folder.Write("level.xml", PinnedLevel(12));
    const std::string level = folder.File("level.xml");
    struct Case {
        const char* player;
        int shortestThinkMs;
    };
    int expertSeconds = 0;
    // Models run in this order with the same seed, mode and 600 s limit; each runs twice, and both
    // runs must print the same bytes on both streams.
    for (const Case& c : {Case{"expert", 700}, Case{"casual", 1000}, Case{"novice", 2000}}) {
        const std::vector<std::string> args = {"bot",    Archive,     level,   "--seed",
                                               "3",      "--mode",    "relax", "--player",
                                               c.player, "--limit-s", "600"};
        const ToolResult first = RunTool(args), again = RunTool(args);
        ASSERT_EQ(first.exitCode, 0) << c.player << first.out << first.err;
        EXPECT_EQ(first.out, again.out) << c.player;
        EXPECT_EQ(first.err, again.err) << c.player;
        const BotLine line = Parse(first);
        EXPECT_STREQ(line.result, "won");
        EXPECT_GT(line.lowestMood, 148) << c.player;  // Relax: never angry
        // Every move waits for the think time of a quiet board.
        EXPECT_GE(line.seconds * 1000 + 999, line.moves * c.shortestThinkMs) << c.player;
        // Expert comes first in the list, so its time is recorded before casual and novice must
        // each take longer.
        if (std::string(c.player) == "expert")
            expertSeconds = line.seconds;
        else
            EXPECT_GT(line.seconds, expertSeconds) << c.player;
    }
    // Another seed is another game.
    const ToolResult other =
        RunTool({"bot", Archive, level, "--seed", "4", "--mode", "relax", "--player", "casual"});
    // This run differs from the 'other' run only in its seed, so different output shows the seed
    // steers the game.
    const ToolResult seed3 =
        RunTool({"bot", Archive, level, "--seed", "3", "--mode", "relax", "--player", "casual"});
    EXPECT_NE(other.out + other.err, seed3.out + seed3.err);
}

// Each bad call must exit 2 with the usage text; the last case shows --player is not accepted by
// the play command. args[3] labels the failing case.
TEST(BotToolTest, AnUnknownModelOrAMissingValueIsABadArgument) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"bot", Archive, "1", "--player", "wizard"},
          std::vector<std::string>{"bot", Archive, "1", "--player"},
          std::vector<std::string>{"bot", Archive, "1", "--mode", "hard"},
          std::vector<std::string>{"play", Archive, "1", "--player", "casual"}}) {
        const ToolResult run = RunTool(args);
        EXPECT_EQ(run.exitCode, 2) << args[3];
        EXPECT_NE(run.err.find("usage: tervolin-tool"), std::string::npos);
    }
}
#endif

}  // namespace
