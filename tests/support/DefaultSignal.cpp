#include "tests/support/DefaultSignal.h"

#include <cstdlib>

const SignalComponent kDefaultComponents[7] = {
    {5000, 10, 0.01, 2}, {1000, 10, 0.01, 2}, {500, 10, 0.01, 2}, {100, 10, 0.01, 2},
    {50, 50, 0.01, 2},   {10, 100, 0.01, 2},  {1, 500, 0.01, 2},
};

SampledSignal FirstSignal(const SignalComponent (&components)[7], int n)
{
    std::srand(1);
    const auto length = static_cast<std::size_t>(n);
    SampledSignal s{std::vector<double>(length), std::vector<double>(length)};
    GenerateTestSignal(components, n, s.x.data(), s.y.data());
    return s;
}

SampledSignal FirstDefaultSignal(int n)
{
    return FirstSignal(kDefaultComponents, n);
}
