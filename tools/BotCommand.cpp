// tervolin-tool bot ARCHIVE LEVEL [--seed N] [--mode action|relax] [--limit-s S]
//                                 [--player expert|casual|novice]
// Plays LEVEL (a level number, or the path of a level file on disk) on the headless game driver
// as a player of the chosen model would (see rules/PlayerModel.h; expert unless given): once the
// board is quiet the player thinks for its think time of game clock, then makes its move with
// the mouse (with the arrows and Space for a merge only the keyboard reaches), and it confirms
// the windows that open over the board. The think times and choices come from a random source
// seeded with N, so a run repeats exactly. Tutorial popups are off, as for a player who knows the
// game. Prints one line
//   result=<won|lost|timeout> moves=<n> game-s=<seconds of game clock> score=<Score>
// and on standard error the lowest mood the Pharaoh reached, "lowest-mood=<n>". Exits 0 when the
// level was won, 1 when it was lost, ran out of time (S seconds of game clock, 3600 unless given:
// a novice takes a quarter of an hour over a long level) or did not load, 2 for bad arguments.
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "LevelArgs.h"
#include "ToolGame.h"
#include "app/play/BoardGeometry.h"
#include "platform/EventFactory.h"
#include "rules/PlayerModel.h"

namespace {

constexpr const char* Usage =
    "bot ARCHIVE LEVEL [--seed N] [--mode action|relax] [--limit-s S] "
    "[--player expert|casual|novice]";
constexpr uint32_t PassMs = 16;  // a pass per frame of a 60 Hz display

struct TBotArgs : TLevelArgs {
    uint32_t LimitS = 3600;
    TPlayerModel Player = TPlayerModel::Expert;
};

bool ParseArgs(const ToolArgs& args, TBotArgs& out) {
    return ReadLevelArgs(args, out, [&](const std::string& arg, const std::string& value) {
        if (arg == "--limit-s") return ParseNumber(value, out.LimitS) && out.LimitS > 0;
        if (arg == "--player") return PlayerModelNamed(value, out.Player);
        return false;
    });
}

// The mouse moves onto the cell's centre, presses and lets go, with no button flag in the shift
// state.
void Click(THeadlessGame& game, TCell cell) {
    const TPoint centre = CellCentre(cell.Col, cell.Row);
    game.Send(MouseMoveEvent(centre.X, centre.Y));
    game.Send(MouseDownEvent(centre.X, centre.Y));
    game.Send(MouseUpEvent(centre.X, centre.Y));
}

struct TBotGame {
    const char* Result = nullptr;
    int Moves = 0;
    uint32_t ElapsedMs = 0;
    int32_t LowestMood = 1000;
};

// The arrows take the board's cursor onto the cell and Space presses it.
void PressWithKeys(THeadlessGame& game, TCell cell) {
    for (int step = 0; step < 2 * (BoardColumns + BoardRows); ++step) {
        const TCell cursor = game.Snapshot(/*captions=*/false).Play->Ui.KeyCursor;
        if (cursor == cell) break;
        game.Key(cursor.Col < cell.Col   ? vk::Right
                 : cursor.Col > cell.Col ? vk::Left
                 : cursor.Row < cell.Row ? vk::Down
                                         : vk::Up);
    }
    game.Key(vk::Space);
}

// Plays until the level is won or lost or the clock limit passes.
void Play(TToolGame& tool, const TBotArgs& options, TKelRandom& random, TBotGame& out) {
    THeadlessGame& game = tool.Game();
    const uint32_t start = game.Now();
    const uint32_t limit = options.LimitS * 1000;
    // When a window over the board was seen or last confirmed; when the board last became quiet
    // and how long the player thinks from then (-1: not now).
    int64_t windowSince = -1, quietSince = -1;
    uint32_t think = 0;
    while (true) {
        const int64_t now = game.Now();
        out.ElapsedMs = now - start;
        const TGameSnapshot shown = game.Snapshot(/*captions=*/false);
        const TPlayState& play = *shown.Play;
        out.LowestMood = std::min(out.LowestMood, play.Game.Mood);
        const std::string& top = shown.Top;
        out.Result = play.Level.LevelDone                 ? "won"
                     : shown.Closed || top == "WGameOver" ? "lost"
                     : out.ElapsedMs >= limit             ? "timeout"
                                                          : nullptr;
        if (out.Result) return;
        if (top != "WGame") {
            // A hint window or a message over the board: confirm it as a player would.
            quietSince = -1;
            if (windowSince < 0) windowSince = now;
            if (now - windowSince >= 500) {
                game.Key(vk::Return);
                windowSince = now;
            }
        } else {
            windowSince = -1;
            if (!BoardQuiet(play.Level.Board, now)) {
                quietSince = -1;
            } else if (quietSince < 0) {
                quietSince = now;
                think = ThinkTime(options.Player, random);
            }
        }
        if (quietSince >= 0 && now - quietSince >= think) {
            const TChosenMove move =
                ChooseModelMove(options.Player, play.Level, *shown.FishkaTypes, random);
            if (move.ByKeys) {
                PressWithKeys(game, move.From);
                PressWithKeys(game, move.To);
            } else if (move.Kind != TChosenMove::None) {
                Click(game, move.From);
                if (move.Kind == TChosenMove::Merge) Click(game, move.To);
            }
            if (move.Kind != TChosenMove::None) ++out.Moves;
            quietSince = -1;
        }
        game.Step(PassMs);
    }
}

int RunBot(const ToolArgs& args) {
    TBotArgs options;
    if (!ParseArgs(args, options)) {
        std::fprintf(stderr, "usage: tervolin-tool %s\n", Usage);
        return 2;
    }
    TBotGame played;
    int32_t score = 0;
    try {
        TToolGame tool(options.Archive, options.Seed, {.PassMs = PassMs, .ComposeFrames = false});
        THeadlessGame& game = tool.Game();
        game.SetUpPlay().Game.GameMode = options.Mode;
        game.SetUpPlayer().ShowHints = false;
        game.SeedPlay(options.Seed);
        tool.StartLevel(options.Level);
        TKelRandom random(options.Seed);
        Play(tool, options, random, played);
        score = game.Snapshot().Play->Game.Score;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("result=%s moves=%d game-s=%u score=%d\n", played.Result, played.Moves,
                unsigned(played.ElapsedMs / 1000), int(score));
    std::fprintf(stderr, "lowest-mood=%d\n", int(played.LowestMood));
    return std::string(played.Result) == "won" ? 0 : 1;
}

}  // namespace

static ToolCommand botCommand{"bot", Usage, &RunBot};
