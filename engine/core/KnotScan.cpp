// Extremum search for both kinds at once.
//
// A knot is where the slope sign turns. The only sequential part is the run
// counter of flat steps, which moves a knot to the middle of the run it
// ends. A step that is not flat resets that counter, so in a stretch of
// samples without flat steps every knot lies exactly where the slope turns,
// and the turns can be found from the slope signs alone, independently from
// step to step: there both plateau rules agree. The samples are taken 64
// steps at a time: a block without flat steps is done with bit operations on
// its sign mask, any other block by the exact step-by-step rule. The masks of
// whole blocks are taken two steps at a time.
#include "engine/core/KnotScan.h"

#include "engine/core/F64x2.h"
#include "engine/core/SiftRules.h"

#include <algorithm>
#include <cstddef>

namespace emd::detail {
namespace {

const int kBlock = 64;

// What the step-by-step rule carries from one step to the next. The centre
// rule knows no slope until its first step that is not flat.
struct ScanState {
    bool rising;
    int flat;
    bool known;
};

std::uint64_t Bit(int position)
{
    return std::uint64_t{1} << position;
}

std::size_t Words(int n)
{
    return (static_cast<std::size_t>(std::max(n, 0)) + kBlock - 1) / kBlock;
}

// The component's abscissae and values.
struct Samples {
    const double* x;
    const double* v;
};

// The slope of the interval a knot ends is taken as the knot is added, while
// both knots are at hand: a later pass over the list would stream it back
// from memory at large sizes.
void AddKnot(KnotList& list, int sample, double x, double y)
{
    const int count = list.count;
    const int k = list.first + count;
    list.index[k] = sample;
    list.xk[k] = x;
    list.yk[k] = y;
    if (count > 0)
        list.slope[k - 1] = (y - list.yk[k - 1]) / (x - list.xk[k - 1]);
    list.count = count + 1;
}

void AddSample(KnotList& list, Samples s, int sample)
{
    AddKnot(list, sample, s.x[sample], s.v[sample]);
}

void Reset(KnotList& list, Samples s, int n)
{
    std::fill(list.interior, list.interior + Words(n), 0);
    list.first = KnotList::kFront;
    list.count = 0;
    list.framed = true;
    AddSample(list, s, 0);
}

void MarkInterior(KnotList& list, int sample)
{
    list.interior[static_cast<std::size_t>(sample) / kBlock] |= Bit(sample % kBlock);
}

void Append(KnotList& list, Samples s, int sample)
{
    AddSample(list, s, sample);
    MarkInterior(list, sample);
}

// Appends the knots of one block, given as bits from sample `base` on. The
// list's arrays and its last knot are held in locals for the block: its
// stores could otherwise stand, to the compiler, for stores to the list's own
// fields, which it would then read back for every knot.
void AppendBits(KnotList& list, Samples s, int base, std::uint64_t bits)
{
    list.interior[static_cast<std::size_t>(base) / kBlock] |= bits;
    if (bits == 0)
        return;
    int* index = list.index;
    double* xk = list.xk;
    double* yk = list.yk;
    double* slope = list.slope;
    int k = list.first + list.count;
    double xLast = xk[k - 1];
    double yLast = yk[k - 1];
    do {
        const int sample = base + CountTrailingZeros(bits);
        const double x = s.x[sample];
        const double y = s.v[sample];
        index[k] = sample;
        xk[k] = x;
        yk[k] = y;
        slope[k - 1] = (y - yLast) / (x - xLast);
        xLast = x;
        yLast = y;
        ++k;
        bits &= bits - 1;
    } while (bits != 0);
    list.count = k - list.first;
}

// The window's rule: a zero or undefined step falls, and a knot that ends a
// run of nearly flat steps moves back to the run's middle sample; one moved
// onto or before the previous knot of its kind is dropped.
struct SampleRule {
    static constexpr int kFirstStep = 1;

    ScanState Start(const double* v) const
    {
        return {Rising(v[1] - v[0]), FirstStepFlat(v[0], v[1]) ? 1 : 0, true};
    }

    // A step that is not flat resets the run before the knot it may end is
    // placed, so a block without flat steps never needs the run before it.
    static bool BlockByBits(const ScanState&)
    {
        return true;
    }

    unsigned FlatLanes(F64x2 d, unsigned) const
    {
        return NearlyFlatLanes(d, limitLanes);
    }

    bool Flat(double d) const
    {
        return NearlyFlat(d, limit);
    }

    void Step(Samples s, int j, ScanState& state, KnotList& maxima, KnotList& minima) const
    {
        const double d = s.v[j + 1] - s.v[j];
        const bool rising = Rising(d);
        state.flat = NearlyFlat(d, limit) ? state.flat + 1 : 0;
        if (rising != state.rising) {
            KnotList& list = rising ? minima : maxima;
            const int knot = j - state.flat / 2;
            if (knot > list.index[list.first + list.count - 1])
                Append(list, s, knot);
        }
        state.rising = rising;
    }

    double limit;
    F64x2 limitLanes;
};

// libeemd's rule: flat steps keep the slope, and the extremum of a flat run
// sits at the run's centre, between two samples when the run has an odd
// number of steps.
struct CentreRule {
    static constexpr int kFirstStep = 0;

    ScanState Start(const double*) const
    {
        return {false, 0, false};
    }

    // The first turn of a block sits at the centre of the flat run before
    // it, which the bits of the block cannot place: only a block that starts
    // with a known slope and no run goes by its bits.
    static bool BlockByBits(const ScanState& state)
    {
        return state.known && state.flat == 0;
    }

    unsigned FlatLanes(F64x2 d, unsigned rising) const
    {
        return ~(rising | FallingLanes(d)) & 3u;
    }

    bool Flat(double d) const
    {
        return !Rising(d) && !Falling(d);
    }

    // The knot of the run of samples a to j: its abscissa is the run's
    // centre, and its sample the last one at or before that.
    static void AppendCentre(KnotList& list, Samples s, int a, int j)
    {
        const double centre = PlateauCentre(s.x[a], s.x[j]);
        int sample = a;
        while (sample < j && s.x[sample + 1] <= centre)
            ++sample;
        AddKnot(list, sample, centre, s.v[j]);
        MarkInterior(list, sample);
    }

    void Step(Samples s, int j, ScanState& state, KnotList& maxima, KnotList& minima) const
    {
        const double d = s.v[j + 1] - s.v[j];
        if (Flat(d)) {
            ++state.flat;
            return;
        }
        const bool rising = Rising(d);
        if (state.known && rising != state.rising)
            AppendCentre(rising ? minima : maxima, s, j - state.flat, j);
        state = {rising, 0, true};
    }
};

// Bit t of rising: step base+t rises; of flat: it is flat by the rule. For
// the 64 steps of a whole block.
template <typename Rule>
void MaskBlock(const Rule& rule, const double* v, int base, std::uint64_t& rising, std::uint64_t& flat)
{
    rising = 0;
    flat = 0;
    for (int t = 0; t < kBlock; t += 2) {
        const F64x2 d = Load(v + base + t + 1) - Load(v + base + t);
        const unsigned risingPair = RisingLanes(d);
        rising |= static_cast<std::uint64_t>(risingPair) << t;
        flat |= static_cast<std::uint64_t>(rule.FlatLanes(d, risingPair)) << t;
    }
}

// The same for the steps first to last - 1 of a partial block.
template <typename Rule>
void MaskPartialBlock(const Rule& rule, const double* v, int base, int first, int last,
                      std::uint64_t& rising, std::uint64_t& flat)
{
    rising = 0;
    flat = 0;
    for (int j = first; j < last; ++j) {
        const double d = v[j + 1] - v[j];
        rising |= static_cast<std::uint64_t>(Rising(d)) << (j - base);
        flat |= static_cast<std::uint64_t>(rule.Flat(d)) << (j - base);
    }
}

// With minimaWanted false, the blocks read by their bits add no minima: the
// step-by-step rule still needs the list's last knot of each kind, so minima
// is then scratch, whose knots are some of the minima.
template <typename Rule>
void Scan(const Rule& rule, const double* x, const double* v, int n, KnotList& maxima, KnotList& minima,
          bool minimaWanted)
{
    const Samples s{x, v};
    Reset(maxima, s, n);
    Reset(minima, s, n);
    ScanState state = rule.Start(v);

    // Steps kFirstStep to n-2, in blocks aligned on the bit words.
    for (int base = 0; base < n - 1; base += kBlock) {
        const int first = std::max(base, Rule::kFirstStep);
        const int last = std::min(base + kBlock, n - 1);
        std::uint64_t rising;
        std::uint64_t flat;
        if (first == base && last == base + kBlock)
            MaskBlock(rule, v, base, rising, flat);
        else
            MaskPartialBlock(rule, v, base, first, last, rising, flat);
        if (flat != 0 || !Rule::BlockByBits(state)) {
            for (int j = first; j < last; ++j)
                rule.Step(s, j, state, maxima, minima);
            continue;
        }
        const std::uint64_t valid = (last - base == kBlock ? ~std::uint64_t{0} : Bit(last - base) - 1)
            & ~(Bit(first - base) - 1);
        const std::uint64_t before = (rising << 1) | (state.rising ? Bit(first - base) : 0);
        AppendBits(maxima, s, base, before & ~rising & valid);
        if (minimaWanted)
            AppendBits(minima, s, base, ~before & rising & valid);
        state.rising = (rising >> (last - 1 - base)) & 1u;
        state.flat = 0;
    }

    AddSample(maxima, s, n - 1);
    AddSample(minima, s, n - 1);
    maxima.interiorCount = maxima.count - 2;
    minima.interiorCount = minima.count - 2;
}

} // namespace

namespace {

std::size_t Entries(int n)
{
    return KnotCapacity(n) + KnotList::kFront + KnotList::kBack;
}

} // namespace

KnotList::KnotList(int n, WorkspaceBlock& block)
    : index(block.Take<int>(Entries(n))), xk(block.Take<double>(Entries(n))),
      yk(block.Take<double>(Entries(n))), slope(block.Take<double>(Entries(n))),
      interior(block.Take<std::uint64_t>(Words(n)))
{
}

std::size_t KnotList::Bytes(int n)
{
    return WorkspaceBlock::Bytes<int>(Entries(n)) + 3 * WorkspaceBlock::Bytes<double>(Entries(n)) +
           WorkspaceBlock::Bytes<std::uint64_t>(Words(n));
}

void ScanKnots(const double* x, const double* v, int n, Plateaus plateaus, double flatLimit,
               KnotList& maxima, KnotList& minima)
{
    if (plateaus == Plateaus::Centre)
        Scan(CentreRule{}, x, v, n, maxima, minima, true);
    else
        Scan(SampleRule{flatLimit, Splat(flatLimit)}, x, v, n, maxima, minima, true);
}

void ScanMaxima(const double* x, const double* v, int n, Plateaus plateaus, double flatLimit, KnotList& maxima,
                KnotList& scratch)
{
    if (plateaus == Plateaus::Centre)
        Scan(CentreRule{}, x, v, n, maxima, scratch, false);
    else
        Scan(SampleRule{flatLimit, Splat(flatLimit)}, x, v, n, maxima, scratch, false);
}

// Whole blocks of samples none of which is zero are counted by their sign
// masks, the others sample by sample.
std::size_t CountZeroCrossings(const double* v, std::size_t n)
{
    std::size_t crossings = 0;
    int sign = 0; // of the last sample that was not zero: +1, -1, or 0 before any
    std::size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        std::uint64_t positive = 0;
        std::uint64_t negative = 0;
        for (int t = 0; t < kBlock; t += 2) {
            const F64x2 pair = Load(v + i + static_cast<std::size_t>(t));
            positive |= static_cast<std::uint64_t>(PositiveLanes(pair)) << t;
            negative |= static_cast<std::uint64_t>(NegativeLanes(pair)) << t;
        }
        if ((positive | negative) == ~std::uint64_t{0} && sign != 0) {
            const std::uint64_t before = (positive << 1) | (sign > 0 ? 1u : 0u);
            crossings += static_cast<std::size_t>(PopCount(before ^ positive));
            sign = positive >> 63 ? 1 : -1;
            continue;
        }
        for (int t = 0; t < kBlock; ++t) {
            const double value = v[i + static_cast<std::size_t>(t)];
            const int s = Positive(value) ? 1 : Negative(value) ? -1 : 0;
            crossings += s != 0 && sign != 0 && s != sign;
            sign = s != 0 ? s : sign;
        }
    }
    for (; i < n; ++i) {
        const int s = Positive(v[i]) ? 1 : Negative(v[i]) ? -1 : 0;
        crossings += s != 0 && sign != 0 && s != sign;
        sign = s != 0 ? s : sign;
    }
    return crossings;
}

std::size_t CountCentreExtrema(const double* v, std::size_t n)
{
    std::size_t count = 0;
    int slope = 0;
    for (std::size_t j = 0; j + 1 < n; ++j) {
        const double d = v[j + 1] - v[j];
        const int s = Rising(d) ? 1 : Falling(d) ? -1 : 0;
        count += s != 0 && slope != 0 && s != slope;
        slope = s != 0 ? s : slope;
    }
    return count;
}

} // namespace emd::detail
