// Edits: input rules, keys, the clipboard, the mouse, the caret and drawing.
#include "support/UiFixture.h"
#include "ui/KelEdit.h"

namespace {

struct TTestClipboard : IKelClipboard {
    std::string Content;
    std::string Text() override { return Content; }
    void SetText(const std::string& text) override { Content = text; }
};

class EditTest : public UiTest {
  protected:
    EditTest() { engine.Clipboard = &clipboard; }

    // A focused edit at (100, 50), 300 by 20, in the 10-pixel test font, its caret after the
    // text.
    TKelEdit& Make(const std::string& caption,
                   std::vector<std::pair<std::string, std::string>> extra = {}) {
        std::vector<std::pair<std::string, std::string>> properties = {{"Name", "E"},
                                                                       {"ParentName", "Screen"},
                                                                       {"Left", "100"},
                                                                       {"Top", "50"},
                                                                       {"Width", "300"},
                                                                       {"Height", "20"},
                                                                       {"FontName", "KelUnicode"},
                                                                       {"MaxLength", "20"},
                                                                       {"MaxWidth", "1000"},
                                                                       {"Caption", caption}};
        // The extra properties come after these defaults, and the cases rely on them taking
        // effect, e.g. MaxLength 5 over 20.
        properties.insert(properties.end(), extra.begin(), extra.end());
        Load(Object("TKelEdit", properties));
        TKelEdit& edit = Get<TKelEdit>("E");
        edit.SetFocused(true);
        // Carets count from 1, so End leaves the caret one past the last character: after "abcd"
        // it is 5.
        Key(edit, vk::End);
        return edit;
    }
    static void Key(TKelEdit& edit, int key, TShiftState shift = 0) {
        edit.KeyDown(nullptr, key, shift);
    }
    static void Type(TKelEdit& edit, const std::u32string& text) {
        for (char32_t c : text) edit.KeyPress(nullptr, c);
    }
    // The wide selection is converted to UTF-8 so it compares with plain string literals.
    static std::string Selected(const TKelEdit& edit) { return WideToUtf8(edit.SelectedText()); }

    // The clipboard is built before the constructor body runs and lives as long as the fixture, so
    // the engine's pointer stays valid for the whole test.
    TTestClipboard clipboard;
};

TEST_F(EditTest, TypedCharactersFollowTheInputRules) {
    struct Case {
        std::string start;
        std::vector<std::pair<std::string, std::string>> extra;
        std::u32string typed;
        std::string expected;
    };
    // In the 10-pixel font, MaxWidth 45 admits "abcd" (40) but not e (50). With TextShiftLeft 10
    // the shift counts too, so "abc" reaches 40 and d would make 50. Digits-only drops letters,
    // the minus and the space. Characters the font lacks are dropped, and so are control
    // characters such as bell and tab.
    const std::vector<Case> cases = {
        {"ab", {}, U"cd 9", "abcd 9"},
        {"", {{"InputMode", "imNumbersOnly"}}, U"a1-b2 ", "12"},
        {"", {{"ForbiddenChars", "#*"}}, U"A#B*C", "ABC"},
        {"abcde", {{"MaxLength", "5"}}, U"f", "abcde"},
        {"", {{"MaxLength", "0"}}, U"f", ""},
        {"", {{"MaxWidth", "45"}}, U"abcdef", "abcd"},
        {"", {{"MaxWidth", "45"}, {"TextShiftLeft", "10"}}, U"abcdef", "abc"},
        {"", {}, U"a\u00e9\u20acb", "ab"},  // the test font has no accented letters
        {"", {}, U"a\u0007\tb", "ab"},
        {"xy", {{"ReadOnly", "True"}}, U"z", "xy"},
    };
    for (const Case& c : cases) {
        TKelEdit& edit = Make(c.start, c.extra);
        Type(edit, c.typed);
        EXPECT_EQ(edit.Caption(), c.expected) << c.start << " " << WideToUtf8(c.typed);
        // Clear removes E so the next case's Make can load a fresh edit under the same name.
        engine.Clear();
    }
}

TEST_F(EditTest, NothingIsTypedIntoAnEditWithoutFocus) {
    TKelEdit& edit = Make("ab");
    // Without focus the edit ignores both KeyPress and KeyDown, so neither c nor Backspace changes
    // "ab".
    edit.SetFocused(false);
    Type(edit, U"c");
    Key(edit, vk::Back);
    EXPECT_EQ(edit.Caption(), "ab");
}

TEST_F(EditTest, CaptionAndFilterSettersKeepOnlyAcceptedCharacters) {
    // Loading with digits-only filters the caption itself, so "a1b2c3" becomes "123".
    TKelEdit& edit = Make("a1b2c3", {{"InputMode", "imNumbersOnly"}});
    EXPECT_EQ(edit.Caption(), "123");
    edit.SetInputMode(imNormal);
    edit.SetCaption("Ann>2 \"x\"");
    EXPECT_EQ(edit.Caption(), "Ann>2 \"x\"");
    // The new caption has 9 characters, so the caret after it is 10.
    EXPECT_EQ(edit.Caret(), 10);
    // The forbidden set is applied to the existing caption. "Ann2 x" has 6 characters, so the
    // caret is 7.
    edit.SetForbiddenChars("\"<>");
    EXPECT_EQ(edit.Caption(), "Ann2 x");
    EXPECT_EQ(edit.Caret(), 7);
}

TEST_F(EditTest, FocusSelectsAllAndLosingItClearsTheSelection) {
    TKelEdit& edit = Make("abc");
    // Make already focused the edit, yet setting focus again selects everything, and the next
    // typed character replaces the whole selection.
    edit.SetFocused(true);
    EXPECT_EQ(Selected(edit), "abc");
    Type(edit, U"x");
    EXPECT_EQ(edit.Caption(), "x");
    // Losing focus resets both selection ends to 0.
    edit.SetFocused(false);
    EXPECT_EQ(edit.SelectionAnchor(), 0);
    EXPECT_EQ(edit.SelectionEnd(), 0);
}

TEST_F(EditTest, ShiftLeftSelectsTheLastCharacterAndBackspaceDeletesIt) {
    TKelEdit& edit = Make("abcd");
    // From caret 5 after "abcd", Shift+Left selects d. Backspace removes only the selection and
    // leaves the caret at 4, the new end.
    Key(edit, vk::Left, ssShift);
    EXPECT_EQ(Selected(edit), "d");
    Key(edit, vk::Back);
    EXPECT_EQ(edit.Caption(), "abc");
    EXPECT_EQ(edit.Caret(), 4);
}

TEST_F(EditTest, CaretMovesOverWideCharactersOnePerCharacter) {
    // é and € take 2 and 3 bytes in UTF-8 but one caret step each, so the caret after four
    // characters is 5, and Right at the end stays there.
    TKelEdit& edit = Make("a\u00e9\u20acb");
    EXPECT_EQ(edit.Caret(), 5);
    Key(edit, vk::Right);
    EXPECT_EQ(edit.Caret(), 5);
    Key(edit, vk::Left);
    Key(edit, vk::Left);
    // Caret 3 stands before €. Delete removes the character after the caret and Backspace the one
    // before it.
    EXPECT_EQ(edit.Caret(), 3);
    Key(edit, vk::Delete);
    EXPECT_EQ(edit.Caption(), "a\u00e9b");
    Key(edit, vk::Back);
    EXPECT_EQ(edit.Caption(), "ab");
    Key(edit, vk::Home);
    // At caret 1, Backspace and Left do nothing.
    Key(edit, vk::Back);
    Key(edit, vk::Left);
    EXPECT_EQ(edit.Caret(), 1);
    Key(edit, vk::End, ssShift);
    EXPECT_EQ(Selected(edit), "ab");
    Key(edit, vk::Delete);
    EXPECT_EQ(edit.Caption(), "");
    // On an empty caption, Delete and Backspace leave the caret at 1.
    Key(edit, vk::Delete);
    Key(edit, vk::Back);
    EXPECT_EQ(edit.Caret(), 1);
}

TEST_F(EditTest, AFullEditTakesNoSelectAll) {
    // With "abcde" at MaxLength 5, select-all selects nothing. One Backspace frees a place, and
    // then select-all takes "abcd".
    TKelEdit& edit = Make("abcde", {{"MaxLength", "5"}});
    Type(edit, U"\u0001");
    EXPECT_EQ(Selected(edit), "");
    Key(edit, vk::Back);
    Type(edit, U"\u0001");
    EXPECT_EQ(Selected(edit), "abcd");
}

TEST_F(EditTest, TypingReplacesTheSelectionEvenWhenTheResultIsTooWide) {
    // "abc" is exactly 30 pixels wide, the MaxWidth. Left, then Shift+Left, selects b.
    TKelEdit& edit = Make("abc", {{"MaxWidth", "30"}});
    Key(edit, vk::Left);
    Key(edit, vk::Left, ssShift);
    EXPECT_EQ(Selected(edit), "b");
    // Typing x removes the selected b but x does not go in, leaving "ac" with caret 2 between a
    // and c.
    Type(edit, U"x");
    EXPECT_EQ(edit.Caption(), "ac");
    EXPECT_EQ(edit.Caret(), 2);
}

TEST_F(EditTest, PasswordEditRefusesCopyButCuts) {
    TKelEdit& edit = Make("secret", {{"PasswordChar", "*"}});
    clipboard.Content = "old";
    // With a mask character, select-all followed by copy leaves the clipboard's "old". Cut still
    // moves the whole caption to the clipboard and empties the edit.
    Type(edit, U"\u0001\u0003");
    EXPECT_EQ(clipboard.Content, "old");
    Type(edit, U"\u0018");
    EXPECT_EQ(clipboard.Content, "secret");
    EXPECT_EQ(edit.Caption(), "");
}

TEST_F(EditTest, CopyAndCutNeedBothLimits) {
    TKelEdit& edit = Make("abc", {{"MaxWidth", "0"}});
    // With MaxWidth 0, neither copy nor cut acts, but select-all does: the later copy picks up
    // "abc" without selecting again.
    Type(edit, U"\u0001\u0003\u0018");
    EXPECT_EQ(clipboard.Content, "");
    EXPECT_EQ(edit.Caption(), "abc");
    edit.MaxWidth = 1000;
    Type(edit, U"\u0003");
    EXPECT_EQ(clipboard.Content, "abc");
}

TEST_F(EditTest, PasteIsCutToTheLimitsAndNotFiltered) {
    struct Case {
        std::string start, clip;
        std::vector<std::pair<std::string, std::string>> extra;
        std::string expected;
    };
    // Pasted text is cut to MaxLength ("ab" plus four digits fills 6) and to MaxWidth (55 admits
    // "ab123" at 50; 25 admits nothing, since "ab1" is 30). CR LF becomes one space, and each lone
    // tab, LF or CR becomes a space. Digits-only and forbidden characters are not applied. Bytes
    // that are not valid UTF-8 come in as one character each, of the same value. An empty
    // clipboard leaves the caption as it is, even one already wider than MaxWidth.
    const std::vector<Case> cases = {
        {"ab", "123456789", {{"MaxLength", "6"}}, "ab1234"},
        {"ab", "x\r\ny\tz\nw\rv", {}, "abx y z w v"},
        {"ab", "12345", {{"MaxWidth", "55"}}, "ab123"},
        {"ab", "12345", {{"MaxWidth", "25"}}, "ab"},
        {"", "a#b>\"c", {{"InputMode", "imNumbersOnly"}, {"ForbiddenChars", "#>"}}, "a#b>\"c"},
        {"ab", "", {}, "ab"},
        {"ab", "", {{"MaxWidth", "5"}}, "ab"},
        {"", "\xff\xfe", {}, "\u00ff\u00fe"},
    };
    for (const Case& c : cases) {
        TKelEdit& edit = Make(c.start, c.extra);
        clipboard.Content = c.clip;
        Type(edit, U"\u0016");
        EXPECT_EQ(edit.Caption(), c.expected) << c.start << " " << c.clip;
        // After every paste the caret stands after the whole text, one past its character count.
        EXPECT_EQ(edit.Caret(), static_cast<int>(edit.Text().size()) + 1);
        engine.Clear();
    }
}

TEST_F(EditTest, PasteReplacesTheSelectionAtTheCaret) {
    TKelEdit& edit = Make("abcd");
    clipboard.Content = "XY";
    // Left puts the caret at 4, before d, and Shift+Left selects c. XY replaces c and the caret
    // ends at 5, after Y.
    Key(edit, vk::Left);
    Key(edit, vk::Left, ssShift);
    Type(edit, U"\u0016");
    EXPECT_EQ(edit.Caption(), "abXYd");
    EXPECT_EQ(edit.Caret(), 5);
}

TEST_F(EditTest, MousePlacesTheCaretAndDragsASelection) {
    // The text starts at 100 + 5 = 105 and each glyph is 10 wide. The cases fit caret = (x − 105)
    // div 10 + 1, kept within 1..7: 164 gives 59 div 10 + 1 = 6, 165 gives 7, and 100 and 399
    // clamp.
    TKelEdit& edit = Make("abcdef", {{"TextShiftLeft", "5"}});
    struct Case {
        int x, caret;
    };
    for (const Case& c :
         {Case{100, 1}, Case{114, 1}, Case{115, 2}, Case{164, 6}, Case{165, 7}, Case{399, 7}}) {
        edit.MouseDown(nullptr, TMouseButton::mbLeft, ssLeft, c.x, 55);
        EXPECT_EQ(edit.Caret(), c.caret) << c.x;
        edit.MouseUp(nullptr, TMouseButton::mbLeft, 0, c.x, 55);
    }
    // A press at 117 puts the caret at 2, before b, and dragging to 140 ends at 4, selecting "bc".
    // After release, a move with no button keeps that selection.
    edit.MouseDown(nullptr, TMouseButton::mbLeft, ssLeft, 117, 55);
    edit.MouseMove(nullptr, ssLeft, 140, 55);
    EXPECT_EQ(Selected(edit), "bc");
    edit.MouseUp(nullptr, TMouseButton::mbLeft, 0, 140, 55);
    edit.MouseMove(nullptr, 0, 160, 55);
    EXPECT_EQ(Selected(edit), "bc");
    // A double press selects the whole caption, and a drag afterwards keeps it that way.
    edit.MouseDown(nullptr, TMouseButton::mbLeft, ssLeft | ssDouble, 117, 55);
    edit.MouseMove(nullptr, ssLeft, 140, 55);
    EXPECT_EQ(Selected(edit), "abcdef");
}

TEST_F(EditTest, CaretBlinksWhileFocusedAndStaysWhileTheButtonIsHeld) {
    host.Sizes["caret"] = {4, 12};
    TKelEdit& edit = Make("abc", {{"CursorPicture", "caret"}, {"TextShiftLeft", "5"}});
    Key(edit, vk::Left);
    Key(edit, vk::Left);
    // At 10000 the caret is shown and at 10500 hidden. Holding the left button keeps it shown at
    // that same time, and releasing lets it hide again.
    edit.Blink(10000);
    EXPECT_TRUE(edit.CaretShown());
    edit.Blink(10500);
    EXPECT_FALSE(edit.CaretShown());
    edit.MouseDown(nullptr, TMouseButton::mbLeft, ssLeft, 117, 55);
    edit.Blink(10500);
    EXPECT_TRUE(edit.CaretShown());
    edit.MouseUp(nullptr, TMouseButton::mbLeft, 0, 117, 55);
    edit.Blink(10500);
    EXPECT_FALSE(edit.CaretShown());
    edit.Blink(11000);
    host.Calls.clear();
    edit.Draw();
    // The caret stands after "a": 100 + 5 + 10 - 4 div 2 - 1.
    EXPECT_EQ(host.Draws().back(), "Draw caret  112,50 a255");
    // Once the edit is unfocused, the caret stays hidden.
    edit.SetFocused(false);
    edit.Blink(11000);
    EXPECT_FALSE(edit.CaretShown());
}

TEST_F(EditTest, PasswordEditDrawsTheMaskOncePerCharacter) {
    TKelEdit& edit = Make("abc", {{"PasswordChar", "*"}, {"TextShiftLeft", "5"}});
    // Each of the three masked characters draws one glyph, so the third lands at 100 + 5 + 2 × 10
    // = 125.
    edit.Draw();
    ASSERT_EQ(glyphs.Glyphs.size(), 3u);
    EXPECT_EQ(glyphs.Glyphs[2].X, 125);
    EXPECT_EQ(edit.GetPictures(), "");
}

}  // namespace
