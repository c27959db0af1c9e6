// The arguments shared by the tools that play a level on the headless game (play, bot):
//   ARCHIVE LEVEL [--seed N] [--mode action|relax]
// and each command's own options, handed on to it.
#pragma once

#include <cstdint>
#include <string>

#include "ToolArgs.h"
#include "ToolCommand.h"

struct TLevelArgs {
    std::string Archive, Level;
    uint64_t Seed = 1;
    uint8_t Mode = 0;  // 0 action, 1 relax
};

// False when the two positional arguments are not there, an option lacks its value or neither
// the shared options nor `option` take it.
inline bool ReadLevelArgs(
    const ToolArgs& args, TLevelArgs& out,
    const std::function<bool(const std::string&, const std::string&)>& option) {
    std::vector<std::string> positional;
    const bool read =
        ReadArgs(args, positional, [&](const std::string& arg, const std::string& value) {
            if (arg == "--seed") return ParseNumber(value, out.Seed);
            if (arg == "--mode") {
                if (value != "action" && value != "relax") return false;
                out.Mode = value == "relax" ? 1 : 0;
                return true;
            }
            return option(arg, value);
        });
    if (!read || positional.size() != 2) return false;
    out.Archive = positional[0];
    out.Level = positional[1];
    return true;
}
