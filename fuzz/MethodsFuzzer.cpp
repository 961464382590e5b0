// Masked sifting, iterated masking and multivariate EMD of arbitrary
// signals, under rules the first bytes choose: finite input gives finite
// modes (or emd::Overflow near the top of the range, FiniteOutput.h), the
// modes and residue add back up to the signal, and short signals are
// decomposed bit for bit as the step-by-step reference decomposes them
// (testing/reference/ReferenceMethods.h). The second channel of the
// multivariate signal is the first one reversed, shifted by a byte's worth.
#include "FiniteOutput.h"
#include "FuzzCheck.h"
#include "SignalDecoder.h"

#include <emd/Errors.h>
#include <emd/Masked.h>
#include <emd/Multivariate.h>

#include "testing/reference/ReferenceMethods.h"
#include "testing/reference/RulesOfOptions.h"
#include "testing/support/SameBits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

const int kMaxSamples = 400;
const std::size_t kReferenceSamples = 120;

bool Same(emd::Span<const double> a, const std::vector<double>& b)
{
    return !support::FirstBitDifference(a, b);
}

bool MayOverflow(const std::vector<double>& y)
{
    return !(LargestMagnitude(y) <= kSafeMagnitude);
}

// The rules from one byte: the stop rule, the plateau rule, the flat step
// and the spline; few passes and modes, so that the reference stays quick.
emd::SiftOptions Rules(std::uint8_t byte)
{
    emd::SiftOptions o;
    o.stop = static_cast<emd::StopRule>(byte % 5);
    o.plateaus = static_cast<emd::Plateaus>(byte / 5 % 2);
    o.flatStep = static_cast<emd::FlatStep>(byte / 10 % 2);
    o.spline = static_cast<emd::EnvelopeSpline>(byte / 20 % 2);
    o.maxPasses = 8;
    o.maxModes = 5;
    return o;
}

// The modes and residue add back up to the signal, to rounding: relative
// to the values summed, and absolute for values below the normal range,
// which round to the subnormals' spacing twice: at the scale the methods
// work at (the signal over its largest magnitude), and again where a mode
// or the residue scaled back to the signal's scale is subnormal itself.
bool AddsUp(const std::vector<double>& y, const std::vector<double>& modes, const std::vector<double>& residue,
            std::size_t stride, std::size_t offset, std::size_t count, double largest)
{
    const std::size_t n = y.size();
    const double subnormalSteps = static_cast<double>(count + 2) *
                                  (std::ldexp(largest, -1070) + std::numeric_limits<double>::denorm_min());
    for (std::size_t i = 0; i < n; ++i) {
        double sum = residue[i];
        double scale = std::fabs(y[i]) + std::fabs(residue[i]);
        for (std::size_t k = 0; k < count; ++k) {
            sum += modes[k * stride + offset + i];
            scale += std::fabs(modes[k * stride + offset + i]);
        }
        if (!(std::fabs(sum - y[i]) <= 1e-12 * static_cast<double>(count + 1) * scale + subnormalSteps))
            return false;
    }
    return true;
}

void CheckMasked(const FuzzSignal& s, std::uint8_t rules, std::uint8_t masks)
{
    emd::IteratedMaskOptions o;
    o.masking.sifting = Rules(rules);
    o.masking.masks = 1 + masks % 2;
    o.masking.phases = 2 + masks / 2 % 3;
    o.masking.frequencyFactor = 1.0 + static_cast<double>(masks / 8 % 4) * 0.2;
    o.masking.threads = 1 + masks / 32 % 3;
    o.maxIterations = 1 + masks / 96;
    o.tolerance = 0.01;
    emd::MaskedDecomposition r;
    try {
        r = emd::IteratedMaskSift(s.y, emd::Span<const double>(s.x), o);
    } catch (const emd::Overflow&) {
        CHECK(MayOverflow(s.y));
        return;
    }
    const emd::Decomposition& d = r.decomposition;
    CHECK(AllFinite(d.modes) && AllFinite(d.residue));
    CHECK(d.modeCount <= o.masking.sifting.maxModes);
    if (!MayOverflow(s.y))
        CHECK(AddsUp(s.y, d.modes, d.residue, s.y.size(), 0, d.modeCount, LargestMagnitude(s.y)));
    if (s.y.size() > kReferenceSamples)
        return;

    const reference::Rules referenceRules = reference::RulesOf(o.masking.sifting);
    const reference::Decomposition first = reference::Decompose(s.x, s.y, referenceRules);
    reference::MaskSettings settings;
    settings.phases = o.masking.phases;
    settings.sifting = referenceRules;
    settings.frequencyFactor = o.masking.frequencyFactor;
    settings.maxIterations = o.maxIterations;
    settings.tolerance = o.tolerance;
    settings.amplitudeFromMode = true;
    for (std::size_t k = 0; k < std::min<std::size_t>(*o.masking.masks, first.modes.size()); ++k) {
        settings.frequencies.push_back(o.masking.frequencyFactor * reference::WeightedFrequency(first.modes[k], s.x));
        settings.amplitudes.push_back(1.6 * reference::WeightedAmplitude(first.modes[k], s.x));
        settings.amplitudeFactors.push_back(1.6);
    }
    const reference::MaskedResult expected = reference::MaskSift(s.x, s.y, settings);
    CHECK(expected.modes.size() == d.modeCount);
    for (std::size_t k = 0; k < d.modeCount; ++k)
        CHECK(Same(d.Mode(k), expected.modes[k]));
    CHECK(Same(d.residue, expected.residue));
}

void CheckMultivariate(const FuzzSignal& s, std::uint8_t rules, std::uint8_t shape)
{
    const std::size_t n = s.y.size();
    std::vector<double> second(s.y.rbegin(), s.y.rend());
    for (double& v : second)
        v = v + static_cast<double>(shape % 7);
    const emd::Span<const double> channels[] = {s.y, second};
    emd::MemdOptions o;
    o.sifting = Rules(rules);
    o.sifting.ends = shape / 7 % 2 == 0 ? emd::Ends::Mirror : emd::Ends::Pinned;
    o.directions = 2 + shape / 14 % 11;
    o.noiseChannels = shape / 154 % 2;
    o.directions = std::max<std::size_t>(o.directions, 2 + o.noiseChannels);
    o.threads = 1 + shape % 2;
    emd::MultivariateDecomposition m;
    try {
        m = emd::Memd(channels, emd::Span<const double>(s.x), o);
    } catch (const emd::Overflow&) {
        CHECK(MayOverflow(s.y) || MayOverflow(second));
        return;
    }
    CHECK(AllFinite(m.modes) && AllFinite(m.residue));
    if (!MayOverflow(s.y) && !MayOverflow(second)) {
        const double largest = std::max(LargestMagnitude(s.y), LargestMagnitude(second));
        CHECK(AddsUp(s.y, m.modes, m.residue, 2 * n, 0, m.modeCount, largest));
        CHECK(AddsUp(second, m.modes, {m.residue.begin() + static_cast<std::ptrdiff_t>(n), m.residue.end()}, 2 * n,
                     n, m.modeCount, largest));
    }
    if (n > kReferenceSamples)
        return;
    reference::MultivariateSettings settings;
    settings.directions = o.directions;
    settings.sifting = reference::RulesOf(o.sifting);
    settings.noiseChannels = o.noiseChannels;
    settings.noise = o.noise;
    const reference::MultivariateResult expected = reference::Memd(s.x, {s.y, second}, settings);
    CHECK(expected.modes.size() == m.modeCount);
    for (std::size_t k = 0; k < m.modeCount; ++k)
        for (std::size_t c = 0; c < 2; ++c)
            CHECK(Same(m.Mode(k, c), expected.modes[k][c]));
    for (std::size_t c = 0; c < 2; ++c)
        CHECK(Same(m.Residue(c), expected.residue[c]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t choice[3] = {0, 0, 0};
    for (std::uint8_t& byte : choice) {
        if (size > 0) {
            byte = *data++;
            --size;
        }
    }
    FuzzSignal s = DecodeSignal(data, size, kMaxSamples);
    // Both methods refuse what is not finite, by their checks; the fuzzer
    // gives them the finite signal the same bytes stand for.
    s.y = FiniteCopy(s.y);
    if (s.y.size() < 3)
        return 0;
    CheckMasked(s, choice[0], choice[1]);
    CheckMultivariate(s, choice[0], choice[2]);
    return 0;
}
