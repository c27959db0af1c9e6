// Shared small functions: words, marks, numbers, lists, the weighted choice, random sources.
#include <gtest/gtest.h>

#include <array>

#include "core/KelException.h"
#include "core/SFunctions.h"

// GetWord counts words from 1 and treats any run of spaces and tabs as one separator, so "a  b"
// has two words; position 0 or a position past the last word gives NoWord.
TEST(SFunctions, WordsAndMarks) {
    EXPECT_EQ(GetWord("a  b", 1), "a");
    EXPECT_EQ(GetWord("a  b", 2), "b");
    EXPECT_EQ(GetWord("a  b", 3), NoWord);
    EXPECT_EQ(GetWord("\t x\ty ", 2), "y");
    EXPECT_EQ(GetWord("  ", 1), NoWord);
    EXPECT_EQ(GetWord("abc", 0), NoWord);
    EXPECT_EQ(WordCount(""), 0);
    EXPECT_EQ(WordCount(" one two\tthree  "), 3);
    // CopyBetween gives an empty string when a mark is missing or the closing mark comes first. In
    // "aXXb" the only "Xb" starts inside "XX", so no text is found between the two marks.
    EXPECT_EQ(CopyBetween("x[abc]y", "[", "]"), "abc");
    EXPECT_EQ(CopyBetween("x[abc]y", "]", "["), "");
    EXPECT_EQ(CopyBetween("x[abc]y", "[", ")"), "");
    EXPECT_EQ(CopyBetween("x<<>>y", "<<", ">>"), "");
    EXPECT_EQ(CopyBetween("aXXb", "XX", "Xb"), "");  // the second mark starts inside the first
    // Only a value opened and closed by double quotes is returned; an unclosed or unquoted value
    // gives an empty string.
    EXPECT_EQ(AttrValueOf("<s Sound=\"Click\" V=\"3\">", "Sound"), "Click");
    EXPECT_EQ(AttrValueOf("Sound=\"Click", "Sound"), "");
    EXPECT_EQ(AttrValueOf("Sound=Click", "Sound"), "");
    EXPECT_EQ(BoolToText(true), "true");
    EXPECT_EQ(BoolToText(false), "false");
    // Both corners count as inside: {1, 2, 3, 4} holds (1, 2) and (3, 4).
    EXPECT_TRUE(PointInRect({1, 2, 3, 4}, {3, 4}));
    EXPECT_TRUE(PointInRect({1, 2, 3, 4}, {1, 2}));
    EXPECT_FALSE(PointInRect({1, 2, 3, 4}, {0, 3}));
    EXPECT_FALSE(PointInRect({1, 2, 3, 4}, {2, 5}));
}

// Right and Bottom belong to a rectangle: its size, emptiness and PointInRect agree.
TEST(SFunctions, DigitsGroupedByThrees) {
    // The separator goes between groups of three digits counted from the right. It may be several
    // bytes, as the no-break space is, or empty for plain digits; a minus sign stays in front of
    // the first group.
    const struct {
        int64_t Value;
        const char* Separator;
        const char* Text;
    } cases[] = {
        {0, ",", "0"},
        {999, ",", "999"},
        {2840, ",", "2,840"},
        {2840, ".", "2.840"},
        {2840, "\u00a0", "2\u00a0840"},
        {1234567, ",", "1,234,567"},
        {100000, ",", "100,000"},
        {-1234567, ".", "-1.234.567"},
        {-999, ",", "-999"},
        {1234567, "", "1234567"},
    };
    for (const auto& c : cases) EXPECT_EQ(GroupDigits(c.Value, c.Separator), c.Text) << c.Value;
}

TEST(SFunctions, RectanglesIncludeTheirRightAndBottomEdges) {
    // Width is Right - Left + 1, so {-2, 0, 1, 0} is 1 - (-2) + 1 = 4 wide. {5, 5, 5, 3} is 3 - 5
    // + 1 = -1 high, and a width or height below 1 makes a rectangle empty.
    struct Case {
        TRect rect;
        int width, height;
        bool empty;
        TPoint last;  // the bottom-right pixel, when not empty
    } cases[] = {
        {ScreenRect, 800, 600, false, {799, 599}}, {{7, 9, 7, 9}, 1, 1, false, {7, 9}},
        {{-2, 0, 1, 0}, 4, 1, false, {1, 0}},      {{5, 5, 4, 5}, 0, 1, true, {}},
        {{5, 5, 5, 3}, 1, -1, true, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.width, c.rect.Width());
        EXPECT_EQ(c.height, c.rect.Height());
        EXPECT_EQ(c.empty, c.rect.IsEmpty());
        // An empty rectangle has no last pixel, so the edge checks are skipped for it.
        if (c.empty) continue;
        EXPECT_TRUE(PointInRect(c.rect, c.last));
        EXPECT_FALSE(PointInRect(c.rect, {c.last.X + 1, c.last.Y}));
        EXPECT_FALSE(PointInRect(c.rect, {c.last.X, c.last.Y + 1}));
    }
}

TEST(SFunctions, LenientNumbers) {
    // A number is read up to its first non-digit, and a leading space or plus sign is accepted.
    // "$" and "0x" read hex ("$1F" is 31), and "X10" reads as 16. Empty or non-numeric text gives
    // 0, and the eleven-digit input gives 999999999.
    const std::pair<const char*, int32_t> ints[] = {
        {"12a", 12},
        {"-12a", 12},
        {"-12", -12},
        {"$1F", 31},
        {"0x1f", 31},
        {"X10", 16},
        {"", 0},
        {"abc", 0},
        {" 7", 7},
        {"+5", 5},
        {"99999999999", 999999999},
    };
    for (const auto& [text, value] : ints) EXPECT_EQ(ValInt(text), value) << text;
    EXPECT_EQ(ValFloat("2.5"), 2.5);
    // A comma is not taken as a decimal point, so "2,5" gives 0 rather than 2.
    EXPECT_EQ(ValFloat("2,5"), 0.0);
    EXPECT_EQ(ValFloat(""), 0.0);
}

TEST(SFunctions, Lists) {
    TIntegers list;
    // On an empty list MinInt gives the largest int32 value, and AllEqual holds for any value.
    EXPECT_EQ(MinInt(list), 2147483647);
    EXPECT_TRUE(AllEqual(list, 5));
    DeleteInt(list, 0);  // nothing to delete
    for (int32_t value : {4, -2, 4, 9}) AddInt(list, value);
    EXPECT_EQ(MinInt(list), -2);
    EXPECT_EQ(IndexOfInt(list, 4), 0);
    EXPECT_EQ(IndexOfInt(list, 5), -1);
    EXPECT_TRUE(IntInList(list, 9));
    // DeleteInt takes an index: removing index 1 from {4, -2, 4, 9} leaves {4, 4, 9}, and indices
    // 3 and -1 are out of range and change nothing.
    DeleteInt(list, 1);
    DeleteInt(list, 3);
    DeleteInt(list, -1);
    EXPECT_EQ(list, (TIntegers{4, 4, 9}));
    EXPECT_FALSE(AllEqual(list, 4));

    TPoints points;
    AddPoint(points, {1, 2});
    AddPoint(points, {3, 4});
    EXPECT_TRUE(PointInList(points, {3, 4}));
    EXPECT_FALSE(PointInList(points, {4, 3}));
    EXPECT_EQ(IndexOfPoint(points, {3, 4}), 1);
    DeletePoint(points, 0);
    DeletePoint(points, 7);
    EXPECT_EQ(points, (TPoints{{3, 4}}));
    TRects rects;
    AddRect(rects, {1, 2, 3, 4});
    EXPECT_EQ(rects.back(), (TRect{1, 2, 3, 4}));
}

TEST(SFunctions, WeightedRandomIndex) {
    TKelRandom random(1234);
    // Only index 1 has a positive weight, so every draw chooses it.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(WeightedRandomIndex({0, 5, 0}, random), 1);
    std::array<int, 2> counts{};
    for (int i = 0; i < 20000; ++i)
        ++counts[static_cast<size_t>(WeightedRandomIndex({1, 1}, random))];
    EXPECT_NEAR(counts[0], 10000, 400);
    // The walk is exact at the edges of each weight's share.
    const std::pair<double, int> edges[] = {{0.0, 0}, {0.19, 0}, {0.2, 1}, {0.99, 2}};
    for (const auto& [fraction, index] : edges) {
        TSequenceRandom fixed({fraction});
        EXPECT_EQ(WeightedRandomIndex({1, 3, 1}, fixed), index) << fraction;
    }
    // Negative weights count as 0; no positive weight gives no choice.
    TSequenceRandom low({0.0});
    EXPECT_EQ(WeightedRandomIndex({-5, 3, 0}, low), 1);
    EXPECT_EQ(WeightedRandomIndex({-5, 3, -9}, low), 1);
    EXPECT_EQ(WeightedRandomIndex({0, 0}, low), -1);
    EXPECT_EQ(WeightedRandomIndex({-5, 2, 0}, low), 1);
    EXPECT_EQ(WeightedRandomIndex({-1}, low), -1);
    // Sums beyond 32 bits do not overflow.
    TSequenceRandom high({0.999999});
    EXPECT_EQ(WeightedRandomIndex({2147483647, 2147483647, 2147483647}, high), 2);
    EXPECT_EQ(WeightedRandomIndex({1, 2147483647, 2147483647}, low), 0);
    // An empty weight list throws KelException with this message; FAIL marks the test failed if
    // nothing is thrown.
    try {
        WeightedRandomIndex({}, low);
        FAIL();
    } catch (const KelException& error) {
        EXPECT_STREQ(error.what(), "Generating integer from nul array!");
    }
}

TEST(SFunctions, RandomSources) {
    // Two generators with the same seed give the same sequence, with Random(n) in [0, n) and
    // RandomFloat in [0, 1).
    TKelRandom a(7), b(7);
    for (int i = 0; i < 100; ++i) {
        const int32_t value = a.Random(10);
        EXPECT_EQ(value, b.Random(10));
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 10);
        const double fraction = a.RandomFloat();
        EXPECT_EQ(fraction, b.RandomFloat());
        EXPECT_GE(fraction, 0.0);
        EXPECT_LT(fraction, 1.0);
    }
    // A bound of 0 or below gives 0.
    EXPECT_EQ(a.Random(0), 0);
    EXPECT_EQ(a.Random(-3), 0);
    // The fixed sequence is consumed one value per draw and starts again when it runs out: 0.5 *
    // 10 gives 5, 0.25 is the float, and the third draw reuses 0.5, so 0.5 * 4 gives 2.
    TSequenceRandom sequence({0.5, 0.25});
    EXPECT_EQ(sequence.Random(10), 5);
    EXPECT_EQ(sequence.RandomFloat(), 0.25);
    EXPECT_EQ(sequence.Random(4), 2);
}

TEST(SFunctions, FreeDiskSpace) {
    EXPECT_GT(FreeDiskSpace("."), 0);
    // A folder that does not exist throws instead of reporting zero space.
    EXPECT_THROW(FreeDiskSpace("/no/such/folder/here"), KelException);
}
