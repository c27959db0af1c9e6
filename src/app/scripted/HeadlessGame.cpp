// The headless game driver.
#include "app/scripted/HeadlessGame.h"

#include <algorithm>

#include "core/MemoryStream.h"
#include "platform/Paths.h"
#include "resources/JpegPNG.h"

THeadlessGame::THeadlessGame(const THeadlessConfig& config)
    : passMs_(std::max<uint32_t>(config.PassMs, 1)) {
    system_.Seed = config.Seed;
    if (config.RegistryInUserFolder)
        system_.RegistryFile.emplace(JoinPath(config.UserFolder, "registry.ini"));
    game_ = std::make_unique<TKelGameEngine>(platform_,
                                             TGameFolders{config.DataFolder, config.UserFolder});
    game_->Services().Options.FullScreenForRun = config.FullScreen;
    game_->Services().ComposeFrames = config.ComposeFrames;
}

void THeadlessGame::Start() {
    try {
        game_->FormCreate();
    } catch (const std::exception& error) {
        game_->AppException(error);
        // Without the start-up data the game is closed at once, and it is neither activated nor
        // run.
        game_->Close();  // the game cannot run without what start-up loads
        return;
    }
    // The activation is queued at the current clock, so the pass that follows delivers it before
    // running.
    Activate(true);
    RunPass();
}

void THeadlessGame::Step(uint32_t ms) {
    const uint32_t end = system_.Now + ms;
    // The difference is compared as signed, so the end is reached even when the clock wraps. With
    // 10 ms passes, Step(25) runs passes at +10, +20 and +25.
    while (!game_->Closed() && int32_t(end - system_.Now) > 0) {
        system_.Now += std::min(passMs_, end - system_.Now);
        RunPass();
    }
}

bool THeadlessGame::RunUntil(const std::function<bool()>& done, uint32_t limitMs) {
    const uint32_t end = system_.Now + limitMs;
    while (!game_->Closed()) {
        // done is checked before each pass, so a limit of 0 checks it once and runs no pass; after
        // a close the result is done's last answer.
        if (done()) return true;
        if (int32_t(end - system_.Now) <= 0) return false;
        system_.Now += std::min(passMs_, end - system_.Now);
        RunPass();
    }
    return done();
}

void THeadlessGame::RunPass() {
    // The input due by now, then what the game posted to itself, then one pass.
    while (!input_.empty() && int32_t(input_.begin()->first - system_.Now) <= 0) {
        events_.Push(input_.begin()->second);
        input_.erase(input_.begin());
    }
    TEvent event;
    while (!game_->Closed() && events_.Poll(event)) game_->Dispatch(event);
    game_->Pass();
}

void THeadlessGame::Send(const TEvent& event) {
    if (!game_->Closed()) game_->Dispatch(event);
}

void THeadlessGame::Click(int x, int y, TMouseButton button) {
    // Only the press carries the held-button flag; the release has none.
    const TShiftState held = button == TMouseButton::mbLeft ? ssLeft : ssRight;
    Send(MouseDownEvent(x, y, button, held));
    Send(MouseUpEvent(x, y, button));
}

std::string THeadlessGame::Press(const std::string& name) {
    TPoint at;
    std::string failure = FindPressPoint(*game_, name, at);
    // Nothing is clicked when the widget cannot be pressed; the reason is returned to the caller.
    if (failure.empty()) Click(at.X, at.Y);
    return failure;
}

void THeadlessGame::Key(int key, TShiftState shift) {
    Send(KeyDownEvent(key, shift));
    Send(KeyUpEvent(key, shift));
}

void THeadlessGame::Type(const std::u32string& text) {
    for (const char32_t character : text) Send(CharEvent(uint32_t(character)));
}

void THeadlessGame::StartLevel(int32_t number, const std::string& entry) {
    // The instructions are switched off before the level starts.
    game_->Services().Player.ShowInstructions = false;
    game_->Services().Levels->StartGameAt(number, entry, Now());
    game_->SetTopForm("WGame");
}

void THeadlessGame::Input(const TEvent& event, uint32_t at) {
    // An at of 0 means the clock of the last pass, so the event is delivered in the next pass.
    input_.emplace(at == 0 ? system_.Now : at, event);
}

void THeadlessGame::MouseMove(int x, int y, uint32_t at) {
    Input(MouseMoveEvent(x, y), at);
}

void THeadlessGame::MouseDown(int x, int y, TMouseButton button, TShiftState shift, uint32_t at) {
    Input(MouseDownEvent(x, y, button, shift), at);
}

void THeadlessGame::MouseUp(int x, int y, TMouseButton button, TShiftState shift, uint32_t at) {
    Input(MouseUpEvent(x, y, button, shift), at);
}

void THeadlessGame::Wheel(int x, int y, int delta, TShiftState shift, uint32_t at) {
    Input(WheelEvent(x, y, delta, shift), at);
}

void THeadlessGame::KeyDown(int key, TShiftState shift, uint32_t at) {
    Input(KeyDownEvent(key, shift), at);
}

void THeadlessGame::KeyUp(int key, TShiftState shift, uint32_t at) {
    Input(KeyUpEvent(key, shift), at);
}

void THeadlessGame::TypeChar(uint32_t character, uint32_t at) {
    Input(CharEvent(character), at);
}

void THeadlessGame::Activate(bool active, uint32_t at) {
    Input(ActivateEvent(active), at);
}

void THeadlessGame::Close(uint32_t at) {
    Input(CloseEvent(), at);
}

bool THeadlessGame::SaveFrame(const std::string& path) const {
    // Returns false when no frame has been presented yet.
    if (display_.LastFrame.empty()) return false;
    const std::vector<uint8_t> png =
        FrameToPicture(display_.LastFrame, display_.PixelFormat()).Encode();
    TMemoryStream stream(png);
    // A write failure is reported as false instead of an exception.
    try {
        stream.SaveToFile(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
