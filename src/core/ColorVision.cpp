// Colour conversion, dichromacy simulation and CIEDE2000, in double precision.
#include "core/ColorVision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using TMatrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1.0, on linear RGB.
constexpr TMatrix Protanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr TMatrix Deuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr TMatrix Tritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};
// Linear sRGB to CIE XYZ, D65.
constexpr TMatrix ToXyz = {{{0.4124564, 0.3575761, 0.1804375},
                            {0.2126729, 0.7151522, 0.0721750},
                            {0.0193339, 0.1191920, 0.9503041}}};
// The D65 white in XYZ with Y = 1; each XYZ component is divided by its entry before LabF.
constexpr std::array<double, 3> White = {0.95047, 1.0, 1.08883};

// Undoes the sRGB transfer curve: a linear segment up to 0.04045, then a 2.4 power. Example:
// channel 10 gives 0.0392, which is below the threshold, so the result is 0.0392 / 12.92 ≈
// 0.00304. Channel 255 gives 1.
double Linear(uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Multiplies the matrix by a column vector; out[i] is row i dotted with v.
std::array<double, 3> Apply(const TMatrix& m, const std::array<double, 3>& v) {
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return out;
}

// Takes the cube root above (6/29)^3 ≈ 0.008856 and follows a straight line below it. The two meet
// at the threshold, where both give 6/29.
double LabF(double t) {
    constexpr double delta = 6.0 / 29;
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29;
}

double Degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}
double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

}  // namespace

const char* VisionName(TVision vision) {
    switch (vision) {
        case TVision::Protanopia:
            return "protanopia";
        case TVision::Deuteranopia:
            return "deuteranopia";
        case TVision::Tritanopia:
            return "tritanopia";
        // Covers Normal and any value outside the enum.
        default:
            return "normal vision";
    }
}

TLab ToLab(TSrgb color, TVision vision) {
    std::array<double, 3> rgb = {Linear(color.R), Linear(color.G), Linear(color.B)};
    if (vision != TVision::Normal) {
        rgb = Apply(vision == TVision::Protanopia     ? Protanopia
                    : vision == TVision::Deuteranopia ? Deuteranopia
                                                      : Tritanopia,
                    rgb);
        // The simulation matrices have negative entries, so the results can leave 0..1 and are
        // clamped before the XYZ step. Normal vision skips both the matrix and the clamp.
        for (double& c : rgb) c = std::clamp(c, 0.0, 1.0);
    }
    const std::array<double, 3> xyz = Apply(ToXyz, rgb);
    const double fx = LabF(xyz[0] / White[0]), fy = LabF(xyz[1] / White[1]),
                 fz = LabF(xyz[2] / White[2]);
    // Example: white (255, 255, 255) is linear (1, 1, 1), which gives XYZ ≈ (0.95047, 1.0,
    // 1.08883) and f = 1 for each channel, so L* = 100 with a* and b* about 0.
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double Ciede2000(const TLab& one, const TLab& other) {
    const double c1 = std::hypot(one.A, one.B), c2 = std::hypot(other.A, other.B);
    const double meanC7 = std::pow((c1 + c2) / 2, 7);
    // g is 0.5 when the mean chroma is 0 and tends to 0 as chroma grows. It stretches a* only for
    // colours close to grey.
    const double g = 0.5 * (1 - std::sqrt(meanC7 / (meanC7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * one.A, a2 = (1 + g) * other.A;
    const double cp1 = std::hypot(a1, one.B), cp2 = std::hypot(a2, other.B);
    auto hue = [](double b, double a) {
        // A colour with no chroma has no defined hue and is given 0.
        if (a == 0 && b == 0) return 0.0;
        const double h = Degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(one.B, a1), h2 = hue(other.B, a2);

    const double dL = other.L - one.L, dC = cp2 - cp1;
    double dh = 0;
    // When either chroma is 0, the hue difference stays 0 and, below, the mean hue stays the plain
    // sum h1 + h2.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        // The hue difference is wrapped into -180..180. Example: h1 = 350 and h2 = 10 give 10 -
        // 350 = -340, which becomes 20.
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2));

    const double meanL = (one.L + other.L) / 2, meanC = (cp1 + cp2) / 2;
    double meanH = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) <= 180) {
            meanH = (h1 + h2) / 2;
        } else {
            // The mean hue is taken across 0°. Example: h1 = 350 and h2 = 10 differ by 340, and
            // their sum of 360 is not below 360, so the mean is (360 - 360) / 2 = 0.
            meanH = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
        }
    }
    const double t = 1 - 0.17 * std::cos(Radians(meanH - 30)) +
                     0.24 * std::cos(Radians(2 * meanH)) + 0.32 * std::cos(Radians(3 * meanH + 6)) -
                     0.20 * std::cos(Radians(4 * meanH - 63));
    // The rotation term peaks at a mean hue of 275° and fades within a few tens of degrees on
    // either side.
    const double dTheta = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
    const double meanC7p = std::pow(meanC, 7);
    const double rc = 2 * std::sqrt(meanC7p / (meanC7p + std::pow(25.0, 7)));
    const double sl =
        1 + 0.015 * (meanL - 50) * (meanL - 50) / std::sqrt(20 + (meanL - 50) * (meanL - 50));
    const double sc = 1 + 0.045 * meanC, sh = 1 + 0.015 * meanC * t;
    const double rt = -std::sin(Radians(2 * dTheta)) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    // The rotation term couples the chroma and hue differences. Two identical colours give 0.
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

double ColorDifference(TSrgb one, TSrgb other, TVision vision) {
    return Ciede2000(ToLab(one, vision), ToLab(other, vision));
}
