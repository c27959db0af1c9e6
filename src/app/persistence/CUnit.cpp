// Save-file scrambling: keyed 8x8 bit transposition of blocks and the line rotation.
#include "app/persistence/CUnit.h"

#include <array>
#include <cstdint>

// Stands in for an empty key text; no caller passes one.
static const std::string EmptyKeyReplacement = "*";

void ScrambleStream(TMemoryStream& source, TMemoryStream& destination, const std::string& key) {
    // An empty key would make text.size() zero and the modulo below divide by zero, so an empty
    // key is swapped for the one-character replacement first.
    const std::string& text = key.empty() ? EmptyKeyReplacement : key;
    std::array<uint8_t, 8> k;
    // The key is repeated or cut to 8 bytes: a 3-character key "abc" gives a b c a b c a b.
    for (size_t i = 0; i < 8; ++i) k[i] = uint8_t(text[i % text.size()]);

    destination.Clear();
    source.SetPosition(0);
    std::array<uint8_t, 8> in, out;
    size_t n;
    do {
        n = source.Read(in.data(), 8);
        // All 8 bytes of the buffer are XORed, but a short block writes only the n bytes read; a
        // final read of 0 writes nothing and ends the loop.
        for (size_t j = 0; j < 8; ++j) in[j] ^= k[j];
        if (n == 8) {
            for (size_t row = 0; row < 8; ++row) {
                uint8_t byte = 0;
                // Bit `row` of each of the 8 input bytes becomes bit `bit` of output byte `row`,
                // which transposes the 8x8 bit matrix. Transposing twice gives the block back and
                // the outer XOR with K cancels, so a second pass with the same key restores the
                // input.
                for (size_t bit = 0; bit < 8; ++bit) byte |= uint8_t(((in[bit] >> row) & 1) << bit);
                out[row] = byte ^ k[row];
            }
            destination.Write(out.data(), 8);
        } else {
            destination.Write(in.data(), n);
        }
    } while (n == 8);
    destination.SetPosition(0);
    // Source is emptied only after all of it has been read.
    source.Clear();
}

bool IsPlainText(const TMemoryStream& stream) {
    const uint8_t* bytes = stream.Memory();
    for (size_t i = 0; i < stream.Size(); ++i) {
        const uint8_t c = bytes[i];
        const bool acceptable =
            c >= 32 || c == 9 || c == 13 || (c == 10 && i > 0 && bytes[i - 1] == 13);
        if (!acceptable) return false;
    }
    return true;
}

std::string ShiftEncode(const std::string& text) {
    std::string result = text;
    for (char& ch : result) {
        const uint8_t c = uint8_t(ch);
        if (c >= 32) ch = char(c <= 204 ? c + 51 : c - 173);
    }
    return result;
}

std::string ShiftDecode(const std::string& text) {
    std::string result = text;
    for (char& ch : result) {
        const uint8_t c = uint8_t(ch);
        if (c >= 32) ch = char(c >= 83 ? c - 51 : c + 173);
    }
    return result;
}
