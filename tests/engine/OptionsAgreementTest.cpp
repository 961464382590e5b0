// emd::Decompose under every sifting option against the plain step-by-step
// decomposition, which shares no code with the engine: the same modes, the
// same residue and the same facts of every mode (passes, ratio, reversals),
// bit for bit, for each stop rule, end rule, spline, plateau rule and
// flat-step scale, the presets, and the mode and pass limits.
#include "testing/reference/RulesOfOptions.h"
#include "testing/support/SameBits.h"
#include "testing/support/Signals.h"

#include <emd/Decompose.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Signal {
    const char* name;
    std::function<std::vector<double>()> make;
};

// Uniform values in [-0.5, 0.5).
std::vector<double> Noise(std::size_t n, unsigned seed)
{
    return support::Scaled(support::Noise(n, seed), 1.0, -0.5);
}

// Two tones and a trend, with a burst of noise: modes of several scales.
std::vector<double> Tones(std::size_t n)
{
    std::vector<double> v = Noise(n, 3);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i);
        v[i] = std::sin(t * 0.9) + 0.6 * std::sin(t * 0.21 + 1.0) + 0.004 * t + (i > n / 2 ? 0.3 * v[i] : 0.0);
    }
    return v;
}

std::vector<double> Huge(std::size_t n)
{
    std::vector<double> v = Tones(n);
    for (double& value : v)
        value *= 1e300;
    return v;
}

const Signal kSignals[] = {
    {"Tones", [] { return Tones(90); }},
    {"Plateaus", [] { return support::Plateaus(70, 4, 2024); }},
    {"RepeatingPeaks", [] { return support::RepeatingPeaks(80, 16.0); }},
    {"HugeTones", [] { return Huge(60); }},
    {"Noise", [] { return Noise(50, 9); }},
    {"FewSamples", [] { return std::vector<double>{0, 2, 1, 3, 2.5}; }},
};

std::ostream& operator<<(std::ostream& os, const Signal& s)
{
    return os << s.name;
}

void ExpectSameDecomposition(const std::vector<double>& y, const emd::SiftOptions& options, const std::string& what)
{
    std::vector<double> x(y.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = 0.5 * static_cast<double>(i) + 0.25 * std::sin(static_cast<double>(i));
    const emd::Decomposition engine = emd::Decompose(y, emd::Span<const double>(x), options);
    const reference::Decomposition plain = reference::Decompose(x, y, reference::RulesOf(options));
    ASSERT_EQ(engine.modeCount, plain.modes.size()) << what;
    for (std::size_t k = 0; k < engine.modeCount; ++k) {
        ASSERT_EQ(support::BitDifference(engine.Mode(k), plain.modes[k]), "") << what << ": mode " << k;
        EXPECT_EQ(engine.facts[k].passes, static_cast<std::size_t>(plain.facts[k].passes)) << what << ": mode " << k;
        EXPECT_TRUE(support::SameBits(engine.facts[k].ratio, plain.facts[k].ratio)) << what << ": mode " << k;
        EXPECT_EQ(engine.facts[k].reversals, static_cast<std::size_t>(plain.facts[k].reversals)) << what;
    }
    EXPECT_EQ(support::BitDifference(engine.residue, plain.residue), "") << what << ": residue";
}

emd::SiftOptions With(emd::StopRule stop, emd::Ends ends, emd::EnvelopeSpline spline, emd::Plateaus plateaus,
                      emd::FlatStep flatStep)
{
    emd::SiftOptions o;
    o.stop = stop;
    o.ends = ends;
    o.spline = spline;
    o.plateaus = plateaus;
    o.flatStep = flatStep;
    // Enough passes to meet each rule's test, few enough to keep the plain
    // decomposition quick where a rule never meets it.
    o.maxPasses = 30;
    return o;
}

class OptionsAgreement : public ::testing::TestWithParam<Signal> {};

// Every combination of stop rule, ends, spline, plateau rule and flat step.
TEST_P(OptionsAgreement, EveryCombinationOfRules)
{
    const std::vector<double> y = GetParam().make();
    for (const emd::StopRule stop : {emd::StopRule::EnergyRatio, emd::StopRule::StandardDeviation,
                                     emd::StopRule::SNumber, emd::StopRule::FixedPasses, emd::StopRule::Rilling})
        for (const emd::Ends ends : {emd::Ends::Pinned, emd::Ends::Mirror, emd::Ends::Extrapolate})
            for (const emd::EnvelopeSpline spline : {emd::EnvelopeSpline::Natural, emd::EnvelopeSpline::NotAKnot})
                for (const emd::Plateaus plateaus : {emd::Plateaus::Sample, emd::Plateaus::Centre})
                    for (const emd::FlatStep flat : {emd::FlatStep::Absolute, emd::FlatStep::Relative}) {
                        const emd::SiftOptions o = With(stop, ends, spline, plateaus, flat);
                        ExpectSameDecomposition(y, o,
                                                std::string(emd::Name(stop)) + " " + std::string(emd::Name(ends)) +
                                                    " " + std::string(emd::Name(spline)) + " " +
                                                    std::string(emd::Name(plateaus)) + " " +
                                                    std::string(emd::Name(flat)));
                        if (HasFatalFailure())
                            return;
                    }
}

// The presets, the mode limits and parameters at the edges of their rules.
TEST_P(OptionsAgreement, PresetsLimitsAndParameters)
{
    const std::vector<double> y = GetParam().make();
    std::vector<std::pair<std::string, emd::SiftOptions>> cases = {
        {"library defaults", emd::SiftOptions{}},
        {"window", emd::WindowOptions()},
        {"libeemd", emd::LibeemdOptions(y.size())},
    };
    emd::SiftOptions o;
    o.modes = 3;
    cases.push_back({"exactly 3 modes", o});
    o = {};
    o.maxModes = 2;
    cases.push_back({"at most 2 modes", o});
    o = {};
    o.minExtrema = -1;
    o.maxModes = 4;
    cases.push_back({"no reversal limit", o});
    o = {};
    o.threshold = 0.0;
    o.maxPasses = 7;
    cases.push_back({"pass limit only", o});
    o = {};
    o.stop = emd::StopRule::SNumber;
    o.sNumber = 1;
    cases.push_back({"S-number 1", o});
    o = {};
    o.stop = emd::StopRule::Rilling;
    o.rilling = {0.0, 0.0, 1.0};
    o.maxPasses = 5;
    cases.push_back({"Rilling never quiet", o});
    o = {};
    o.stop = emd::StopRule::Rilling;
    o.rilling = {0.3, 3.0, 0.5};
    cases.push_back({"Rilling lenient", o});
    o = {};
    o.stop = emd::StopRule::FixedPasses;
    o.fixedPasses = 40;
    o.maxPasses = 3;
    cases.push_back({"fixed passes beyond the limit", o});
    for (const auto& [name, options] : cases) {
        ExpectSameDecomposition(y, options, name);
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, OptionsAgreement, ::testing::ValuesIn(kSignals),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
