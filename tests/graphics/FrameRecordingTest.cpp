// A frame's drawing recorded and played back within a clip: inside the clip every pixel is what
// drawing at once gives, outside it the frame keeps its pixels, drawing elsewhere is whole, and a
// change to the store while recording runs what was kept first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "graphics/SurfEngine.h"
#include "resources/JpegPNG.h"
#include "support/FakeDisplay.h"

namespace {

constexpr int FrameWidth = 90, FrameHeight = 70;

// Surfaces of noise, the same for every engine set up: the frame, pictures with and without
// alpha, a scratch buffer as the effects use one, and a shader that blurs.
void SetUpSurfaces(TSurfEngine& engine, FakeDisplay& display) {
    engine.Create(display);
    std::mt19937 random(7);
    auto noise = [&](const std::string& name, int w, int h, bool alpha) {
        ASSERT_TRUE(engine.CreateEmptySurface(name, w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetPixel(engine, name, x, y, random() & 0xFFFFFF);
        if (!alpha) return;
        engine.CreateAlphaChannel(name, 0);
        for (uint8_t& a : engine.FindSurface(name)->Alpha) a = uint8_t(random());
    };
    noise("Frame", FrameWidth, FrameHeight, false);
    noise("Picture", 23, 17, true);
    noise("Opaque", 40, 30, false);
    noise("Buffer", FrameWidth, FrameHeight, false);
    TPngPicture shader;
    shader.Width = shader.Height = 12;
    shader.Color.assign(size_t(12 * 12 * 3), 128);
    engine.AddShader("Blur", shader);
}

// One of each drawing operation onto the frame, each crossing the clip's edges.
void Draw(TSurfEngine& engine) {
    TRect part{3, 2, 35, 27};
    engine.DrawSurface("Opaque", "Frame", 10, 12, &part);
    engine.DrawWithAlphaChannel("Picture", "Frame", 25, 20, 200, nullptr, 0x3050A0, 90);
    engine.DrawWithAlphaChannelInReal("Picture", "Frame", 41.3, 8.6, 255, nullptr);
    const TCharsRect glyphs[] = {{0, 0, 9, 12, 30, 40, 0x00FF00, 255},
                                 {10, 0, 20, 16, 44, 45, 0xFF0000, 180}};
    engine.DrawText("Picture", "Frame", 2, glyphs);
    engine.FillRectColor("Frame", {5, 50, 70, 60}, 0x808000, 120);
    // An additive particle: drawn on the buffer, then added onto the frame.
    const TRect added{50, 30, 72, 46};
    engine.FillRectByte("Buffer", 0, added);
    engine.DrawWithAlphaChannel("Picture", "Buffer", added.Left, added.Top, 255, nullptr);
    engine.AddBlend("Frame", "Buffer", "Frame", &added, &added, nullptr);
    // A shader particle reads the frame through the buffer.
    TRect copied{20, 5, 31, 16};
    engine.DrawSurface("Frame", "Buffer", 20, 5, &copied);
    engine.DrawShader("Frame", "Blur", "Buffer", 20, 5, nullptr);
    engine.DrawLine("Frame", 0xFFFFFF, 2.5, 66.2, 86.7, 3.1, 230);
}

TEST(FrameRecordingTest, APlayedFrameMatchesDrawingAtOnceInsideItsClip) {
    FakeDisplay displays[2];
    TSurfEngine atOnce, played;
    SetUpSurfaces(atOnce, displays[0]);
    SetUpSurfaces(played, displays[1]);
    const std::vector<uint8_t> before = Contents(played, "Frame");
    Draw(atOnce);

    const std::vector<TRect> clip{{0, 0, 39, 19}, {40, 20, 59, 59}, {60, 40, 89, 49}};
    played.RecordFrame();
    Draw(played);
    EXPECT_EQ(Contents(played, "Frame"), before);  // nothing drawn yet
    played.PlayFrame("Frame", clip);
    EXPECT_FALSE(played.Recording());

    auto old = [&](int x, int y) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, &before[(size_t(y) * FrameWidth + size_t(x)) * 4], 4);
        return pixel;
    };
    int inside = 0, changed = 0;
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) {
            const bool clipped = std::any_of(clip.begin(), clip.end(), [&](const TRect& r) {
                return r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom;
            });
            const uint32_t drawn = PixelAt(atOnce, "Frame", x, y);
            ASSERT_EQ(PixelAt(played, "Frame", x, y), clipped ? drawn : old(x, y)) << x << "," << y;
            inside += clipped;
            changed += clipped && drawn != old(x, y);
        }
    EXPECT_GT(changed, inside / 4);  // the operations did draw inside the clip
    // Drawing on other surfaces is not limited.
    EXPECT_EQ(Contents(played, "Buffer"), Contents(atOnce, "Buffer"));
}

TEST(FrameRecordingTest, AChangeToTheStoreWhileRecordingRunsWhatWasKeptFirst) {
    FakeDisplay displays[2];
    TSurfEngine atOnce, recorded;
    SetUpSurfaces(atOnce, displays[0]);
    SetUpSurfaces(recorded, displays[1]);
    Draw(atOnce);
    recorded.RecordFrame();
    Draw(recorded);
    ASSERT_TRUE(recorded.CreateEmptySurface("Made", 4, 4));
    EXPECT_FALSE(recorded.Recording());
    EXPECT_EQ(Contents(recorded, "Frame"), Contents(atOnce, "Frame"));
    // What comes after runs at once; a play without a recording draws nothing.
    recorded.FillRectColor("Frame", {0, 0, 9, 9}, 0, 255);
    atOnce.FillRectColor("Frame", {0, 0, 9, 9}, 0, 255);
    recorded.PlayFrame("Frame", {});
    EXPECT_EQ(Contents(recorded, "Frame"), Contents(atOnce, "Frame"));
}

}  // namespace
