// tervolin-tool moments ARCHIVE OUT-DIR
// Plays through the big moments of a level on boards posed for them, on the headless game driver
// in the desktop's language (LANG, as the game takes it on a first start), and writes each as
// OUT-DIR/NAME.png:
//   win-total       a group of four completing: its one total
//   win-combo       then its combo word
//   win-banner      the level won: the full bar glowing and the banner
//   map             the level map after the win, the mouse on the first level
//   level-lost      the level-lost window
// The archive is used with the "GameParams.xml" and the "lng" folder found beside it. Exit 0
// when every moment was reached and written, 1 with the missing moment, 2 for bad arguments.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "ToolCommand.h"
#include "ToolGame.h"
#include "app/GameEngine.h"
#include "app/effects/ScreenEffects.h"
#include "app/play/BoardGeometry.h"
#include "content/PinnedLevel.h"
#include "core/MemoryStream.h"
#include "platform/EventFactory.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Usage = "moments ARCHIVE OUT-DIR";

class TMoments {
  public:
    TMoments(const std::string& archive, const std::string& out)
        : out_(out), tool_(archive, 1, {.Languages = true}), game_(&tool_.Game()) {}

    void Run() {
        game_->Type(U"Ada");
        Check(game_->Press("WYourName_BOk"));
        AddLevel("MomentsWin.xml", PinnedLevel(4, "<Pharaoh DecPerSecond=\"1\"/>", 2));
        game_->StartLevel(2, "MomentsWin.xml");
        game_->Step(2000);
        ClickCell({6, 4});
        ClickCell({7, 4});
        Await("win-total", [this] { return Showing("ComboWord"); });
        Shot("win-total", 800);
        Shot("win-combo", 700);
        Await("win-banner", [this] { return Showing("LevelCompleteWords"); });
        Shot("win-banner", 900);
        Await("map", [this] { return Top() == "WBetweenLevels"; });
        const TPathPoint& first = game_->Engine().Services().PathPoints.at(0);
        game_->MouseMove(first.X, first.Y);
        Shot("map", 500);

        AddLevel(
            "MomentsLoss.xml",
            PinnedLevel(30, "<Pharaoh DecPerSecond=\"200\" DownScarabPerSecond=\"3000\"/>", 2));
        game_->StartLevel(3, "MomentsLoss.xml");
        Await("level-lost", [this] { return Top() == "WGameOver"; });
        Shot("level-lost", 300);
    }

  private:
    std::string Top() { return game_->Snapshot().Top; }
    bool Showing(const std::string& effect) {
        return IndexOfScreenEffect(game_->Engine().Services().ScreenEffects, effect) >= 0;
    }
    void Await(const char* moment, const std::function<bool()>& reached) {
        if (!game_->RunUntil(reached, 20000))
            throw std::runtime_error(std::string("the moment ") + moment + " was not reached");
    }
    void Shot(const std::string& name, uint32_t after) {
        game_->Step(after);
        if (!game_->SaveFrame((fs::path(out_) / (name + ".png")).string()))
            throw std::runtime_error("cannot write " + name + ".png");
    }
    static void Check(const std::string& pressed) {
        if (!pressed.empty()) throw std::runtime_error(pressed);
    }
    void AddLevel(const std::string& entry, const std::string& text) {
        TMemoryStream file;
        file.Write(text.data(), text.size());
        game_->Archive()->AddFile(entry, 1, file);
    }
    void ClickCell(TCell cell) {
        const TPoint at = CellCentre(cell.Col, cell.Row);
        game_->MouseMove(at.X, at.Y);
        game_->Step(50);
        game_->Click(at.X, at.Y);
        game_->Step(300);
    }

    std::string out_;
    TToolGame tool_;
    THeadlessGame* game_;
};

int RunMoments(const ToolArgs& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: tervolin-tool %s\n", Usage);
        return 2;
    }
    try {
        std::error_code error;
        fs::create_directories(args[1], error);
        TMoments moments(args[0], args[1]);
        moments.Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "moments: %s\n", error.what());
        return 1;
    }
    return 0;
}

ToolCommand momentsCommand{"moments", Usage, &RunMoments};

}  // namespace
