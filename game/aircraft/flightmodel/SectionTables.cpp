/*
 * Holds the coefficient tables as compile-time constants and hands each one out through a function
 * that returns a lasting shared reference. Entry i stands for i - 23 degrees, so entry 0 is -23,
 * entry 23 is 0 and entry 46 is +23; an edited table must keep that layout, or its values shift to
 * other angles. The first call of a function wraps its table through Share, and later calls return
 * the same object. The coefficients themselves are never copied.
 */
#include "game/aircraft/flightmodel/SectionTables.h"

namespace sortie::section_tables {

namespace {

// The rows at every fifth degree (and the extremes named beside each table) are the sections' published figures;
// the entries between them follow a monotone cubic through those figures, so that no table overshoots its data.

// NACA 2412: cambered, maximum 1.569 at +15, zero lift near -2.
constexpr SectionTable kNaca2412Lift{0.0f,     -0.4313f, -0.7922f, -0.993f,  -1.0767f, -1.1448f, -1.1954f, -1.2271f,
                                     -1.238f,  -1.2162f, -1.1592f, -1.0792f, -0.9887f, -0.9f,    -0.8077f, -0.7017f,
                                     -0.5869f, -0.4686f, -0.352f,  -0.2355f, -0.1157f, 0.0054f,  0.1257f,  0.243f,
                                     0.3578f,  0.4714f,  0.5835f,  0.6935f,  0.801f,   0.9103f,  1.0219f,  1.1293f,
                                     1.2262f,  1.306f,   1.3776f,  1.4484f,  1.5096f,  1.5527f,  1.569f,   1.551f,
                                     1.4999f,  1.4196f,  1.3143f,  1.188f,   0.9344f,  0.5072f,  0.0f};
// least 0.012 at -2, most 0.326 at +17.
constexpr SectionTable kNaca2412Drag{
    0.0f,    0.0877f, 0.1604f, 0.197f,  0.2073f, 0.2155f, 0.2213f, 0.2248f, 0.226f,  0.2169f, 0.194f,  0.1638f,
    0.1329f, 0.108f,  0.0874f, 0.0666f, 0.0476f, 0.0323f, 0.023f,  0.0176f, 0.0136f, 0.012f,  0.0146f, 0.02f,
    0.0276f, 0.0387f, 0.0523f, 0.0677f, 0.084f,  0.103f,  0.126f,  0.1511f, 0.1766f, 0.201f,  0.2266f, 0.2546f,
    0.2812f, 0.3029f, 0.316f,  0.3229f, 0.326f,  0.3205f, 0.3057f, 0.284f,  0.2295f, 0.1282f, 0.0f};
// NACA 64-215, hard stall: no lift at +-16 and beyond.
constexpr SectionTable kNaca64215LiftHard{
    0.0f,     0.0f,    0.0f,     0.0f,     0.0f,     0.0f,     0.0f,    0.0f,     -1.352f,  -1.3045f, -1.247f, -1.181f,
    -1.1079f, -1.029f, -0.9384f, -0.8327f, -0.7176f, -0.5985f, -0.481f, -0.3637f, -0.2429f, -0.1204f, 0.0018f, 0.122f,
    0.2407f,  0.3591f, 0.4764f,  0.5917f,  0.704f,   0.8176f,  0.9332f, 1.0445f,  1.1456f,  1.23f,    1.3019f, 1.3681f,
    1.427f,   1.4769f, 1.516f,   0.0f,     0.0f,     0.0f,     0.0f,    0.0f,     0.0f,     0.0f,     0.0f};
// NACA 64-215, forgiving stall: the lift holds its level past the stall.
constexpr SectionTable kNaca64215LiftEasy{
    -1.066f,  -1.066f,  -1.066f,  -1.066f, -1.1713f, -1.2517f, -1.308f,  -1.3412f, -1.352f, -1.3314f,
    -1.2773f, -1.2012f, -1.1146f, -1.029f, -0.9384f, -0.8327f, -0.7176f, -0.5985f, -0.481f, -0.3637f,
    -0.2429f, -0.1204f, 0.0018f,  0.122f,  0.2407f,  0.3591f,  0.4764f,  0.5917f,  0.704f,  0.8176f,
    0.9332f,  1.0445f,  1.1456f,  1.23f,   1.3072f,  1.384f,   1.4509f,  1.4981f,  1.516f,  1.5008f,
    1.4561f,  1.3837f,  1.2851f,  1.162f,  1.162f,   1.162f,   1.162f};
// least 0.02 at -2.
constexpr SectionTable kNaca64215Drag{
    0.231f,  0.231f,  0.231f,  0.231f,  0.2398f, 0.2451f, 0.2478f, 0.2489f, 0.249f,  0.2403f, 0.2181f, 0.1888f,
    0.1584f, 0.133f,  0.1114f, 0.0893f, 0.0687f, 0.0513f, 0.039f,  0.03f,   0.0229f, 0.02f,   0.0206f, 0.022f,
    0.0262f, 0.0346f, 0.046f,  0.0592f, 0.073f,  0.0891f, 0.1091f, 0.1313f, 0.1542f, 0.176f,  0.2002f, 0.2279f,
    0.254f,  0.2734f, 0.281f,  0.2809f, 0.28f,   0.2775f, 0.2728f, 0.265f,  0.265f,  0.265f,  0.265f};
// NACA 64A010: no drag from -3 to +3.
constexpr SectionTable kNaca64A010Drag{
    0.084f, 0.084f, 0.084f,  0.084f,  0.084f, 0.084f,  0.084f,  0.084f,  0.084f,  0.084f, 0.084f, 0.084f,
    0.084f, 0.084f, 0.0684f, 0.0541f, 0.041f, 0.0289f, 0.018f,  0.0083f, 0.0f,    0.0f,   0.0f,   0.0f,
    0.0f,   0.0f,   0.0f,    0.0084f, 0.018f, 0.0288f, 0.0405f, 0.0533f, 0.0671f, 0.082f, 0.082f, 0.082f,
    0.082f, 0.082f, 0.082f,  0.082f,  0.082f, 0.082f,  0.082f,  0.082f,  0.082f,  0.082f, 0.082f};
// flat plate: odd-symmetric, peaks +-1.278 at +-15.
constexpr SectionTable kPlateLift{-0.989f,  -0.989f,  -0.989f,  -0.989f,  -1.0921f, -1.173f,  -1.2311f, -1.2662f,
                                  -1.278f,  -1.2606f, -1.2147f, -1.1501f, -1.0763f, -1.003f,  -0.9245f, -0.8321f,
                                  -0.7311f, -0.6267f, -0.524f,  -0.4229f, -0.3199f, -0.2151f, -0.1084f, 0.0f,
                                  0.1084f,  0.2151f,  0.3199f,  0.4229f,  0.524f,   0.6267f,  0.7311f,  0.8321f,
                                  0.9245f,  1.003f,   1.0763f,  1.1501f,  1.2147f,  1.2606f,  1.278f,   1.2662f,
                                  1.2311f,  1.173f,   1.0921f,  0.989f,   0.989f,   0.989f,   0.989f};
// most 0.285 at +18.
constexpr SectionTable kPlateDrag{
    0.264f,  0.264f,  0.264f,  0.264f,  0.2634f, 0.2617f, 0.2589f, 0.2553f, 0.251f,  0.2399f, 0.2189f, 0.1924f,
    0.165f,  0.141f,  0.1192f, 0.0964f, 0.0748f, 0.0563f, 0.043f,  0.033f,  0.0238f, 0.0161f, 0.0109f, 0.009f,
    0.0112f, 0.017f,  0.0256f, 0.0359f, 0.047f,  0.0614f, 0.0809f, 0.1036f, 0.1273f, 0.15f,   0.1736f, 0.1996f,
    0.225f,  0.2468f, 0.262f,  0.2728f, 0.2815f, 0.285f,  0.2825f, 0.275f,  0.275f,  0.275f,  0.275f};
// TsAGI S-12: peaks near +-5 and falls away beyond.
constexpr SectionTable kTsagiS12Lift{-0.015f,  -0.0166f, -0.019f,  -0.022f,  -0.0255f, -0.0298f, -0.0351f, -0.0414f,
                                     -0.049f,  -0.0596f, -0.0743f, -0.0924f, -0.1133f, -0.136f,  -0.1697f, -0.2163f,
                                     -0.2639f, -0.301f,  -0.316f,  -0.2925f, -0.2321f, -0.1499f, -0.0612f, 0.019f,
                                     0.1035f,  0.2024f,  0.2967f,  0.3672f,  0.395f,   0.3787f,  0.3379f,  0.2847f,
                                     0.2314f,  0.19f,    0.1585f,  0.1281f,  0.1007f,  0.0784f,  0.063f,   0.0527f,
                                     0.0442f,  0.0372f,  0.0316f,  0.027f,   0.0232f,  0.0201f,  0.018f};
// least at 0.
constexpr SectionTable kTsagiS12Drag{
    0.25154f, 0.2298f,  0.2096f,  0.19137f, 0.1746f,  0.1584f, 0.1435f,  0.1304f, 0.11963f, 0.1112f,  0.1043f, 0.0981f,
    0.0918f,  0.08461f, 0.0761f,  0.0669f,  0.0573f,  0.048f,  0.03953f, 0.0308f, 0.0215f,  0.013f,   0.0069f, 0.00447f,
    0.0072f,  0.0141f,  0.0234f,  0.0331f,  0.04159f, 0.0482f, 0.0543f,  0.0605f, 0.0676f,  0.07626f, 0.0896f, 0.1079f,
    0.1277f,  0.1458f,  0.15872f, 0.1664f,  0.172f,   0.1769f, 0.1827f,  0.1909f, 0.2042f,  0.2227f,  0.24405f};
// HQ 2512: most 1.2624 at +11, none from +16.
constexpr SectionTable kHq2512Lift{-0.02578f,  -0.0274f, -0.0296f, -0.032225f, -0.0352f, -0.0386f,  -0.0428f, -0.0483f,
                                   -0.055243f, -0.0689f, -0.0922f, -0.1226f,   -0.1572f, -0.19335f, -0.2434f, -0.3106f,
                                   -0.3786f,   -0.4314f, -0.4526f, -0.4069f,   -0.2898f, -0.1315f,  0.038f,   0.1886f,
                                   0.3265f,    0.4717f,  0.615f,   0.7473f,    0.8593f,  0.9604f,   1.0595f,  1.1473f,
                                   1.2141f,    1.2504f,  1.2624f,  1.2582f,    1.2444f,  1.2188f,   1.1794f,  0.0f,
                                   0.0f,       0.0f,     0.0f,     0.0f,       0.0f,     0.0f,      0.0f};
// linear from 0 at -23 to 0.73493 at -16, back to 0.10499 at -10; none from +16.
constexpr SectionTable kHq2512Drag{0.0f,     0.10499f, 0.20998f, 0.31497f, 0.41996f, 0.52495f, 0.62994f, 0.73493f,
                                   0.62994f, 0.52495f, 0.41996f, 0.31497f, 0.20998f, 0.10499f, 0.0833f,  0.0634f,
                                   0.0468f,  0.0348f,  0.02875f, 0.0265f,  0.0249f,  0.0237f,  0.0227f,  0.02165f,
                                   0.0205f,  0.0193f,  0.0182f,  0.0175f,  0.01718f, 0.0179f,  0.0201f,  0.0232f,
                                   0.0272f,  0.03163f, 0.038f,   0.0474f,  0.0593f,  0.073f,   0.08809f, 0.0f,
                                   0.0f,     0.0f,     0.0f,     0.0f,     0.0f,     0.0f,     0.0f};

// A shared reference to a table that lives as long as the program: nothing is ever freed.
SectionTableRef Share(const SectionTable& table) {
    // This is the aliasing constructor of a shared pointer, given an empty owner: the result
    // points at the table but has no count behind it, so copying or destroying it frees nothing.
    // The pointer is non-null although the use count is 0, so validity must be judged by the
    // pointer. The argument needs static storage, as the tables above have; a temporary would also
    // bind to the parameter and leave the pointer dangling.
    return SectionTableRef(SectionTableRef(), &table);
}

}  // namespace

// The local static is built on the first call, which the language makes thread-safe, and the
// returned reference stays valid until the statics are destroyed at exit. The functions below work
// the same way. Camber shows in this table as a lift of 0.243 at 0 degrees and as unequal peaks,
// 1.569 at +15 against -1.238 at -15. Lift is back to 0 at both ends.
const SectionTableRef& Naca2412Lift() {
    static const SectionTableRef ref = Share(kNaca2412Lift);
    return ref;
}

// Drag also returns to 0 at -23 and +23, the same ends at which this section's lift vanishes. At 0
// degrees it is 0.02, a little above the minimum.
const SectionTableRef& Naca2412Drag() {
    static const SectionTableRef ref = Share(kNaca2412Drag);
    return ref;
}

// The drop is a single step: entry 38 (+15) holds 1.516 and entry 39 (+16) holds 0. The negative
// side does the same between -15 and -16.
const SectionTableRef& Naca64215LiftHard() {
    static const SectionTableRef ref = Share(kNaca64215LiftHard);
    return ref;
}

// Equal to the hard-stall table from -10 to +10 and at +-15, with slightly larger lift between
// those points. Past +15 it declines to 1.162 at +20 and stays there, about 77 percent of the
// peak; the negative side settles at -1.066.
const SectionTableRef& Naca64215LiftEasy() {
    static const SectionTableRef ref = Share(kNaca64215LiftEasy);
    return ref;
}

// Drag does not vanish with the hard-stall lift: at +16 it is 0.2809 while that lift table reads
// 0. From +20 it holds 0.265, and from -20 outwards 0.231.
const SectionTableRef& Naca64215Drag() {
    static const SectionTableRef ref = Share(kNaca64215Drag);
    return ref;
}

const SectionTableRef& Naca64A010Drag() {
    static const SectionTableRef ref = Share(kNaca64A010Drag);
    return ref;
}

// With no camber the entry at 0 degrees is exactly 0. Beyond the peaks lift eases to 0.989 in size
// at +-20 and holds that to the ends.
const SectionTableRef& PlateLift() {
    static const SectionTableRef ref = Share(kPlateLift);
    return ref;
}

// Unlike the plate's lift, the drag is not mirrored: it is 0.251 at -15 but 0.262 at +15. The
// minimum is 0.009 at 0 degrees, so a plate edge-on to the flow still has some drag.
const SectionTableRef& PlateDrag() {
    static const SectionTableRef ref = Share(kPlateDrag);
    return ref;
}

// The peaks are low and uneven, -0.316 at -5 and 0.395 at +5. By +10 lift has halved to 0.19, and
// at +23 it is 0.018, small but not zero.
const SectionTableRef& TsagiS12Lift() {
    static const SectionTableRef ref = Share(kTsagiS12Lift);
    return ref;
}

// Drag grows steadily from 0.00447 at 0 degrees to the ends, 0.25154 at -23 and 0.24405 at +23, so
// it keeps rising where this section's lift fades.
const SectionTableRef& TsagiS12Drag() {
    static const SectionTableRef ref = Share(kTsagiS12Drag);
    return ref;
}

// Strongly one-sided: -0.4526 at -5 is the negative peak, and lift at 0 degrees is already 0.1886.
// The stall on the positive side is abrupt, from 1.1794 at +15 to 0 at +16.
const SectionTableRef& Hq2512Lift() {
    static const SectionTableRef ref = Share(kHq2512Lift);
    return ref;
}

// Each degree of the two ramps changes drag by 0.10499, so -20 gives 3 x 0.10499 = 0.31497. The
// least value between the ramps and the cut-off is 0.01718 at +5. Drag stops at +16 together with
// the lift, so from there both tables read 0.
const SectionTableRef& Hq2512Drag() {
    static const SectionTableRef ref = Share(kHq2512Drag);
    return ref;
}

}  // namespace sortie::section_tables
