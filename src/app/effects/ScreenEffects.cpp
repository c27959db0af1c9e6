// Effect instances: creation from the archive, the advance with its restarts and ends, deletion
// with and without callbacks.
#include "app/effects/ScreenEffects.h"

#include <algorithm>

#include "core/KelException.h"
#include "graphics/KelFontEngine.h"
#include "graphics/SurfEngine.h"
#include "resources/FileFolder.h"

std::unique_ptr<TKelParticleEffect> LoadEffectEntry(TFileFolder& archive, const std::string& file,
                                                    IRandom* random) {
    TMemoryStream* entry = archive.FindFile(file);
    // Null marks a missing entry, while a failing load throws instead, so callers can tell the two
    // cases apart.
    if (!entry) return nullptr;
    return Guarded(
        "Error in CTKelGameEngine.CreateKelEffectFromFile. Could not LoadFromStream " + file, [&] {
            auto effect = std::make_unique<TKelParticleEffect>();
            effect->SetName(file);
            effect->SetRandom(random);
            effect->LoadFromText(entry->ToString());
            return effect;
        });
}

void StartEffect(TKelParticleEffect& effect, uint32_t time) {
    effect.Start(time);
    effect.Initialize();
}

std::vector<std::string> EffectPictures(const TKelParticleEffect& effect) {
    std::vector<std::string> pictures;
    for (int i = 0; i < effect.SystemCount(); ++i) {
        const TKelParticleSystem* system = effect.GetSystem(i);
        // The linear search keeps first-seen order; systems with empty names are skipped.
        if (system && !system->Resource.empty() &&
            std::find(pictures.begin(), pictures.end(), system->Resource) == pictures.end())
            pictures.push_back(system->Resource);
    }
    return pictures;
}

void CreateKelEffectFromFile(TScreenEffects& list, const TEffectSources& sources,
                             const TEffectRequest& request, uint32_t now) {
    // Checked before anything is appended, so a missing file leaves the list unchanged.
    if (!sources.Archive.FindFile(request.File)) {
        if (sources.Log) sources.Log("Can not find file name " + request.File + " in GameFolder");
        return;
    }
    // The instance is appended before the font, picture and load checks. A failure below therefore
    // leaves it in the list with no effect, and TickScreenEffects skips it.
    list.push_back(TPartEffect{.Name = request.Name,
                               .Picture = request.Picture,
                               .IsText = request.IsText,
                               .TextColor = request.TextColor,
                               .Active = request.Active,
                               .RepeatDelay = request.RepeatDelay,
                               .Flag = request.Flag,
                               .CallbackArg = request.CallbackArg,
                               .OnEnd = request.OnEnd});
    // The reference stays valid because nothing is appended to the list until the lambda ends.
    TPartEffect& instance = list.back();
    Guarded("Exception error in TKelGameEngine.CreateKelEffectFromFile " + request.Name, [&] {
        if (request.IsText) {
            // Without a font engine the index is -1, and the request fails like an unknown font.
            const int font = sources.Fonts ? sources.Fonts->IndexOfObject(request.FontName) : -1;
            if (font < 0)
                throw KelException("Can not find font " + request.FontName + " in Effect " +
                                   request.Name + "!");
            instance.FontIndex = font;
        } else if (!request.Picture.empty() &&
                   (!sources.Surfaces || sources.Surfaces->IndexOfSurface(request.Picture) < 0)) {
            // Reached when a named picture is missing from the surface engine, or when there is no
            // surface engine. An empty picture needs neither.
            throw KelException("Can not find surface " + request.Picture + " in Effect " +
                               request.Name + "!");
        }
        instance.Bounds = request.Bounds.value_or(ScreenRect);
        instance.X = request.X;
        instance.Y = request.Y;
        std::unique_ptr<TKelParticleEffect> effect =
            LoadEffectEntry(sources.Archive, request.File, sources.Random);
        if (!request.Path.empty()) effect->SetFunctionScript("FPath", request.Path);
        instance.Path = request.Path;
        // A value of -1 starts at now. Any other value is taken as an absolute clock time,
        // possibly later than now.
        const uint32_t start = request.StartTime == -1 ? now : uint32_t(request.StartTime);
        if (request.Active) {
            StartEffect(*effect, start);
        } else {
            // An inactive instance only gets its clock set. TickScreenEffects leaves it alone
            // until something makes it active or gives it a RestartTime.
            effect->StartTime = effect->CurrentTime = start;
        }
        instance.Effect = std::move(effect);
    });
}

void CreateOutlinedTextEffect(TScreenEffects& list, const TEffectSources& sources,
                              TEffectRequest request, int outline, uint32_t now) {
    const int x = request.X, y = request.Y;
    request.IsText = true;
    request.TextColor = 0;
    // The four black copies are appended first, so they lie under the final text in drawing order.
    // With outline 2 at (100, 50), the copies go to (98, 50), (102, 50), (100, 48) and (100, 52),
    // and the text to (100, 50). Every copy carries the request's name, argument and OnEnd, so a
    // callback fires once per copy.
    for (const TPoint shift :
         {TPoint{-outline, 0}, TPoint{outline, 0}, TPoint{0, -outline}, TPoint{0, outline}}) {
        request.X = x + shift.X;
        request.Y = y + shift.Y;
        CreateKelEffectFromFile(list, sources, request, now);
    }
    request.X = x;
    request.Y = y;
    request.TextColor = -1;
    CreateKelEffectFromFile(list, sources, request, now);
}

void CreateKelEffectFromTemplate(TScreenEffects& list, const TKelParticleEffect& source,
                                 const TEffectRequest& request, uint32_t now) {
    auto effect = std::make_unique<TKelParticleEffect>();
    effect->SetRandom(source.Random());
    effect->Assign(&source);
    if (!request.Path.empty()) effect->SetFunctionScript("FPath", request.Path);
    const uint32_t start = request.StartTime == -1 ? now : uint32_t(request.StartTime);
    if (request.Active)
        StartEffect(*effect, start);
    else
        effect->StartTime = effect->CurrentTime = start;
    // The instance is built in full before it is appended, so no half-made instance is left.
    // OnEnd, CallbackArg, FontIndex and TextColor keep their defaults.
    list.push_back({.Name = request.Name,
                    .Picture = request.Picture,
                    .X = request.X,
                    .Y = request.Y,
                    .Path = request.Path,
                    .Effect = std::move(effect),
                    .Bounds = request.Bounds.value_or(ScreenRect),
                    .IsText = request.IsText,
                    .Active = request.Active,
                    .RepeatDelay = request.RepeatDelay,
                    .Flag = request.Flag});
}

void DeleteKelScreenEffect(TScreenEffects& list, size_t index) {
    // An index out of range does nothing.
    if (index >= list.size()) return;
    // The instance is moved out and erased before the callback runs, so the callback may add to or
    // remove from the list without touching it.
    TPartEffect removed = std::move(list[index]);
    list.erase(list.begin() + std::ptrdiff_t(index));
    removed.Effect.reset();
    if (removed.OnEnd) removed.OnEnd(removed.CallbackArg);
}

void DeleteKelScreenEffectByName(TScreenEffects& list, const std::string& name) {
    const int index = IndexOfScreenEffect(list, name);
    if (index >= 0) list.erase(list.begin() + index);
}

void DeleteAllScreenEffectByName(TScreenEffects& list, const std::string& name) {
    std::erase_if(list, [&](const TPartEffect& instance) { return instance.Name == name; });
}

int IndexOfScreenEffect(const TScreenEffects& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Name == name) return int(i);
    return -1;
}

namespace {

// Clock times of the game are 32-bit ticks far from wrapping; later-than is a plain comparison.
bool Passed(uint32_t now, int64_t time) {
    // The test is strictly later-than: when now equals the time, that time has not passed yet.
    return int64_t(now) > time;
}

}  // namespace

void TickScreenEffects(TScreenEffects& list, uint32_t now) {
    // The length is read anew on every step: a callback may change the list.
    for (size_t i = 0; i < list.size();) {
        TPartEffect& instance = list[i];
        // Instances without an effect, and those waiting for a restart, are skipped.
        if (!instance.Effect || !instance.Active) {
            ++i;
            continue;
        }
        instance.Effect->Update(now);
        // An EndTime of 0 or -1 means no end time, so only the effect's own finish counts.
        const bool ended =
            instance.Effect->Finished || (instance.EndTime > 0 && Passed(now, instance.EndTime));
        if (!ended) {
            ++i;
        } else if (instance.RepeatDelay > 0) {
            instance.Active = false;
            // The restart counts from the last start, not from the end. With StartTime 1000 and
            // RepeatDelay 3000, the instance restarts on the first tick after 4000. If the effect
            // ran longer than that, it restarts in this same call, in the loop below.
            instance.RestartTime = int64_t(instance.Effect->StartTime) + instance.RepeatDelay;
            ++i;
        } else {
            DeleteKelScreenEffect(list, i);  // the next instance moves up to i
        }
    }
    // No OnEnd runs in this loop, so iterating the list directly is enough.
    for (TPartEffect& instance : list) {
        if (instance.Active || instance.RestartTime <= 0 || !Passed(now, instance.RestartTime))
            continue;
        instance.Active = true;
        instance.RestartTime = -1;
        // The effect starts at now, not at RestartTime, so the next repeat counts from this tick.
        if (instance.Effect) StartEffect(*instance.Effect, now);
    }
}
