// Interface objects and forms: alignment, picture placement, redraw bookkeeping, hit testing,
// dragging, focus and tab order, tab forms, renaming, parent cycles and deep nesting.
#include "ui/KelForm.h"

#include "support/UiFixture.h"
#include "ui/KelCheckBox.h"

namespace {

class KelFormTest : public UiTest {
  protected:
    // Every test starts with Form at (100, 50), 400 by 300, whose head line is its top 400 by 20
    // strip, and Box inside it. The host knows "pic" as 40 by 20.
    void SetUp() override {
        host.Sizes["pic"] = {40, 20};
        Load(Object("TKelForm", {{"Name", "Form"},
                                 {"ParentName", "Screen"},
                                 {"Left", "100"},
                                 {"Top", "50"},
                                 {"Width", "400"},
                                 {"Height", "300"},
                                 {"HeadLine", "0;0;400;20;"}}) +
             Object("TKelInterfaceObject", {{"Name", "Box"}, {"ParentName", "Form"}}));
    }
    TKelForm& form() { return Get<TKelForm>("Form"); }
    TKelInterfaceObject& box() { return Get<TKelInterfaceObject>("Box"); }
};

TEST_F(KelFormTest, HorizontalAlignmentPlacesTheObjectInItsForm) {
    struct Case {
        THAlignType align;
        TAutoSizeType autoSize;
        int width, shift;
        int left, resultWidth;
    };
    // In the 400-wide form, haCenter gives 150, which matches 400 div 2 − 101 div 2 and not (400 −
    // 101) div 2 = 149. haRight gives 400 − 101 + (−5) = 294, so the shift is added. haLeft takes
    // the shift 7 as the left. haJustify spans the form from 0 and ignores the shift 9, but it
    // changes nothing when the size comes from the picture. haNone keeps the left 3 and ignores
    // the shift.
    const Case cases[] = {
        {haLeft, asNone, 101, 7, 7, 101},       {haCenter, asNone, 101, 0, 150, 101},
        {haRight, asNone, 101, -5, 294, 101},   {haJustify, asNone, 101, 9, 0, 400},
        {haJustify, asPicture, 101, 0, 3, 101}, {haNone, asNone, 101, 50, 3, 101},
    };
    for (const Case& c : cases) {
        TKelInterfaceObject& object = box();
        // Each case first resets alignment and auto size so that SetLeft and SetWidth take effect,
        // then applies its auto size before the shift and the alignment.
        object.SetHAlign(haNone);
        object.SetAutoSize(asNone);
        object.SetLeft(3);
        object.SetWidth(c.width);
        object.SetAutoSize(c.autoSize);
        object.SetShiftLeft(c.shift);
        object.SetHAlign(c.align);
        EXPECT_EQ(object.Left(), c.left) << int(c.align) << " " << int(c.autoSize);
        EXPECT_EQ(object.Width(), c.resultWidth) << int(c.align);
        // AbsLeft adds the form's left, 100.
        EXPECT_EQ(object.AbsLeft(), 100 + c.left);
    }
}

TEST_F(KelFormTest, VerticalAlignmentAndSettersIgnoredWhileAligned) {
    TKelInterfaceObject& object = box();
    object.SetHeight(51);
    // Centred at 51 high in 300 gives 300 div 2 − 51 div 2 = 125.
    object.SetVAlign(vaCenter);
    EXPECT_EQ(object.Top(), 150 - 25);
    object.SetLeft(33);  // the horizontal position is still free
    EXPECT_EQ(object.Left(), 33);
    // While vertically aligned, SetTop and SetPos are ignored. SetPos leaves the left at 33 as
    // well.
    object.SetTop(1);
    object.SetPos(1, 1);
    EXPECT_EQ(object.Top(), 125);
    EXPECT_EQ(object.Left(), 33);
    object.SetVAlign(vaBottom);
    // At vaBottom the shift is also added: 300 − 51 + (−10) = 239.
    object.SetShiftTop(-10);
    EXPECT_EQ(object.Top(), 300 - 51 - 10);
}

TEST_F(KelFormTest, PicturePlacementAndFitting) {
    TKelInterfaceObject& object = box();
    object.SetWidth(100);
    object.SetHeight(60);
    object.SetPicture("pic");
    EXPECT_EQ(object.PictureWidth(), 40);
    struct Case {
        TPictureHAlignType h;
        TPictureVAlignType v;
        int left, top;
    };
    // With shifts 2 and 3 and the 40 by 20 picture in 100 by 60, centring gives (100 − 40) div 2 +
    // 2 = 32 and (60 − 20) div 2 + 3 = 23. Right and bottom give 60 + 2 and 40 + 3.
    for (const Case& c : {Case{phaLeft, pvaTop, 2, 3}, Case{phaCenter, pvaCenter, 32, 23},
                          Case{phaRight, pvaBottom, 62, 43}}) {
        object.SetPictureShiftLeft(2);
        object.SetPictureShiftTop(3);
        object.SetPictureHAlign(c.h);
        object.SetPictureVAlign(c.v);
        EXPECT_EQ(object.PictureLeft(), c.left);
        EXPECT_EQ(object.PictureTop(), c.top);
    }
    object.SetAutoSize(asPicture);
    EXPECT_EQ(object.Width(), 40);
    EXPECT_EQ(object.Height(), 20);
    object.SetPicture("unknown");  // size 0 by 0: the object keeps its size
    EXPECT_EQ(object.Width(), 40);
}

TEST_F(KelFormTest, TwoChangesInOneFrameKeepTheFirstRectangle) {
    TKelInterfaceObject& object = box();
    object.SetWidth(10);
    object.SetHeight(10);
    // ClearDirty forgets the recorded rectangle, so the next change records a new one.
    object.ClearDirty();
    EXPECT_FALSE(object.Dirty());
    object.SetLeft(20);
    // The second move in the same frame keeps the rectangle from before the first, at left 100, so
    // the redraw covers where the box was last drawn. Rectangles include their far pixels: 100 +
    // 10 − 1 = 109.
    object.SetLeft(40);
    EXPECT_TRUE(object.Dirty());
    EXPECT_EQ(object.OldRect(), (TRect{100, 50, 109, 59}));
    EXPECT_EQ(object.ScreenRect(), (TRect{140, 50, 149, 59}));
}

TEST_F(KelFormTest, HitTestIncludesTheTopLeftAndExcludesTheFarEdges) {
    TKelInterfaceObject& object = box();
    object.SetWidth(10);
    object.SetHeight(5);
    // The box covers x 100..109 and y 50..54.
    EXPECT_TRUE(object.PointInside(100, 50));
    EXPECT_TRUE(object.PointInside(109, 54));
    EXPECT_FALSE(object.PointInside(110, 54));
    EXPECT_FALSE(object.PointInside(109, 55));
    EXPECT_FALSE(object.PointInside(99, 50));
}

TEST_F(KelFormTest, DragStartsStrictlyInsideTheHeadLineAndMovesTheChildren) {
    box().SetLeft(10);
    // x 100 is the head line's left edge, relative 0, which starts no drag. (101, 51) is 1 pixel
    // inside both edges.
    form().MouseDown(nullptr, TMouseButton::mbLeft, ssLeft, 100, 55);  // on the left edge
    EXPECT_FALSE(form().Dragging());
    form().MouseDown(nullptr, TMouseButton::mbLeft, ssLeft, 101, 51);
    EXPECT_TRUE(form().Dragging());
    // The pointer moved 30 right and 10 down, so the form goes to (130, 60), the box at left 10
    // follows to 140, and the engine is told to redraw.
    form().MouseMove(nullptr, ssLeft, 131, 61);
    EXPECT_EQ(form().Left(), 130);
    EXPECT_EQ(form().Top(), 60);
    EXPECT_EQ(box().AbsLeft(), 140);
    EXPECT_TRUE(engine.BumpRedrawNeeded());
    // A pointer left of the screen moves nothing.
    form().MouseMove(nullptr, ssLeft, -1, 61);  // outside the screen: ignored
    EXPECT_EQ(form().Left(), 130);
    form().MouseUp(nullptr, TMouseButton::mbLeft, 0, 131, 61);
    // After release, moves no longer drag.
    form().MouseMove(nullptr, ssLeft, 200, 200);
    EXPECT_EQ(form().Left(), 130);
}

TEST_F(KelFormTest, RenamingAFormKeepsItsChildren) {
    // Renaming rewrites the children's ParentName. ResolveParents and CollectChildren then rebuild
    // the links under the new name.
    form().SetName("Renamed");
    EXPECT_EQ(box().ParentName, "Renamed");
    engine.ResolveParents();
    TKelForm& renamed = Get<TKelForm>("Renamed");
    renamed.CollectChildren();
    ASSERT_EQ(renamed.Children().size(), 1u);
}

class FocusTest : public UiTest {
  protected:
    // Focused objects with the given tab orders, in description order.
    void LoadFocused(const std::vector<std::string>& tabOrders) {
        // Each object is visible and a child of Form, so it enters the form's focus list.
        std::string objects = Object("TKelForm", {{"Name", "Form"}, {"ParentName", "Screen"}});
        for (size_t i = 0; i < tabOrders.size(); ++i)
            objects += Object("TKelFocusedObject", {{"Name", "F" + std::to_string(i)},
                                                    {"ParentName", "Form"},
                                                    {"Visible", "True"},
                                                    {"TabOrder", tabOrders[i]}});
        Load(objects);
    }
    std::string Order() {
        std::string names;
        for (const TKelFocusedObject* object : Get<TKelForm>("Form").FocusList())
            names += object->Name() + ":" + std::to_string(object->TabOrder()) + " ";
        return names;
    }
    std::string FocusedNames() {
        std::string names;
        for (const TKelFocusedObject* object : Get<TKelForm>("Form").FocusList())
            if (object->Focused()) names += object->Name();
        return names;
    }
};

TEST_F(FocusTest, TheFocusListIsAStableSortWithoutGaps) {
    // Sorted by value: −3 (F1), 0 (F4), 5 (F0), 5 (F3), 2147483647 (F2). The two 5s keep
    // description order, and the orders are then renumbered 0 to 4.
    LoadFocused({"5", "-3", "2147483647", "5", "0"});
    EXPECT_EQ(Order(), "F1:0 F4:1 F0:2 F3:3 F2:4 ");
}

TEST_F(FocusTest, EmptyFocusListAndObjectsWithoutAFormAreHarmless) {
    LoadFocused({});
    int tab = vk::Tab;
    // Tab on a form with no focused objects must return without effect.
    Get<TKelForm>("Form").KeyDown(nullptr, tab, 0);
    // Alone's parent does not exist, so its tab order 7 is kept unclamped, and a press at (1, 1)
    // inside its 10 by 10 area still focuses it.
    Load(Object("TKelFocusedObject", {{"Name", "Alone"}, {"ParentName", "Nobody"}}));
    TKelFocusedObject& alone = Get<TKelFocusedObject>("Alone");
    alone.SetTabOrder(7);
    EXPECT_EQ(alone.TabOrder(), 7);
    alone.SetWidth(10);
    alone.SetHeight(10);
    alone.MouseDown(nullptr, TMouseButton::mbLeft, ssLeft, 1, 1);
    EXPECT_TRUE(alone.Focused());
}

TEST_F(FocusTest, SetTabOrderMovesTheObjectAndClamps) {
    LoadFocused({"0", "1", "2"});
    // 99 is clamped to the last place, 2, and the others close up. −4 is clamped to 0 and moves F0
    // to the front.
    Get<TKelFocusedObject>("F0").SetTabOrder(99);
    EXPECT_EQ(Order(), "F1:0 F2:1 F0:2 ");
    Get<TKelFocusedObject>("F0").SetTabOrder(-4);
    EXPECT_EQ(Order(), "F0:0 F1:1 F2:2 ");
}

TEST_F(FocusTest, APressFocusesTheObjectAndUnfocusesTheFormer) {
    LoadFocused({"0", "1"});
    for (const char* name : {"F0", "F1"}) {
        Get<TKelFocusedObject>(name).SetWidth(10);
        Get<TKelFocusedObject>(name).SetHeight(10);
    }
    Get<TKelFocusedObject>("F1").SetLeft(20);
    Get<TKelFocusedObject>("F0").SetFocused(true);
    // F1 spans x 20..29, so the press at (25, 5) lands on it, and focusing F1 unfocuses F0.
    Get<TKelForm>("Form").MouseDown(nullptr, TMouseButton::mbLeft, ssLeft, 25, 5);
    EXPECT_EQ(FocusedNames(), "F1");
}

TEST_F(UiTest, ShowingATabFormHidesItsGroupInItsFormOnly) {
    std::string objects = Object("TKelForm", {{"Name", "Main"}, {"ParentName", "Screen"}}) +
                          Object("TKelForm", {{"Name", "Other"}, {"ParentName", "Screen"}});
    // A and B share group 1 in Main, C is group 2, and D is group 1 in Other, so showing A hides
    // only B.
    const char* const pages[][3] = {
        {"A", "Main", "1"}, {"B", "Main", "1"}, {"C", "Main", "2"}, {"D", "Other", "1"}};
    for (const auto& page : pages)
        objects += Object("TKelTabForm", {{"Name", page[0]},
                                          {"ParentName", page[1]},
                                          {"TabGroup", page[2]},
                                          {"Visible", "True"}});
    Load(objects);
    Get<TKelTabForm>("A").SetVisible(true);
    EXPECT_TRUE(Get<TKelTabForm>("A").Visible());
    EXPECT_FALSE(Get<TKelTabForm>("B").Visible());
    EXPECT_TRUE(Get<TKelTabForm>("C").Visible());
    EXPECT_TRUE(Get<TKelTabForm>("D").Visible());
}

TEST_F(UiTest, ParentCyclesAndDeepChainsNeitherRecurseNorHang) {
    // Self is its own parent, and A and B are each other's. None of them ends up with a parent or
    // children. D1 to D199 form a chain under D0, each 1 to the right of its parent.
    std::string objects =
        Object("TKelForm", {{"Name", "Self"}, {"ParentName", "Self"}, {"Picture", "p"}}) +
        Object("TKelForm", {{"Name", "A"}, {"ParentName", "B"}}) +
        Object("TKelForm", {{"Name", "B"}, {"ParentName", "A"}});
    objects += Object("TKelForm", {{"Name", "D0"}, {"ParentName", "Screen"}});
    for (int i = 1; i < 200; ++i)
        objects += Object("TKelForm", {{"Name", "D" + std::to_string(i)},
                                       {"ParentName", "D" + std::to_string(i - 1)},
                                       {"Visible", "True"},
                                       {"Left", "1"}});
    Load(objects);
    EXPECT_EQ(Get<TKelForm>("Self").Parent, nullptr);
    EXPECT_TRUE(Get<TKelForm>("Self").Children().empty());
    EXPECT_EQ(Get<TKelForm>("A").Parent, nullptr);
    EXPECT_TRUE(Get<TKelForm>("A").Children().empty());
    // Showing, drawing, layout, picture listing and presses on the cyclic forms and on the chain's
    // root must all return.
    for (const char* name : {"Self", "A", "D0"}) {
        engine.ShowModal(name);
        engine.DrawAll();
        Get<TKelForm>(name).UpdateLayout();
        Get<TKelForm>(name).GetPictures();
        Get<TKelForm>(name).MouseDown(nullptr, TMouseButton::mbLeft, ssLeft, 5, 5);
    }
    // Positions go as deep as the forms are walked.
    EXPECT_EQ(Get<TKelForm>("D20").AbsLeft(), 20);
}

}  // namespace
