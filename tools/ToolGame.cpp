// Starting the game and a level for the board and play tools.
#include "ToolGame.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "ToolArgs.h"
#include "core/MemoryStream.h"

namespace fs = std::filesystem;

// mkdtemp turns the trailing XXXXXX of the pattern into a unique name and creates the folder in
// place, so Path holds the real folder name.
TScratchFolder::TScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tervolin-tool-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    Path = pattern;
}

// The error_code overload keeps the destructor from throwing; a folder that cannot be removed is
// left behind quietly.
TScratchFolder::~TScratchFolder() {
    std::error_code error;
    fs::remove_all(Path, error);
}

// scratch_ is declared before game_, so the folder exists before this body runs, and game_ is
// destroyed before its folder is removed.
TToolGame::TToolGame(const std::string& archive, uint64_t seed, const TToolGameSetUp& setUp) {
    std::error_code error;
    if (!fs::is_regular_file(archive, error)) throw std::runtime_error("no archive " + archive);
    // The game runs on a data folder of its own: the archive as "game.zxc" with the parameters
    // found beside it, and a user folder for its working copy and logs.
    const fs::path data = fs::path(scratch_.Path) / "data";
    fs::create_directories(data);
    fs::copy_file(archive, data / "game.zxc");
    // absolute() makes a bare archive name like "game.zxc" look in the current folder, since its
    // own parent_path would be empty.
    const fs::path params = fs::absolute(archive).parent_path() / "GameParams.xml";
    if (fs::is_regular_file(params, error)) fs::copy_file(params, data / "GameParams.xml");
    const fs::path languages = fs::absolute(archive).parent_path() / "lng";
    if (setUp.Languages && fs::is_directory(languages, error))
        fs::copy(languages, data / "lng", fs::copy_options::recursive);
    // The options as a player's options file holds them.
    const fs::path user = fs::path(scratch_.Path) / "user";
    fs::create_directories(user);
    if (setUp.PieceSymbols)
        TMemoryStream(std::string("[Options]\r\nPieceSymbols=1\r\n"))
            .SaveToFile((user / "options.cfg").string());
    game_ = std::make_unique<THeadlessGame>(THeadlessConfig{.DataFolder = data.string(),
                                                            .UserFolder = user.string(),
                                                            .Seed = seed,
                                                            .PassMs = setUp.PassMs,
                                                            .ComposeFrames = setUp.ComposeFrames});
    game_->Start();
    // A game that closes during Start is taken as failing to start; its first message box, if any,
    // gives the reason.
    if (game_->Snapshot().Closed) {
        const auto& boxes = game_->System().MessageBoxes;
        throw std::runtime_error("the game did not start" +
                                 (boxes.empty() ? std::string() : ": " + boxes.front().second));
    }
}

void TToolGame::StartLevel(const std::string& level) {
    int32_t number = 1;
    std::string entry;
    // A positive number picks an archive level; "0", negative numbers and anything else are read
    // as a path on disk.
    if (ParseNumber(level, number) && number >= 1) {
        entry = PuzzleLevelName(number);
        if (!game_->Archive()->FindFile(entry))
            throw std::runtime_error("the archive has no " + entry);
    } else {
        // Reached also for "0" or "-2", which ParseNumber accepted, so the number is reset to 1
        // for the loaded file.
        number = 1;
        TMemoryStream file;
        file.LoadFromFile(level);
        entry = "ToolLevel.xml";
        game_->Archive()->AddFile(entry, 1, file);
    }
    game_->StartLevel(number, entry);
}
