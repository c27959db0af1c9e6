// The window's remembered place in "options.cfg": section "Window", keys "Left", "Top", "Width"
// and "Height" (desktop coordinates of the client area and its size). Relies on the INI file.
#pragma once

#include "app/persistence/IniFile.h"
#include "platform/FrameView.h"

// The stored place; `fallback` when any of the four keys is missing or not a whole number, or
// the size is not positive.
TWindowPlace ReadWindowPlace(const TIniFile& ini, const TWindowPlace& fallback);
// Writes the four keys; a place without a size (no window shown yet) writes nothing.
void WriteWindowPlace(TIniFile& ini, const TWindowPlace& place);
