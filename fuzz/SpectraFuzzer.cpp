// Arbitrary finite modes through the Hilbert half: each method's amplitude,
// phase and frequency, and the Hilbert-Huang and marginal spectra, are
// finite; where the modes come near the top of the doubles, emd::Overflow
// may say that a value has no double, and nowhere else. A spectrum may also
// refuse bins it cannot take from the data (no positive frequency to set its
// high limit by), with std::invalid_argument.
#include "FiniteOutput.h"
#include "FuzzCheck.h"
#include "SignalDecoder.h"

#include <emd/Errors.h>
#include <emd/Hilbert.h>
#include <emd/HilbertSpectrum.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

const int kMaxSamples = 4096;

// An amplitude stands at most a few times above its mode (the envelope of a
// jump grows like the logarithm of the record's length); its square, summed
// over a record's samples in one cell, stays a double below this.
constexpr double kSafeForEnergy = 0x1p480;

struct Choices {
    emd::FrequencyMethod method;
    emd::SpectrumPower power;
    std::size_t rows;
    std::size_t timeBins;
    bool logarithmic;
    bool sparse;
};

// One byte: the method, the power, the modes the samples are cut into (1 to
// 3), the time bins (none or 7), log frequency bins, and sparse cells.
Choices DecodeChoices(std::uint8_t byte)
{
    return {static_cast<emd::FrequencyMethod>(byte % 3), byte / 3 % 2 == 0 ? emd::SpectrumPower::Amplitude : emd::SpectrumPower::Energy,
            1 + static_cast<std::size_t>(byte / 6 % 3), byte / 18 % 2 == 0 ? 0U : 7U, byte / 36 % 2 == 1,
            byte / 72 % 2 == 1};
}

void CheckSpectra(const emd::InstantaneousResult& attributes, const std::vector<double>& x, const Choices& c,
                  double largest)
{
    emd::SpectrumOptions options;
    options.power = c.power;
    options.sparse = c.sparse;
    if (c.timeBins > 0)
        options.timeBins.count = c.timeBins;
    options.frequencies.logarithmic = c.logarithmic;
    if (c.logarithmic)
        options.frequencies.low = 1e-3;
    const double safe = c.power == emd::SpectrumPower::Energy ? kSafeForEnergy : kSafeMagnitude;
    try {
        const emd::SpectrumResult s = emd::HilbertHuang(attributes, emd::Span<const double>(x), options);
        CHECK(AllFinite(s.values) && AllFinite(s.cells.value) && AllFinite(s.marginal));
        CHECK(AllFinite(s.frequencyEdges) && AllFinite(s.timeEdges));
        const emd::MarginalResult m = emd::MarginalSpectrum(attributes, emd::Span<const double>(x), options);
        CHECK(AllFinite(m.values));
    } catch (const emd::Overflow&) {
        CHECK(largest >= safe);
    } catch (const std::invalid_argument&) {
        // Bins the data cannot set: allowed, and said.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const Choices c = DecodeChoices(data[0]);
    const FuzzSignal s = DecodeSignal(data + 1, size - 1, kMaxSamples);
    const std::size_t samples = s.y.size() / c.rows;
    // A single sample has no frequency (NaN, as documented).
    if (samples < 2)
        return 0;
    const std::vector<double> modes(FiniteCopy(std::vector<double>(s.y.begin(), s.y.begin() + samples * c.rows)));
    const std::vector<double> x(s.x.begin(), s.x.begin() + samples);
    const double largest = LargestMagnitude(modes);

    emd::InstantaneousOptions options;
    options.method = c.method;
    emd::InstantaneousResult attributes;
    try {
        attributes = emd::Instantaneous(modes, samples, emd::Span<const double>(x), options);
    } catch (const emd::Overflow&) {
        CHECK(largest >= kSafeMagnitude);
        return 0;
    }
    CHECK(AllFinite(attributes.amplitude) && AllFinite(attributes.phase) && AllFinite(attributes.frequency));
    CheckSpectra(attributes, x, c, largest);
    return 0;
}
