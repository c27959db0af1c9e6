// The player's screenshots (F12): the presented 800x600 frame saved as a PNG named after the
// local time, tervolin-YYYYMMDD-HHMMSS.png, in the desktop's pictures folder. Relies on the
// frame picture.
#pragma once

#include <ctime>
#include <string>

#include "graphics/SurfEngine.h"

// The file name of a screenshot taken at `when`, with "-2", "-3", ... before ".png" for the
// second and later shots of one second (`number` counts them from 1).
std::string ScreenshotName(const std::tm& when, int number = 1);

// Saves the store's frame into `folder` under the first name of `when` that no file has yet.
// Returns the path written, "" when nothing could be written.
std::string SaveScreenshot(TSurfEngine* store, const std::string& folder, const std::tm& when);
