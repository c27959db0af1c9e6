// Hints: sizing to the caption within the widest width, the background, hiding after the
// showing time with the area it covered, moving, and hints at the screen's edges.
#include <algorithm>

#include "support/UiFixture.h"
#include "ui/KelHint.h"

namespace {

class KelHintTest : public UiTest {
  protected:
    // A shown form with the hint H at (left, top), at most 200 wide, shown for 500 ms.
    TKelHint& Make(const std::string& caption, int left = 100, int top = 50) {
        Load(Object("TKelForm", {{"Name", "F"},
                                 {"ParentName", "Screen"},
                                 {"Width", "800"},
                                 {"Height", "600"},
                                 {"Visible", "True"}}) +
             Object("TKelHint", {{"Name", "H"},
                                 {"ParentName", "F"},
                                 {"Left", std::to_string(left)},
                                 {"Top", std::to_string(top)},
                                 {"Width", "200"},
                                 {"Visible", "True"},
                                 {"ShowTime", "500"},
                                 {"BackGroundColor", "4"},
                                 {"BackGroundAlpha", "128"},
                                 {"Caption", caption}}));
        engine.ShowModal("F");
        // The engine reads time from now, so tests step the clock by assigning it.
        engine.Clock = [this] { return now; };
        return Get<TKelHint>("H");
    }

    std::vector<std::string> Rects() const {
        std::vector<std::string> rects;
        // Only host calls starting with "Rect" are background fills.
        for (const std::string& call : host.Calls)
            if (call.rfind("Rect", 0) == 0) rects.push_back(call);
        return rects;
    }

    uint32_t now = 0;
};

TEST_F(KelHintTest, ShrinksToAShortCaptionAndWrapsALongOne) {
    struct Case {
        std::string caption;
        int width, height;
    };
    // With 10-wide, 12-high glyphs, "ab" is 20 by 12. The braces markup takes no width, so "ab cd"
    // is 50. 24 characters wrap at 200 into two lines, 24 high. The forced break leaves "bbb" as
    // the widest line, 30.
    for (const Case& c : {Case{"ab", 20, 12}, Case{"{$FF}ab{/$} cd", 50, 12},
                          Case{"aaaa bbbb cccc dddd eeee", 200, 24}, Case{"a{BR/}bbb", 30, 24}}) {
        engine.Clear();
        TKelHint& hint = Make(c.caption);
        EXPECT_EQ(hint.Width(), c.width) << c.caption;
        EXPECT_EQ(hint.Height(), c.height) << c.caption;
        EXPECT_EQ(hint.MaxWidth(), 200);
    }
    // A shorter caption after a longer one shrinks again; a wider one takes the widest width.
    TKelHint& hint = Get<TKelHint>("H");
    hint.SetCaption("abc");
    EXPECT_EQ(hint.Width(), 30);
    hint.SetCaption(std::string(30, 'a'));
    EXPECT_EQ(hint.Width(), 200);
}

TEST_F(KelHintTest, DrawsItsBackgroundBehindTheText) {
    Make("ab");
    engine.DrawAll();
    // The hint at (100, 50), 20 by 12, gets a background reaching 16 past each side and 10 above
    // and below: 84..136 and 40..72.
    ASSERT_EQ(Rects(), std::vector<std::string>{"Rect 84,40-136,72 c4 a128"});
    // The background comes right before the hint's own picture and text.
    const auto rect = std::find(host.Calls.begin(), host.Calls.end(), Rects().front());
    ASSERT_NE(rect + 1, host.Calls.end());
    EXPECT_EQ(rect[1].rfind("Draw ", 0), 0u);
    EXPECT_EQ(glyphs.Glyphs, (std::vector<TPoint>{{100, 50}, {110, 50}}));
}

TEST_F(KelHintTest, HidesAfterItsShowingTimeAndRecordsTheAreaItCovered) {
    TKelHint& hint = Make("ab");
    // Shown at 1000 for 500 ms, the hint stays untouched at 1499 and hides at exactly 1500,
    // keeping its background area as the old rectangle to redraw.
    hint.Show(1000);
    engine.ClearDirty();
    now = 1499;
    engine.Tick();
    EXPECT_TRUE(hint.Visible());
    EXPECT_FALSE(hint.Dirty());
    now = 1500;
    engine.Tick();
    EXPECT_FALSE(hint.Visible());
    EXPECT_EQ(hint.OldRect(), (TRect{84, 40, 136, 72}));
}

TEST_F(KelHintTest, MovingCoversTheOldAndNewAreasWhateverTheAlignment) {
    TKelHint& hint = Make("ab");
    // Centred in the 800-wide form the hint sits at 390, yet SetLeft still moves it. The old
    // rectangle joins the old background, 374..426 by 40..72, with the new one, 284..336 by
    // 50..82.
    hint.SetHAlign(haCenter);
    engine.ClearDirty();
    hint.SetLeft(300);
    hint.SetTop(60);
    EXPECT_EQ(hint.AbsLeft(), 300);
    EXPECT_EQ(hint.OldRect(), (TRect{284, 40, 426, 82}));  // from the centre to (300, 60)
}

TEST_F(KelHintTest, AHintAtTheScreensEdgesDrawsOnlyItsPartOnTheScreen) {
    struct Case {
        int left, top;
        std::string rect;
    };
    // At left 790 the background's right edge, 826, is cut to 799. At top 595 its bottom, 617, is
    // cut to 599. A hint wholly off the screen draws no background.
    for (const Case& c : {Case{790, 100, "Rect 774,90-799,122 c4 a128"},
                          Case{100, 595, "Rect 84,585-136,599 c4 a128"}, Case{-500, -500, ""}}) {
        engine.Clear();
        host.Calls.clear();
        Make("ab", c.left, c.top);
        engine.DrawAll();
        EXPECT_EQ(Rects(),
                  c.rect.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.rect})
            << c.left << "," << c.top;
    }
}

}  // namespace
