// tervolin-tool board: a level set up as a new game sets it up, run on the game clock and written
// as the 800x600 play frame.
#include <gtest/gtest.h>

#include <cstring>

#include "resources/JpegPNG.h"
#include "support/RunTool.h"
#include "support/TempFolder.h"

namespace {

#ifdef TERVOLIN_GAME_FOLDER
const std::string Archive = std::string(TERVOLIN_GAME_FOLDER) + "/game.zxc";

TEST(BoardToolTest, WritesThePlayFrameOfANumberedOrALooseLevel) {
    TempFolder folder;
    ToolResult result = RunTool({"board", Archive, "1", folder.File("one.png"), "--at", "200",
                                 "--select", "6,4", "--seed", "3"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const TPngPicture frame = TPngPicture::LoadFromFile(folder.File("one.png"));
    EXPECT_EQ(frame.Width, 800);
    EXPECT_EQ(frame.Height, 600);

    // The same level from a file on disk gives the same frame.
    TempFolder data;
    ASSERT_EQ(
        RunTool({"archive", "extract", Archive, "PuzzleLevel1.xml", data.File("PuzzleLevel1.xml")})
            .exitCode,
        0);
    result = RunTool({"board", Archive, data.File("PuzzleLevel1.xml"), folder.File("file.png"),
                      "--at", "200", "--select", "6,4", "--seed", "3"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(TPngPicture::LoadFromFile(folder.File("file.png")).Color, frame.Color);
}

// With --symbols every fishka on the board carries its colour's glyph: the frame differs around
// the middle of every cell of the level's shape.
TEST(BoardToolTest, SymbolsMarkEveryPiece) {
    TempFolder folder;
    for (const bool symbols : {false, true}) {
        std::vector<std::string> args = {"board", Archive, "2",
                                         folder.File(symbols ? "marked.png" : "plain.png")};
        if (symbols) args.push_back("--symbols");
        const ToolResult result = RunTool(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    const TPngPicture plain = TPngPicture::LoadFromFile(folder.File("plain.png"));
    const TPngPicture marked = TPngPicture::LoadFromFile(folder.File("marked.png"));
    // Cells whose centre (65c - 31, 73r - 29 - h, h = 36 in odd columns) lies on the screen.
    int changed = 0;
    for (int c = 1; c <= 13; ++c) {
        for (int r = 1; r <= 9; ++r) {
            const int cx = 65 * c - 31, cy = 73 * r - 29 - (c % 2 ? 36 : 0);
            if (cx < 8 || cx >= 792 || cy < 8 || cy >= 592) continue;
            bool differs = false;
            for (int y = cy - 8; y <= cy + 8; ++y) {
                const uint8_t* a = plain.ColorRow(y) + 3 * (cx - 8);
                const uint8_t* b = marked.ColorRow(y) + 3 * (cx - 8);
                differs = differs || std::memcmp(a, b, 3 * 17) != 0;
            }
            changed += differs;
        }
    }
    EXPECT_EQ(changed, 35);  // level 2's small board, every cell holding a fishka
}

TEST(BoardToolTest, ALevelThatCannotBeLoadedExitsWithOne) {
    TempFolder folder;
    folder.Write("broken.xml", "<ChristmasLevel>");
    for (const std::string& level :
         {std::string("99"), folder.File("broken.xml"), folder.File("missing.xml")}) {
        const ToolResult result = RunTool({"board", Archive, level, folder.File("out.png")});
        EXPECT_EQ(result.exitCode, 1) << level;
        EXPECT_FALSE(result.err.empty()) << level;
    }
}
#endif

TEST(BoardToolTest, BadArgumentsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"board"},
        {"board", "game.zxc", "1"},
        {"board", "game.zxc", "1", "out.png", "--mood", "7"},
        {"board", "game.zxc", "1", "out.png", "--progress", "1.5"},
        {"board", "game.zxc", "1", "out.png", "--select", "14,1"},
        {"board", "game.zxc", "1", "out.png", "--hover", "3"},
        {"board", "game.zxc", "1", "out.png", "--at"},
        {"board", "game.zxc", "1", "out.png", "--colour", "1"},
    };
    for (const auto& args : cases) EXPECT_EQ(RunTool(args).exitCode, 2) << args.size();
}

}  // namespace
