// Options file reading and writing.
#include "app/persistence/Options.h"

#include "app/persistence/IniFile.h"
#include "app/persistence/WindowPlaceKeys.h"

void TGameOptions::LoadOptions(const std::string& fileName) {
    const TIniFile ini(fileName);
    // Fallbacks come from a default-built TGameOptions, so a missing key resets its field to the
    // initializer rather than keeping the current value.
    const TGameOptions defaults;
    auto integer = [&](const char* key, int fallback) {
        return ini.ReadInteger("Options", key, fallback);
    };
    ScreenWidth = integer("ScreenWidth", defaults.ScreenWidth);
    ScreenHeight = integer("ScreenHeight", defaults.ScreenHeight);
    BitsPerPixel = integer("BitsPerPixel", defaults.BitsPerPixel);
    LoadingX = integer("LoadingX", defaults.LoadingX);
    LoadingY = integer("LoadingY", defaults.LoadingY);
    SoundVolume = integer("SoundVolume", defaults.SoundVolume);
    MusicVolume = integer("MusicVolume", defaults.MusicVolume);
    DebugMode = integer("DebugMode", defaults.DebugMode);
    storedFullScreenMode_ = integer("FullScreenMode", defaults.FullScreenMode);
    // The file's value is kept apart so that SaveOptions can write it back while the command-line
    // choice is in force.
    FullScreenMode = FullScreenForRun.value_or(storedFullScreenMode_);
    WindowModeX = integer("WindowModeX", defaults.WindowModeX);
    WindowModeY = integer("WindowModeY", defaults.WindowModeY);
    // The fallback passed is WindowModeX and WindowModeY with a zero width and height.
    Window = ReadWindowPlace(ini, {WindowModeX, WindowModeY, 0, 0});
    TurnOffHint = integer("TurnOffHint", defaults.TurnOffHint);
    // Any nonzero number turns the symbols on.
    PieceSymbols = integer("PieceSymbols", defaults.PieceSymbols) != 0;
    PlayerName = ini.ReadString("Options", "PlayerName", defaults.PlayerName);
    AnimationImages = integer("AnimationImages", defaults.AnimationImages);
}

bool TGameOptions::SaveOptions(const std::string& fileName) const {
    // The existing file is read first, so keys this method does not write, such as ScreenWidth or
    // DebugMode, stay as they are.
    TIniFile ini(fileName);
    // In a new file the keys appear in call order: each new key is added at the end of its
    // section, and each new section at the end of the file.
    ini.WriteString("Version", "Build", "103");
    ini.WriteString("Options", "PlayerName", PlayerName);
    ini.WriteInteger("Options", "SoundVolume", SoundVolume);
    ini.WriteInteger("Options", "MusicVolume", MusicVolume);
    ini.WriteInteger("Options", "FullScreenMode",
                     FullScreenForRun ? storedFullScreenMode_ : FullScreenMode);
    WriteWindowPlace(ini, Window);
    ini.WriteInteger("Options", "TurnOffHint", TurnOffHint);
    ini.WriteInteger("Options", "PieceSymbols", PieceSymbols ? 1 : 0);
    ini.WriteInteger("Options", "BitsPerPixel", BitsPerPixel);
    ini.WriteInteger("Options", "AnimationImages", 0);
    return ini.Save();
}
