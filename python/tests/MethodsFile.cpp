// The C++ side of the module's masked sifting and MEMD tests: decomposes
// signals read from files and writes what the engine made.
//
//   methods_file mask IN OUT PHASES AMPLITUDE THREADS F0 [F1 ...]
//       MaskSift with the given frequencies, one absolute amplitude;
//   methods_file iterated IN OUT MASKS FACTOR THREADS
//       IteratedMaskSift with frequencies estimated (mean frequency), the
//       default amplitudes;
//   methods_file memd|bivariate IN0 IN1 OUT DIRECTIONS THREADS
//       Memd of the two channels, or BivariateEmd of IN0 + i IN1 (IN1's x
//       is not read).
//
// IN holds n, then x[0..n-1], then y[0..n-1]. OUT receives the mode count k,
// then the k modes (memd: mode j of channel c at (j * 2 + c) * n), then the
// residue (memd: both channels'), then for masks, each mask's frequency,
// amplitude and mode frequency, and for memd each mode's ratio. THREADS 0 is
// the engine's default. Counts are 64-bit integers, values raw doubles, all
// in the machine's byte order.
#include "ArrayFile.h"
#include <emd/Masked.h>
#include <emd/Multivariate.h>

#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

std::optional<std::size_t> Threads(const char* text)
{
    const auto threads = std::strtoull(text, nullptr, 10);
    return threads > 0 ? std::optional<std::size_t>(threads) : std::nullopt;
}

bool WriteMasked(const char* path, const emd::MaskedDecomposition& r)
{
    std::vector<double> facts;
    for (const emd::MaskFacts& f : r.masks)
        facts.insert(facts.end(), {f.frequency, f.amplitude, f.modeFrequency});
    const emd::Decomposition& d = r.decomposition;
    return WriteArrayFile(path, static_cast<std::int64_t>(d.modeCount),
                          {{d.modes.data(), d.modes.size()},
                           {d.residue.data(), d.residue.size()},
                           {facts.data(), facts.size()}});
}

int Usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s mask IN OUT PHASES AMPLITUDE THREADS F0 [F1 ...]\n"
                 "       %s iterated IN OUT MASKS FACTOR THREADS\n"
                 "       %s memd|bivariate IN0 IN1 OUT DIRECTIONS THREADS\n",
                 program, program, program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 7)
        return Usage(argv[0]);
    const bool mask = std::strcmp(argv[1], "mask") == 0;
    const bool iterated = std::strcmp(argv[1], "iterated") == 0;
    const bool memd = std::strcmp(argv[1], "memd") == 0;
    const bool bivariate = std::strcmp(argv[1], "bivariate") == 0;
    std::vector<double> x, y;
    if (!ReadSignalFile(argv[2], x, y))
        return 1;
    const emd::Span<const double> abscissae(x);

    if (mask && argc >= 8) {
        emd::MaskOptions o;
        o.frequencySource = emd::MaskFrequencies::Given;
        o.phases = std::strtoull(argv[4], nullptr, 10);
        o.amplitudeScale = emd::MaskAmplitudes::Absolute;
        o.amplitudes = {std::strtod(argv[5], nullptr)};
        o.threads = Threads(argv[6]);
        for (int i = 7; i < argc; ++i)
            o.frequencies.push_back(std::strtod(argv[i], nullptr));
        return WriteMasked(argv[3], emd::MaskSift(y, abscissae, o)) ? 0 : 1;
    }
    if (iterated && argc == 7) {
        emd::IteratedMaskOptions o;
        o.masking.masks = std::strtoull(argv[4], nullptr, 10);
        o.masking.frequencyFactor = std::strtod(argv[5], nullptr);
        o.masking.threads = Threads(argv[6]);
        return WriteMasked(argv[3], emd::IteratedMaskSift(y, abscissae, o)) ? 0 : 1;
    }
    if ((memd || bivariate) && argc == 7) {
        std::vector<double> unused, second;
        if (!ReadSignalFile(argv[3], unused, second))
            return 1;
        emd::MemdOptions o;
        o.directions = std::strtoull(argv[5], nullptr, 10);
        o.threads = Threads(argv[6]);
        emd::MultivariateDecomposition r;
        if (memd) {
            const emd::Span<const double> channels[] = {y, second};
            r = emd::Memd(channels, abscissae, o);
        } else {
            std::vector<std::complex<double>> z;
            for (std::size_t i = 0; i < y.size() && i < second.size(); ++i)
                z.emplace_back(y[i], second[i]);
            r = emd::BivariateEmd(z, abscissae, o);
        }
        std::vector<double> ratios;
        for (const emd::ModeFacts& f : r.facts)
            ratios.push_back(f.ratio);
        return WriteArrayFile(argv[4], static_cast<std::int64_t>(r.modeCount),
                              {{r.modes.data(), r.modes.size()},
                               {r.residue.data(), r.residue.size()},
                               {ratios.data(), ratios.size()}})
            ? 0
            : 1;
    }
    return Usage(argv[0]);
}
