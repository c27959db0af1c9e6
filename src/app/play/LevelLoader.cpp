// Loading levels onto the play state with their effects, sounds and pictures, starting a new
// game and clearing the level.
#include "app/play/LevelLoader.h"

#include <algorithm>

#include "app/play/FishPictures.h"
#include "core/CoreError.h"
#include "core/KelException.h"
#include "resources/ArchiveXml.h"

namespace {

// The ambient effects of a level are drawn inside this rectangle, clear of the screen's frame.
constexpr TRect LevelEffectBounds{5, 30, 794, 595};

// Both helpers search linearly, and AddOnce keeps a list free of repeated names.
bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

void AddOnce(std::vector<std::string>& list, const std::string& name) {
    if (!Contains(list, name)) list.push_back(name);
}

}  // namespace

// Bundles the archive, the surface store, the font engine, the random source and a log callback
// for creating effects. The callback captures this, so it writes through this loader's log link.
TEffectSources TLevelLoader::EffectSources() {
    return TEffectSources{*links_.Archive, links_.SurfaceStore.get(), links_.FontEngine.get(),
                          &links_.Random,
                          [this](const std::string& line) { links_.Log.WriteLog(line); }};
}

// Empties the play state, the board view, both effect lists, the background picture list and the
// level's sounds.
void TLevelLoader::ClearLevel() {
    ClearPlayState(links_.Play);
    links_.View.Clear();
    // Freed, not ended: no end callback runs.
    links_.ScreenEffects.clear();
    links_.LevelEffects.clear();
    BackgroundList.clear();
    links_.SoundEvents.SoundEffects.clear();
}

bool TLevelLoader::LoadPuzzleLevelFromXML(const std::string& entryName, uint32_t now) {
    // A missing entry leaves everything as it was. This function returns true in every case,
    // including when the level is loaded.
    if (!links_.Archive->FindFile(entryName)) return true;
    Guarded("Exception error in TKelGameEngine.LoadPuzzleLevelFromXML!", [&] {
        TKelParser document;
        LoadXmlEntry(*links_.Archive, entryName, document);
        // Refused before anything is cleared, so the running level stays as it was.
        if (!document.GetTag(0)) throw TKelCoreError(entryName + "XML file does not has tags!");
        // Copied before ClearLevel empties the list, so LoadLevelPictures can still delete the old
        // level's pictures that the new one no longer names.
        const std::vector<std::string> oldList = BackgroundList;
        ClearLevel();
        TPlayState& play = links_.Play;
        const TLevelSetUp setUp =
            ReadPuzzleLevel(document, entryName, links_.Types, links_.Player.ShowHints, play.Level);
        BackgroundList = setUp.BackgroundList;
        // Fixed pieces of pairs the level never generates still need their pictures.
        LevelPairs = play.Level.LevelFishes;
        for (const TPutFish& piece : setUp.PutFishes)
            if (std::find(LevelPairs.begin(), LevelPairs.end(), piece.Fish) == LevelPairs.end())
                LevelPairs.push_back(piece.Fish);
        // The pictures as they are now decide where the new fishkas start to fall from.
        play.Pictures = links_.Presenter.MeasurePictures();
        // The pictures are measured before filling, the fixed pieces are placed after it, and the
        // effects and pictures are set up last.
        links_.FillBoard();  // before the fixed pieces, which replace what fell there
        links_.ShowPlayEvents(PlaceLevelObjects(play, links_.Types, setUp, now));
        SetUpLevelEffects(setUp, entryName, now);
        links_.LoadProgress(50);
        LoadLevelPictures(oldList);
        links_.LoadProgress(100);
        links_.ReopenArchive();
    });
    return true;
}

// Each effect gets its own Guarded scope whose message names the level entry. The sounds are added
// after all the effects.
void TLevelLoader::SetUpLevelEffects(const TLevelSetUp& setUp, const std::string& entryName,
                                     uint32_t now) {
    Guarded("LevelEffects tag error!", [&] {
        for (const TLevelEffectSpec& effect : setUp.Effects) {
            Guarded("Error in LevelEffects tag in " + entryName, [&] {
                const size_t before = links_.LevelEffects.size();
                CreateKelEffectFromFile(links_.LevelEffects, EffectSources(),
                                        {.Name = effect.Name,
                                         .File = effect.Filename,
                                         .X = effect.Position.X,
                                         .Y = effect.Position.Y,
                                         .Bounds = LevelEffectBounds,
                                         .Flag = effect.Scrollable,
                                         .Active = effect.Visible,
                                         .RepeatDelay = effect.Period},
                                        now);
                // Pictures are collected only when the create call appended an entry holding an
                // effect. AddOnce lists a picture shared by several effects just once, and
                // LoadLevelPictures loads them all later.
                if (links_.LevelEffects.size() > before && links_.LevelEffects.back().Effect)
                    for (const std::string& picture :
                         EffectPictures(*links_.LevelEffects.back().Effect))
                        AddOnce(BackgroundList, picture);
            });
        }
        // Each level sound is added with the fixed arguments 100, -1 and true, followed by its own
        // period, work period and pause period.
        for (const TLevelSoundSpec& sound : setUp.Sounds)
            links_.SoundEvents.AddSoundEffect(sound.Name, 100, -1, true, sound.Period,
                                              sound.WorkPeriod, sound.PausePeriod, now);
    });
}

// Loads every picture of the new list, then deletes each old picture that is in neither the new
// list nor the permanent pictures. For example, with old {Back1.jpg, A}, new {Back1.jpg, B} and no
// permanent pictures, only A is deleted.
void TLevelLoader::LoadLevelPictures(const std::vector<std::string>& oldList) {
    links_.SurfaceStore->LoadPictureList(*links_.Archive, BackgroundList);
    for (const std::string& name : oldList)
        if (!Contains(BackgroundList, name) && !Contains(links_.PermanentPictures, name))
            links_.SurfaceStore->DeleteSurface(name);
}

// The time argument is not used. Builds the coloured pictures of LevelPairs, with symbols only
// when the PieceSymbols callback is set and returns true. It then repaints "MemorySurface" from
// "Background", fills the redraw grid with 2, measures the pictures again and shows every cell.
void TLevelLoader::MakeColorFishesSurfaces(uint32_t) {
    TSurfEngine& store = *links_.SurfaceStore;
    BuildColorFishPictures(store, *links_.Archive, links_.Types, LevelPairs,
                           links_.PieceSymbols && links_.PieceSymbols());
    store.DrawSurface("Background", "MemorySurface", 0, 0, nullptr);
    links_.Redraw.Fill(2);
    links_.Play.Pictures = links_.Presenter.MeasurePictures();
    links_.ShowPlayEvents(ShowEveryCell(links_.Play, links_.Types));
}

void TLevelLoader::StartFirstLevel(uint32_t now) {
    StartGameAt(1, PuzzleLevelName(1), now);
}

// Resets both scores, sets the current and selected level, and draws "Back1.jpg" into "Background"
// before loading. Because "Back1.jpg" is also added to the background list, it becomes part of the
// old list and is deleted after loading unless the new level or the permanent pictures name it.
// The level's start time is set only after loading and the instructions.
void TLevelLoader::StartGameAt(int32_t level, const std::string& entryName, uint32_t now) {
    Guarded("Exception error in TKelGameEngine.StartFirstLevel!", [&] {
        TGame& game = links_.Play.Game;
        game.Score = game.PrevScore = 0;
        game.CurrentLevel = game.SelectedLevel = level;
        links_.SurfaceStore->LoadPictureList(*links_.Archive, {"Back1.jpg"});
        BackgroundList.push_back("Back1.jpg");
        links_.SurfaceStore->DrawSurface("Back1.jpg", "Background", 0, 0, nullptr);
        links_.LoadProgress(0);
        LoadPuzzleLevelFromXML(entryName, now);
        links_.LevelLoaded();
        if (links_.Player.ShowInstructions) links_.ShowInstructions();
        game.LevelStartTime = now;
    });
}
