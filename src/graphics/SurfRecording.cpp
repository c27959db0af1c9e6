// Recording a frame's drawing and playing it back limited to the frame's changed rectangles: a
// frame at rest then costs the drawing of its few changed tiles instead of the whole screen.
#include "graphics/SurfEngine.h"

void TSurfEngine::RecordFrame() {
    StopRecording();
    recording_ = true;
}

bool TSurfEngine::Kept(std::function<void()> operation) {
    if (!recording_) return false;
    kept_.push_back(std::move(operation));
    return true;
}

void TSurfEngine::StopRecording() {
    if (!recording_) return;
    recording_ = false;
    std::vector<std::function<void()>> kept = std::move(kept_);
    kept_.clear();
    for (const auto& operation : kept) operation();
}

void TSurfEngine::PlayFrame(const std::string& frame, const std::vector<TRect>& clip) {
    if (!recording_) return;
    recording_ = false;
    std::vector<std::function<void()>> kept = std::move(kept_);
    kept_.clear();
    clipSurface_ = FindSurface(frame);
    clip_ = &clip;
    // The clip is cleared however the operations end.
    struct TClipReset {
        TSurfEngine& Store;
        ~TClipReset() {
            Store.clip_ = nullptr;
            Store.clipSurface_ = nullptr;
        }
    } reset{*this};
    for (const auto& operation : kept) operation();
}
