#include "BatchArguments.h"

#include "TimeAxis.h"

#include <emd/Decompose.h>

#include <stdexcept>

namespace {

// The signals' one length, for abscissae made from a rate; a batch of
// several lengths has none to make them for.
std::size_t CommonLength(const std::vector<std::size_t>& lengths, const CallArguments& call)
{
    const std::size_t n = lengths.empty() ? 0 : lengths[0];
    for (const std::size_t length : lengths)
        if (length != n && call.Has("fs"))
            throw py::value_error("fs takes signals of one length, and these differ (" + std::to_string(n) +
                                  " and " + std::to_string(length) + " samples): pass x with each, "
                                  "one batch per length");
    return n;
}

} // namespace

std::string SignalName(const py::object& names, std::size_t i)
{
    if (names.is_none())
        return "signal " + std::to_string(i);
    return "signal " + py::str(names(i)).cast<std::string>();
}

Signals ReadSignals(const py::object& value, const py::object& names)
{
    if (!py::isinstance<py::sequence>(value) || py::isinstance<py::str>(value))
        throw py::type_error("signals must be a sequence of one-dimensional arrays, not " +
                             TypeName(value));
    const auto sequence = py::reinterpret_borrow<py::sequence>(value);
    Signals signals;
    for (std::size_t i = 0; i < sequence.size(); ++i)
        signals.arrays.push_back(AsSamples(sequence[i], SignalName(names, i).c_str()));
    for (const SampleArray& a : signals.arrays)
        signals.spans.push_back(AsSpan(a));
    return signals;
}

void CheckEachFinite(const BatchCall& b)
{
    for (std::size_t i = 0; i < b.signals.spans.size(); ++i) {
        try {
            emd::CheckFinite(b.signals.spans[i], "y");
        } catch (const std::invalid_argument& e) {
            throw py::value_error(SignalName(b.names, i) + ": " + e.what());
        }
    }
}

py::object ReadSignalNames(CallArguments& call)
{
    const auto names = call.Take("signal_names");
    return names ? ReadCallable(*names, "signal_names") : py::none();
}

void ReadBatchSettings(CallArguments& call, const std::vector<std::size_t>& lengths, BatchCall& b)
{
    b.x = Abscissae(TakeTimeAxis(call), CommonLength(lengths, call));
    if (const auto threads = call.Take("threads"))
        b.batch.threads = ReadThreads(*threads);
    const auto progressArg = call.Take("progress");
    b.progress = progressArg ? ReadProgress(*progressArg, (call.Function() + ": signals").c_str()) : py::none();
}

BatchCall ReadBatchCall(CallArguments& call, Signals (*readSignals)(const py::object&, const py::object&))
{
    BatchCall b;
    const py::object signals = call.TakeRequired("signals");
    b.names = ReadSignalNames(call);
    b.signals = readSignals(signals, b.names);
    std::vector<std::size_t> lengths;
    for (const emd::Span<const double>& signal : b.signals.spans)
        lengths.push_back(signal.size());
    ReadBatchSettings(call, lengths, b);
    return b;
}
