#include "core/ColorVision.h"

#include <gtest/gtest.h>

// Pairs from the published CIEDE2000 test data (Sharma, Wu and Dalal, 2005), among them the
// pairs whose hues lie on either side of 0 degrees and the mean-hue wrap.
TEST(ColorVisionTest, Ciede2000MatchesThePublishedTestData) {
    const struct {
        TLab one, other;
        double difference;
    } cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
        {{50, 2.8361, -74.0200}, {50, 0, -82.7485}, 3.4412},
        {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.4900, -0.0010}, {50, -2.4900, 0.0009}, 7.1792},
        {{50, 2.4900, -0.0010}, {50, -2.4900, 0.0011}, 7.2195},
        {{50, -0.0010, 2.4900}, {50, 0.0009, -2.4900}, 4.8045},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
        {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
        {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
        {{50, 2.5, 0}, {50, 3.1736, 0.5854}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Ciede2000(c.one, c.other), c.difference, 5e-5)
            << c.one.L << " " << c.one.A << " " << c.one.B;
        EXPECT_NEAR(Ciede2000(c.other, c.one), c.difference, 5e-5);
    }
}

TEST(ColorVisionTest, SrgbToLab) {
    const TLab white = ToLab({255, 255, 255});
    EXPECT_NEAR(white.L, 100, 0.01);
    EXPECT_NEAR(white.A, 0, 0.01);
    EXPECT_NEAR(white.B, 0, 0.01);
    const TLab red = ToLab({255, 0, 0});  // the usual sRGB red: L* 53.24, a* 80.09, b* 67.20
    EXPECT_NEAR(red.L, 53.24, 0.01);
    EXPECT_NEAR(red.A, 80.09, 0.02);
    EXPECT_NEAR(red.B, 67.20, 0.02);
}

TEST(ColorVisionTest, SimulationsKeepGreysAndLoseTheMissingAxis) {
    // Greys look the same to everyone.
    for (TVision vision : AllVisions)
        for (uint8_t grey : {0, 60, 128, 200, 255})
            EXPECT_LT(ColorDifference({grey, grey, grey}, {grey, grey, grey}, vision), 1e-9);
    for (TVision vision : AllVisions) {
        const TLab grey = ToLab({128, 128, 128}, vision);
        EXPECT_NEAR(grey.A, 0, 0.6) << VisionName(vision);
        EXPECT_NEAR(grey.B, 0, 0.6) << VisionName(vision);
    }
    // A red and a green of equal lightness: far apart in normal vision and for a tritanope,
    // close for the two red-green dichromats. A blue and a green: far apart but for a tritanope.
    const TSrgb red{190, 100, 40}, green{120, 140, 40}, blue{60, 120, 190}, teal{60, 160, 150};
    EXPECT_GT(ColorDifference(red, green, TVision::Normal), 30);
    EXPECT_GT(ColorDifference(red, green, TVision::Tritanopia), 20);
    EXPECT_LT(ColorDifference(red, green, TVision::Protanopia), 12);
    EXPECT_LT(ColorDifference(red, green, TVision::Deuteranopia), 12);
    EXPECT_GT(ColorDifference(blue, teal, TVision::Normal), 15);
    EXPECT_LT(ColorDifference(blue, teal, TVision::Tritanopia),
              ColorDifference(blue, teal, TVision::Normal));
    EXPECT_STREQ(VisionName(TVision::Deuteranopia), "deuteranopia");
}
