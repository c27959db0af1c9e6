// The fast row kernels against the scalar reference, byte for byte.
#include "graphics/RowKernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Builds the list of kernel sets that every test compares against Reference(). The SSE2 set is
// always included. The AVX2 set is appended only when Avx2() returns a non-null pointer, so on a
// machine without it the tests still run against SSE2 alone.
std::vector<const TRowKernels*> FastSets() {
    std::vector<const TRowKernels*> sets = {&TRowKernels::Sse2()};
    if (TRowKernels::Avx2()) sets.push_back(TRowKernels::Avx2());
    return sets;
}

}  // namespace

// Every alpha x opacity x channel value: for each opacity, one row of 65536 pixels walks every
// (alpha, value) pair; byte 0 carries the source value over a varying destination, byte 1 the
// destination value under a varying source, byte 2 both mixed, byte 3 must survive.
TEST(RowKernelsTest, AlphaRowEqualsReferenceForEveryAlphaOpacityAndValue) {
    // Index i encodes one (alpha, value) pair: a = i >> 8 and v = i & 255. For example, i = 0x1234
    // gives alpha 0x12 and value 0x34, so 256 × 256 pixels cover every pair exactly once.
    constexpr int n = 65536;
    std::vector<uint8_t> source(4 * n), alpha(n), base(4 * n), expected, actual;
    for (int i = 0; i < n; ++i) {
        const int a = i >> 8, v = i & 255;
        alpha[i] = static_cast<uint8_t>(a);
        source[4 * i + 0] = static_cast<uint8_t>(v);
        // Bytes 1 to 3 of the source are mixed from v and a and wrap through the uint8_t cast, so
        // every channel also varies across the row.
        source[4 * i + 1] = static_cast<uint8_t>(v * 37 + a);
        source[4 * i + 2] = static_cast<uint8_t>(v * 11 + 3 * a);
        source[4 * i + 3] = static_cast<uint8_t>(a ^ v);
        // Byte 3 of the destination is set once, outside the opacity loop, because it has to come
        // through every kernel unchanged.
        base[4 * i + 3] = static_cast<uint8_t>(v * 5);
    }
    // The source and alpha rows stay fixed. Only the destination depends on opacity, so it is
    // rebuilt inside the next loop.
    for (const TRowKernels* fast : FastSets()) {
        for (int opacity = 0; opacity < 256; ++opacity) {
            for (int i = 0; i < n; ++i) {
                const int a = i >> 8, v = i & 255;
                // Adding opacity to bytes 0 and 2 shifts the destination pattern for each opacity,
                // so the 256 rows do not all blend over the same pixels.
                base[4 * i + 0] = static_cast<uint8_t>(v * 59 + a + opacity);
                base[4 * i + 1] = static_cast<uint8_t>(v);
                base[4 * i + 2] = static_cast<uint8_t>(255 - v + opacity);
            }
            // Both kernels start from identical copies of base and write into separate buffers.
            // The memcmp over the full size then also checks that byte 3 survived.
            expected = base;
            actual = base;
            TRowKernels::Reference().AlphaRow32(expected.data(), source.data(), alpha.data(), n,
                                                opacity);
            fast->AlphaRow32(actual.data(), source.data(), alpha.data(), n, opacity);
            // ASSERT stops at the first opacity that differs, naming the set and the opacity,
            // instead of reporting up to 256 identical failures.
            ASSERT_EQ(0, std::memcmp(expected.data(), actual.data(), expected.size()))
                << fast->Name << " opacity " << opacity;
        }
    }
}

TEST(RowKernelsTest, AddRowEqualsReferenceForEveryPairOfValues) {
    // A pixel count of 16384 gives 65536 bytes, so byte i pairs a = i >> 8 with b = i & 255, and
    // every pair of byte values meets exactly once.
    constexpr int n = 65536 / 4;
    std::vector<uint8_t> a(4 * n), b(4 * n), expected(4 * n), actual(4 * n);
    for (int i = 0; i < 65536; ++i) {
        a[i] = static_cast<uint8_t>(i >> 8);
        b[i] = static_cast<uint8_t>(i);
    }
    // The reference result is computed once. The two spot checks below pin it as a byte-wise sum
    // that is clamped at 255.
    TRowKernels::Reference().AddRow32(expected.data(), a.data(), b.data(), n);
    EXPECT_EQ(255, expected[0xC890]);  // 200 + 144 saturates
    EXPECT_EQ(200, expected[0x6464]);  // 100 + 100
    for (const TRowKernels* fast : FastSets()) {
        fast->AddRow32(actual.data(), a.data(), b.data(), n);
        EXPECT_EQ(expected, actual) << fast->Name;
        // In place onto b, the way the frame receives the scratch surface.
        std::vector<uint8_t> inPlace = b;
        // Here the destination and b are the same buffer. The fast kernel must give the reference
        // result even though it overwrites b as it goes.
        fast->AddRow32(inPlace.data(), a.data(), inPlace.data(), n);
        EXPECT_EQ(expected, inPlace) << fast->Name;
    }
}

// Every amount over every destination value, towards black (the dimming behind dialogs) and
// towards a bright colour; byte 3 must survive.
TEST(RowKernelsTest, TintRowEqualsReferenceForEveryAmountAndValue) {
    // One pixel per destination value: byte 0 runs from 0 to 255, and the other bytes hold other
    // patterns.
    constexpr int n = 256;
    std::vector<uint8_t> base(4 * n), expected, actual;
    for (int i = 0; i < n; ++i) {
        base[4 * i + 0] = static_cast<uint8_t>(i);
        base[4 * i + 1] = static_cast<uint8_t>(255 - i);
        base[4 * i + 2] = static_cast<uint8_t>(i * 37);
        base[4 * i + 3] = static_cast<uint8_t>(i * 5 + 1);
    }
    const uint8_t black[3] = {0, 0, 0}, bright[3] = {255, 200, 17};
    expected = base;
    TRowKernels::Reference().TintRow32(expected.data(), n, black, 128);
    // The spot checks pin the reference formula at amount 128 before the fast sets are measured
    // against it.
    EXPECT_EQ(99, expected[4 * 200]);  // 200 x 127 / 256, rounded down
    EXPECT_EQ(base[4 * 9 + 3], expected[4 * 9 + 3]);
    for (const TRowKernels* fast : FastSets()) {
        for (const uint8_t* tint : {black, bright}) {
            for (int amount = 0; amount < 256; ++amount) {
                // The chained assignment resets both buffers from base for every amount, so no
                // result builds on an earlier one.
                expected = actual = base;
                TRowKernels::Reference().TintRow32(expected.data(), n, tint, amount);
                fast->TintRow32(actual.data(), n, tint, amount);
                ASSERT_EQ(expected, actual) << fast->Name << " amount " << amount;
            }
        }
    }
}

// Odd widths and every misalignment of source, destination and alpha, on random content with
// runs of transparent and opaque alpha so that the skip and copy shortcuts are taken.
TEST(RowKernelsTest, RowsOfOddWidthsAndUnalignedEdgesEqualReference) {
    // A fixed seed makes the random content, and therefore any failing width, repeat from run to
    // run.
    std::mt19937 random(7);
    constexpr int maxWidth = 70;
    // The 64 bytes of slack cover the largest offsets used below (source + 10, dest + 6).
    // Whole-buffer comparisons then also catch writes past the row.
    std::vector<uint8_t> source(4 * maxWidth + 64), alpha(maxWidth + 64), dest(4 * maxWidth + 64);
    for (const TRowKernels* fast : FastSets()) {
        for (int width = 0; width <= maxWidth; ++width) {
            for (int shift = 0; shift < 4; ++shift) {
                for (auto& byte : source) byte = static_cast<uint8_t>(random());
                for (auto& byte : dest) byte = static_cast<uint8_t>(random());
                for (size_t i = 0; i < alpha.size(); ++i) {
                    // Alpha comes in runs of five entries: transparent, opaque, then random.
                    // Adding shift and width moves where the runs begin, so shortcuts start and
                    // end at many positions within a row.
                    const int kind = (i / 5 + shift + width) % 3;
                    alpha[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(random());
                }
                // Full opacity and values just below it, at the middle and at the lowest non-zero,
                // in case the kernels take different paths for these.
                for (int opacity : {255, 254, 128, 1}) {
                    std::vector<uint8_t> expected = dest, actual = dest;
                    // The source starts at offsets 1, 4, 7 and 10, and the destination and alpha
                    // at offsets 0 to 3, so the rows start at many alignments.
                    const uint8_t* s = source.data() + shift * 3 + 1;
                    const uint8_t* a = alpha.data() + shift;
                    TRowKernels::Reference().AlphaRow32(expected.data() + shift, s, a, width,
                                                        opacity);
                    fast->AlphaRow32(actual.data() + shift, s, a, width, opacity);
                    ASSERT_EQ(expected, actual) << fast->Name << " width " << width;
                }
                std::vector<uint8_t> expected = dest, actual = dest;
                // The second addend is read from the untouched dest buffer at offset 2 × shift. It
                // is separate from expected and actual, so both kernels read the same input.
                TRowKernels::Reference().AddRow32(expected.data() + shift, source.data() + 1,
                                                  dest.data() + 2 * shift, width);
                fast->AddRow32(actual.data() + shift, source.data() + 1, dest.data() + 2 * shift,
                               width);
                ASSERT_EQ(expected, actual) << fast->Name << " add width " << width;
                expected = dest;
                actual = dest;
                // CopyRow takes a byte count. 4 × width + shift makes the length a non-multiple of
                // four whenever shift is non-zero.
                TRowKernels::Reference().CopyRow(expected.data() + shift, source.data() + 3,
                                                 4 * width + shift);
                fast->CopyRow(actual.data() + shift, source.data() + 3, 4 * width + shift);
                ASSERT_EQ(expected, actual) << fast->Name << " copy width " << width;
                // The tint colour comes from the freshly randomised source, so it changes on every
                // iteration. Amount 77 stays fixed.
                const uint8_t tint[3] = {source[0], source[1], source[2]};
                expected = dest;
                actual = dest;
                TRowKernels::Reference().TintRow32(expected.data() + shift, width, tint, 77);
                fast->TintRow32(actual.data() + shift, width, tint, 77);
                ASSERT_EQ(expected, actual) << fast->Name << " tint width " << width;
            }
        }
    }
}
