// A board for the rules' tests: the cells of columns 3..9, rows 2..7 exist, two piece types
// ("Sun" with three pieces and two colours, "Moon" with two pieces), falling mode, every look
// shown by a picture 64 high, and a recording screen that reads the rules' events (Out()).
// Cells are pinned by hand, so every test knows its board.
//
// Neighbours in this shape: an odd column (raised on screen) touches (c +- 1, r - 1) and
// (c +- 1, r); an even column touches (c +- 1, r) and (c +- 1, r + 1); both touch (c, r +- 1).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "app/play/PlayEffects.h"
#include "rules/PlayRules.h"

// A stand-in for the screen: what the rules' events asked it to show and play. Screen effects
// are recorded as the game's play effects would start them, with the recorder's own pictures.
class TRecordingOutput {
  public:
    TRecordingOutput(const TPlayState& play, const TFishkaTypes& types)
        : play_(play), types_(types) {}

    void Read(const TPlayEvents& events) {
        for (const TPlayEvent& event : events) std::visit([this](const auto& e) { On(e); }, event);
    }

    static int Key(TCell cell) { return cell.Col * 100 + cell.Row; }
    std::string CellPicture(TCell cell) const {
        const auto found = pictures_.find(Key(cell));
        return found == pictures_.end() ? "" : found->second;
    }
    bool HasSound(const std::string& event, int64_t at) const {
        for (const auto& sound : Sounds)
            if (sound.first == event && sound.second == at) return true;
        return false;
    }
    const TScreenEffectOrder* FindEffect(const std::string& name, const std::string& file) const {
        for (const auto& effect : Effects)
            if (effect.Name == name && effect.File == file) return &effect;
        return nullptr;
    }

    struct TEffectStart {
        TCell Cell;
        std::string File;
        uint32_t At;
    };
    struct TBonus {
        int N;
        uint32_t At, BreakAt;
        std::vector<TCell> Group;
    };
    std::map<int, int> Changes;
    std::vector<std::vector<TCell>> Rotations;
    std::map<int, std::string> CellEffects, Flights;
    std::vector<TEffectStart> CellEffectStarts;
    std::vector<TScreenEffectOrder> Effects;
    std::vector<std::pair<std::string, int64_t>> Sounds;
    std::vector<TBonus> GroupBonuses;
    int HoverAgainCalls = 0, LevelCompletes = 0, LevelLosses = 0, ScoreChanges = 0;

  private:
    void On(const TCellChangedEvent& e) {
        const TCellLook& look = e.Look;
        std::string name;
        if (look.Type >= 0) {
            name = "t" + std::to_string(look.Type) + "p";
            for (int i = 1; i <= 3; ++i)
                if (look.Pieces & (1 << (i - 1))) name += char('0' + i);
            name += "c" + std::to_string(look.Color + 1);
            if (look.Kind == fkGhost) name.back() = 'G';
        }
        pictures_[Key(e.Cell)] = name;
        ++Changes[Key(e.Cell)];
    }
    void On(const TCellEffectEvent& e) {
        CellEffects[Key(e.Cell)] = CellEffectFile(e.Effect);
        CellEffectStarts.push_back({e.Cell, CellEffectFile(e.Effect), e.At});
    }
    void On(const TCellBlastEvent& e) { CellEffects[Key(e.Cell)] = BlastEffectFile; }
    void On(const TCellEffectsFreedEvent& e) { CellEffects.erase(Key(e.Cell)); }
    void On(const TFrameResetEvent&) {}
    void On(const TCellMovedEvent& e) {
        pictures_[Key(e.To)] = CellPicture(e.From);
        CellEffects.erase(Key(e.To));
        const auto effect = CellEffects.find(Key(e.From));
        if (effect != CellEffects.end()) {
            CellEffects[Key(e.To)] = effect->second;
            CellEffects.erase(effect);
        }
    }
    void On(const TFlightStartEvent& e) { Flights[Key(e.To)] = CellPicture(e.From); }
    void On(const TFlightAdvanceEvent&) {}
    void On(const TFlightEndEvent& e) { Flights.erase(Key(e.Cell)); }
    void On(const TScreenEffectEvent& e) {
        for (const TScreenEffectOrder& order : ScreenEffectOrders(e, CellPicture(e.Cell)))
            Effects.push_back(order);
    }
    void On(const TBreakEvent& e) {
        const int32_t frames =
            e.Type >= 0 && size_t(e.Type) < types_.size() ? types_[size_t(e.Type)].Frames() : 1;
        for (const TScreenEffectOrder& order : BreakOrders(e, CellPicture(e.Cell), frames))
            Effects.push_back(order);
    }
    void On(const TScarabTurnEvent& e) {
        const std::vector<TCell>& line = e.Line;
        std::vector<std::string> pictures;
        for (TCell cell : line) pictures.push_back(CellPicture(cell));
        const TScarabTurnOrders orders = ScarabTurnOrders(e, pictures);
        Effects.insert(Effects.end(), orders.Slides.begin(), orders.Slides.end());
        Rotations.push_back(line);
        for (size_t i = line.size() - 1; i > 0; --i) pictures_[Key(line[i])] = pictures[i - 1];
        pictures_[Key(line.front())] = pictures.back();
        Effects.insert(Effects.end(), orders.Wrap.begin(), orders.Wrap.end());
        Effects.push_back(orders.Click);
    }
    void On(const TSoundEvent& e) { Sounds.push_back({e.Name, e.At}); }
    void On(const TRedrawEvent&) {}
    void On(const TScoreChangedEvent&) { ++ScoreChanges; }
    void On(const TGroupBonusEvent& e) { GroupBonuses.push_back({e.N, e.At, e.BreakAt, e.Group}); }
    void On(const THoverStaleEvent&) { ++HoverAgainCalls; }
    void On(const TLevelWonEvent&) { ++LevelCompletes; }
    void On(const TLevelLostEvent&) { ++LevelLosses; }

    const TPlayState& play_;
    const TFishkaTypes& types_;
    std::map<int, std::string> pictures_;
};

class PlayRulesTest : public ::testing::Test {
  protected:
    static constexpr uint32_t Start = 100000;

    PlayRulesTest() {
        types_.resize(2);
        types_[0].Name = "Sun";
        types_[0].PieceCount = 3;
        types_[0].ColorCount = 2;
        types_[0].FrameCount = 8;
        types_[1].Name = "Moon";
        types_[1].PieceCount = 2;
        types_[1].ColorCount = 2;
        types_[1].FrameCount = 4;
        params_.DownFall = true;
        for (const uint8_t kind : {uint8_t(fkScarab0), uint8_t(fkScarab60), uint8_t(fkScarab300),
                                   uint8_t(fkCobra), uint8_t(fkPyramid), uint8_t(fkCoin)})
            play_.Pictures.Set({.Kind = kind}, {true, 32});
        for (int type = 0; type < 2; ++type)
            for (const uint8_t kind : {uint8_t(fkNormal), uint8_t(fkGhost)})
                for (int color = 0; color < MaxColors; ++color)
                    for (int pieces = 0; pieces < 8; ++pieces)
                        play_.Pictures.Set({.Kind = kind,
                                            .Type = type,
                                            .Color = uint8_t(color),
                                            .Pieces = uint8_t(pieces)},
                                           {true, 32});
        ClearPlayState(play_);
        Shape(3, 9, 2, 7);
        play_.Level.LevelFishes = {{0, 0}};
        play_.Level.Goal = 10;
        play_.Level.IncPerFish = 5;
    }

    // Makes the cells of the rectangle exist (others vanish) and fills them with resting Moons
    // of both colours, all showing piece 1: the background is dead, no two of its fishkas merge
    // and no three could complete, so only what a test puts matches anything.
    void Shape(int col1, int col2, int row1, int row2) {
        TBoard& board = play_.Level.Board;
        for (int col = 1; col <= BoardColumns; ++col)
            for (int row = 1; row <= BoardRows; ++row)
                board.SetCellExists(col, row,
                                    col >= col1 && col <= col2 && row >= row1 && row <= row2);
        board.CountLevelNeighbours();
        for (int col = 1; col <= BoardColumns; ++col)
            for (int row = 1; row <= BoardRows; ++row) Put({col, row}, 1, (col + row) % 2, "1");
    }

    // Pins a resting fishka: type, colour and the digits of its pieces.
    TFish& Put(TCell cell, int type, int color, const std::string& pieces, bool ghost = false) {
        TFish& fish = Cell(cell);
        fish = TFish{};
        fish.Type = type;
        fish.Color = uint8_t(color);
        for (char piece : pieces) fish.Has[size_t(piece - '0')] = true;
        fish.Kind = ghost ? fkGhost : fkNormal;
        Show(cell);
        return fish;
    }
    // The cell is shown as it now looks.
    void Show(TCell cell) {
        Out();
        TPlayEvents events;
        ShowCell(play_, types_, cell, events);
        out_.Read(events);
    }
    // The recorder, once it has read what the rules answered so far.
    TRecordingOutput& Out() {
        out_.Read(rules_.TakeEvents());
        return out_;
    }
    TFish& Cell(TCell cell) { return play_.Level.Board.Cell(cell.Col, cell.Row); }

    // Passes of `step` ms from the current clock until `until`, as the main loop runs them.
    void RunUntil(uint32_t until, int32_t step = 10) {
        while (now_ < until) {
            now_ += uint32_t(step);
            rules_.TickGamePlayTimer(now_, true);
            rules_.TickBoxMovePiecesTimer(now_, step);
        }
    }

    static std::string Pieces(const std::array<bool, 4>& pieces) {
        std::string digits;
        for (int i = 1; i <= 3; ++i)
            if (pieces[size_t(i)]) digits += char('0' + i);
        return digits;
    }

    TFishkaTypes types_;
    TGameParams params_;
    TPlayState play_;
    TSequenceRandom random_{{0.5}};
    TRecordingOutput out_{play_, types_};
    TPlayRules rules_{{play_, types_, params_, random_}};
    uint32_t now_ = Start;
};
