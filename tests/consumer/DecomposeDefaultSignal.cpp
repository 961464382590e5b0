// Generates the window's default signal, decomposes it and checks that the
// modes and the residue add back up to the signal. Exits 1 if they do not.
// Fails to compile if it can reach the package's private headers.
#include "engine/Hht.h"
#include "signal/TestSignal.h"

// The package offers its public headers alone: the engine's private kernels
// and the project's tests stay out of reach of a program that links it.
#if __has_include("engine/KnotScan.h") || __has_include("engine/F64x2.h") \
    || __has_include("tests/support/DefaultSignal.h")
#error "a private header of the engine package is reachable"
#endif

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

    HHT hht(n, x.data(), y.data(), 2, 0.0015);
    hht.Decompose();

    double worst = 0.0;
    for (int i = 0; i < n; ++i) {
        double sum = hht.Residue[i];
        for (int k = 0; k < hht.ModesQty; ++k)
            sum += hht.Modes[k][i];
        worst = std::fmax(worst, std::fabs(sum - y[i]));
    }
    std::printf("%d modes; modes plus residue differ from the signal by at most %g\n",
                hht.ModesQty, worst);
    return hht.ModesQty > 0 && worst < 1e-9 ? 0 : 1;
}
