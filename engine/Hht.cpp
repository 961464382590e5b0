// Empirical mode decomposition by sifting: the engine's sifting loop under
// the rules of this class's members.
#include <emd/Hht.h>

#include <emd/Decompose.h>

#include "engine/core/SiftRules.h"
#include "engine/core/Sifter.h"

#include <algorithm>
#include <cstddef>

using emd::detail::FirstStepFlat;
using emd::detail::NearlyFlat;
using emd::detail::SlopeSign;

namespace {

const int kModesCapacity = static_cast<int>(emd::kDefaultMaxModes);
const int kSiftPassLimit = static_cast<int>(emd::kDefaultMaxPasses) - 1;

std::size_t Length(int length)
{
    return length > 0 ? static_cast<std::size_t>(length) : 0;
}

// Sample buffers are written in full before they are read, so clearing them
// would only cost a pass over memory that is about to be overwritten.
template <typename T>
T* NewArray(int length)
{
    return new T[Length(length)];
}

template <typename T>
T* NewZeroedArray(int length)
{
    return new T[Length(length)]();
}

template <typename T>
void Free(T*& p)
{
    if (p != nullptr) {
        delete[] p;
        p = nullptr;
    }
}

// The rules the members hold now: MaxSiftIter + 1 passes at most, since the
// limit is tested before the pass counter grows.
emd::SiftOptions Rules(const HHT& hht)
{
    emd::SiftOptions rules = emd::WindowOptions();
    rules.minExtrema = hht.MinExtrema;
    rules.threshold = hht.Threshold;
    rules.maxModes = Length(hht.MaxModes);
    rules.maxPasses = hht.MaxSiftIter < 0 ? 1 : static_cast<std::size_t>(hht.MaxSiftIter) + 1;
    return rules;
}

// Appends each mode the sifting loop finishes to the object's mode table, in
// its next row of the rows kept beside the residue or, past them, in an array
// of its own, and leaves in Ratio, KnotsQty and KnotIdx what the mode's last
// pass left: its energy ratio and its minima.
class ModeTable final : public emd::detail::ModeSink {
public:
    ModeTable(HHT& hht, const emd::detail::Sifter& sifter, int keptRows)
        : hht_(hht), sifter_(sifter), keptRows_(keptRows)
    {
    }

    void TakeMode(const double* mode, std::size_t n, const emd::ModeFacts& facts) override
    {
        double* kept = hht_.ModesQty < keptRows_ ? hht_.Residue + (hht_.ModesQty + 1) * n
                                                 : NewArray<double>(hht_.N);
        std::copy(mode, mode + n, kept);
        hht_.Modes[hht_.ModesQty] = kept;
        ++hht_.ModesQty;
        hht_.Ratio = facts.ratio;
        KeepLastKnots();
    }

private:
    void KeepLastKnots()
    {
        const emd::detail::KnotList& minima = sifter_.LastMinima();
        hht_.KnotsQty = minima.count;
        std::copy(minima.Index(), minima.Index() + minima.count, hht_.KnotIdx);
        std::fill(hht_.KnotIdx + hht_.KnotsQty, hht_.KnotIdx + std::max(hht_.N, hht_.KnotsQty), 0);
    }

    HHT& hht_;
    const emd::detail::Sifter& sifter_;
    int keptRows_;
};

// The modes that get rows of their own beside the residue, in its block: as
// many as nearly every decomposition of n samples has.
int KeptRows(int n)
{
    return static_cast<int>(std::min<std::size_t>(emd::TypicalModeCount(Length(n)), kModesCapacity));
}

} // namespace

HHT::HHT(int n, double* x, double* y, int minExtrema, double threshold)
    : N(n), X(x), Y(y), ModesQty(0),
      Residue(nullptr), Modes(nullptr), H(nullptr), Upper(nullptr), Lower(nullptr),
      MinExtrema(minExtrema), MaxModes(kModesCapacity), Threshold(threshold), Ratio(0.0),
      MaxSiftIter(kSiftPassLimit), KnotsQty(0), KnotIdx(nullptr), CurSpline(nullptr)
{
    try {
        // The residue and the rows of the modes likely to come are rows of
        // the sifting workspace's one block: freed as one, it is a size the C
        // library's allocator keeps for the next object rather than handing
        // it back to the system. Rows never written cost no memory.
        Work = std::make_unique<emd::detail::Sifter>(Length(N), 1 + static_cast<std::size_t>(KeptRows(N)));
        Residue = Work->CallerRows();
        H = Work->H();
        Upper = Work->Upper();
        Lower = Work->Lower();
        KnotIdx = NewZeroedArray<int>(N); // no search yet: no knots, then zeros
        Modes = NewZeroedArray<double*>(MaxModes);
    } catch (...) {
        Release();
        throw;
    }
}

HHT::~HHT()
{
    Release();
}

void HHT::Release()
{
    Residue = nullptr; // a row of the workspace, as are the first modes
    H = nullptr;
    Upper = nullptr;
    Lower = nullptr;
    Work.reset();
    Free(KnotIdx);
    if (Modes != nullptr) {
        for (int k = KeptRows(N); k < ModesQty; ++k)
            Free(Modes[k]);
    }
    Free(Modes);
}

// The residue is brought up to date (and its reversals counted) once more after
// the last mode, so on return Residue == Y minus every mode, by successive
// subtraction. The residue itself is never counted as a mode.
void HHT::Decompose()
{
    if (ModesQty == 0) {
        std::copy(Y, Y + Length(N), Residue);
    } else {
        const double* mode = Modes[ModesQty - 1];
        for (int i = 0; i < N; ++i)
            Residue[i] = Residue[i] - mode[i];
    }
    ModeTable table(*this, *Work, KeptRows(N));
    Work->Decompose(X, Length(N), Residue, Rules(*this), table, Length(ModesQty));
}

// Each pass subtracts the mean of the upper and lower envelopes. The mode is
// finished when that mean carries less than Threshold of the component's
// energy, or after MaxSiftIter + 1 passes. A component with no energy at all
// (Eh == 0) has nothing left to sift: its ratio is taken as 0 and the mode ends.
void HHT::SiftMode()
{
    const emd::ModeFacts facts = Work->SiftMode(X, Length(N), Residue, Rules(*this));
    ModeTable(*this, *Work, KeptRows(N)).TakeMode(Work->H(), Length(N), facts);
}

int HHT::CountExtrema(const double* v)
{
    return static_cast<int>(emd::detail::CountReversals(v, Length(N)));
}

// A knot that ends a run of nearly flat steps is moved back to the middle of
// the run. That move can land on or before the previous knot (a plateau that
// starts at sample 0, for instance); such a knot is dropped, because the spline
// needs strictly ascending abscissae.
//
// Extrema of a sifted component come at random, so the loop is written without
// branches on them: every candidate is stored at KnotIdx[k] and k advances only
// for a real knot. A candidate that is not kept is overwritten by the next one
// or, at the end, by the last sample.
int HHT::FindExtrema(double* v, int kind)
{
    std::fill(KnotIdx, KnotIdx + std::max(N, 0), 0);
    if (N < 3)
        return 0;

    int k = 1; // KnotIdx[0] is sample 0
    int lastKnot = 0;
    int previous = SlopeSign(v[1] - v[0]);
    int flat = FirstStepFlat(v[0], v[1]) ? 1 : 0;
    for (int j = 1; j <= N - 2; ++j) {
        const double d = v[j + 1] - v[j];
        const int s = SlopeSign(d);
        flat = NearlyFlat(d) ? flat + 1 : 0;
        // A reversal away from `kind` ends an extremum of that kind at j.
        const int knot = j - flat / 2;
        const bool isKnot = (s != previous) & (s != kind) & (knot > lastKnot);
        KnotIdx[k] = knot;
        k += isKnot;
        lastKnot = isKnot ? knot : lastKnot;
        previous = s;
    }
    KnotIdx[k++] = N - 1;
    return k;
}
