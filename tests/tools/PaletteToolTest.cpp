// tervolin-tool palette prints each piece type's colours as the game makes them, and check-data
// keeps the colours a level shows together apart for every player.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/ColorHLS.h"
#include "resources/FileFolder.h"
#include "resources/JpegPNG.h"
#include "support/RunTool.h"
#include "support/TempFolder.h"
#include "support/TestContent.h"

namespace {

struct TPixel {
    uint8_t R, G, B, Alpha;
};

// A strip of frames `columns` pixels wide and one pixel high, the same in every frame.
TMemoryStream Strip(const std::vector<TPixel>& columns, int frames) {
    TPngPicture picture;
    picture.Width = int(columns.size()) * frames, picture.Height = 1;
    picture.ColorType = pctRgbAlpha;
    for (int f = 0; f < frames; ++f) {
        for (const TPixel& p : columns) {
            picture.Color.insert(picture.Color.end(), {p.B, p.G, p.R});  // rows hold BGR
            picture.Alpha.push_back(p.Alpha);
        }
    }
    return TMemoryStream(picture.Encode());
}

// The store's colour shift of one pixel: it reads the pixel's bytes blue, green, red as the red,
// green and blue of its colour model.
TPixel Shifted(TPixel p, int hue, int lightness, int saturation) {
    const THLS hls = RGBToHLS(p.B, p.G, p.R);
    const TRGB rgb = HLSToRGB(hls.H + hue, hls.L + lightness, hls.S + saturation);
    return {uint8_t(rgb.B), uint8_t(rgb.G), uint8_t(rgb.R), p.Alpha};
}

std::string Hex(int r, int g, int b) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", r & 0xFF, g & 0xFF, b & 0xFF);
    return text;
}

}  // namespace

TEST(PaletteToolTest, PrintsTheMeanOfTheOpaquePixelsOfTheWholePieceInEachColour) {
    TempFolder folder;
    TFileFolder archive = TFileFolder::CreateEmpty(folder.File("game.zxc"));
    archive.AddFile("FishkaTypes.xml", 1, TMemoryStream(std::string(R"(<FishkaTypes>
        <FishkaType Name="Dot" PieceCount="2" FrameCount="2" MakeImages="false">
        <Colors><Color/><Color Hue="-40" Saturation="10" Lightnes="120"/></Colors></FishkaType>
        </FishkaTypes>)")));
    // The whole piece: two opaque pixels and one at alpha 200 count; one at alpha 100 does not.
    // The single pieces differ, so they cannot be the ones measured.
    const std::vector<TPixel> whole = {
        {90, 60, 30, 255}, {91, 62, 33, 255}, {10, 200, 10, 200}, {255, 255, 255, 100}};
    archive.AddFile("Dot_12_anime.png", 1, Strip(whole, 2));
    archive.AddFile("Dot_1_anime.png", 1, Strip({{0, 0, 0, 255}}, 2));
    archive.AddFile("Dot_2_anime.png", 1, Strip({{255, 255, 255, 255}}, 2));
    archive.Save();

    const ToolResult result = RunTool({"palette", folder.File("game.zxc")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string expected;
    for (const auto& [k, hue, lightness, saturation] :
         {std::tuple{0, 0, 0, 0}, std::tuple{1, -40, 10, 120}}) {
        int sum[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            const TPixel p = Shifted(whole[size_t(i)], hue, lightness, saturation);
            sum[0] += p.R, sum[1] += p.G, sum[2] += p.B;
        }
        auto mean = [](int total) { return (total + 1) / 3; };
        expected += "color Dot " + std::to_string(k) + " " +
                    Hex(mean(sum[0]), mean(sum[1]), mean(sum[2])) + "\n";
    }
    EXPECT_EQ(result.out, expected);
}

TEST(PaletteToolTest, AColourWithoutPictureAndBadArgumentsFail) {
    TempFolder folder;
    TFileFolder archive = TFileFolder::CreateEmpty(folder.File("game.zxc"));
    archive.AddFile("FishkaTypes.xml", 1, TMemoryStream(std::string(R"(<FishkaTypes>
        <FishkaType Name="Dot" PieceCount="1" FrameCount="1" MakeImages="false">
        <Colors><Color/></Colors></FishkaType></FishkaTypes>)")));
    archive.Save();
    const ToolResult missing = RunTool({"palette", folder.File("game.zxc")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "Dot colour 0: no opaque picture to measure\n");

    EXPECT_EQ(RunTool({"palette"}).exitCode, 2);
    EXPECT_EQ(RunTool({"palette", "a.zxc", "b"}).exitCode, 2);
    const ToolResult none = RunTool({"palette", folder.File("none.zxc")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_FALSE(none.err.empty());
}

// Two greys a few steps apart look alike to everyone; a dark and a light grey do not. (Grey 150
// comes back from the colour shift as 151.)
TEST(PaletteToolTest, CheckDataNamesThePairsALevelShowsThatLookAlike) {
    TempFolder folder;
    TFileFolder archive = TFileFolder::CreateEmpty(folder.File("game.zxc"));
    auto add = [&](const std::string& name, const std::string& text) {
        archive.AddFile(name, 1, TMemoryStream(text));
    };
    add("FishkaTypes.xml", R"(<FishkaTypes>
        <FishkaType Name="Dot" PieceCount="1" FrameCount="1" MakeImages="false"><Colors>
        <Color/><Color Saturation="4"/><Color Saturation="-80"/></Colors></FishkaType>
        <FishkaType Name="Bar" PieceCount="1" FrameCount="1" MakeImages="false"><Colors>
        <Color/><Color Saturation="4"/></Colors></FishkaType></FishkaTypes>)");
    add("Dot_1_anime.png", SolidPng(2, 2, 150, 150, 150));
    add("Bar_1_anime.png", SolidPng(2, 2, 150, 150, 150));
    const char* level = R"(<ChristmasLevel><ActionClassicMode><Board><l>---0-0</l></Board>
        <WinCondition><CompleteFishCount>5</CompleteFishCount></WinCondition>
        <LevelFishes>%s</LevelFishes></ActionClassicMode></ChristmasLevel>)";
    auto levelWith = [&](const std::string& fishes) {
        std::string text = level;
        return text.replace(text.find("%s"), 2, fishes);
    };
    // Level 1: the dark grey beside the mid grey, and the same colour in both types (a level file
    // counts colours from 1).
    add("PuzzleLevel1.xml",
        levelWith(R"(<F Type="0" Color="1"/><F Type="0" Color="3"/><F Type="1" Color="1"/>)"));
    // Level 2: mid grey and its slightly lighter neighbour, across the types.
    add("PuzzleLevel2.xml", levelWith(R"(<F Type="0" Color="1"/><F Type="1" Color="2"/>)"));
    archive.Save();

    const ToolResult result = RunTool({"check-data", folder.File("game.zxc")});
    EXPECT_EQ(result.exitCode, 1);
    const std::string pair =
        "PuzzleLevel2.xml: Dot colour 0 (Color=\"1\") #979797 and Bar colour 1 (Color=\"2\") "
        "#9B9B9B differ by ";
    std::vector<std::string> lines;
    for (size_t at = result.out.find(pair); at != std::string::npos;
         at = result.out.find(pair, at + 1))
        lines.push_back(result.out.substr(at, result.out.find('\n', at) - at));
    ASSERT_EQ(lines.size(), 4u) << result.out;
    const char* visions[] = {"normal vision", "protanopia", "deuteranopia", "tritanopia"};
    for (size_t i = 0; i < 4; ++i) {
        const std::string end = std::string(" in ") + visions[i];
        EXPECT_EQ(lines[i].substr(lines[i].size() - end.size()), end) << lines[i];
        EXPECT_NE(lines[i].find(i == 0 ? ", less than 20" : ", less than 12"), std::string::npos)
            << lines[i];
    }
    EXPECT_EQ(result.out.find("PuzzleLevel1.xml: Dot"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("PuzzleLevel1.xml: Bar"), std::string::npos) << result.out;
}
