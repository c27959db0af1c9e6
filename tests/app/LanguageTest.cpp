// The interface language and the display options through the game object on the shipped
// description, with language files of the test's own beside a link to the shipped archive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/screens/ScreenFlow.h"
#include "app/scripted/HeadlessGame.h"
#include "platform/Locale.h"
#include "support/TempFolder.h"
#include "ui/KelInterfaceObject.h"

namespace fs = std::filesystem;

#ifdef TERVOLIN_GAME_FOLDER
namespace {

// Key under which the game keeps the interface language code; Start presets it in the headless
// system's registry before the game starts, and the tests read it back to see what was stored.
constexpr const char* RegistryEntry = "Software\\Brontel\\Tervolin\\LangStr";

// A language file changing the welcome text.
std::string Welcome(const std::string& text) {
    // The text goes into the Caption as it is, so a test's welcome text is the only thing telling
    // one language file's effect from another's.
    return "<KelInterface>\n<o c=\"TKelLabel\">\n<p n=\"Name\">WResource_LWelcome</p>\n"
           "<p n=\"Caption\">" +
           text + "</p>\n</o>\n</KelInterface>\n";
}

// Each test gets its own data folder, holding the shipped archive and a lng folder with only the
// files that test writes, and its own user folder.
class LanguageTest : public ::testing::Test {
  protected:
    // The desktop's language decides only where a test sets it.
    LanguageTest() {
        // LC_ALL is saved so the destructor can restore it, then forced to "C", which
        // LanguageCodeOfLocale maps to no language, so only a test that sets LC_ALL itself makes
        // the desktop's language count.
        if (const char* locale = std::getenv("LC_ALL")) savedLocale_ = locale;
        setenv("LC_ALL", "C", 1);
        // A link rather than a copy: the game reads the shipped archive through it, while the lng
        // folder beside it is created empty for Language to fill.
        fs::create_symlink(fs::path(TERVOLIN_GAME_FOLDER) / "game.zxc", data_.Path() / "game.zxc");
        fs::create_directory(data_.Path() / "lng");
    }
    void Language(const std::string& file, const std::string& welcome) {
        data_.Write("lng/" + file, Welcome(welcome));
    }
    // Puts LC_ALL back as it was, unsetting it when it was unset, so one test's locale never leaks
    // into the next.
    ~LanguageTest() override {
        if (savedLocale_)
            setenv("LC_ALL", savedLocale_->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    // Replaces any earlier game; storedLanguage is written to the registry before Start so the
    // game finds it at startup, and an empty one leaves the entry unset so the first-start rules
    // apply.
    THeadlessGame& Start(const std::string& storedLanguage = "",
                         std::optional<int> fullScreen = std::nullopt) {
        game_ = std::make_unique<THeadlessGame>(THeadlessConfig{
            data_.Path().string(), user_.Path().string(), 1, 10, false, fullScreen});
        if (!storedLanguage.empty()) game_->System().Registry[RegistryEntry] = storedLanguage;
        game_->Start();
        game_->Step(10);
        return *game_;
    }
    std::string Caption(const std::string& object) { return game_->Snapshot().Captions[object]; }
    // Null when no object has that name or it is not a TKelInterfaceObject; callers assert before
    // using it.
    const TKelInterfaceObject* Object(const std::string& name) {
        return dynamic_cast<const TKelInterfaceObject*>(
            game_->Engine().Services().Interface.FindObject(name));
    }

    // Empty when LC_ALL was not set before the test.
    std::optional<std::string> savedLocale_;
    TempFolder data_, user_;
    std::unique_ptr<THeadlessGame> game_;
};

TEST_F(LanguageTest, EveryLanguageGetsAButtonAndTheStoredOneApplies) {
    Language("enu_0.lng", "Welcome,");
    Language("fra_2.lng", "Bienvenue,");
    Language("deu_1.lng", "Willkommen,");
    Language("deu_scn.lng", "Hallo,");
    THeadlessGame& game = Start("deu");
    const TKelInterfaceObject* model = Object("WLanguage_RBENU");
    const TKelInterfaceObject* german = Object("WLanguage_RBDEU");
    const TKelInterfaceObject* french = Object("WLanguage_RBFRA");
    ASSERT_TRUE(model && german && french);
    // One row below the other, as far apart as the model button is high.
    ASSERT_GE(model->Height(), 24);
    // The rows here run enu_0, deu_1, fra_2: German one button height under the English model,
    // French two.
    EXPECT_EQ(german->Top(), model->Top() + model->Height());
    EXPECT_EQ(french->Top(), model->Top() + 2 * model->Height());
    EXPECT_EQ(german->Left(), model->Left());
    // Both German files apply in name order: the last one is in force.
    EXPECT_EQ(Caption("WResource_LWelcome"), "Hallo,");
    EXPECT_EQ(
        ValueToText(game.Engine().Services().Interface.GetProperty("WLanguage_RBDEU", "Checked")),
        "True");
    // The stored code is left as it was given, in lower case.
    EXPECT_EQ(game.System().Registry[RegistryEntry], "deu");
}

TEST_F(LanguageTest, AChosenLanguageAppliesAtOnceAndCancelTakesItBack) {
    Language("deu_1.lng", "Willkommen,");
    THeadlessGame& game = Start();
    TKelGameEngine& engine = game.Engine();
    // Without a stored language the game stores the upper-case code ENU.
    EXPECT_EQ(game.System().Registry[RegistryEntry], "ENU");  // no stored language: English
    engine.Services().Interface.ShowModal("WOptions");
    engine.Services().Interface.ShowModal("WLanguage");
    engine.Services().Interface.SetProperty("WLanguage_RBDEU", "Checked", "true");
    engine.ExecMethod("WLanguage_BOk_MouseUp");
    EXPECT_EQ(game.Snapshot().Top, "WOptions");
    EXPECT_EQ(Caption("WResource_LWelcome"), "Willkommen,");
    EXPECT_EQ(game.System().Registry[RegistryEntry], "DEU");
    // Cancel on the options dialog undoes the language chosen under it: the text and the stored
    // code both go back to English.
    engine.ExecMethod("WOptions_BCancel_MouseUp");
    EXPECT_NE(Caption("WResource_LWelcome"), "Willkommen,");
    EXPECT_EQ(game.System().Registry[RegistryEntry], "ENU");

    // A language whose file is gone falls back to English, which is stored.
    fs::remove(data_.Path() / "lng" / "deu_1.lng");
    // The dialog is not shown again here; only the button and the Ok handler are used.
    engine.Services().Interface.SetProperty("WLanguage_RBDEU", "Checked", "true");
    engine.ExecMethod("WLanguage_BOk_MouseUp");
    EXPECT_EQ(game.System().Registry[RegistryEntry], "ENU");
}

TEST_F(LanguageTest, TheVeryFirstStartTakesTheDesktopsLanguage) {
    Language("rus_2.lng", "Привет,");
    // Set after the constructor's "C", so this start sees a Russian desktop and no stored
    // language, and stores the lower-case code rus.
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    Start();
    EXPECT_EQ(Caption("WResource_LWelcome"), "Привет,");
    EXPECT_EQ(game_->System().Registry[RegistryEntry], "rus");
}

TEST_F(LanguageTest, WindowModeSwitchesRebuildThePicturesAndPauseThePlay) {
    THeadlessGame& game = Start();
    TKelGameEngine& engine = game.Engine();
    engine.Services().Flow->ToPlay();
    // Alt+Return during play toggles full screen; the first press also pauses the clock and
    // records mode 1 in the options.
    game.KeyDown(vk::Return, ssAlt);
    game.Step(10);
    EXPECT_TRUE(game.Display().IsFullScreen());
    EXPECT_TRUE(game.Snapshot().ClockPaused);
    EXPECT_EQ(engine.Services().Options.FullScreenMode, 1);
    game.KeyDown(vk::Return, ssAlt);
    game.Step(10);
    EXPECT_FALSE(game.Display().IsFullScreen());
    // The pictures are back: the title's picture has its size and the frame shows it.
    EXPECT_GT(engine.Services().Surfaces.get()->GetSurfaceSize("title.jpg").X, 0);
    EXPECT_FALSE(game.Snapshot().Closed);
}

// Full screen from the start configuration shows at once, but the options file written on closing
// keeps mode 0.
TEST_F(LanguageTest, TheCommandLinesWindowModeHoldsForThisRunOnly) {
    THeadlessGame& game = Start("", 1);
    EXPECT_TRUE(game.Display().IsFullScreen());
    game.Close();
    game.Step(2000);
    ASSERT_TRUE(game.Snapshot().Closed);
    ASSERT_TRUE(fs::exists(user_.Path() / "options.cfg"));
    TGameOptions stored;
    stored.LoadOptions(user_.File("options.cfg"));
    EXPECT_EQ(stored.FullScreenMode, 0);
}

}  // namespace
#endif

// Runs even without a game folder: only language and territory count, encoding and modifiers are
// dropped, and C, POSIX, empty or unknown locales give no code.
TEST(LocaleTest, LocalesNameTheGamesLanguageCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "deu"},
        {"ru_RU", "rus"},
        {"en_GB.UTF-8@euro", "enu"},
        {"C", ""},
        {"POSIX", ""},
        {"", ""},
        {"xx_YY", ""},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(LanguageCodeOfLocale(locale), code) << locale;
}
