#include "platform/FrameView.h"

#include <gtest/gtest.h>

TEST(FrameViewTest, TheFrameFillsTheLimitingSideCentredWithBars) {
    struct Case {
        TSize Output;
        TRect View;
    } cases[] = {
        {{800, 600}, {0, 0, 799, 599}},
        {{1200, 900}, {0, 0, 1199, 899}},
        {{1000, 1000}, {0, 125, 999, 874}},    // bars above and below
        {{1920, 1080}, {240, 0, 1679, 1079}},  // bars left and right
        {{400, 300}, {0, 0, 399, 299}},
        {{801, 600}, {0, 0, 799, 599}},  // an odd pixel of bar goes to the right
        {{3840, 2160}, {480, 0, 3359, 2159}},
        {{0, 600}, {0, 0, -1, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitFrame(c.Output), c.View) << c.Output.Width << "x" << c.Output.Height;
    }
}

TEST(FrameViewTest, OnlyWholeMultiplesAreSharp) {
    EXPECT_TRUE(IsWholeMultiple(FitFrame({800, 600})));
    EXPECT_TRUE(IsWholeMultiple(FitFrame({1600, 1300})));
    EXPECT_FALSE(IsWholeMultiple(FitFrame({3840, 2160})));  // 2880x2160, 3.6 times
    EXPECT_FALSE(IsWholeMultiple(FitFrame({1200, 900})));
    EXPECT_FALSE(IsWholeMultiple(FitFrame({1000, 1000})));
    EXPECT_FALSE(IsWholeMultiple({0, 0, -1, -1}));
}

// The same mouse mapping serves a window and the full screen; positions on the bars are not on
// the frame, and a high-density output maps through its own pixels.
TEST(FrameViewTest, MousePositionsMapThroughTheScaleAndTheBarsAreDropped) {
    struct Case {
        TSize Window, Output;
        TPoint Mouse;
        bool OnFrame;
        TPoint Frame;
    } cases[] = {
        {{800, 600}, {800, 600}, {0, 0}, true, {0, 0}},
        {{800, 600}, {800, 600}, {799, 599}, true, {799, 599}},
        {{1200, 900}, {1200, 900}, {1199, 899}, true, {799, 599}},
        {{1200, 900}, {1200, 900}, {600, 450}, true, {400, 300}},
        {{1000, 1000}, {1000, 1000}, {500, 125}, true, {400, 0}},
        {{1000, 1000}, {1000, 1000}, {500, 874}, true, {400, 599}},
        {{1000, 1000}, {1000, 1000}, {500, 124}, false, {400, 0}},    // bar above
        {{1000, 1000}, {1000, 1000}, {500, 875}, false, {400, 599}},  // bar below
        {{1000, 1000}, {1000, 1000}, {10, 500}, true, {8, 300}},
        {{1920, 1080}, {1920, 1080}, {239, 540}, false, {0, 300}},  // full screen, left bar
        {{1920, 1080}, {1920, 1080}, {240, 540}, true, {0, 300}},
        {{1920, 1080}, {1920, 1080}, {1680, 540}, false, {799, 300}},
        {{960, 540}, {1920, 1080}, {120, 270}, true, {0, 300}},  // 200 % desktop
        {{960, 540}, {1920, 1080}, {119, 270}, false, {0, 300}},
        {{800, 600}, {800, 600}, {-5, 700}, false, {0, 599}},  // outside the window
    };
    for (const Case& c : cases) {
        TPoint frame{-1, -1};
        EXPECT_EQ(WindowToFrame(c.Window, c.Output, c.Mouse, frame), c.OnFrame)
            << c.Window.Width << "x" << c.Window.Height << " at " << c.Mouse.X << "," << c.Mouse.Y;
        EXPECT_EQ(frame, c.Frame) << c.Window.Width << "x" << c.Window.Height << " at " << c.Mouse.X
                                  << "," << c.Mouse.Y;
    }
}

// Enlarged, every output pixel of the view lies on the frame and a row of them passes every
// frame column in order, the last one included.
TEST(FrameViewTest, EveryPixelOfTheViewMapsOntoTheFrame) {
    for (const TSize output : {TSize{1037, 711}, TSize{1200, 900}, TSize{800, 600}}) {
        const TRect view = FitFrame(output);
        int lastX = -1;
        for (int x = view.Left; x <= view.Right; ++x) {
            TPoint frame;
            ASSERT_TRUE(WindowToFrame(output, output, {x, view.Top}, frame));
            EXPECT_TRUE(frame.X == lastX || frame.X == lastX + 1);
            lastX = frame.X;
        }
        EXPECT_EQ(lastX, ScreenWidth - 1);
    }
}

TEST(FrameViewTest, ChangedRectanglesGrowToWholeStepsOfTheScale) {
    struct Case {
        TRect View, Changed;
        TScaledRect Scaled;
    } cases[] = {
        // 1:1 copies what changed.
        {{0, 0, 799, 599}, {10, 20, 30, 40}, {{10, 20, 30, 40}, {10, 20, 30, 40}}},
        // 1.5 times: two frame pixels to three output pixels.
        {{0, 0, 1199, 899}, {11, 20, 30, 41}, {{10, 20, 31, 41}, {15, 30, 47, 62}}},
        // 1.25 times (1000x750 below a bar of 125): four frame pixels to five.
        {{0, 125, 999, 874}, {5, 0, 5, 599}, {{4, 0, 7, 599}, {5, 125, 9, 874}}},
        // Twice: each pixel to a block of two.
        {{0, 0, 1599, 1199},
         {799, 599, 799, 599},
         {{799, 599, 799, 599}, {1598, 1198, 1599, 1199}}},
        // No small common step across (1037 and 800 share none): the whole width; down, 200
        // frame rows fill 259 output rows.
        {{0, 0, 1036, 776}, {100, 100, 101, 101}, {{0, 0, 799, 199}, {0, 0, 1036, 258}}},
    };
    for (const Case& c : cases) {
        const TScaledRect scaled = ScaleFrameRect(c.View, c.Changed);
        EXPECT_EQ(scaled.Frame, c.Scaled.Frame);
        EXPECT_EQ(scaled.Output, c.Scaled.Output);
    }
}

TEST(FrameViewTest, TheFirstWindowIsTheLargestHalfStepThatFitsMostOfTheDesktop) {
    struct Case {
        TSize Usable, Window;
    } cases[] = {
        {{1920, 1080}, {1200, 900}}, {{2560, 1440}, {1600, 1200}}, {{3840, 2160}, {2400, 1800}},
        {{1366, 768}, {800, 600}},   {{1280, 720}, {800, 600}},    {{640, 480}, {800, 600}},
        {{1920, 1200}, {1200, 900}},  // twice would be 1200 rows of 1020
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstWindowSize(c.Usable), c.Window) << c.Usable.Width << "x" << c.Usable.Height;
    }
}

TEST(FrameViewTest, ARememberedPlaceIsKeptWhileItStillFitsTheDesktop) {
    const std::vector<TRect> desktops = {{0, 0, 1919, 1079}, {1920, 0, 4479, 1439}};
    const TWindowPlace centred{360, 90, 1200, 900};
    struct Case {
        TWindowPlace Remembered, Placed;
    } cases[] = {
        {{100, 50, 1000, 1000}, {100, 50, 1000, 1000}},
        {{200, 90, 1000, 1000}, {200, 90, 1000, 1000}},      // reaching past the bottom edge
        {{2000, 100, 2400, 1200}, {2000, 100, 2400, 1200}},  // on the second display
        {{1800, 100, 2400, 1200}, centred},                  // too large where it starts
        {{5000, 100, 1000, 700}, centred},                   // a display that is gone
        {{-10, 50, 800, 600}, centred},
        {{100, 50, 399, 600}, centred},             // below the smallest window
        {{0, 0, 0, 0}, centred},                    // never stored
        {{200, 100, 0, 0}, {200, 100, 1200, 900}},  // an old position only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceWindow(c.Remembered, desktops), c.Placed)
            << c.Remembered.X << "," << c.Remembered.Y << " " << c.Remembered.Width << "x"
            << c.Remembered.Height;
    }
    EXPECT_EQ(PlaceWindow({100, 50, 1000, 700}, {}), (TWindowPlace{0, 0, 800, 600}));
}
