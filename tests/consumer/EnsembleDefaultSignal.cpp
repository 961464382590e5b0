// Decomposes the window's default signal by CEEMDAN on two threads through the
// installed package, and checks that the modes and the residue add back up to
// the signal. Exits 1 if they do not.
#include "engine/Ensemble.h"
#include "WindowSignal.h"

#include <cstdio>
#include <vector>

int main()
{
    const int n = 2000;
    const WindowSignal s = GenerateWindowSignal(n);
    EnsembleOptions options;
    options.members = 4;
    options.threads = 2;
    const EnsembleResult result = Ceemdan(n, s.x.data(), s.y.data(), options);

    std::vector<const double*> modes;
    for (int k = 0; k < result.modeCount; ++k)
        modes.push_back(result.Mode(k));
    const double worst = WorstReconstructionError(s.y, result.residue.data(), modes);
    std::printf("CEEMDAN: %d modes; modes plus residue differ from the signal by at most %g\n",
                result.modeCount, worst);
    return result.modeCount > 0 && worst < 1e-9 ? 0 : 1;
}
