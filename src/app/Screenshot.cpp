// Screenshots.
#include "app/Screenshot.h"

#include <filesystem>

#include "app/FramePicture.h"
#include "platform/Paths.h"

std::string ScreenshotName(const std::tm& when, int number) {
    char stamp[32];
    // strftime answers 0 when the stamp would not fit the 32 bytes, leaving the buffer
    // unspecified, so the stamp is then emptied.
    if (std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when) == 0) stamp[0] = 0;
    // Number 1 gets no suffix; number 3 gives "-3" before ".png".
    const std::string suffix = number > 1 ? "-" + std::to_string(number) : "";
    return std::string("tervolin-") + stamp + suffix + ".png";
}

std::string SaveScreenshot(TSurfEngine* store, const std::string& folder, const std::tm& when) {
    // A shot never replaces an earlier one, even two in one second.
    std::error_code error;
    // Numbers 1 to 999 are tried in order; when all exist nothing is written and "" is answered.
    for (int number = 1; number < 1000; ++number) {
        const std::string path = JoinPath(folder, ScreenshotName(when, number));
        if (!std::filesystem::exists(path, error)) return SaveFramePicture(store, path) ? path : "";
    }
    return "";
}
