// Sound events and music. Ticks are 32-bit counts compared by signed difference, so the order
// of two ticks is right across a wrap of the counter.
#include "app/audio/SoundEvents.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "core/KelException.h"
#include "core/KelParser.h"
#include "core/KelParserText.h"
#include "core/KelXmlValues.h"
#include "core/TextCase.h"
#include "platform/HeadlessAudio.h"
#include "platform/Mixer.h"
#include "platform/Paths.h"
#include "resources/FileFolder.h"

namespace {

// a is earlier than b.
bool Earlier(int32_t a, int32_t b) {
    // The difference is taken modulo 2^32 and read as signed, so two ticks less than 2^31 apart
    // are ordered right: a = 2147483640 and b = -2147483640, 16 ticks later across the wrap, give
    // -16, so a is earlier.
    return int32_t(uint32_t(a) - uint32_t(b)) < 0;
}

int32_t AddTicks(int32_t tick, int64_t milliseconds) {
    // Wraps modulo 2^32 as the counter does: 2147483647 plus 1 gives -2147483648; negative
    // milliseconds subtract.
    return int32_t(uint32_t(tick) + uint32_t(uint64_t(milliseconds)));
}

// The text of the archive entry, parsed; none when there is no such entry.
std::unique_ptr<TKelParser> ParseEntry(TFileFolder& archive, const std::string& name) {
    const TMemoryStream* stream = archive.FindFile(name);
    if (!stream) return nullptr;
    auto document = std::make_unique<TKelParser>();
    document->LoadFromString(std::string(stream->Bytes().begin(), stream->Bytes().end()));
    return document;
}

}  // namespace

const char* const SoundEventNames[32] = {"PharaohSayWelcome",
                                         "PharaohSayGoodbye",
                                         "HintAppear",
                                         "SoundVolume",
                                         "Select",
                                         "SelectLarge",
                                         "SelectMedium",
                                         "SelectSmall",
                                         "Insert",
                                         "FishType1Complete",
                                         "FishType2Complete",
                                         "FishType3Complete",
                                         "FullSphere",
                                         "Error",
                                         "Impact",
                                         "BombCell",
                                         "FishBombFire",
                                         "ClickOnScarab",
                                         "ClickOnSnake",
                                         "ClickOnPyramid",
                                         "GroupMadeGreat",
                                         "GroupMadeExcellent",
                                         "GroupMadeIncredible",
                                         "GroupMadeFantastic",
                                         "LevelComplete",
                                         "LevelCompletePharaohScream",
                                         "LevelFailed",
                                         "Alert",
                                         "ChangePharaohStateToAngry",
                                         "ChangePharaohStateToSad",
                                         "ChangePharaohStateToHappy",
                                         "ChangePharaohStateToVeryHappy"};

void CheckSoundData(TFileFolder& archive, std::vector<std::string>& problems) {
    // A separate audio object and list leave the game's playlist alone; only the archive is
    // loaded, so a sound found only in the Sounds folder is reported too.
    HeadlessAudio audio;
    audio.Init(44100);
    TMusicList list;
    LoadMusicFromArchive(audio, archive, list);
    auto check = [&](const std::string& name, const std::string& user) {
        // Handle 0 covers both an unknown name and a sound that did not load, so both are reported
        // alike.
        if (MusicHandle(name, list) == 0)
            problems.push_back(user + ": \"" + name +
                               "\" is not a sound of the archive that loads");
    };

    // Without an event table the game runs with silent events; only the levels are checked.
    if (std::unique_ptr<TKelParser> events = ParseEntry(archive, "Sounds.xml")) {
        for (const char* event : SoundEventNames) {
            // A missing event tag is a problem of its own; a present one must name a sound that
            // loads.
            if (const TKelXMLTag* tag = events->FindTagDeep(event))
                check(tag->Text, std::string("Sounds.xml ") + event);
            else
                problems.push_back(std::string("Sounds.xml: no sound for the event ") + event);
        }
        check("Click.ogg", "level map click");
    }

    for (int i = 0; i < archive.Count(); ++i) {
        const std::string name = archive.Entry(i).Name;
        // The size test keeps substr from starting before the name.
        if (!StartsWithText(name, "PuzzleLevel") || name.size() < 4 ||
            !SameText(name.substr(name.size() - 4), ".xml"))
            continue;
        std::unique_ptr<TKelParser> level = ParseEntry(archive, name);
        const TKelXMLTag* top = level ? level->GetTag(0) : nullptr;
        if (!top) continue;  // the level loader reports an empty level
        std::string music = AttrText(top, "Music");
        // An empty Music attribute means no music and is not checked.
        if (!music.empty()) check(music, name + " Music");
        const TKelXMLTag* effects = top->FindTag("LevelEffects");
        // Levels without LevelEffects skip the loop; only child tags named SoundEffect are
        // checked.
        for (int k = 0; effects && k < effects->TagCount(); ++k) {
            const TKelXMLTag* effect = effects->GetTag(k);
            if (effect->Name == "SoundEffect")
                check(AttrText(effect, "Name"), name + " SoundEffect");
        }
    }
}

int ScaledLevel(int64_t volume, int64_t level) {
    // Both factors come from files; clamp them first so the product cannot overflow.
    volume = std::clamp<int64_t>(volume, -(int64_t(1) << 31), int64_t(1) << 31);
    level = std::clamp<int64_t>(level, -(int64_t(1) << 31), int64_t(1) << 31);
    int64_t product = volume * level;
    int64_t quotient = product / 100, remainder = product % 100;
    // A product of -150 gives -1 and -50, which become -2 and 50.
    if (remainder < 0) quotient -= 1, remainder += 100;  // floor division
    // Halves go to the even neighbour: 50 × 73 = 3650 gives 36 with remainder 50, and 36 is even,
    // so 36; 50 × 75 = 3750 gives 37, which is odd, so 38.
    if (remainder > 50 || (remainder == 50 && quotient % 2 != 0)) quotient += 1;
    // Held to 0..100, so negative products give 0.
    return int(std::clamp<int64_t>(quotient, 0, 100));
}

int RoundHalfEven(double value) {
    if (!std::isfinite(value)) return 0;
    // Clamped to the int range first so the conversion is defined; 2.5 gives 2 and 3.5 gives 4.
    double clamped = std::clamp(value, -2147483648.0, 2147483647.0);
    return int(std::nearbyint(clamped));  // the default rounding mode sends halves to even
}

TSoundEvents::TSoundEvents(IAudio& audio, TGameOptions& options, Clock clock)
    : Audio(audio), Options(options), Ticks(std::move(clock)) {}

TSoundEvents::~TSoundEvents() = default;

void TSoundEvents::BuildMusicList(const std::string& gameFolder, TFileFolder& archive) {
    // The folder comes first, and LoadMusicFromArchive then skips archive samples whose names the
    // folder gave.
    LoadMusicFromDirectory(Audio, ResolvePath(JoinPath(gameFolder, "Sounds")), MusicList);
    LoadMusicFromArchive(Audio, archive, MusicList);
}

void TSoundEvents::PlaySound(const std::string& name) {
    // Modules start from order 0 with a one-second fade-in and become CurrentMusic; samples play
    // at the sound volume.
    PlayMusic(Audio, name, MusicList, Options.MusicVolume, Options.SoundVolume, 0, CurrentMusic,
              1000);
}

void TSoundEvents::ChangeMusic(const std::string& name, int32_t fadeOut, int32_t fadeIn,
                               uint16_t order, int32_t gap) {
    // An unknown CurrentMusic gives handle 0; a negative fadeOut gives a slide time of 0.
    Audio.ChannelSlideVolume(MusicHandle(CurrentMusic, MusicList), 0,
                             uint32_t(std::max(fadeOut, 0)));
    // A later call before the switch replaces the pending music and its time.
    PendingMusic = name;
    // A clock of 10000, fadeOut 500 and gap 200 give a switch at 10700, which TickMusicTimer acts
    // on at its first tick past it.
    SwitchTime = AddTicks(int32_t(Ticks()), int64_t(fadeOut) + gap);
    PendingFadeIn = fadeIn;
    PendingOrder = order;
}

void TSoundEvents::AddSoundEffect(const std::string& name, int32_t volume, int64_t start,
                                  bool repeating, int32_t period, int32_t workPeriod,
                                  int32_t pausePeriod, uint32_t now) {
    TSoundEffect effect;
    effect.Name = name;
    // start -1 means at once; any other value is cut to 32 bits.
    effect.NextTime = start == -1 ? int32_t(now) : int32_t(start);
    effect.Repeating = repeating;
    effect.Period = period;
    effect.WorkPeriod = workPeriod;
    effect.PausePeriod = pausePeriod;
    // The first working period begins at the first due time.
    effect.WorkStart = effect.NextTime;
    effect.Volume = volume;
    SoundEffects.push_back(effect);
}

void TSoundEvents::Play(const TSoundEffect& effect) {
    // The effect's volume scales both settings: Volume 50 with SoundVolume 80 plays a sample at
    // 40.
    PlayMusic(Audio, effect.Name, MusicList, ScaledLevel(effect.Volume, Options.MusicVolume),
              ScaledLevel(effect.Volume, Options.SoundVolume), 0, CurrentMusic, 1000);
}

void TSoundEvents::TickMusicTimer(uint32_t now) {
    Guarded("Exception error in TKelGameEngine.TickMusicTimer!", [&] {
        const int32_t clock = int32_t(now);
        // -1 marks no pending switch; the switch happens only once the clock is strictly past
        // SwitchTime.
        if (SwitchTime != -1 && Earlier(SwitchTime, clock)) {
            SwitchTime = -1;
            // Modules stop and samples go on; the pending music then starts with its own fade-in
            // and order.
            StopMusic(Audio, MusicList, false);
            PlayMusic(Audio, PendingMusic, MusicList, Options.MusicVolume, Options.SoundVolume,
                      PendingOrder, CurrentMusic, uint32_t(std::max(PendingFadeIn, 0)));
        }
        // An index loop, because one-shot effects are erased during the scan; after an erase i
        // already stands on the next effect.
        size_t i = 0;
        while (i < SoundEffects.size()) {
            TSoundEffect& effect = SoundEffects[i];
            // A negative NextTime counts as due at once.
            bool due = effect.NextTime < 0 || Earlier(effect.NextTime, clock);
            if (!due) {
                ++i;
            } else if (!effect.Repeating) {
                // Copied because the erase invalidates the reference; a one-shot effect plays once
                // and is gone.
                TSoundEffect played = effect;
                SoundEffects.erase(SoundEffects.begin() + std::ptrdiff_t(i));
                Play(played);
            } else if (effect.WorkPeriod < 1) {
                // Without a working period a repeating effect plays every Period ms, counted from
                // its last play.
                Play(effect);
                effect.NextTime = AddTicks(clock, effect.Period);
                ++i;
            } else {
                // With WorkStart 0, WorkPeriod 3000 and PausePeriod 2000 the effect plays every
                // Period while the clock is between 0 and 3000; WorkStart then moves to 5000 and
                // nothing plays until the clock passes it.
                if (Earlier(effect.WorkStart, clock)) {
                    if (Earlier(clock, AddTicks(effect.WorkStart, effect.WorkPeriod))) {
                        Play(effect);
                        effect.NextTime = AddTicks(clock, effect.Period);
                    } else {
                        // One cycle is added per tick, so a clock many cycles ahead catches up
                        // over several ticks; NextTime stays past during the pause, so the effect
                        // is looked at on every tick.
                        effect.WorkStart = AddTicks(
                            effect.WorkStart, int64_t(effect.WorkPeriod) + effect.PausePeriod);
                    }
                }
                ++i;
            }
        }
    });
}

void TSoundEvents::LoadSoundsEvents(const std::string& fileName, const std::string& gameFolder,
                                    TFileFolder* archive) {
    Guarded("Exception error in TKelGameEngine.LoadSoundsEvents!", [&] {
        // A file in the game's Sounds folder is preferred to the archive entry of the same name.
        std::string path = ResolvePath(JoinPath(JoinPath(gameFolder, "Sounds"), fileName));
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            auto document = std::make_unique<TKelParser>();
            document->LoadFromFile(path);
            document->MakeTree();
            // Replaced only once loaded and made a tree; an exception before this, or neither
            // source present, leaves the earlier document.
            SoundEventDocument = std::move(document);
        } else if (archive && archive->IndexOfFile(fileName) >= 0) {
            const TMemoryStream* stream = archive->FindFile(fileName);
            auto document = std::make_unique<TKelParser>();
            document->LoadFromString(std::string(stream->Bytes().begin(), stream->Bytes().end()));
            document->MakeTree();
            SoundEventDocument = std::move(document);
        }
    });
}

std::string TSoundEvents::GetEventSoundName(const std::string& event) const {
    return Guarded("Exception error in TKelGameEngine.GetEventSoundName!", [&]() -> std::string {
        // Without a document, or with no tag for the event, the name is "", which PlayMusic
        // ignores, so the event is silent.
        if (!SoundEventDocument) return "";
        const TKelXMLTag* tag = SoundEventDocument->FindTagDeep(event);
        return tag ? tag->Text : "";
    });
}

int32_t TSoundEvents::GetEventSoundVolume(const std::string& event) const {
    return Guarded("Exception error in TKelGameEngine.GetEventSoundVolume!", [&]() -> int32_t {
        if (!SoundEventDocument) return 100;
        const TKelXMLTag* tag = SoundEventDocument->FindTagDeep(event);
        const TKelParserAttribute* volume = tag ? tag->FindAttribute("Volume") : nullptr;
        // 100 when there is no document, tag or Volume attribute.
        return volume ? ValInt(volume->Value) : 100;
    });
}

void TSoundEvents::ScheduleSoundEvent(const std::string& event, int64_t at, uint32_t now) {
    // A one-shot effect due at `at`, or at once for -1; it sounds on a later TickMusicTimer.
    AddSoundEffect(GetEventSoundName(event), GetEventSoundVolume(event), at, false, 0, 0, 0, now);
}

void TSoundEvents::WOptions_SMusicVolume_Change(double position) {
    int previous = Options.MusicVolume;
    Options.MusicVolume = RoundHalfEven(position);
    Audio.SetGlobalVolumes(ClampLevel(Options.MusicVolume), ClampLevel(Options.SoundVolume), 0);
    // Music that could not start at volume 0 starts now, from order 0.
    if (previous == 0 && IndexOfMusic(CurrentMusic, MusicList) >= 0)
        Audio.MusicPlay(MusicHandle(CurrentMusic, MusicList), 0);
}

void TSoundEvents::WOptions_SSoundVolume_Change(double position, bool preview, uint32_t now) {
    Options.SoundVolume = RoundHalfEven(position);
    Audio.SetGlobalVolumes(ClampLevel(Options.MusicVolume), ClampLevel(Options.SoundVolume), 0);
    // Volume 100 makes the preview sound at the new sound volume itself, since ScaledLevel(100, v)
    // is v for v in 0..100; it plays on the next tick.
    if (preview) AddSoundEffect(GetEventSoundName("SoundVolume"), 100, -1, false, 0, 0, 0, now);
}

void TSoundEvents::FreeMusicList() {
    // Every handle is freed and zeroed before the list is emptied; CurrentMusic keeps its name.
    for (size_t i = 0; i < MusicList.size(); ++i) FreeMusicHandle(Audio, int(i), MusicList);
    StopMusic(Audio, MusicList, true);
    Audio.Stop();
    MusicList.clear();
}
