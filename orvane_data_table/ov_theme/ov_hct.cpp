/*
 * Converts colours between sRGB and hue, chroma and tone, where hue and chroma come from CAM16 and
 * tone is CIE L*. fromArgb runs the model forwards. toArgb runs it backwards: findResultByJ looks
 * for the exact colour, and when sRGB cannot hold it, bisectToLimit finds the gamut's edge at the
 * same hue and luminance. Both directions share one set of viewing conditions, built on first use.
 * Linear components and luminance run from 0 to 100 here, and the solver's helpers take hue in
 * radians while OvHct uses degrees.
 */
#include "ov_theme/ov_hct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

constexpr double kPi = std::numbers::pi;

// Linear sRGB (0..100) -> CIE XYZ (0..100), D65.
constexpr Mat3 kSrgbToXyz{{
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
}};
// CIE XYZ -> CAM16 cone responses.
constexpr Mat3 kXyzToCam16Rgb{{
    {0.401288, 0.650173, -0.051461},
    {-0.250268, 1.204414, 0.045854},
    {-0.002079, 0.048952, 0.953127},
}};
constexpr Vec3 kWhitePointD65{95.047, 100.0, 108.883};

Vec3 mul(const Mat3 &m, const Vec3 &v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
        m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2], m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The product applies b first, then a, because vectors are multiplied from the right.
Mat3 mul(const Mat3 &a, const Mat3 &b)
{
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

// Adjugate divided by determinant; m must be invertible, as a zero determinant would fill the
// result with infinities or NaN.
Mat3 inverse(const Mat3 &m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Mat3 r{};
    r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return r;
}

double signum(double x)
{
    return x < 0.0 ? -1.0 : (x > 0.0 ? 1.0 : 0.0);
}

// fmod keeps the sign of its input, so -30 stays -30 and needs the extra turn to become 330.
double sanitizeDegrees(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0.0)
        degrees += 360.0;
    return degrees;
}

// The four added turns make a negative difference of two hues positive before fmod, so the result
// lies in one turn from 0.
double sanitizeRadians(double angle)
{
    return std::fmod(angle + kPi * 8.0, kPi * 2.0);
}

double lerp(double a, double b, double t)
{
    return (1.0 - t) * a + t * b;
}

// sRGB transfer function; components in 0..255 (8-bit) and 0..100 (linear).
double linearized(int component)
{
    const double normalized = component / 255.0;
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

// Keeps the fraction, which bisectToLimit needs to place a component between two 8-bit steps.
double trueDelinearized(double linear)
{
    const double normalized = linear / 100.0;
    const double delinearized
        = normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return delinearized * 255.0;
}

// The clamp keeps the result a valid byte when linear is slightly outside 0..100, which
// findResultByJ tolerates up to 100.01.
int delinearized(double linear)
{
    return std::clamp(static_cast<int>(std::lround(trueDelinearized(linear))), 0, 255);
}

QRgb argbFromLinrgb(const Vec3 &linrgb)
{
    return qRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

// Cube root with a straight piece near black; at t = e both branches give 6/29, so the curve has
// no jump.
double labF(double t)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
}

// Tests the cubed value against the same e as labF, so each branch undoes its counterpart.
double labInvF(double ft)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    const double ft3 = ft * ft * ft;
    return ft3 > e ? ft3 : (116.0 * ft - 16.0) / kappa;
}

// CAM16 viewing conditions and the matrices the solver derives from them.
struct ViewingConditions
{
    // aw is the response of the white point, against which lightness J is measured. n, z, nbb and
    // ncb follow from the background, c and nc from the surround, fl from the adapting luminance.
    double n, aw, nbb, ncb, c, nc, fl, flRoot, z;
    // One factor per cone response that discounts the tint of the white point.
    Vec3 rgbD;
    Mat3 scaledDiscountFromLinrgb; // linear sRGB -> cone responses, discounted and scaled by FL
    Mat3 linrgbFromScaledDiscount;

    ViewingConditions()
    {
        // yFromLstar(50) is about 18.42, so this comes to about 11.73.
        const double adaptingLuminance = 200.0 / kPi * OvHct::yFromLstar(50.0) / 100.0;
        const double backgroundLstar = 50.0;
        const double surround = 2.0;

        const Vec3 rgbW = mul(kXyzToCam16Rgb, kWhitePointD65);
        // A surround of 2 gives f = 1, hence c = 0.69 and nc = 1.
        const double f = 0.8 + surround / 10.0;
        c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
        double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
        d = std::clamp(d, 0.0, 1.0);
        nc = f;
        // With d = 1 white would map to 100 in each cone; with d = 0 the factor is 1 and nothing
        // is discounted.
        for (int i = 0; i < 3; ++i)
            rgbD[i] = d * (100.0 / rgbW[i]) + 1.0 - d;
        const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
        const double k4 = k * k * k * k;
        const double k4F = 1.0 - k4;
        fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
        flRoot = std::pow(fl, 0.25);
        n = OvHct::yFromLstar(backgroundLstar) / kWhitePointD65[1];
        z = 1.48 + std::sqrt(n);
        nbb = 0.725 / std::pow(n, 0.2);
        ncb = nbb;
        Vec3 rgbA;
        for (int i = 0; i < 3; ++i) {
            const double factor = std::pow(fl * rgbD[i] * rgbW[i] / 100.0, 0.42);
            rgbA[i] = 400.0 * factor / (factor + 27.13);
        }
        aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * nbb;

        const Mat3 coneFromLinrgb = mul(kXyzToCam16Rgb, kSrgbToXyz);
        // Scaling row i by its cone's factors folds discounting and fl into the matrix, so hueOf
        // needs a single multiplication and findResultByJ can undo it all with the inverse.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                scaledDiscountFromLinrgb[i][j] = coneFromLinrgb[i][j] * rgbD[i] * fl / 100.0;
        linrgbFromScaledDiscount = inverse(scaledDiscountFromLinrgb);
    }
};

// A function-local static is built once, on the first call, so no order of static initialisation
// matters.
const ViewingConditions &vc()
{
    static const ViewingConditions conditions;
    return conditions;
}

// The response flattens out towards 400 in either direction. The sign is handled apart because pow
// of a negative base with a fractional exponent is NaN.
double chromaticAdaptation(double component)
{
    const double af = std::pow(std::abs(component), 0.42);
    return signum(component) * 400.0 * af / (af + 27.13);
}

// Solves chromaticAdaptation for its input. Beyond 400, which the forward curve cannot reach, the
// quotient turns negative and max makes it 0 instead of letting pow yield NaN.
double inverseChromaticAdaptation(double adapted)
{
    const double adaptedAbs = std::abs(adapted);
    const double base = std::max(0.0, 27.13 * adaptedAbs / (400.0 - adaptedAbs));
    return signum(adapted) * std::pow(base, 1.0 / 0.42);
}

// CAM16 hue angle (radians) of a linear sRGB colour.
double hueOf(const Vec3 &linrgb)
{
    const Vec3 scaled = mul(vc().scaledDiscountFromLinrgb, linrgb);
    const double rA = chromaticAdaptation(scaled[0]);
    const double gA = chromaticAdaptation(scaled[1]);
    const double bA = chromaticAdaptation(scaled[2]);
    // a and b are the opponent axes of the colour; their direction alone gives the hue, so
    // lightness is not computed.
    const double a = (11.0 * rA - 12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    return std::atan2(b, a);
}

// True when, turning from a in the positive direction, b is met before c. It works across the
// wrap: from 6 rad, 0.5 lies 0.78 ahead and 1 lies 1.28 ahead.
bool areInCyclicOrder(double a, double b, double c)
{
    return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

// The point on the line from source to target whose axis component equals coordinate. The two must
// differ on that axis. Luminance is linear in the components, so a point between two colours of
// equal luminance keeps it.
Vec3 setCoordinate(const Vec3 &source, double coordinate, const Vec3 &target, int axis)
{
    const double t = (coordinate - source[axis]) / (target[axis] - source[axis]);
    return {source[0] + (target[0] - source[0]) * t, source[1] + (target[1] - source[1]) * t,
        source[2] + (target[2] - source[2]) * t};
}

bool isBounded(double x)
{
    return 0.0 <= x && x <= 100.0;
}

// Real vertices have components in 0..100, so a negative first component is enough to recognise
// this marker.
const Vec3 kNone{-1.0, -1.0, -1.0};

// The n-th (0..11) intersection of the plane of luminance y with an edge of the linear sRGB
// cube, or kNone where that edge does not meet the plane.
Vec3 nthVertex(double y, int n)
{
    const Vec3 &kY = kSrgbToXyz[1];
    // Over each group of four n, the pair runs through (0, 0), (0, 100), (100, 0), (100, 100): the
    // four parallel edges along one axis. The groups solve for red, then green, then blue. For n =
    // 6 and y = 50, red is 0, blue 100 and green (50 - 7.22) / 0.7152 = 59.8.
    const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
    const double coordB = n % 2 == 0 ? 0.0 : 100.0;
    if (n < 4) {
        const double g = coordA, b = coordB;
        const double r = (y - g * kY[1] - b * kY[2]) / kY[0];
        return isBounded(r) ? Vec3{r, g, b} : kNone;
    }
    if (n < 8) {
        const double b = coordA, r = coordB;
        const double g = (y - r * kY[0] - b * kY[2]) / kY[1];
        return isBounded(g) ? Vec3{r, g, b} : kNone;
    }
    const double r = coordA, g = coordB;
    const double b = (y - r * kY[0] - g * kY[1]) / kY[2];
    return isBounded(b) ? Vec3{r, g, b} : kNone;
}

// The two vertices of the luminance-y slice of the gamut between which the target hue lies.
std::array<Vec3, 2> bisectToSegment(double y, double targetHue)
{
    Vec3 left = kNone, right = kNone;
    double leftHue = 0.0, rightHue = 0.0;
    bool initialized = false;
    // After the first vertex left and right coincide, and an arc of no length contains nothing;
    // the flag lets the second vertex in without the order test.
    bool uncut = true;
    for (int n = 0; n < 12; ++n) {
        const Vec3 mid = nthVertex(y, n);
        if (mid[0] < 0.0)
            continue;
        const double midHue = hueOf(mid);
        if (!initialized) {
            left = right = mid;
            leftHue = rightHue = midHue;
            initialized = true;
            continue;
        }
        // A vertex outside the current arc cannot narrow it. One inside replaces the end that
        // keeps the target hue between left and right.
        if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
            uncut = false;
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rightHue = midHue;
            } else {
                left = mid;
                leftHue = midHue;
            }
        }
    }
    return {left, right};
}

// Linear component values where an 8-bit sRGB component changes: the boundaries between
// i and i + 1 for i in 0..254.
const std::array<double, 255> &criticalPlanes()
{
    static const std::array<double, 255> planes = [] {
        std::array<double, 255> p{};
        for (int i = 0; i < 255; ++i) {
            // Rounding to a byte flips halfway between two values, so plane 127 sits at 127.5.
            const double normalized = (i + 0.5) / 255.0;
            p[i] = normalized <= 0.040449936 ? normalized / 12.92 * 100.0
                                             : std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
        }
        return p;
    }();
    return planes;
}

// The gamut-boundary colour of luminance y and the target hue (the most chromatic one).
Vec3 bisectToLimit(double y, double targetHue)
{
    auto [left, right] = bisectToSegment(y, targetHue);
    double leftHue = hueOf(left);
    // Each pass narrows the segment along one component until its ends are at most one plane
    // apart, always keeping the target hue between them.
    for (int axis = 0; axis < 3; ++axis) {
        // Nothing to narrow here, and setCoordinate would divide by zero.
        if (left[axis] == right[axis])
            continue;
        int lPlane, rPlane;
        // The lower end rounds down and the upper end up, so the planes enclose the segment. A
        // full range of 0 to 255 gives -1 and 255, which are not table indexes; only midpoints are
        // looked up.
        if (left[axis] < right[axis]) {
            lPlane = static_cast<int>(std::floor(trueDelinearized(left[axis]) - 0.5));
            rPlane = static_cast<int>(std::ceil(trueDelinearized(right[axis]) - 0.5));
        } else {
            lPlane = static_cast<int>(std::ceil(trueDelinearized(left[axis]) - 0.5));
            rPlane = static_cast<int>(std::floor(trueDelinearized(right[axis]) - 0.5));
        }
        // Eight halvings are enough: the widest span, 256, shrinks to 1.
        for (int i = 0; i < 8; ++i) {
            if (std::abs(rPlane - lPlane) <= 1)
                break;
            const int mPlane = static_cast<int>(std::floor((lPlane + rPlane) / 2.0));
            const Vec3 mid = setCoordinate(left, criticalPlanes()[std::clamp(mPlane, 0, 254)], right, axis);
            const double midHue = hueOf(mid);
            // Only the left hue is tracked, as the order test needs just that and the midpoint's
            // hue.
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rPlane = mPlane;
            } else {
                left = mid;
                leftHue = midHue;
                lPlane = mPlane;
            }
        }
    }
    return {(left[0] + right[0]) / 2.0, (left[1] + right[1]) / 2.0, (left[2] + right[2]) / 2.0};
}

// Newton iteration on CAM16 lightness J for the colour of the given hue, chroma and luminance.
// Returns 0 (no valid opaque colour is 0) when that colour lies outside the sRGB gamut.
QRgb findResultByJ(double hueRadians, double chroma, double y)
{
    const ViewingConditions &v = vc();
    // The starting guess: y = 18.42 gives J of about 47.
    double j = std::sqrt(y) * 11.0;
    // This and the values up to hCos do not depend on J, so they are computed once for all rounds.
    const double tInnerCoeff = 1.0 / std::pow(1.64 - std::pow(0.29, v.n), 0.73);
    const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = eHue * (50000.0 / 13.0) * v.nc * v.ncb;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);
    for (int round = 0; round < 5; ++round) {
        const double jNormalized = j / 100.0;
        // Undoes chroma = alpha * sqrt(J / 100) from fromArgb; the zero case avoids dividing by
        // zero at J = 0.
        const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(jNormalized);
        const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
        // Undoes J = 100 * (ac / aw)^(c * z).
        const double ac = v.aw * std::pow(jNormalized, 1.0 / v.c / v.z);
        const double p2 = ac / v.nbb;
        // gamma is the distance from the grey axis that yields t at this hue; a and b are its two
        // components.
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
        const double a = gamma * hCos;
        const double b = gamma * hSin;
        // The three lines solve the linear equations for p2, a and b in fromArgb for the cone
        // responses; 1403 is their common denominator.
        const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
        const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
        const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
        const Vec3 scaled{
            inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA), inverseChromaticAdaptation(bA)};
        const Vec3 linrgb = mul(v.linrgbFromScaledDiscount, scaled);
        // A negative component means the colour is outside the gamut; toArgb then takes the
        // bisection instead.
        if (linrgb[0] < 0.0 || linrgb[1] < 0.0 || linrgb[2] < 0.0)
            return 0;
        const Vec3 &kY = kSrgbToXyz[1];
        const double fnj = kY[0] * linrgb[0] + kY[1] * linrgb[1] + kY[2] * linrgb[2];
        // fnj is the divisor of the step below, so it must be positive.
        if (fnj <= 0.0)
            return 0;
        // The last round is accepted whatever difference remains. The upper gamut limit is tested
        // only here, since an earlier J may overshoot and still come back; the extra 0.01 absorbs
        // rounding noise.
        if (round == 4 || std::abs(fnj - y) < 0.002) {
            if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01)
                return 0;
            return argbFromLinrgb(linrgb);
        }
        // Luminance grows roughly with J squared; one Newton step on that model.
        j = j - (fnj - y) * j / (2.0 * fnj);
    }
    // Not reached in practice, because round 4 returns on every path.
    return 0;
}

// The luminance weights add up to 1, so a grey's linear component equals its Y. Tone 50 gives
// 18.42 and then byte 119.
QRgb argbFromLstar(double lstar)
{
    const int component = delinearized(OvHct::yFromLstar(lstar));
    return qRgb(component, component, component);
}

} // namespace

double OvHct::yFromLstar(double lstar)
{
    return 100.0 * labInvF((lstar + 16.0) / 116.0);
}

double OvHct::lstarFromY(double y)
{
    return labF(y / 100.0) * 116.0 - 16.0;
}

double OvHct::lstarFromArgb(QRgb argb)
{
    const Vec3 lin{linearized(qRed(argb)), linearized(qGreen(argb)), linearized(qBlue(argb))};
    // Only the Y row matters for tone; X and Z are discarded.
    return lstarFromY(mul(kSrgbToXyz, lin)[1]);
}

double OvHct::contrastRatioOfTones(double toneA, double toneB)
{
    const double y1 = yFromLstar(std::clamp(toneA, 0.0, 100.0));
    const double y2 = yFromLstar(std::clamp(toneB, 0.0, 100.0));
    const double lighter = std::max(y1, y2);
    const double darker = std::min(y1, y2);
    // The WCAG ratio on a 0..100 scale, so its 0.05 becomes 5: tones 100 and 0 give 105 / 5 = 21.
    return (lighter + 5.0) / (darker + 5.0);
}

OvHct OvHct::fromArgb(QRgb argb)
{
    const ViewingConditions &v = vc();
    const Vec3 lin{linearized(qRed(argb)), linearized(qGreen(argb)), linearized(qBlue(argb))};
    // XYZ is kept as a separate step because the tone is read from its Y, while hue and chroma
    // continue through the cones.
    const Vec3 xyz = mul(kSrgbToXyz, lin);
    const Vec3 cone = mul(kXyzToCam16Rgb, xyz);
    Vec3 adapted;
    for (int i = 0; i < 3; ++i) {
        const double d = v.rgbD[i] * cone[i];
        const double af = std::pow(v.fl * std::abs(d) / 100.0, 0.42);
        adapted[i] = signum(d) * 400.0 * af / (af + 27.13);
    }
    const double rA = adapted[0], gA = adapted[1], bA = adapted[2];
    const double a = (11.0 * rA - 12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    // u goes into the chroma formula, p2 into the achromatic response that gives J.
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;
    const double hue = sanitizeDegrees(std::atan2(b, a) * 180.0 / kPi);
    const double ac = p2 * v.nbb;
    const double j = 100.0 * std::pow(ac / v.aw, v.c * v.z);
    const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
    const double eHue = 0.25 * (std::cos(huePrime * kPi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eHue * v.nc * v.ncb;
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    // findResultByJ inverts this line and the chroma line below; a change to one side needs the
    // same change on the other.
    const double alpha = std::pow(1.64 - std::pow(0.29, v.n), 0.73) * std::pow(t, 0.9);

    OvHct hct;
    hct.hue = hue;
    hct.chroma = alpha * std::sqrt(j / 100.0);
    hct.tone = lstarFromY(xyz[1]);
    return hct;
}

QRgb OvHct::toArgb(double hue, double chroma, double tone)
{
    // The negated comparisons also catch NaN. Without usable chroma or hue, or at the ends of the
    // tone range, the result is a grey; a NaN tone becomes black, as clamp would pass NaN through.
    if (!(chroma >= 0.0001) || !(tone >= 0.0001) || tone > 99.9999 || !std::isfinite(hue))
        return argbFromLstar(std::isnan(tone) ? 0.0 : std::clamp(tone, 0.0, 100.0));
    const double hueRadians = sanitizeDegrees(hue) / 180.0 * kPi;
    const double y = yFromLstar(tone);
    // Infinite chroma skips the solver and gets the most chromatic colour the gamut has at this
    // hue and tone.
    if (std::isfinite(chroma)) {
        if (const QRgb exact = findResultByJ(hueRadians, chroma, y))
            return exact;
    }
    // Hue and tone are kept and chroma gives way.
    return argbFromLinrgb(bisectToLimit(y, hueRadians));
}
