/*
 * Runs the game engine for tests over folders the test fills. WriteArchive packs the given
 * entries, plus a one-line XML font description for each game font, into game.zxc. MakeGame builds
 * the engine over that data folder (or another one) and the user folder, and StartGame also
 * creates the form and activates it. LogMessages and TilesMarked read back the log and the redraw
 * grid.
 */
#include "support/HeadlessGame.h"

#include <sstream>

namespace {

const char* const GameFonts[] = {
    "KelUnicode",         "Lithos",           "Lithos-Bold",  "Lithos-Black",
    "LithosDigist-Black", "LithosSmall-Bold", "Lithos-Banner"};

}  // namespace

void HeadlessGameTest::WriteArchive(const TArchiveEntries& entries,
                                    const std::string& leftOutFont) {
    TFileFolder archive = TFileFolder::CreateEmpty(data.File("game.zxc"));
    for (const auto& [name, bytes] : entries) archive.AddFile(name, 1, TMemoryStream(bytes));
    // Every game font except leftOutFont is added, so a test can make one font go missing.
    for (const std::string font : GameFonts)
        if (font != leftOutFont)
            archive.AddFile(font + ".xml", 1,
                            TMemoryStream("<Font Name=\"" + font +
                                          "\" Height=\"12\" Metrics=\"63:0:0:0:6:1\"/>"));
    archive.Save();
}

std::unique_ptr<TKelGameEngine> HeadlessGameTest::MakeGame(const std::string& gameFolder) {
    return std::make_unique<TKelGameEngine>(
        platform,
        TGameFolders{gameFolder.empty() ? data.Path().string() : gameFolder, user.Path().string()});
}

std::unique_ptr<TKelGameEngine> HeadlessGameTest::StartGame(const std::string& gameFolder) {
    auto game = MakeGame(gameFolder);
    game->FormCreate();
    game->HandleEvent(ActivateEvent(true));
    return game;
}

std::vector<std::string> HeadlessGameTest::LogMessages() const {
    std::vector<std::string> messages;
    std::istringstream lines(user.Read("Tervolin.log"));
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.back(), '\r');
        // Each line must end in '\r'. The text after the first "} " is kept without that '\r': for
        // "x} Hi\r", "} " is found at 1, so the kept text starts at 3 with length 6 − 1 − 3 = 2,
        // giving "Hi".
        messages.push_back(line.substr(line.find("} ") + 2, line.size() - line.find("} ") - 3));
    }
    return messages;
}

bool TilesMarked(const TRedrawGrid& grid, const TRect& rect) {
    // Tiles are 20 pixels and numbered from 1, and both edges of the rectangle count. Left 0 and
    // Right 39 give tiles 1 to 39 / 20 + 1 = 2.
    for (int j = rect.Top / 20 + 1; j <= rect.Bottom / 20 + 1; ++j)
        for (int i = rect.Left / 20 + 1; i <= rect.Right / 20 + 1; ++i)
            if (grid.Tile(i, j) == 0) return false;
    return true;
}
