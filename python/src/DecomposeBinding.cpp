#include "DecomposeBinding.h"

#include "ModeByMode.h"
#include "ModeRows.h"
#include "SampleArrays.h"
#include "engine/Hht.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

template <typename T>
py::array_t<T> ArrayOf(const std::vector<T>& values)
{
    py::array_t<T> a(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), a.mutable_data());
    return a;
}

// A decomposition roughly halves the frequency from one mode to the next, so
// a signal of n samples has about log2(n) modes; more only cost a regrowth.
std::size_t ExpectedModes(int n)
{
    std::size_t modes = 1;
    for (int rest = n; rest > 1; rest /= 2)
        ++modes;
    return modes;
}

// A (rows, n) array that takes over the rows' block, freeing it when the last
// view of it goes.
py::array_t<double> TakeRows(ModeRows& rows, int n)
{
    const auto shape = std::vector<py::ssize_t>{static_cast<py::ssize_t>(rows.Count()), n};
    double* block = rows.Release();
    if (block == nullptr)
        return py::array_t<double>(shape);
    const py::capsule owner(block, [](void* p) { std::free(p); });
    return py::array_t<double>(shape, block, owner);
}

} // namespace

Decomposition DecomposeSamples(py::object yArg, py::object xArg, int minExtrema, double threshold)
{
    const SampleArray y = AsSamples(yArg, "y");
    const int n = static_cast<int>(y.shape(0)); // AsSamples bounds it
    std::optional<SampleArray> x;
    std::vector<double> indices;
    if (xArg.is_none()) {
        indices.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            indices[static_cast<std::size_t>(i)] = static_cast<double>(i);
    } else {
        x = AsSamples(xArg, "x");
        CheckAbscissae(*x, n);
    }
    // HHT only reads X and Y (its contract), so the caller's read-only arrays
    // are lent as they are.
    double* xData = x ? const_cast<double*>(x->data()) : indices.data();
    double* yData = const_cast<double*>(y.data());

    std::unique_ptr<HHT> hht;
    std::unique_ptr<ModeRows> modes;
    ModeFacts facts;
    {
        py::gil_scoped_release unlocked;
        hht = std::make_unique<HHT>(n, xData, yData, minExtrema, threshold);
        modes = std::make_unique<ModeRows>(static_cast<std::size_t>(n), ExpectedModes(n));
        facts = DecomposeModeByMode(*hht, *modes);
    }

    Decomposition result;
    result.modes = TakeRows(*modes, n);
    result.residue = py::array_t<double>(static_cast<py::ssize_t>(n));
    double* residue = result.residue.mutable_data();
    {
        py::gil_scoped_release unlocked;
        std::copy(hht->Residue, hht->Residue + n, residue);
        hht.reset();
    }
    result.ratios = ArrayOf(facts.ratios);
    result.reversals = ArrayOf(facts.reversals);
    result.residueReversals = facts.residueReversals;
    return result;
}
