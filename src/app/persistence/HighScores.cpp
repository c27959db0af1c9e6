/*
 * Reads and writes the high-score file, one XML-like element per line with its printable bytes
 * rotated by ShiftEncode. Loading splits the text into lines and shift-decodes each one. It then
 * adds the line's name and score attributes to the Action or Relax table, chosen by the element
 * name the line holds. Saving writes the entries back in table order, skips games in progress and
 * hands the whole text to the atomic writer. InsertHighScore keeps a table in descending score
 * order.
 */
#include "app/persistence/HighScores.h"

#include <fstream>
#include <iterator>

#include "app/persistence/CUnit.h"
#include "core/KelParserText.h"
#include "core/MemoryStream.h"

namespace {

// The lines of a text; CR LF, CR or LF end a line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // A CR LF pair ends one line, not two. "a\r\nb\rc\n" gives "a", "b", "c", and a blank
            // line inside the text gives "".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // Text after the last line end is a line too, but a final line end adds no empty line.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool AppendLine(const std::string& decoded, THighScores& table) {
    int32_t score = 0;
    if (!TryDecimalToInt(LineAttribute(decoded, "score"), score)) return false;
    // A missing name attribute gives an empty name.
    table.push_back({LineAttribute(decoded, "name"), score, false});
    return true;
}

std::string EntryLine(const char* element, const THighScore& entry) {
    // The name goes between the quotes as it stands, so it must hold no '"'; CleanPlayerName keeps
    // quotes out. The CR LF is added after encoding.
    return ShiftEncode(std::string("<") + element + " name=\"" + entry.Name + "\" score=\"" +
                       std::to_string(entry.Score) + "\" />") +
           "\r\n";
}

}  // namespace

size_t InsertHighScore(const std::string& name, int32_t score, THighScores& table) {
    size_t i = 0;
    while (i < table.size() && table[i].Score >= score) ++i;
    table.insert(table.begin() + std::ptrdiff_t(i), THighScore{name, score, false});
    return i;
}

std::string LineAttribute(const std::string& line, const std::string& name) {
    const std::string opening = name + "=\"";
    // Only the first occurrence counts. On `<HighScore name="Ann" score="120" />` the name "score"
    // gives "120".
    const size_t start = line.find(opening);
    if (start == std::string::npos) return {};
    const size_t from = start + opening.size();
    const size_t end = line.find('"', from);
    return end == std::string::npos ? std::string() : line.substr(from, end - from);
}

int ReadHighScores(const std::string& text, THighScoreTables& tables) {
    tables.Action.clear();
    tables.Relax.clear();
    auto namesAKind = [](const std::string& line) {
        return line.find("HighScore") != std::string::npos ||
               line.find("HighRelax") != std::string::npos;
    };
    int unread = 0;
    for (const std::string& line : Lines(text)) {
        if (line.empty()) continue;
        std::string decoded = ShiftDecode(line);
        // When the decoded line names no kind but the raw one does, the line was written as plain
        // text and is read as it stands.
        if (!namesAKind(decoded) && namesAKind(line)) decoded = line;
        bool read = false;
        if (decoded.find("HighScore") != std::string::npos)
            read = AppendLine(decoded, tables.Action);
        if (decoded.find("HighRelax") != std::string::npos)
            read = AppendLine(decoded, tables.Relax) || read;
        if (!read) ++unread;
    }
    return unread;
}

int LoadHighScores(const std::string& fileName, THighScoreTables& tables) {
    std::ifstream file(fileName, std::ios::binary);
    // A file that cannot be opened gives an empty text, so both tables stay empty and 0 is
    // answered.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return ReadHighScores(text, tables);
}

bool SaveHighScores(const std::string& fileName, const THighScoreTables& tables) {
    std::string text;
    for (const THighScore& entry : tables.Action)
        if (!entry.InProgress) text += EntryLine("HighScore", entry);
    for (const THighScore& entry : tables.Relax)
        if (!entry.InProgress) text += EntryLine("HighRelax", entry);
    return WriteTextFileAtomically(fileName, text);
}
