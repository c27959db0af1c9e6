// AVX2 row kernels: eight pixels (alpha draw) or 64 bytes (add, copy) per step. The functions
// are compiled for AVX2 one by one (target attribute), never the whole program, and are handed
// out only when the processor reports AVX2. Other processors (WebAssembly) have none.
#include "graphics/RowKernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define TERVOLIN_AVX2 __attribute__((target("avx2")))

namespace {

// Works on eight pixels per step. The blend runs in 16-bit lanes, which can hold it because u x s
// + (255 - u) x d is at most 255 x 255. Example: a 128 and opacity 255 give u = 32640 >> 8 = 127,
// and s 200 over d 100 gives (25400 + 12800) >> 8 = 149.
TERVOLIN_AVX2 void AlphaRowAvx2(uint8_t* dest, const uint8_t* source, const uint8_t* alpha, int n,
                                int opacity) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c255 = _mm256_set1_epi16(255);
    const __m256i op = _mm256_set1_epi32(opacity);
    // This masks byte 3 of each pixel, so that every store can put the destination's own byte 3
    // back.
    const __m256i byte3 = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i ff = _mm256_set1_epi32(255);
    const bool full = opacity == 255;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t a8;
        __builtin_memcpy(&a8, alpha + i, 8);
        // The eight alpha bytes, read as one word, are zero only when every alpha is zero. In that
        // case the destination is left as it is without being loaded.
        if (a8 == 0) continue;
        uint8_t* d = dest + 4 * i;
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 4 * i));
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
        if (full && a8 == ~uint64_t{0}) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_blendv_epi8(s, dv, byte3));
            continue;
        }
        const __m256i a32 = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(a8)));
        // Each 32-bit lane holds a in its low half and zero above, and opacity likewise. The
        // 16-bit multiply therefore yields a x opacity (at most 65025, which fits unsigned 16
        // bits) with a zero high half, and the shift gives u.
        const __m256i u32 = _mm256_srli_epi32(_mm256_mullo_epi16(a32, op), 8);
        const __m256i uu = _mm256_or_si256(u32, _mm256_slli_epi32(u32, 16));
        // The unpacks work inside each 128-bit half. uLo repeats u for pixels 0, 1 and 4, 5, which
        // are the pixels that unpacklo_epi8 spreads from s and dv; uHi covers pixels 2, 3, 6 and
        // 7.
        const __m256i uLo = _mm256_unpacklo_epi32(uu, uu);
        const __m256i uHi = _mm256_unpackhi_epi32(uu, uu);
        const __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
        const __m256i dLo = _mm256_unpacklo_epi8(dv, zero), dHi = _mm256_unpackhi_epi8(dv, zero);
        const __m256i rLo = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(uLo, sLo),
                             _mm256_mullo_epi16(_mm256_sub_epi16(c255, uLo), dLo)),
            8);
        const __m256i rHi = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(uHi, sHi),
                             _mm256_mullo_epi16(_mm256_sub_epi16(c255, uHi), dHi)),
            8);
        // packus also works per 128-bit half, which puts the pixels back in their original order.
        __m256i r = _mm256_packus_epi16(rLo, rHi);
        if (full) r = _mm256_blendv_epi8(r, s, _mm256_cmpeq_epi32(a32, ff));
        // Lanes whose alpha is 0, and every byte 3, take the destination's old value.
        const __m256i keep = _mm256_or_si256(_mm256_cmpeq_epi32(a32, zero), byte3);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_blendv_epi8(r, dv, keep));
    }
    // The last n mod 8 pixels go through the scalar per-pixel function.
    for (; i < n; ++i) AlphaPixel32(dest + 4 * i, source + 4 * i, alpha[i], opacity);
}

TERVOLIN_AVX2 void AddRowAvx2(uint8_t* dest, const uint8_t* a, const uint8_t* b, int n) {
    const size_t bytes = static_cast<size_t>(n) * 4;
    size_t i = 0;
    // dest may be a or b. That is allowed because each step loads both inputs before it stores,
    // and at the same offsets.
    for (; i + 64 <= bytes; i += 64) {
        const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i + 32));
        const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i + 32));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), _mm256_adds_epu8(a0, b0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i + 32), _mm256_adds_epu8(a1, b1));
    }
    for (; i + 16 <= bytes; i += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_adds_epu8(va, vb));
    }
    // What is left after the 16-byte steps is under 16 bytes, which is at most three pixels.
    AddBytes(dest + i, a + i, b + i, bytes - i);
}

TERVOLIN_AVX2 void CopyRowAvx2(uint8_t* dest, const uint8_t* source, size_t bytes) {
    size_t i = 0;
    for (; i + 64 <= bytes; i += 64) {
        const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i + 32));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), v0);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i + 32), v1);
    }
    for (; i + 16 <= bytes; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)));
    }
    for (; i < bytes; ++i) dest[i] = source[i];
}

TERVOLIN_AVX2 void TintRowAvx2(uint8_t* dest, int n, const uint8_t* tint, int amount) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i byte3 = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // Each product is at most 65025; the cast to int16_t keeps its bits. The 16-bit add and the
    // logical shift read the lanes as unsigned, so the result matches the scalar one. Example:
    // tint 255 and amount 64 over 0 give 16320 >> 8 = 63.
    const int16_t t0 = int16_t(tint[0] * amount), t1 = int16_t(tint[1] * amount),
                  t2 = int16_t(tint[2] * amount);
    const __m256i add =
        _mm256_setr_epi16(t0, t1, t2, 0, t0, t1, t2, 0, t0, t1, t2, 0, t0, t1, t2, 0);
    const __m256i keep = _mm256_set1_epi16(int16_t(255 - amount));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint8_t* d = dest + 4 * i;
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
        const __m256i lo = _mm256_srli_epi16(
            _mm256_add_epi16(add, _mm256_mullo_epi16(keep, _mm256_unpacklo_epi8(dv, zero))), 8);
        const __m256i hi = _mm256_srli_epi16(
            _mm256_add_epi16(add, _mm256_mullo_epi16(keep, _mm256_unpackhi_epi8(dv, zero))), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                            _mm256_blendv_epi8(_mm256_packus_epi16(lo, hi), dv, byte3));
    }
    for (; i < n; ++i) TintPixel32(dest + 4 * i, tint, amount);
}

}  // namespace

const TRowKernels* TRowKernels::Avx2() {
    static const TRowKernels kernels{AlphaRowAvx2, AddRowAvx2, CopyRowAvx2, TintRowAvx2, "avx2"};
    // The processor is queried only once. The AVX2 functions must never run where this is false.
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported ? &kernels : nullptr;
}
#else
const TRowKernels* TRowKernels::Avx2() {
    return nullptr;
}
#endif
