// The game on the headless driver for the tools that show or play a level: a scratch folder with
// the archive (and the "GameParams.xml" found beside it), start-up, and a level set up as a new
// game sets it up. Failures raise std::runtime_error with the reason.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/scripted/HeadlessGame.h"

// A user folder of its own for the game, removed afterwards.
struct TScratchFolder {
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    std::string Path;
};

// How a tool's game runs.
struct TToolGameSetUp {
    uint32_t PassMs = 10;       // game-clock milliseconds per pass
    bool ComposeFrames = true;  // off: passes compose no frames (nothing to look at)
    bool PieceSymbols = false;  // the option "Symbols on pieces"
    bool Languages = false;     // the "lng" folder beside the archive comes along: the game
                                // speaks the desktop's language, as on a first start
};

class TToolGame {
  public:
    // Starts the game on a copy of the archive, as `setUp` says; raises when it does not start.
    TToolGame(const std::string& archive, uint64_t seed, const TToolGameSetUp& setUp = {});
    // Starts LEVEL (a level number, or the path of a level file on disk) as a new game does,
    // without the instructions; raises when it does not load.
    void StartLevel(const std::string& level);

    THeadlessGame& Game() { return *game_; }

  private:
    TScratchFolder scratch_;
    std::unique_ptr<THeadlessGame> game_;
};
