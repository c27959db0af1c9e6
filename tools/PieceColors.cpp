// Measuring the piece pictures the game builds.
#include "PieceColors.h"

#include <algorithm>

#include "app/play/FishPictures.h"
#include "graphics/PixelOps.h"
#include "platform/HeadlessPlatform.h"

namespace {

// The mean colour of the pixels whose alpha is 128 or more, each channel rounded.
std::optional<TSrgb> MeanOpaqueColor(TSurfEngine& store, const std::string& name) {
    TSurface* picture = store.FindSurface(name);
    // A missing picture, or one without pixels or an alpha plane, yields no colour rather than a
    // guess.
    if (!picture || !picture->HasSurface() || !picture->HasAlpha()) return std::nullopt;
    const TPixelLayout& layout = store.PixelFormat;
    uint64_t sum[3] = {0, 0, 0}, count = 0;
    for (int y = 0; y < picture->Height; ++y) {
        const uint8_t* row = picture->Bits + size_t(y) * picture->Pitch;
        for (int x = 0; x < picture->Width; ++x) {
            // Alpha is a separate plane of one byte per pixel indexed by Width, while colour rows
            // step by Pitch at four bytes a pixel.
            if (picture->Alpha[size_t(y) * picture->Width + x] < 128) continue;
            const uint32_t pixel = LoadPixel<uint32_t>(row + size_t(x) * 4);
            sum[0] += (pixel & layout.RMask) >> layout.RShift;
            sum[1] += (pixel & layout.GMask) >> layout.GShift;
            sum[2] += (pixel & layout.BMask) >> layout.BShift;
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    // Each mean rounds half up: a channel total of 5 over 2 pixels gives (5 + 1) / 2 = 3.
    auto mean = [&](uint64_t total) { return uint8_t((total + count / 2) / count); };
    return TSrgb{mean(sum[0]), mean(sum[1]), mean(sum[2])};
}

}  // namespace

TPieceColors MeasurePieceColors(TFileFolder& archive, TFishkaTypes& types) {
    // Every type and colour is listed first so one build call makes all their pictures; colours
    // past MaxColors are left out.
    std::vector<TFishSpec> every;
    for (size_t t = 0; t < types.size(); ++t)
        for (int k = 0; k < std::min<int>(types[t].ColorCount, MaxColors); ++k)
            every.push_back({int32_t(t), k});
    HeadlessDisplay display;
    display.Open(false, 32);
    // The surface store lives on a scratch headless display of its own, and both are dropped on
    // return.
    TSurfEngine store;
    store.Create(display);
    BuildColorFishPictures(store, archive, types, every);
    TPieceColors colors(types.size());
    for (size_t t = 0; t < types.size(); ++t) {
        const TFishkaType& type = types[t];
        // The mask of all pieces: PieceCount 3 gives (1 << 3) - 1 = 7; the clamp keeps the shift
        // in range.
        const int whole = (1 << std::clamp<int>(type.PieceCount, 0, MaxPieces)) - 1;
        for (int k = 0; k < std::min<int>(type.ColorCount, MaxColors); ++k)
            colors[t].push_back(MeanOpaqueColor(store, FishPictureName(type, whole, k)));
    }
    return colors;
}
