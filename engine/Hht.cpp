// Empirical mode decomposition by sifting.
#include "engine/Hht.h"

#include "engine/SiftPass.h"
#include "engine/SiftRules.h"

#include <algorithm>
#include <cstddef>

using emd::detail::FirstStepFlat;
using emd::detail::NearlyFlat;
using emd::detail::PassEnergy;

namespace {

const int kModesCapacity = 100;
const int kSiftPassLimit = 100;

// +1 for a rising step, -1 otherwise: a zero or undefined (NaN) difference
// counts as falling.
inline int SlopeSign(double d)
{
    return d > 0.0 ? 1 : -1;
}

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

} // namespace

HHT::HHT(int n, double* x, double* y, int minExtrema, double threshold)
    : N(n), X(x), Y(y), ModesQty(0),
      Residue(nullptr), Modes(nullptr), H(nullptr), Upper(nullptr), Lower(nullptr),
      MinExtrema(minExtrema), MaxModes(kModesCapacity), Threshold(threshold), Ratio(0.0),
      MaxSiftIter(kSiftPassLimit), KnotsQty(0), KnotIdx(nullptr), CurSpline(nullptr)
{
    try {
        Residue = NewArray<double>(N);
        H = NewArray<double>(N);
        Upper = NewArray<double>(N);
        Lower = NewArray<double>(N);
        KnotIdx = NewZeroedArray<int>(N); // no search yet: no knots, then zeros
        Modes = NewZeroedArray<double*>(MaxModes);
        Work = emd::detail::TakeWorkspace(N);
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
    Free(Residue);
    Free(H);
    Free(Upper);
    Free(Lower);
    Free(KnotIdx);
    if (Modes != nullptr) {
        for (int k = 0; k < ModesQty; ++k)
            Free(Modes[k]);
    }
    Free(Modes);
    if (Work)
        emd::detail::ReturnWorkspace(std::move(Work));
}

// The residue is brought up to date (and its reversals counted) once more after
// the last mode, so on return Residue == Y minus every mode, by successive
// subtraction. The residue itself is never counted as a mode.
void HHT::Decompose()
{
    for (;;) {
        if (ModesQty == 0) {
            std::copy(Y, Y + N, Residue);
        } else {
            const double* mode = Modes[ModesQty - 1];
            for (int i = 0; i < N; ++i)
                Residue[i] = Residue[i] - mode[i];
        }
        const int reversals = CountExtrema(Residue);
        if (reversals <= MinExtrema)
            return;
        if (ModesQty >= MaxModes)
            return;
        SiftMode();
    }
}

// Each pass subtracts the mean of the upper and lower envelopes. The mode is
// finished when that mean carries less than Threshold of the component's
// energy, or after MaxSiftIter + 1 passes. A component with no energy at all
// (Eh == 0) has nothing left to sift: its ratio is taken as 0 and the mode ends.
void HHT::SiftMode()
{
    std::copy(Residue, Residue + N, H);
    for (int pass = 0;; ++pass) {
        const bool hasEnergy = SiftPass();
        if (!hasEnergy || Ratio < Threshold)
            break;
        if (pass >= MaxSiftIter)
            break;
    }
    KeepLastKnots();

    double* mode = NewArray<double>(N);
    std::copy(H, H + N, mode);
    Modes[ModesQty] = mode;
    ++ModesQty;
}

// Upper and Lower receive the envelopes (the component itself at the end
// samples, where both envelopes are pinned), and H loses their mean. Em and Eh
// are summed in sample order before H changes; both use the same mean.
bool HHT::SiftPass()
{
    PassEnergy energy{0.0, 0.0};
    if (N >= 3) {
        energy = emd::detail::SiftPass(X, N, *Work, H, Upper, Lower);
    } else {
        // Too few samples for knots: each envelope is the component itself.
        for (int i = 0; i < N; ++i) {
            Upper[i] = H[i];
            Lower[i] = H[i];
            const double mean = (Upper[i] + Lower[i]) * 0.5;
            energy.mean += mean * mean;
            energy.component += H[i] * H[i];
            H[i] = H[i] - mean;
        }
    }
    const bool hasEnergy = energy.component != 0.0;
    Ratio = hasEnergy ? energy.mean / energy.component : 0.0;
    return hasEnergy;
}

void HHT::KeepLastKnots()
{
    KnotsQty = 0;
    if (N >= 3) {
        const emd::detail::KnotList& minima = Work->minima;
        KnotsQty = minima.count;
        std::copy(minima.index.get(), minima.index.get() + minima.count, KnotIdx);
    }
    std::fill(KnotIdx + KnotsQty, KnotIdx + std::max(N, KnotsQty), 0);
}

int HHT::CountExtrema(const double* v)
{
    if (N < 3)
        return 0;
    int previous = SlopeSign(v[1] - v[0]);
    int count = 0;
    for (int j = 1; j <= N - 2; ++j) {
        const int s = SlopeSign(v[j + 1] - v[j]);
        count += s != previous;
        previous = s;
    }
    return count;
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
