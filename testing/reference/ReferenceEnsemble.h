// EEMD and CEEMDAN as their header defines them (include/emd/Ensemble.h),
// one member after the other on one thread: the engine's noise stream, the
// plain step-by-step decomposition for every sifting, and every sum written
// out in member order. The engine runs its members on many threads, keeps one
// sifting workspace per thread, carries each member's noise residue from
// round to round and folds members as they come; it must still give these
// bits.
#pragma once

#include "testing/reference/ReferenceEmd.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace reference {

struct EnsembleSettings {
    std::size_t members; // I
    double noise;        // eps
    std::size_t modes;   // K
    std::uint64_t seed;
    Rules sifting = {}; // each member's; its mode limits are the ensemble's
};

struct EnsembleDecomposition {
    std::vector<std::vector<double>> modes;
    std::vector<double> residue;
};

// w(member): the first n numbers of the stream (seed, member).
std::vector<double> MemberNoise(std::size_t n, std::uint64_t seed, std::size_t member);

EnsembleDecomposition Eemd(const std::vector<double>& x, const std::vector<double>& y,
                           const EnsembleSettings& settings);
EnsembleDecomposition Ceemdan(const std::vector<double>& x, const std::vector<double>& y,
                              const EnsembleSettings& settings);

} // namespace reference
