#include "app/play/MapMarks.h"

namespace {

// The text with its "{}" replaced by the number; a text without one is kept as it is.
std::string Filled(const std::string& text, const std::string& value) {
    const size_t at = text.find("{}");
    if (at == std::string::npos) return text;
    return text.substr(0, at) + value + text.substr(at + 2);
}

}  // namespace

const char* MapMarkPicture(int point, int next) {
    return point < next ? LevelDonePicture : LevelNextPicture;
}

std::string MapCaption(const TMapCaptionTexts& texts, int next, const std::string& score) {
    const std::string dot = " \u00B7 ";
    std::string caption;
    if (next > 0) caption = Filled(texts.LevelDone, std::to_string(next)) + dot;
    return caption + Filled(texts.Score, score) + dot +
           Filled(texts.Next, std::to_string(next + 1));
}
