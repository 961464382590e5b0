#include "DecomposeBinding.h"

#include "ModeByMode.h"
#include "SampleArrays.h"
#include "engine/Hht.h"

#include <algorithm>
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
    ModeFacts facts;
    {
        py::gil_scoped_release unlocked;
        hht = std::make_unique<HHT>(n, xData, yData, minExtrema, threshold);
        facts = DecomposeModeByMode(*hht);
    }

    const int modeCount = hht->ModesQty;
    Decomposition result;
    result.modes = py::array_t<double>({static_cast<py::ssize_t>(modeCount), static_cast<py::ssize_t>(n)});
    result.residue = py::array_t<double>(static_cast<py::ssize_t>(n));
    double* modes = result.modes.mutable_data();
    double* residue = result.residue.mutable_data();
    {
        py::gil_scoped_release unlocked;
        const auto length = static_cast<std::size_t>(n);
        for (int k = 0; k < modeCount; ++k)
            std::copy(hht->Modes[k], hht->Modes[k] + length, modes + static_cast<std::size_t>(k) * length);
        std::copy(hht->Residue, hht->Residue + length, residue);
        hht.reset();
    }
    result.ratios = ArrayOf(facts.ratios);
    result.reversals = ArrayOf(facts.reversals);
    result.residueReversals = facts.residueReversals;
    return result;
}
