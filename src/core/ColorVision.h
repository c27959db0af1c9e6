// How far apart two colours look, to a person with normal colour vision and to people with one
// of the three kinds of dichromacy: sRGB to CIE L*a*b* (D65), the CIEDE2000 colour difference,
// and the simulation of protanopia, deuteranopia and tritanopia by the matrices of Machado,
// Oliveira and Fernandes (2009) at severity 1.0, applied in linear RGB. Used to keep the pieces'
// colours apart for every player.
#pragma once

#include <array>
#include <cstdint>

struct TSrgb {
    uint8_t R = 0, G = 0, B = 0;
};

struct TLab {
    double L = 0, A = 0, B = 0;
};

enum class TVision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<TVision, 4> AllVisions = {TVision::Normal, TVision::Protanopia,
                                                      TVision::Deuteranopia, TVision::Tritanopia};

// "normal vision", "protanopia", "deuteranopia", "tritanopia".
const char* VisionName(TVision vision);

// An sRGB colour in L*a*b* under the D65 white; `vision` first turns it into the colour a
// dichromat of that kind sees (channels clipped to 0..1 in linear RGB).
TLab ToLab(TSrgb color, TVision vision = TVision::Normal);

// The CIEDE2000 difference of two L*a*b* colours (kL = kC = kH = 1).
double Ciede2000(const TLab& one, const TLab& other);

// The CIEDE2000 difference of two sRGB colours as a person of the given vision sees them.
double ColorDifference(TSrgb one, TSrgb other, TVision vision);
