// The global effects.
#include "app/effects/GlobalEffects.h"

#include "app/effects/ScreenEffects.h"
#include "core/KelException.h"

namespace {

// The title has run this long when it is first shown.
constexpr uint32_t TitlePreRunMs = 150000;

// Loaded but left unstarted: the templates that moves and breaks clone.
bool StartsAtOnce(const std::string& file) {
    // rfind(prefix, 0) == 0 tests whether the name begins with prefix, so every efBreakFishka and
    // efMove variant is held back, e.g. "efMoveAlpha10.xml". "efBombMove.xml" needs its own exact
    // test because it does not begin with "efMove". "efMouseOver1.xml" differs from "efMove" at
    // its fifth letter and is started.
    return file.rfind("efBreakFishka", 0) != 0 && file.rfind("efMove", 0) != 0 &&
           file != "efBombMove.xml";
}

}  // namespace

const std::vector<std::string>& TGlobalEffects::Files() {
    // A function-local static built once on the first call; Load walks it in this order, so log
    // lines for missing entries come in this order too.
    static const std::vector<std::string> files{"efBreakFishka.xml",
                                                "efBreakFishka1.xml",
                                                "efBreakFishka2.xml",
                                                "efPharaohAngry.xml",
                                                "efMove.xml",
                                                "efMoveAlpha10.xml",
                                                "efMoveAlpha01.xml",
                                                "efMoveJumpBall.xml",
                                                "efBlick.xml",
                                                "efBonusGem.xml",
                                                "efBonusGemOnHint.xml",
                                                "efLightningGemOnHint.xml",
                                                "efVertBombBonus.xml",
                                                "efDiagRTBombBonus.xml",
                                                "efDiagLTBombBonus.xml",
                                                "efBombMove.xml",
                                                "efTitle.xml",
                                                "efBouncingGemOnHint.xml",
                                                "efLevelMarkerOnMap.xml",
                                                "efPharaohFaces1.xml",
                                                "efPharaohFaces2.xml",
                                                "efPharaohFaces3.xml",
                                                "efPharaohFaces4.xml",
                                                "efPharaohFaces5.xml",
                                                "efPharaohFaces6.xml",
                                                "efMouseOver1.xml",
                                                "efMouseOver2.xml",
                                                "efMouseOver3.xml"};
    return files;
}

void TGlobalEffects::Load(TFileFolder& archive, IRandom* random, uint32_t now,
                          const std::function<void(const std::string&)>& log) {
    // A missing entry is only logged and skipped. Anything the loader throws ends the whole loop
    // inside Guarded, so the files after it stay unloaded.
    Guarded("Exception error in TKelGameEngine.LoadGameEffects!", [&] {
        for (const std::string& file : Files()) {
            std::unique_ptr<TKelParticleEffect> effect = LoadEffectEntry(archive, file, random);
            if (!effect) {
                if (log) log("Can not find file name " + file + " in GameFolder");
                continue;
            }
            // The title's clock starts 150 000 ms before now, so it opens as if it had already run
            // that long; e.g. now 200 000 gives a start of 50 000.
            if (file == "efTitle.xml")
                StartEffect(*effect, now - TitlePreRunMs);
            else if (StartsAtOnce(file))
                StartEffect(*effect, now);
            // Held-back templates are stored as well, so Find returns them for cloning. Loading
            // again replaces the effect kept under the same name and frees the old one.
            effects_[file] = std::move(effect);
        }
    });
}

void TGlobalEffects::Clear() {
    effects_.clear();
    cursor_.reset();
    // Reset to 0 so the next ChangeCursorType(1) loads the cursor again instead of returning
    // early. The cursor offset is kept.
    cursorType_ = 0;
}

TKelParticleEffect* TGlobalEffects::Find(const std::string& file) const {
    const auto found = effects_.find(file);
    // The pointer stays owned by the map and is valid until Clear, or a later Load, replaces that
    // entry.
    return found == effects_.end() ? nullptr : found->second.get();
}

void TGlobalEffects::Update(TGameState state, uint32_t now) {
    if (cursor_) cursor_->Update(now);
    auto update = [&](const char* file) {
        if (TKelParticleEffect* effect = Find(file)) effect->Update(now);
    };
    // In the menu only the title moves. Any state other than gsGame ends here, so templates, hint
    // and map effects are never advanced by this method.
    if (state == gsMenu) update("efTitle.xml");
    if (state != gsGame) return;
    for (const char* file : {"efBlick.xml", "efMouseOver1.xml", "efMouseOver2.xml",
                             "efMouseOver3.xml", "efVertBombBonus.xml", "efDiagRTBombBonus.xml",
                             "efDiagLTBombBonus.xml", "efBonusGem.xml"})
        update(file);
}

bool TGlobalEffects::ChangeCursorEffect(TFileFolder& archive, const std::string& file,
                                        IRandom* random, uint32_t now) {
    return Guarded("Exception error in TKelGameEngine.ChangeCursorEffect " + file, [&] {
        std::unique_ptr<TKelParticleEffect> effect = LoadEffectEntry(archive, file, random);
        // A missing entry returns before cursor_ is touched, so the previous cursor effect keeps
        // running.
        if (!effect) return false;
        StartEffect(*effect, now);
        // Assigning frees the previous cursor effect.
        cursor_ = std::move(effect);
        return true;
    });
}

void TGlobalEffects::ChangeCursorType(TFileFolder& archive, int type, IRandom* random,
                                      uint32_t now) {
    // The same type returns early, so the cursor effect is neither reloaded nor restarted.
    if (type == cursorType_) return;
    cursorType_ = type;
    // Any other type is recorded but keeps the current cursor effect; type 0 does not remove it.
    if (type == 1) ChangeCursorEffect(archive, "efMouseCursor.xml", random, now);
}
