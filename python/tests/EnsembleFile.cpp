// The C++ side of the module's ensemble tests: decomposes a signal read from
// a file with Eemd or Ceemdan and writes what they made.
//
//   ensemble_file eemd|ceemdan IN OUT MEMBERS NOISE MODES SEED THREADS
//
// IN holds n, then x[0..n-1], then y[0..n-1]; OUT receives the mode count k,
// then the k modes, then the residue. MODES 0 is the engine's default count.
// Counts are 64-bit integers, values raw doubles, all in the machine's byte
// order.
#include "ArrayFile.h"
#include "engine/Ensemble.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    const bool known = argc == 9 && (std::strcmp(argv[1], "eemd") == 0 ||
                                     std::strcmp(argv[1], "ceemdan") == 0);
    if (!known) {
        std::fprintf(stderr, "usage: %s eemd|ceemdan IN OUT MEMBERS NOISE MODES SEED THREADS\n",
                     argv[0]);
        return 2;
    }
    EnsembleOptions options;
    options.members = std::atoi(argv[4]);
    options.noise = std::strtod(argv[5], nullptr);
    options.modes = std::atoi(argv[6]);
    options.seed = std::strtoull(argv[7], nullptr, 10);
    options.threads = std::atoi(argv[8]);

    std::vector<double> x, y;
    if (!ReadSignalFile(argv[2], x, y))
        return 1;
    const int n = static_cast<int>(y.size());
    const bool eemd = std::strcmp(argv[1], "eemd") == 0;
    const EnsembleResult result = eemd ? Eemd(n, x.data(), y.data(), options)
                                       : Ceemdan(n, x.data(), y.data(), options);
    return WriteArrayFile(argv[3], result.modeCount,
                          {{result.modes.data(), result.modes.size()},
                           {result.residue.data(), result.residue.size()}})
        ? 0
        : 1;
}
