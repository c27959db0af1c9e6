// Shared small functions. Relies on KelParserText, Random, KelException and statvfs for the free
// disk space.
#include "core/SFunctions.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <limits>

#include "core/KelException.h"

bool PointInRect(const TRect& rect, const TPoint& point) {
    // Example: rect 0,0,9,9 holds (9,9) but not (10,9).
    return rect.Left <= point.X && point.X <= rect.Right && rect.Top <= point.Y &&
           point.Y <= rect.Bottom;
}

// Only blank and TAB separate words; a newline or CR belongs to a word.
static bool IsWordGap(char c) {
    return c == ' ' || c == '\t';
}

std::string GetWord(const std::string& text, int n) {
    size_t p = 0;
    std::string word = NoWord;
    // Each pass skips one run of gaps, then one word, so the last pass leaves the n-th word; an n
    // of 0 or less skips the loop and gives NoWord. Example: GetWord(" ab  cd", 2) ends on "cd".
    for (int pass = 1; pass <= n; ++pass) {
        while (p < text.size() && IsWordGap(text[p])) ++p;
        // Only gaps remain, so the text has fewer than n words.
        if (p >= text.size()) return NoWord;
        const size_t start = p;
        while (p < text.size() && !IsWordGap(text[p])) ++p;
        word = text.substr(start, p - start);
    }
    return word;
}

int WordCount(const std::string& text) {
    // GetWord restarts from the beginning for every count, so the work grows with the square of
    // the word count; a word equal to NoWord ends the count there.
    int count = 0;
    while (GetWord(text, count + 1) != NoWord) ++count;
    return count;
}

std::string CopyBetween(const std::string& text, const std::string& first,
                        const std::string& second) {
    // Both searches start at the beginning of the text, so second is not looked for after first.
    // Example: "a[b]c" with "[" and "]" gives start 1, end 3 and the result "b"; equal markers
    // always give empty.
    const size_t start = text.find(first);
    const size_t end = text.find(second);
    if (first.empty() || second.empty() || start == std::string::npos || end == std::string::npos ||
        end < start + first.size())
        return {};
    return text.substr(start + first.size(), end - start - first.size());
}

std::string AttrValueOf(const std::string& text, const std::string& name) {
    // Example: in `x name="v" y` the mark name=" is found and the value is "v".
    const std::string mark = name + "=\"";
    const size_t start = text.find(mark);
    if (start == std::string::npos) return {};
    const size_t valueStart = start + mark.size();
    const size_t end = text.find('"', valueStart);
    if (end == std::string::npos) return {};
    return text.substr(valueStart, end - valueStart);
}

double ValFloat(const std::string& text) {
    return TextToFloat(text);
}

std::string BoolToText(bool value) {
    return value ? "true" : "false";
}

void AddInt(TIntegers& list, int32_t value) {
    list.push_back(value);
}

void DeleteInt(TIntegers& list, int index) {
    // Checked before the cast, so a negative index cannot wrap into a huge size_t.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    list.erase(list.begin() + index);
}

int IndexOfInt(const TIntegers& list, int32_t value) {
    const auto found = std::find(list.begin(), list.end(), value);
    // The first match counts; -1 when the value is absent.
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

bool IntInList(const TIntegers& list, int32_t value) {
    return IndexOfInt(list, value) >= 0;
}

int32_t MinInt(const TIntegers& list) {
    // Starting at the largest int32 is what makes an empty list answer 2147483647.
    int32_t smallest = std::numeric_limits<int32_t>::max();
    for (int32_t item : list) smallest = std::min(smallest, item);
    return smallest;
}

bool AllEqual(const TIntegers& list, int32_t value) {
    return std::all_of(list.begin(), list.end(), [value](int32_t item) { return item == value; });
}

int WeightedRandomIndex(const TIntegers& weights, IRandom& random) {
    if (weights.empty()) throw KelException("Generating integer from nul array!");
    int64_t sum = 0;
    // Summed in 64 bits so that many large weights cannot overflow; a negative weight adds
    // nothing.
    for (int32_t weight : weights) sum += std::max(weight, 0);
    if (sum <= 0) return -1;
    // r is uniform from 1 to sum; sums beyond the 32-bit range are scaled from a real number.
    const int64_t r =
        sum <= std::numeric_limits<int32_t>::max()
            ? int64_t{random.Random(static_cast<int32_t>(sum))} + 1
            : std::min(sum,
                       static_cast<int64_t>(random.RandomFloat() * static_cast<double>(sum)) + 1);
    int64_t running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += std::max(weights[i], 0);
        // std::min above keeps r within sum when the scaled product rounds up. Example: weights
        // {2, -1, 3} sum to 5; r of 1 or 2 stops at index 0, r of 3 to 5 at index 2, and the
        // negative weight is never chosen.
        if (weights[i] > 0 && running >= r) return static_cast<int>(i);
    }
    return -1;  // not reached: r never exceeds the sum
}

void AddPoint(TPoints& list, const TPoint& point) {
    list.push_back(point);
}

void DeletePoint(TPoints& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    list.erase(list.begin() + index);
}

int IndexOfPoint(const TPoints& list, const TPoint& point) {
    const auto found = std::find(list.begin(), list.end(), point);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

bool PointInList(const TPoints& list, const TPoint& point) {
    return IndexOfPoint(list, point) >= 0;
}

void AddRect(TRects& list, const TRect& rect) {
    list.push_back(rect);
}

int64_t FreeDiskSpace(const std::string& path) {
    struct statvfs info {};
    if (statvfs(path.c_str(), &info) != 0)
        throw KelException("Exception error in TKelGameEngine.LoadCatSurfaces!");
    // f_bfree counts all free blocks, including any reserved for the superuser, each f_frsize
    // bytes.
    return static_cast<int64_t>(info.f_bfree) * static_cast<int64_t>(info.f_frsize);
}

std::string GroupDigits(int64_t value, const std::string& separator) {
    const std::string digits = std::to_string(value);
    // Example: -1234567 copies the sign first, then puts the separator before each digit that has
    // a multiple of three digits after it, giving "-1,234,567".
    const size_t first = value < 0 ? 1 : 0;  // after the sign
    std::string text = digits.substr(0, first);
    for (size_t i = first; i < digits.size(); ++i) {
        if (i > first && (digits.size() - i) % 3 == 0) text += separator;
        text += digits[i];
    }
    return text;
}
