// The presented 800x600 frame as a picture: for the scripted mode's shots, the headless game's
// saved frames and the player's screenshots. Relies on the PNG codec and the surface store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/SurfEngine.h"
#include "platform/Platform.h"
#include "resources/JpegPNG.h"

// The 800x600 frame of a display in its pixel format (32-bit XRGB or 16-bit 565), rows packed,
// as a PNG picture.
TPngPicture FrameToPicture(const std::vector<uint8_t>& frame, const TPixelFormat& format);

// Writes the store's frame ("MemorySurface", the frame the passes present) to `path` as a PNG,
// atomically. False when there is no 800x600 frame or the file could not be written.
bool SaveFramePicture(TSurfEngine* store, const std::string& path);
