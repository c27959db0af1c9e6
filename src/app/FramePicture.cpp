// Frame to picture conversion.
#include "app/FramePicture.h"

#include <algorithm>

#include "core/MemoryStream.h"

// The picture is always ScreenWidth by ScreenHeight with 3 bytes a pixel, filled with zeros first.
// A frame that is too short for the full screen at its pixel size therefore gives a black picture.
// The masks in `format` are not read: only BitCount picks between the two fixed layouts.
TPngPicture FrameToPicture(const std::vector<uint8_t>& frame, const TPixelFormat& format) {
    TPngPicture picture;
    picture.Width = ScreenWidth;
    picture.Height = ScreenHeight;
    picture.Color.assign(size_t(ScreenWidth) * ScreenHeight * 3, 0);
    // Any depth other than 16 is read as 4 bytes a pixel.
    const size_t bytesPerPixel = format.BitCount == 16 ? 2 : 4;
    if (frame.size() < size_t(ScreenWidth) * ScreenHeight * bytesPerPixel) return picture;
    for (int y = 0; y < ScreenHeight; ++y) {
        uint8_t* out = picture.ColorRow(y);
        const uint8_t* in = frame.data() + size_t(y) * ScreenWidth * bytesPerPixel;
        for (int x = 0; x < ScreenWidth; ++x, out += 3, in += bytesPerPixel) {
            if (bytesPerPixel == 4) {  // X R G B in a little-endian word: B, G, R, X
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            } else {  // 5-6-5 bits, widened with their top bits repeated
                const uint16_t p = uint16_t(in[0] | in[1] << 8);
                const uint8_t r = uint8_t(p >> 11), g = uint8_t(p >> 5 & 63), b = uint8_t(p & 31);
                out[0] = uint8_t(b << 3 | b >> 2);
                out[1] = uint8_t(g << 2 | g >> 4);
                out[2] = uint8_t(r << 3 | r >> 2);
            }
        }
    }
    return picture;
}

// The surface's rows are Pitch bytes apart, which can be more than the pixels they hold. Each
// row's rowBytes is copied into a packed buffer, which is the layout FrameToPicture reads. Only a
// failure while writing the file is caught and turned into false.
bool SaveFramePicture(TSurfEngine* store, const std::string& path) {
    TSurface* surface = store ? store->FindSurface("MemorySurface") : nullptr;
    if (!surface || !surface->HasSurface() || surface->Width != ScreenWidth ||
        surface->Height != ScreenHeight)
        return false;
    const TPixelLayout& layout = store->PixelFormat;
    // FrameToPicture steps 2 bytes a pixel for 16 bits and 4 otherwise, so this row size must come
    // out the same for the copy to line up. At 32 bits a row is 800 * 4 = 3200 bytes.
    const size_t rowBytes = size_t(ScreenWidth) * layout.BytesPerPixel();
    std::vector<uint8_t> frame(rowBytes * ScreenHeight);
    for (int y = 0; y < ScreenHeight; ++y)
        std::copy_n(surface->Bits + size_t(y) * surface->Pitch, rowBytes,
                    frame.begin() + ptrdiff_t(y * rowBytes));
    const TPixelFormat format{layout.BitCount, layout.RMask, layout.GMask, layout.BMask};
    TMemoryStream stream(FrameToPicture(frame, format).Encode());
    try {
        stream.SaveToFile(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
