// Reading and writing the window's place.
#include "app/persistence/WindowPlaceKeys.h"

#include <string>

// Keys are read Left, Top, Width, Height, and the || chain stops at the first one that does not
// parse. So one bad key is enough to return `fallback`. A place that parses but has a width or
// height of 0 or less, such as Width "0", also gives `fallback`.
TWindowPlace ReadWindowPlace(const TIniFile& ini, const TWindowPlace& fallback) {
    TWindowPlace place;
    auto read = [&ini](const char* key, int& value) {
        return ParseWholeNumber(ini.ReadString("Window", key, ""), value);
    };
    if (!read("Left", place.X) || !read("Top", place.Y) || !read("Width", place.Width) ||
        !read("Height", place.Height) || place.Width <= 0 || place.Height <= 0)
        return fallback;
    return place;
}

void WriteWindowPlace(TIniFile& ini, const TWindowPlace& place) {
    // This is the same positive-size rule that reading applies, so a zero-sized place is never
    // stored.
    if (place.Width <= 0 || place.Height <= 0) return;
    ini.WriteInteger("Window", "Left", place.X);
    ini.WriteInteger("Window", "Top", place.Y);
    ini.WriteInteger("Window", "Width", place.Width);
    ini.WriteInteger("Window", "Height", place.Height);
}
