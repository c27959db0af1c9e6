/*
 * Strips a player name of control bytes and of the three characters the save formats use as
 * syntax.
 */
#include "app/persistence/PlayerName.h"

std::string CleanPlayerName(const std::string& name) {
    std::string clean;
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 32 && c != '"' && c != '<' && c != '>') clean += c;
    return clean;
}
