/*
 * Keeps the interface language code in the registry value "LangStr", finds the language files in
 * the "lng" folder beside the game, and loads the matching file over the interface's captions.
 * SetUpLanguage runs the start-up order: the stored code, the desktop's language when none is
 * stored, a button per file, the file applied, then the stored code read again and taken as the
 * previous language. ChooseLanguage reads the checked button of "WLanguage" and applies and stores
 * its code; the options window's Cancel uses the previous language to undo it.
 */
#include "app/LanguageChoice.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/GameWindows.h"
#include "app/LanguageButtons.h"
#include "app/OptionsWindow.h"
#include "app/UserFiles.h"
#include "app/screens/ScreenFlow.h"
#include "core/KelException.h"
#include "core/SFunctions.h"
#include "core/TextCase.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "ui/KelCheckBox.h"

namespace {

constexpr const char* RegistryKey = "Software\\Brontel\\Tervolin";

}  // namespace

std::string TLanguageChoice::LanguageFolder() const {
    return ResolvePath(JoinPath(s_.Folders.GameFolder, "lng"));
}

std::vector<std::string> TLanguageChoice::LanguageFiles() const {
    std::vector<std::string> files;
    for (const std::string& name : ListFolder(LanguageFolder()))
        if (IsLanguageFile(name)) files.push_back(name);
    return files;
}

void TLanguageChoice::LoadReg() {
    Guarded("Exception Error in TKelGameEngine.LoadReg.", [this] {
        const std::string value = s_.Os.System.RegistryValue(RegistryKey, "LangStr");
        // Only the first three characters are kept, lowercased, so a stored "ENU" becomes "enu";
        // an empty value leaves the current code as it is.
        if (!value.empty()) language_ = LowerCase(value.substr(0, 3));
    });
}

std::string TLanguageChoice::FormatNumber(int64_t value) const {
    return GroupDigits(value, s_.Windows->CaptionOf("WResource_LDigitGroup"));
}

void TLanguageChoice::SaveLanguageToReg() {
    Guarded("Exception Error in TKelGameEngine.SaveLanguageToReg.", [this] {
        // A code shorter than three characters is never stored, and a successful write returns at
        // once, so only a failed write is logged and reported.
        if (language_.size() < 3 ||
            s_.Os.System.SetRegistryValue(RegistryKey, "LangStr", language_.substr(0, 3)))
            return;
        // errno is copied at once, before the logging calls can change it.
        const int error = errno;
        s_.Log.WriteLog(std::string("Cannot store the language: ") + std::strerror(error));
        s_.Files->ReportSaveFailure(TUserFile::Language, error);
    });
}

void TLanguageChoice::TakeDesktopLanguage() {
    // Only runs when no code came from the registry, which is the very first start.
    if (!language_.empty()) return;
    const std::string code = LanguageCodeOfLocale(DesktopLocale());
    if (code.empty()) return;
    for (const std::string& file : LanguageFiles())
        if (LowerCase(file.substr(0, 3)) == code) {
            language_ = code;
            SaveLanguageToReg();
            return;
        }
}

void TLanguageChoice::BuildLanguageButtons() {
    AddLanguageButtons(s_.Interface, LanguageFiles());
}

void TLanguageChoice::ApplyLanguage() {
    std::error_code error;
    // Without the folder nothing is applied: no captions, no score labels, no button checked.
    if (!std::filesystem::is_directory(LanguageFolder(), error)) return;
    const std::vector<std::string> files = LanguageFiles();
    auto apply = [&] {
        bool matched = false;
        // Every file whose first three characters match is loaded in turn, with the properties
        // restored before each load; a file that fails to load is logged and still counts as
        // matched.
        for (const std::string& file : files)
            if (LowerCase(file.substr(0, 3)) == LowerCase(language_)) {
                s_.Interface.RestoreProperties();
                try {
                    s_.Interface.LoadFromFile(JoinPath(LanguageFolder(), file));
                } catch (const std::exception& error) {
                    s_.Log.WriteLog(file + ": " + error.what());
                }
                matched = true;
            }
        return matched;
    };
    // With no file for the code, English is stored and tried; when it has no file either, the
    // restored properties leave the interface in its own English.
    if (!apply()) {
        language_ = "ENU";
        SaveLanguageToReg();
        if (!apply()) s_.Interface.RestoreProperties();  // English is the description's own
    }
    s_.Flow->UpdateScoreLabels();
    s_.Flow->UpdateWelcomeCaption();
    // The button is named after the code in capitals, so "enu" checks the model button
    // "WLanguage_RBENU".
    s_.Interface.SetProperty("WLanguage_RB" + UpperCase(language_), "Checked", "true");
}

void TLanguageChoice::SetUpLanguage() {
    LoadReg();
    TakeDesktopLanguage();
    BuildLanguageButtons();
    ApplyLanguage();
    // Reads the stored code again so the code held here matches the registry's form, for example
    // "ENU" saved by the fallback comes back as "enu".
    LoadReg();
    previousLanguage_ = language_;
}

void TLanguageChoice::ChooseLanguage() {
    std::string code;
    if (const auto* window = dynamic_cast<const TKelForm*>(s_.Interface.FindObject("WLanguage")))
        for (const TKelInterfaceObject* child : window->Children())
            if (const auto* button = dynamic_cast<const TKelRadioButton*>(child);
                button && button->GetClass().Name == "TKelRadioButton" && button->Checked()) {
                // The characters after "WLanguage_RB"; nothing for a shorter name.
                code = button->Name().size() > 12 ? button->Name().substr(12, 3) : "";
                break;
            }
    // Compared without case, so clicking the language already in force changes nothing; the file
    // is applied before the code is stored.
    if (!code.empty() && LowerCase(code) != LowerCase(language_)) {
        language_ = code;
        ApplyLanguage();
        SaveLanguageToReg();
        if (s_.Flow->State() == gsPause) s_.Flow->UpdateScoreLabels();
    }
    // Chosen from the options window, the language is taken back by its Cancel (which returns to
    // the language of that visit's start); chosen anywhere else, it stands.
    if (!s_.Interface.Shown("WOptions")) previousLanguage_ = language_;
    // The language window is closed and the whole screen is marked for redrawing.
    s_.Interface.HideTopModal();
    s_.Flow->DrawFrame();
    s_.Redraw.FillRect(ScreenRect);
}
