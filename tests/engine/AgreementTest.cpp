// The engine against the plain step-by-step decomposition: same modes, same
// residue, bit for bit, on signals of every character.
#include "tests/reference/ReferenceEmd.h"
#include "engine/Hht.h"
#include "signal/TestSignal.h"
#include "tests/support/DefaultSignal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::function<std::vector<double>()> make;
};

std::ostream& operator<<(std::ostream& os, const Case& c)
{
    return os << c.name;
}

std::vector<double> Abscissae(std::size_t n)
{
    std::vector<double> x(n);
    for (std::size_t i = 1; i < n; ++i)
        x[i] = x[i - 1] + 0.001;
    return x;
}

std::vector<double> TestSignal(double kPh, double kAmp)
{
    SignalComponent comps[7];
    for (int j = 0; j < 7; ++j)
        comps[j] = {kDefaultComponents[j].Fr, kDefaultComponents[j].Amp, kPh, kAmp};
    return FirstSignal(comps).y;
}

// Small integers: long plateaus, repeated values, flat runs at the ends.
std::vector<double> Plateaus(std::size_t n)
{
    std::vector<double> y(n);
    unsigned state = 2024;
    for (double& v : y) {
        state = state * 1103515245u + 12345u;
        v = static_cast<double>((state >> 16) % 4);
    }
    return y;
}

// Steps far below 1e-20 riding on a slow wave.
std::vector<double> TinySteps(std::size_t n)
{
    std::vector<double> y(n);
    for (std::size_t i = 0; i < n; ++i)
        y[i] = 1e-25 * static_cast<double>((i * 7919) % 13) + ((i / 50) % 2 ? 1.0 : 0.0);
    return y;
}

const Case kCases[] = {
    {"DefaultJitteredSignal", [] { return TestSignal(0.01, 2); }},
    {"PureSumOfSines", [] { return TestSignal(0, 0); }},
    {"Plateaus", [] { return Plateaus(600); }},
    {"TinySteps", [] { return TinySteps(400); }},
    {"FiveSamples", [] { return std::vector<double>{0, 1, 0, 1, 0}; }},
    {"PlateauAtStart", [] { return std::vector<double>{0, 0, 1e-30, 1, 0, 1, 0, 1, 0}; }},
};

class Agreement : public ::testing::TestWithParam<Case> {};

TEST_P(Agreement, EngineRoundsExactlyAsTheStepByStepDecomposition)
{
    std::vector<double> y = GetParam().make();
    std::vector<double> x = Abscissae(y.size());
    const reference::Decomposition expected = reference::Decompose(x, y, 2, 0.0015);

    HHT hht(static_cast<int>(y.size()), x.data(), y.data(), 2, 0.0015);
    hht.Decompose();

    ASSERT_EQ(hht.ModesQty, static_cast<int>(expected.modes.size()));
    for (int k = 0; k < hht.ModesQty; ++k)
        ASSERT_EQ(std::vector<double>(hht.Modes[k], hht.Modes[k] + hht.N), expected.modes[k]) << "mode " << k;
    EXPECT_EQ(std::vector<double>(hht.Residue, hht.Residue + hht.N), expected.residue);
}

INSTANTIATE_TEST_SUITE_P(Signals, Agreement, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
