// The hosts of game scripts.
#include "app/scripted/ScriptHosts.h"

#include "app/FramePicture.h"

THeadlessScriptHost::THeadlessScriptHost(const THeadlessConfig& config)
    : game_(config), passMs_(config.PassMs) {
    // The game starts in the constructor, so the host takes commands as soon as it exists.
    game_.Start();
}

void TWindowScriptHost::Start() {
    try {
        engine_.FormCreate();
    } catch (const std::exception& error) {
        engine_.AppException(error);
        // A failed start-up is reported and the window is closed. Closed() then answers true, and
        // a script sees a closed game.
        engine_.Close();  // the game cannot run without what start-up loads
        return;
    }
    constexpr uint32_t StartLimitMs = 10000;
    const uint32_t start = Now();
    while (!engine_.Closed() && !engine_.IdleInstalled() && Now() - start < StartLimitMs) Pass();
}

void TWindowScriptHost::Pass() {
    // A closed engine gets no further loop passes.
    if (!engine_.Closed()) engine_.RunOnce();
}

bool TWindowScriptHost::SaveFrame(const std::string& path) {
    return SaveFramePicture(engine_.Services().Surfaces.get(), path);
}
