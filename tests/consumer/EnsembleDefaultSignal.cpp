// Decomposes the window's default signal by CEEMDAN on two threads through the
// installed package, and checks that the modes and the residue add back up to
// the signal. Exits 1 if they do not.
#include "engine/Ensemble.h"
#include "signal/TestSignal.h"

#include <cmath>
#include <cstdio>
#include <vector>

int main()
{
    const SignalComponent components[7] = {
        {5000, 10, 0.01, 2}, {1000, 10, 0.01, 2}, {500, 10, 0.01, 2}, {100, 10, 0.01, 2},
        {50, 50, 0.01, 2},   {10, 100, 0.01, 2},  {1, 500, 0.01, 2},
    };
    const int n = 2000;
    std::vector<double> x(n), y(n);
    GenerateTestSignal(components, n, x.data(), y.data());

    EnsembleOptions options;
    options.members = 4;
    options.threads = 2;
    const EnsembleResult result = Ceemdan(n, x.data(), y.data(), options);

    double worst = 0.0;
    for (int i = 0; i < n; ++i) {
        double sum = result.residue[i];
        for (int k = 0; k < result.modeCount; ++k)
            sum += result.Mode(k)[i];
        worst = std::fmax(worst, std::fabs(sum - y[i]));
    }
    std::printf("CEEMDAN: %d modes; modes plus residue differ from the signal by at most %g\n",
                result.modeCount, worst);
    return result.modeCount > 0 && worst < 1e-9 ? 0 : 1;
}
