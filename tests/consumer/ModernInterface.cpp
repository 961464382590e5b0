// The library as a C++ program of today uses it: everything from <emd/emd.h>,
// the window's signal decomposed by emd::Decompose and by CEEMDAN on two
// threads, each checked to add back up to the signal. Exits 1 if one does not.
#include <emd/TestSignal.h>
#include <emd/emd.h>
#include "WindowSignal.h"

#include <cstdio>
#include <cstring>
#include <vector>

// <emd/emd.h> brings none of the window's global names: were HHT or SPLINE
// declared by it, these would not compile.
struct HHT {};
struct SPLINE {};

namespace {

double WorstError(const emd::SampledSignal& s, const emd::Decomposition& d)
{
    std::vector<const double*> modes;
    for (std::size_t k = 0; k < d.modeCount; ++k)
        modes.push_back(d.Mode(k).data());
    return WorstReconstructionError(s.y, d.residue.data(), modes);
}

} // namespace

int main()
{
    const emd::SampledSignal s = emd::TestSignal(emd::kDefaultComponents, 2000, 1u);
    const emd::Decomposition plain = emd::Decompose(s.y, emd::Span<const double>(s.x));

    emd::EnsembleOptions options;
    options.members = 4;
    options.threads = 2;
    const emd::Decomposition ceemdan = emd::Ceemdan(s.y, emd::Span<const double>(s.x), options);

    const double plainError = WorstError(s, plain);
    const double ceemdanError = WorstError(s, ceemdan);
    std::printf("emd %s: %zu modes (%zu passes for the first), CEEMDAN %zu modes; "
                "they add back up to within %g and %g\n",
                emd::kVersion, plain.modeCount, plain.facts.at(0).passes, ceemdan.modeCount,
                plainError, ceemdanError);
    // The library loaded is the one these headers describe.
    if (std::strcmp(emd::Version(), emd::kVersion) != 0) {
        std::printf("headers of emd %s, library of emd %s\n", emd::kVersion, emd::Version());
        return 1;
    }
    return plain.modeCount > 0 && ceemdan.modeCount > 0 && plainError < 1e-9 && ceemdanError < 1e-9
               ? 0
               : 1;
}
