// The C++ side of the module's ensemble tests: decomposes a signal read from
// a file with Eemd or Ceemdan and writes what they made.
//
//   ensemble_file eemd|ceemdan IN OUT MEMBERS NOISE MODES SEED THREADS
//
// IN holds n, then x[0..n-1], then y[0..n-1]; OUT receives the mode count k,
// then the k modes, then the residue. MODES 0 is the engine's default count.
// Counts are 64-bit integers, values raw doubles, all in the machine's byte
// order.
#include "engine/Ensemble.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool Read(std::FILE* f, void* data, std::size_t bytes)
{
    return std::fread(data, 1, bytes, f) == bytes;
}

bool Write(std::FILE* f, const void* data, std::size_t bytes)
{
    return std::fwrite(data, 1, bytes, f) == bytes;
}

} // namespace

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

    std::FILE* in = std::fopen(argv[2], "rb");
    std::int64_t n = 0;
    if (in == nullptr || !Read(in, &n, sizeof n) || n < 0) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    const auto length = static_cast<std::size_t>(n);
    std::vector<double> x(length), y(length);
    const bool complete = Read(in, x.data(), length * sizeof(double)) &&
                          Read(in, y.data(), length * sizeof(double));
    std::fclose(in);
    if (!complete) {
        std::fprintf(stderr, "%s is shorter than its count says\n", argv[2]);
        return 1;
    }

    const bool eemd = std::strcmp(argv[1], "eemd") == 0;
    const EnsembleResult result = eemd ? Eemd(static_cast<int>(n), x.data(), y.data(), options)
                                       : Ceemdan(static_cast<int>(n), x.data(), y.data(), options);

    std::FILE* out = std::fopen(argv[3], "wb");
    const std::int64_t modes = result.modeCount;
    bool written = out != nullptr && Write(out, &modes, sizeof modes) &&
                   Write(out, result.modes.data(), result.modes.size() * sizeof(double)) &&
                   Write(out, result.residue.data(), length * sizeof(double));
    if (out != nullptr)
        written = std::fclose(out) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
