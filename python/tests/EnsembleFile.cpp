// The C++ side of the module's ensemble tests: decomposes a signal read from
// a file with Eemd or Ceemdan and writes what they made.
//
//   ensemble_file eemd|ceemdan IN OUT MEMBERS NOISE MODES SEED THREADS
//
// IN holds n, then x[0..n-1], then y[0..n-1]; OUT receives the mode count k,
// then the k modes, then the residue. MODES and THREADS 0 are the engine's
// defaults.
// Counts are 64-bit integers, values raw doubles, all in the machine's byte
// order.
#include "ArrayFile.h"
#include <emd/Ensemble.h>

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
    emd::EnsembleOptions options;
    options.members = std::strtoull(argv[4], nullptr, 10);
    options.noise = std::strtod(argv[5], nullptr);
    if (const auto modes = std::strtoull(argv[6], nullptr, 10); modes > 0)
        options.modes = modes;
    options.seed = std::strtoull(argv[7], nullptr, 10);
    if (const auto threads = std::strtoull(argv[8], nullptr, 10); threads > 0)
        options.threads = threads;

    std::vector<double> x, y;
    if (!ReadSignalFile(argv[2], x, y))
        return 1;
    const bool eemd = std::strcmp(argv[1], "eemd") == 0;
    const emd::Span<const double> abscissae(x);
    const emd::Decomposition result = eemd ? emd::Eemd(y, abscissae, options)
                                           : emd::Ceemdan(y, abscissae, options);
    return WriteArrayFile(argv[3], static_cast<std::int64_t>(result.modeCount),
                          {{result.modes.data(), result.modes.size()},
                           {result.residue.data(), result.residue.size()}})
        ? 0
        : 1;
}
