// Arbitrary complex rows through the one-walk modulus, phase and frequency
// and through the plain steps: phase and frequency the same bits, the
// modulus too wherever the walk says it took it (exactly where every squared
// modulus lies within 2^-480 .. 2^480). And each angle within the bound of
// the true atan2 (the long double one), the same bits alone as in a lane.
#include "FuzzCheck.h"
#include "SignalDecoder.h"
#include "engine/core/Arctangent.h"
#include "engine/core/PhaseAndFrequency.h"
#include "engine/core/PolarWalk.h"
#include "testing/support/AngleError.h"
#include "testing/support/SameBits.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const int kMaxSamples = 5000;

bool Same(const std::vector<double>& a, const std::vector<double>& b)
{
    return !support::FirstBitDifference(a, b);
}

void CheckAngles(const std::vector<double>& re, const std::vector<double>& im)
{
    using emd::detail::Arctangent;
    for (std::size_t i = 0; i + 1 < re.size(); i += 2) {
        const emd::detail::F64x2 lanes =
            Arctangent(emd::detail::Pair(im[i], im[i + 1]), emd::detail::Pair(re[i], re[i + 1]));
        CHECK(support::SameBits(Low(lanes), Arctangent(im[i], re[i])));
        CHECK(support::SameBits(High(lanes), Arctangent(im[i + 1], re[i + 1])));
    }
    for (std::size_t i = 0; i < re.size(); ++i) {
        const double angle = Arctangent(im[i], re[i]);
        if (std::isnan(re[i]) || std::isnan(im[i]))
            CHECK(std::isnan(angle));
        else if (std::isfinite(re[i]) && std::isfinite(im[i]))
            CHECK(support::UlpsFromTrueAngle(angle, im[i], re[i]) <= 0.75L);
        else
            CHECK(support::SameBits(angle, std::atan2(im[i], re[i])));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The bytes' two halves make the real and the imaginary parts.
    const FuzzSignal first = DecodeSignal(data, size / 2, kMaxSamples);
    const FuzzSignal second = DecodeSignal(data + size / 2, size - size / 2, kMaxSamples);
    const std::size_t n = std::min(first.y.size(), second.y.size());
    if (n == 0)
        return 0;
    const std::vector<double> re(first.y.begin(), first.y.begin() + static_cast<std::ptrdiff_t>(n));
    const std::vector<double> im(second.y.begin(), second.y.begin() + static_cast<std::ptrdiff_t>(n));
    const double step = n > 1 ? first.x[1] - first.x[0] : 1.0;

    std::vector<double> modulus(n), phase(n), frequency(n);
    std::vector<double> plainModulus(n), plainPhase(n), plainFrequency(n);
    emd::detail::Modulus(re.data(), im.data(), n, plainModulus.data());
    emd::detail::UnwrappedPhase(re.data(), im.data(), n, plainPhase.data());
    emd::detail::FrequencyFromPhase(plainPhase.data(), n, step, plainFrequency.data());
    const bool taken = emd::detail::PolarWalk(re.data(), im.data(), n, step,
                                              {modulus.data(), phase.data(), frequency.data()});
    CHECK(Same(phase, plainPhase));
    CHECK(Same(frequency, plainFrequency));
    bool inRange = true;
    for (std::size_t i = 0; i < n; ++i) {
        const double square = re[i] * re[i] + im[i] * im[i];
        inRange = inRange && square >= 0x1p-480 && square <= 0x1p480;
    }
    CHECK(taken == inRange);
    if (taken)
        CHECK(Same(modulus, plainModulus));

    // The phase over the quadrature itself.
    std::vector<double> inPlace = im;
    emd::detail::PolarWalk(re.data(), inPlace.data(), n, step, {nullptr, inPlace.data(), frequency.data()});
    CHECK(Same(inPlace, plainPhase));
    CHECK(Same(frequency, plainFrequency));

    CheckAngles(re, im);
    return 0;
}
