// The interface engine: loading descriptions (defaults, structural faults, unknown classes,
// duplicate names), language files and their undoing, the modal stack, scripts and drawing.
#include "ui/KelInterfaceEngine.h"

#include "core/CoreError.h"
#include "core/MemoryStream.h"
#include "support/UiFixture.h"
#include "ui/KelLabel.h"

namespace {

using Names = std::vector<std::string>;

// Builds the description of one 100 by 100 TKelForm whose parent is "Screen" unless another is
// given. Tests concatenate several of these before passing them to Load.
std::string Form(const std::string& name, const std::string& parent = "Screen") {
    return Object("TKelForm",
                  {{"Name", name}, {"ParentName", parent}, {"Width", "100"}, {"Height", "100"}});
}

class EngineTest : public UiTest {
  protected:
    // Lists the names of the forms in engine.ModalStack() in the order it returns them, which the
    // assertions read as bottom first. This lets whole stacks be compared as string vectors.
    Names Stack() const {
        Names names;
        for (const TKelForm* form : engine.ModalStack()) names.push_back(form->Name());
        return names;
    }
    // Loads the forms A to D without showing any, so each modal test starts from an empty stack.
    void LoadForms() { Load(Form("A") + Form("B") + Form("C") + Form("D")); }
};

// A defaults line reads "class ; property ; value", with blanks around the parts allowed. The
// value only fills properties an object leaves unset, so "Plain" takes 77 while "Own" keeps its 5.
// The line without semicolons causes no load error.
TEST_F(EngineTest, DefaultLinesFillOnlyWhatObjectsDoNotSet) {
    Load(Object("TKelDefaults",
                {{"DefLine", " TKelLabel ; Color ;77"}, {"DefLine", "no semicolon"}}) +
         Form("F") + Object("TKelLabel", {{"Name", "Plain"}, {"ParentName", "F"}}) +
         Object("TKelLabel", {{"Name", "Own"}, {"ParentName", "F"}, {"Color", "5"}}));
    EXPECT_EQ(Get<TKelLabel>("Plain").Color, 77);
    EXPECT_EQ(Get<TKelLabel>("Own").Color, 5);
    EXPECT_EQ(engine.LoadError(), "");
}

// Each case loads one description, then checks the number of objects created and the exact load
// error. A fault stops creation at the faulty object, but objects made before it remain. For
// example, in the second case A is created, the <x> tag fails, and the count is 1.
TEST_F(EngineTest, StructuralFaultsEndCreationButKeepWhatWasMade) {
    struct Case {
        std::string objects;
        int created;
        std::string error;
    };
    const std::string prefix = "[TKelInterfaceEngine.CreateInterfaceObjects] ";
    // The last two cases report no load error. An object of an unknown class is not counted, and a
    // second form named A is dropped, so only one object remains in each.
    const Case cases[] = {
        {Form("A") + Object("TKelForm", {{"Name", "B"}}), 1,
         prefix + "[ClassName:TKelForm] Attribute <n> does not has Name: \"B\" or \"\"!"},
        {Form("A") + "<x c=\"TKelForm\"><p n=\"Name\">B</p></x>", 1,
         prefix + "KelInterface XML file contains wrong tag!"},
        {"<o c=\"TKelForm\" d=\"1\"><p n=\"Name\">B</p></o>", 0,
         prefix + "Tag <o> has wrong number of attributes!"},
        {"<o c=\"TKelForm\"></o>" + Form("A"), 0, prefix + "Tag <o> does not has subtags!"},
        {"<o c=\"TKelForm\"><q n=\"Name\">B</q></o>", 0,
         prefix + "[ClassName:TKelForm] Tag <o> contains wrong subtag!"},
        {"<o c=\"TKelForm\"><p m=\"Name\">B</p></o>", 0,
         prefix + "[ClassName:TKelForm] Tag <p> does not has \"n\" attribute!"},
        {Object("TKelUnknown", {{"Name", "U"}, {"ParentName", "S"}}) + Form("A"), 1, ""},
        {Form("A") + Form("A"), 1, ""},  // the duplicate is reported and dropped
    };
    for (const Case& c : cases) {
        // Clearing between cases keeps objects from one description out of the next case's count.
        engine.Clear();
        Load(c.objects);
        EXPECT_EQ(engine.ObjectCount(), c.created) << c.objects;
        EXPECT_EQ(engine.LoadError(), c.error) << c.objects;
    }
    // The first object still received its properties.
    engine.Clear();
    // Reloads the first case to show that form A, made before the fault, still received its Width
    // of 100.
    Load(Form("A") + Object("TKelForm", {{"Name", "B"}}));
    EXPECT_EQ(Get<TKelForm>("A").Width(), 100);
}

// "wide" cannot be read as a width, and Nonsense is not a known property. Each is reported through
// errors as object.property, in description order, and loading goes on, so Height 9 is still set.
TEST_F(EngineTest, BadValuesAreReportedWithObjectAndPropertyAndSkipped) {
    Load(Object("TKelForm", {{"Name", "F"},
                             {"ParentName", "S"},
                             {"Width", "wide"},
                             {"Nonsense", "1"},
                             {"Height", "9"}}));
    EXPECT_EQ(Get<TKelForm>("F").Height(), 9);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("F.Width"), std::string::npos);
    EXPECT_NE(errors[1].find("F.Nonsense"), std::string::npos);
}

TEST_F(EngineTest, ModalStackInEveryOrder) {
    LoadForms();
    // Showing A a second time leaves a single A on the stack, and showing an unknown name changes
    // nothing.
    engine.ShowModal("A");
    engine.ShowModal("A");
    engine.ShowModal("Missing");
    engine.ShowModal("B");
    engine.ShowModal("C");
    EXPECT_EQ(Stack(), (Names{"A", "B", "C"}));
    EXPECT_TRUE(Get<TKelForm>("C").Visible());
    engine.HideModal("D");  // not shown: nothing happens
    EXPECT_EQ(Stack(), (Names{"A", "B", "C"}));
    engine.HideModal("B");  // closes C and B
    EXPECT_EQ(Stack(), (Names{"A"}));
    EXPECT_FALSE(Get<TKelForm>("C").Visible());
    // Once C and B are closed, the form left on top is marked Dirty, so it is redrawn.
    EXPECT_TRUE(Get<TKelForm>("A").Dirty());
    // The first HideTopModal closes A, and the second finds the stack empty. HideModalList on the
    // empty stack is also harmless.
    engine.HideTopModal();
    engine.HideTopModal();
    engine.HideModalList();
    EXPECT_TRUE(Stack().empty());
    // HideModalList also closes a full stack of three forms in one call.
    for (const char* name : {"A", "B", "C"}) engine.ShowModal(name);
    engine.HideModalList();
    EXPECT_TRUE(Stack().empty());
}

TEST_F(EngineTest, ChangeModalShortensTheStackBeforeShowing) {
    LoadForms();
    for (const char* name : {"A", "B", "C"}) engine.ShowModal(name);
    // ChangeModal(hide, show) closes the named form and every form above it, then shows the new
    // one. A, B, C with ("B", "D") becomes A, D.
    engine.ChangeModal("B", "D");
    EXPECT_EQ(Stack(), (Names{"A", "D"}));
    // After the change, the redraw area is the whole 800 by 600 screen, with right and bottom
    // edges inclusive (799, 599).
    EXPECT_EQ(engine.RedrawRect(), (TRect{0, 0, 799, 599}));
    // With one argument, D is closed and C is shown in its place.
    engine.ChangeModal("C");  // from the top form
    EXPECT_EQ(Stack(), (Names{"A", "C"}));
    engine.ChangeModal("Missing", "B");  // nothing closed, so nothing shown
    EXPECT_EQ(Stack(), (Names{"A", "C"}));
}

TEST_F(EngineTest, ScriptsRunTheirCommandsInOrder) {
    LoadForms();
    Names executed;
    engine.RegisterHandler("Go", [&] { executed.push_back("Go"); });
    // Commands are separated by ";", but a ";" inside a quoted value (Sound="a;b") stays part of
    // the value. Unknown commands, commands without their argument, a missing form and an
    // unregistered method are skipped, and the rest still run.
    engine.QueueScript("A",
                       "PlaySound Sound=\"a;b\"; ShowModal Form=\"A\";Unknown X=\"1\";"
                       "ShowModal;HideModal Form=\"Nope\";ExecMethod Method=\"Go\";"
                       "ExecMethod Method=\"Absent\";ChangeModal;SetProp Object=\"A\";"
                       "ShowModal Form=\"B\"");
    // An empty script is not queued, so only A's script is counted.
    engine.QueueScript("B", "");
    EXPECT_EQ(engine.ScriptQueue().TagCount(), 1);
    engine.RunScripts();
    EXPECT_EQ(engine.ScriptQueue().TagCount(), 0);
    EXPECT_EQ(host.Calls, (Names{"Sound a;b"}));
    EXPECT_EQ(Stack(), (Names{"A"}));  // the command without its ";" is lost
    EXPECT_EQ(executed, (Names{"Go"}));
    // Sender is left as the object named when the script was queued, here A.
    EXPECT_EQ(engine.Sender(), engine.FindObject("A"));
}

TEST_F(EngineTest, ScriptsQueuedWhileTheQueueRunsAreEmptiedWithIt) {
    LoadForms();
    Names executed;
    // A handler that queues a script, as a grid does when its position is set, and one that
    // starts a run of its own.
    engine.RegisterHandler("Queue", [&] {
        executed.push_back("Queue");
        // This script is queued while the queue is running, and it is emptied with the queue
        // unrun, so "Late" never appears in executed.
        engine.QueueScript("B", "ExecMethod Method=\"Late\";");
    });
    engine.RegisterHandler("Late", [&] { executed.push_back("Late"); });
    engine.RegisterHandler("Nested", [&] {
        executed.push_back("Nested");
        // A run started from inside a handler is nested in the outer run. B's ShowModal still
        // runs, as the final stack shows.
        engine.RunScripts();
    });
    engine.QueueScript("A", "ExecMethod Method=\"Queue\";ExecMethod Method=\"Nested\";");
    engine.QueueScript("B", "ShowModal Form=\"B\";");
    engine.RunScripts();
    EXPECT_EQ(executed, (Names{"Queue", "Nested"}));
    EXPECT_EQ(Stack(), (Names{"B"}));
    EXPECT_EQ(engine.ScriptQueue().TagCount(), 0);
    engine.RunScripts();  // the next input runs nothing left over
    EXPECT_EQ(executed, (Names{"Queue", "Nested"}));

    // A widget's own change scripts can be taken out unrun; the others stay.
    engine.QueueScript("A", "ShowModal Form=\"A\";");
    engine.QueueScript("C", "ShowModal Form=\"C\";");
    engine.QueueScript("A", "ShowModal Form=\"D\";");
    // DropScriptsOf removes both of A's scripts without running them. C's script stays, so C is
    // shown above B.
    engine.DropScriptsOf("A");
    engine.RunScripts();
    EXPECT_EQ(Stack(), (Names{"B", "C"}));
}

TEST_F(EngineTest, SetPropWritesKnownObjectsAndRaisesForUnknownProperties) {
    LoadForms();
    // SetProp skips an object name that is not found, and it writes to the object that is found.
    engine.QueueScript("A",
                       "SetProp Object=\"Nobody\" Prop=\"Left\" Value=\"5\";"
                       "SetProp Object=\"B\" Prop=\"Left\" Value=\"5\";");
    engine.RunScripts();
    EXPECT_EQ(Get<TKelForm>("B").Left(), 5);
    engine.QueueScript("A", "SetProp Object=\"B\" Prop=\"Nonsense\" Value=\"5\";");
    // An unknown property raises TKelCoreError out of RunScripts, unlike the skipped values of a
    // description load. The queue is still left empty.
    EXPECT_THROW(engine.RunScripts(), TKelCoreError);
    EXPECT_EQ(engine.ScriptQueue().TagCount(), 0);
}

TEST_F(EngineTest, InputGoesToTheTopFormAndRunsItsScripts) {
    Load(Form("Menu") + Form("Options") +
         Object("TKelLabel",
                {{"Name", "Play"},
                 {"ParentName", "Menu"},
                 {"Width", "50"},
                 {"Height", "20"},
                 {"Visible", "True"},
                 {"OnMouseUp", "ChangeModal HideForm=\"Menu\" ShowForm=\"Options\";"}}));
    engine.MouseDown(TMouseButton::mbLeft, ssLeft, 10, 10);  // no form shown: nothing
    engine.ShowModal("Menu");
    // Once Menu is shown, a press and release at (10, 10) fall inside Play's 50 by 20 area. This
    // queues and runs its OnMouseUp script, which replaces Menu with Options.
    engine.MouseDown(TMouseButton::mbLeft, ssLeft, 10, 10);
    engine.MouseUp(TMouseButton::mbLeft, 0, 10, 10);
    EXPECT_EQ(Stack(), (Names{"Options"}));
}

TEST_F(EngineTest, LanguageFilesChangeAndRestoreCaptions) {
    Load(Form("F") + Object("TKelLabel", {{"Name", "Title"},
                                          {"ParentName", "F"},
                                          {"Width", "100"},
                                          {"Height", "20"},
                                          {"Caption", "Hello"}}));
    // Wraps one label description in a KelInterface root element, as a language file holds it.
    const auto language = [](const std::string& caption) {
        return "<KelInterface>" + Object("TKelLabel", {{"Name", "Title"}, {"Caption", caption}}) +
               "</KelInterface>";
    };
    engine.LoadLanguageFromString(language("Bonjour"));
    EXPECT_EQ(Get<TKelLabel>("Title").Caption(), "Bonjour");
    engine.LoadLanguageFromString(language("Hallo"));
    EXPECT_EQ(Get<TKelLabel>("Title").Caption(), "Hallo");
    // Two language loads in a row still restore the description's own caption "Hello". After the
    // restore, ModifiedProperties holds a single record.
    engine.RestoreProperties();
    EXPECT_EQ(Get<TKelLabel>("Title").Caption(), "Hello");
    EXPECT_EQ(engine.ModifiedProperties().TagCount(), 1);
    // An unknown property in a language file raises TKelCoreError instead of being reported and
    // skipped.
    EXPECT_THROW(
        engine.LoadLanguageFromString("<KelInterface>" +
                                      Object("TKelLabel", {{"Name", "Title"}, {"Nonsense", "1"}}) +
                                      "</KelInterface>"),
        TKelCoreError);
}

TEST_F(EngineTest, DrawAllDrawsTheStackBottomToTopWithTheBumpPass) {
    Load(
        Object(
            "TKelForm",
            {{"Name", "A"}, {"ParentName", "S"}, {"Picture", "a"}, {"BumpMapPicture", "abump"}}) +
        Object("TKelForm", {{"Name", "B"}, {"ParentName", "S"}, {"Picture", "b"}}) +
        Object("TKelInterfaceObject", {{"Name", "Hidden"}, {"ParentName", "B"}, {"Picture", "h"}}));
    engine.ShowModal("A");
    engine.ShowModal("B");
    // The bump pass runs first for each stacked form in stack order, with an empty bump name for
    // B. Then A is drawn and posted, a rectangle covers the whole screen, and B is drawn and
    // posted. The Hidden object's picture "h" never appears. Drawing also clears B's Dirty flag
    // and the bump redraw flag.
    engine.DrawAll();
    // The dark layer lies between the screen's own form and the one over it.
    EXPECT_EQ(host.Calls,
              (Names{"Bump a abump 0,0", "Bump b  0,0", "Draw a abump 0,0 a255", "Post A",
                     "Rect 0,0-799,599 c0 a128", "Draw b  0,0 a255", "Post B"}));
    EXPECT_FALSE(Get<TKelForm>("B").Dirty());
    EXPECT_FALSE(engine.BumpRedrawNeeded());
}

TEST_F(EngineTest, DirtyRectanglesOfChangedObjectsAndForms) {
    Load(Object("TKelForm",
                {{"Name", "A"}, {"ParentName", "S"}, {"Width", "100"}, {"Height", "50"}}) +
         Object("TKelInterfaceObject", {{"Name", "Child"},
                                        {"ParentName", "A"},
                                        {"Width", "10"},
                                        {"Height", "10"},
                                        {"Visible", "True"}}));
    engine.ShowModal("A");
    engine.DrawAll();
    TRects rects;
    // Right after DrawAll nothing is dirty.
    engine.CollectDirtyRects(rects);
    EXPECT_TRUE(rects.empty());
    Get<TKelInterfaceObject>("Child").SetLeft(20);
    engine.CollectDirtyRects(rects);
    // Rectangles have inclusive edges (left + width - 1), so the child moved to 20 gives 20..29.
    // For a moved object, the new rectangle comes before the old one.
    EXPECT_EQ(rects, (TRects{{20, 0, 29, 9}, {0, 0, 9, 9}}));
    rects.clear();
    Get<TKelForm>("A").SetLeft(5);  // a changed form covers its children
    engine.CollectDirtyRects(rects);
    // A moved form gives only its own old and new rectangles, old first, and not its child's.
    EXPECT_EQ(rects, (TRects{{0, 0, 99, 49}, {5, 0, 104, 49}}));
    rects.clear();
    engine.CollectAllRects(rects);
    // CollectAllRects lists every shown object's current rectangle. The child sits at 25, its own
    // 20 plus the form's 5.
    EXPECT_EQ(rects, (TRects{{5, 0, 104, 49}, {25, 0, 34, 9}}));
}

TEST_F(EngineTest, InfoPicturesAndDeletion) {
    Load(Object("TKelForm", {{"Name", "A"}, {"ParentName", "S"}, {"Picture", "a"}}) +
         Object(
             "TKelLabel",
             {{"Name", "L"}, {"ParentName", "A"}, {"Picture", "a"}, {"MouseOverPicture", "over"}}) +
         Object("TKelForm", {{"Name", "Inner"}, {"ParentName", "A"}, {"Picture", "in"}}) +
         Object("TKelForm", {{"Name", "B"}, {"ParentName", "S"}, {"Picture", "b"}}));
    // Picture names are listed once each in load order and joined by "\r\n". L's "a" repeats A's
    // picture and is not listed again, while the nested form's "in" is included.
    EXPECT_EQ(engine.GetAllPictures(), "a\r\nover\r\nin\r\nb");
    EXPECT_EQ(engine.GetInfo(),
              "KelInterfaceInfo:\r\n\t\tKelInterafce XML file: V1\r\n\t\tKelInterfaceEngine: "
              "V3.08 (23.12.05)\r\n\t\tKelInterfaceClasses: V3.13 (12.05.06)");
    engine.ShowModal("B");
    engine.ShowModal("A");
    // Deleting A also removes its children L and Inner, leaving only B, and takes A off the modal
    // stack. The DrawAll that follows runs with B alone.
    engine.DeleteObjectByName("A");
    EXPECT_EQ(engine.ObjectCount(), 1);
    EXPECT_EQ(Stack(), (Names{"B"}));
    engine.DrawAll();
}

TEST_F(EngineTest, AbsurdGeometryIsKeptWithinBounds) {
    // The 32-bit extremes must come back clamped to ±MaxCoordinate. The label's huge shift, width
    // and line spacing must neither overflow nor place any line above -MaxCoordinate once drawn.
    TMemoryStream stream("<KelInterface>" +
                         Object("TKelForm", {{"Name", "F"},
                                             {"ParentName", "S"},
                                             {"Left", "-2147483648"},
                                             {"Width", "2147483647"},
                                             {"Height", "2147483647"}}) +
                         Object("TKelLabel", {{"Name", "L"},
                                              {"ParentName", "F"},
                                              {"HAlign", "haRight"},
                                              {"ShiftLeft", "2147483647"},
                                              {"Width", "2147483647"},
                                              {"Height", "5"},
                                              {"LineSpace", "2147483647"},
                                              {"Layout", "tlBottom"},
                                              {"CharShiftAngle", "90"},
                                              {"Caption", "a b c d e f g h"},
                                              {"Visible", "True"}}) +
                         "</KelInterface>");
    // The stream carries the KelInterface root element itself and is read directly by
    // LoadFromStream.
    engine.LoadFromStream(stream);
    EXPECT_EQ(Get<TKelForm>("F").Left(), -MaxCoordinate);
    EXPECT_EQ(Get<TKelForm>("F").Width(), MaxCoordinate);
    engine.ShowModal("F");
    engine.DrawAll();
    const TKelLabel& label = Get<TKelLabel>("L");
    EXPECT_EQ(label.Left(), MaxCoordinate);
    for (const TKelTextLine& line : label.Lines()) EXPECT_GE(line.Y, -MaxCoordinate);
}

}  // namespace
