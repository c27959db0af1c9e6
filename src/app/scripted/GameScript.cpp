// Reading the game's scripts.
#include "app/scripted/GameScript.h"

#include <array>
#include <charconv>
#include <climits>
#include <map>
#include <sstream>

#include "app/play/BoardGeometry.h"
#include "rules/Board.h"

namespace {

// One command's form: the operation it is read as, its usage for error reports, and how many words
// must follow the command word.
struct TCommandForm {
    TScriptOp Op;
    const char* Usage;  // the command and its arguments, for reports
    size_t Arguments;
};

// Both "click" and "cell" are read as Click; "cell" is turned into pixel coordinates when it is
// read. The 0 arguments of "type" are not checked, because its text is taken from the raw line.
const std::map<std::string, TCommandForm> Commands = {
    {"wait", {TScriptOp::Wait, "wait MS", 1}},
    {"wait-top", {TScriptOp::WaitTop, "wait-top WINDOW MS", 2}},
    {"press", {TScriptOp::Press, "press OBJECT", 1}},
    {"click", {TScriptOp::Click, "click X Y", 2}},
    {"rclick", {TScriptOp::RightClick, "rclick X Y", 2}},
    {"move", {TScriptOp::Move, "move X Y", 2}},
    {"cell", {TScriptOp::Click, "cell C R", 2}},
    {"key", {TScriptOp::Key, "key NAME", 1}},
    {"type", {TScriptOp::Type, "type TEXT", 0}},
    {"expect-top", {TScriptOp::ExpectTop, "expect-top WINDOW", 1}},
    {"expect-state", {TScriptOp::ExpectState, "expect-state STATE", 1}},
    {"shot", {TScriptOp::Shot, "shot NAME", 1}},
    {"dump", {TScriptOp::Dump, "dump", 0}},
    {"windows", {TScriptOp::Windows, "windows", 0}},
    {"quit", {TScriptOp::Quit, "quit", 0}},
};

struct TKeyName {
    int Key;
    TShiftState Shift;
};

// F1 to F12 are made from vk::F1 by adding the number minus one, so F9 is vk::F1 + 8.
std::map<std::string, TKeyName> MakeKeyNames() {
    std::map<std::string, TKeyName> names = {
        {"Space", {vk::Space, 0}},
        {"Left", {vk::Left, 0}},
        {"Right", {vk::Right, 0}},
        {"Up", {vk::Up, 0}},
        {"Down", {vk::Down, 0}},
        {"Delete", {vk::Delete, 0}},
        {"Escape", {vk::Escape, 0}},
        {"Return", {vk::Return, 0}},
        {"Tab", {vk::Tab, 0}},
        {"Shift+Tab", {vk::Tab, ssShift}},
        {"Pause", {vk::Pause, 0}},
        {"Backspace", {vk::Back, 0}},
        {"Alt+Return", {vk::Return, ssAlt}},
    };
    for (int number = 1; number <= 12; ++number)
        names["F" + std::to_string(number)] = {vk::F1 + number - 1, 0};
    return names;
}

const std::map<std::string, TKeyName> KeyNames = MakeKeyNames();

}  // namespace

// key and shift are written only when the name is found.
bool FindKeyName(const std::string& name, int& key, TShiftState& shift) {
    const auto found = KeyNames.find(name);
    if (found == KeyNames.end()) return false;
    key = found->second.Key;
    shift = found->second.Shift;
    return true;
}

namespace {

// The only states "expect-state" accepts; each is matched through GameStateName.
constexpr std::array<TGameState, 6> States = {gsNone,  gsGame, gsBetweenLevels,
                                              gsPause, gsMenu, gsInstructions};

// A bad line: the reason, reported with the line's number.
struct TBadLine {
    std::string Reason;
};

// The whole text must be the number: from_chars refuses leading spaces and signs such as '+', and
// trailing characters, so "12ms" is bad, as is a value out of the type's range.
template <class Number>
Number ReadNumber(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || last != end) throw TBadLine{"bad number '" + text + "'"};
    return value;
}

uint32_t ReadMs(const std::string& text) {
    const uint32_t ms = ReadNumber<uint32_t>(text);
    // The game clock compares times as differences below 2^31.
    if (ms > uint32_t(INT32_MAX)) throw TBadLine{"bad number '" + text + "'"};
    return ms;
}

// The code points of UTF-8 text; malformed, overlong or surrogate sequences are refused.
std::vector<uint32_t> DecodeStrictUtf8(const std::string& text) {
    std::vector<uint32_t> points;
    for (size_t i = 0; i < text.size();) {
        const uint8_t lead = uint8_t(text[i]);
        size_t length = 1;
        uint32_t point = lead, least = 0;
        // Leads F5 to FF, C0, C1 and bare continuation bytes (80 to BF) all reach the throw below;
        // ASCII keeps length 1 and a least value of 0.
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, point = lead & 0x07, least = 0x10000;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3, point = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2, point = lead & 0x1F, least = 0x80;
        } else if (lead >= 0x80) {
            throw TBadLine{"the text is not UTF-8"};
        }
        // A sequence cut off by the end of the text is refused before any continuation byte is
        // read.
        if (text.size() - i < length) throw TBadLine{"the text is not UTF-8"};
        for (size_t k = 1; k < length; ++k) {
            const uint8_t next = uint8_t(text[i + k]);
            if ((next & 0xC0) != 0x80) throw TBadLine{"the text is not UTF-8"};
            point = point << 6 | (next & 0x3F);
        }
        // This refuses overlong forms (E0 80 80 gives 0, which is below 0x800), points above
        // 0x10FFFF (F4 90 80 80) and UTF-16 surrogates.
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            throw TBadLine{"the text is not UTF-8"};
        points.push_back(point);
        i += length;
    }
    return points;
}

// A frame's file name: letters, digits, '-', '_' and '.', not starting with '.'.
bool GoodShotName(const std::string& name) {
    // Characters such as '/' are refused, so a name is a single path component; inner dots, as in
    // "a..b", are allowed.
    if (name.empty() || name[0] == '.') return false;
    for (const char c : name) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '_' && c != '.') return false;
    }
    return true;
}

// A window name of "wait-top" and "expect-top": "none" stands for the empty stack.
std::string WindowName(const std::string& word) {
    return word == "none" ? std::string() : word;
}

void ReadPoint(const std::string& x, const std::string& y, TScriptCommand& command) {
    command.X = ReadNumber<int>(x);
    command.Y = ReadNumber<int>(y);
    // Coordinates are checked against the frame size; the error text names the frame size.
    if (command.X < 0 || command.Y < 0 || command.X >= ScreenWidth || command.Y >= ScreenHeight)
        throw TBadLine{"(" + x + ", " + y + ") is off the 800x600 frame"};
}

// line starts at its first non-blank character and is neither blank nor a "#" line, so words has
// at least one word.
TScriptCommand ParseLine(const std::string& line, bool haveFrames) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    TScriptCommand command;
    command.Source = line;
    const auto form = Commands.find(words[0]);
    if (form == Commands.end()) throw TBadLine{"unknown command '" + words[0] + "'"};
    command.Op = form->second.Op;
    if (command.Op == TScriptOp::Type) {
        // The rest of the line after "type ", spaces included.
        const std::string text = line.size() > 5 && line[4] == ' ' ? line.substr(5) : "";
        if (text.empty()) throw TBadLine{"expected: type TEXT"};
        command.Text = DecodeStrictUtf8(text);
        return command;
    }
    // The count excludes the command word, so "wait 10 20" is refused with the usage "wait MS".
    if (words.size() - 1 != form->second.Arguments)
        throw TBadLine{std::string("expected: ") + form->second.Usage};
    switch (command.Op) {
        case TScriptOp::Wait:
            command.Ms = ReadMs(words[1]);
            break;
        case TScriptOp::WaitTop:
            command.Name = WindowName(words[1]);
            command.Ms = ReadMs(words[2]);
            break;
        case TScriptOp::ExpectTop:
            command.Name = WindowName(words[1]);
            break;
        case TScriptOp::Press:
            command.Name = words[1];
            break;
        case TScriptOp::Click:
            if (words[0] == "cell") {
                const int col = ReadNumber<int>(words[1]), row = ReadNumber<int>(words[2]);
                // A cell is checked against the board, not the frame; its centre becomes X and Y,
                // so the point is never checked by ReadPoint.
                if (!TBoard::InRange(col, row))
                    throw TBadLine{"cell (" + words[1] + ", " + words[2] + ") is off the board"};
                const TPoint centre = CellCentre(col, row);
                command.X = centre.X;
                command.Y = centre.Y;
            } else {
                ReadPoint(words[1], words[2], command);
            }
            break;
        case TScriptOp::RightClick:
        case TScriptOp::Move:
            ReadPoint(words[1], words[2], command);
            break;
        case TScriptOp::Key: {
            if (!FindKeyName(words[1], command.Key, command.Shift))
                throw TBadLine{"unknown key '" + words[1] + "'"};
            break;
        }
        case TScriptOp::ExpectState: {
            command.Name = words[1];
            bool known = false;
            for (const TGameState state : States) {
                if (GameStateName(state) != words[1]) continue;
                command.State = state;
                known = true;
            }
            if (!known) throw TBadLine{"unknown state '" + words[1] + "'"};
            break;
        }
        case TScriptOp::Shot:
            if (!haveFrames) throw TBadLine{"shot needs --frames DIR"};
            if (!GoodShotName(words[1])) throw TBadLine{"bad frame name '" + words[1] + "'"};
            command.Name = words[1];
            break;
        // Type is handled and returned before the switch; these cases only make the switch cover
        // every operation.
        case TScriptOp::Type:
        case TScriptOp::Dump:
        case TScriptOp::Windows:
        case TScriptOp::Quit:
            break;
    }
    return command;
}

}  // namespace

TGameScript ParseGameScript(const std::string& text, bool haveFrames) {
    TGameScript script;
    std::istringstream lines(text);
    // Every line is counted, blank and "#" lines included, so a reported number matches the file.
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // A trailing carriage return from CRLF line ends is dropped before the line is checked.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        try {
            // Checked only when a command line follows, so blank and "#" lines after quit are
            // still allowed.
            if (!script.Commands.empty() && script.Commands.back().Op == TScriptOp::Quit)
                throw TBadLine{"nothing may follow quit"};
            TScriptCommand command = ParseLine(line.substr(first), haveFrames);
            command.Line = number;
            script.Commands.push_back(std::move(command));
        } catch (const TBadLine& bad) {
            // A bad line drops every command already read, so a script runs either whole or not at
            // all, and reading stops at the first error.
            script.Commands.clear();
            script.ErrorLine = number;
            script.Error = bad.Reason;
            break;
        }
    }
    return script;
}

std::string GameStateName(TGameState state) {
    switch (state) {
        case gsNone:
            return "gsNone";
        case gsGame:
            return "gsGame";
        case gsBetweenLevels:
            return "gsBetweenLevels";
        case gsPause:
            return "gsPause";
        case gsMenu:
            return "gsMenu";
        case gsInstructions:
            return "gsInstructions";
    }
    // Reached only for a value outside the named states, which is reported with its number.
    return "state " + std::to_string(int(state));
}
