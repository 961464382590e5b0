#include "DiagnosticsBinding.h"

#include "TimeAxis.h"

#include "DecomposeBinding.h"
#include "OwnedArrays.h"
#include "SampleArrays.h"

#include <emd/Diagnostics.h>
#include <emd/Options.h>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Rows = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The rows of `value` (a Decomposition's modes, or any array of one mode or
// one mode a row) and their length.
struct Table {
    Rows rows;
    std::size_t samples = 0;

    emd::Span<const double> Values() const { return {rows.data(), static_cast<std::size_t>(rows.size())}; }
    std::size_t Count() const { return samples == 0 ? 0 : static_cast<std::size_t>(rows.size()) / samples; }
};

Table ReadTable(const py::handle& value, const char* name)
{
    Table t;
    t.rows = AsRows(value, name);
    t.samples = static_cast<std::size_t>(t.rows.shape(t.rows.ndim() - 1));
    return t;
}

// A choice of the sifting options dict, by its Python name; the library's
// default where the dict lacks it.
template <typename Choice>
Choice Named(const py::dict& options, const char* key, Choice fallback)
{
    if (!options.contains(key))
        return fallback;
    const std::string name = py::str(options[key]).cast<std::string>();
    if (const std::optional<Choice> choice = emd::ChoiceNamed<Choice>(name))
        return *choice;
    throw py::value_error(std::string("options['") + key + "'] names no rule: " + name);
}

// The envelope rules of a result's options: what its modes were sifted with.
emd::SiftOptions EnvelopeRules(const py::dict& options)
{
    emd::SiftOptions rules;
    rules.ends = Named(options, "ends", rules.ends);
    rules.spline = Named(options, "spline", rules.spline);
    rules.flatStep = Named(options, "flat_step", rules.flatStep);
    rules.plateaus = Named(options, "plateaus", rules.plateaus);
    return rules;
}

template <typename T>
py::array_t<T> Column(std::vector<T>&& values)
{
    const auto n = static_cast<py::ssize_t>(values.size());
    return TakeVector(std::move(values), {n});
}

py::array_t<bool> Flags(const std::vector<bool>& flags)
{
    py::array_t<bool> a(static_cast<py::ssize_t>(flags.size()));
    for (std::size_t i = 0; i < flags.size(); ++i)
        a.mutable_data()[i] = flags[i];
    return a;
}

// The rows of Diagnose as named columns.
py::dict Columns(const std::vector<emd::ModeDiagnostics>& rows)
{
    std::vector<double> zeroCrossing, instantaneous, share, meanEnvelope;
    std::vector<std::int64_t> maxima, minima, crossings;
    std::vector<bool> notFinite, larger, notImf;
    for (const emd::ModeDiagnostics& r : rows) {
        zeroCrossing.push_back(r.zeroCrossingFrequency);
        instantaneous.push_back(r.instantaneousFrequency);
        share.push_back(r.energyShare);
        meanEnvelope.push_back(r.meanEnvelopeRatio);
        maxima.push_back(static_cast<std::int64_t>(r.maxima));
        minima.push_back(static_cast<std::int64_t>(r.minima));
        crossings.push_back(static_cast<std::int64_t>(r.zeroCrossings));
        notFinite.push_back(r.notFinite);
        larger.push_back(r.largerThanSignal);
        notImf.push_back(r.notImf);
    }
    py::dict columns;
    columns["zero_crossing_frequency"] = Column(std::move(zeroCrossing));
    columns["instantaneous_frequency"] = Column(std::move(instantaneous));
    columns["energy_share"] = Column(std::move(share));
    columns["maxima"] = Column(std::move(maxima));
    columns["minima"] = Column(std::move(minima));
    columns["zero_crossings"] = Column(std::move(crossings));
    columns["mean_envelope_ratio"] = Column(std::move(meanEnvelope));
    columns["not_finite"] = Flags(notFinite);
    columns["larger_than_signal"] = Flags(larger);
    columns["not_imf"] = Flags(notImf);
    return columns;
}

py::dict Diagnosed(const py::object& modes, const py::object& residue, const py::object& x,
                   const py::dict& options, bool instantaneous, bool envelopes)
{
    const Table table = ReadTable(modes, "modes");
    const SampleArray r = AsSamples(residue, "residue");
    std::optional<SampleArray> abscissae;
    if (!x.is_none())
        abscissae = AsSamples(x, "x");
    emd::DiagnosticsOptions how;
    how.envelopes = EnvelopeRules(options);
    how.instantaneousFrequency = instantaneous;
    how.meanEnvelope = envelopes;
    std::vector<emd::ModeDiagnostics> rows;
    {
        py::gil_scoped_release unlocked;
        rows = emd::Diagnose(table.Values(), table.samples, AsSpan(r), AsSpan(abscissae), how);
    }
    return Columns(rows);
}

// The rows of `components`, or, given a residue, the rows and the residue
// after them.
py::tuple OrthogonalityOf(const py::object& components, const py::object& residue)
{
    const Table table = ReadTable(components, "modes");
    std::optional<SampleArray> last;
    if (!residue.is_none())
        last = AsSamples(residue, "residue");
    emd::Orthogonality io;
    {
        py::gil_scoped_release unlocked;
        io = last ? emd::OrthogonalityIndex(table.Values(), table.samples, AsSpan(*last))
                  : emd::OrthogonalityIndex(table.Values(), table.samples);
    }
    const auto n = static_cast<py::ssize_t>(io.components);
    return py::make_tuple(io.overall, TakeVector(std::move(io.pairwise), {n, n}));
}

bool AllFinite(const double* values, py::ssize_t n)
{
    return std::all_of(values, values + n, [](double v) { return std::isfinite(v); });
}

// The overall index of the modes and the residue; None where it is not
// defined (no samples, or a value that is not finite).
py::object OverallIndex(const Decomposition& d)
{
    const Table modes = ReadTable(d.modes, "modes");
    const SampleArray residue = AsSamples(d.residue, "residue");
    if (residue.size() == 0 || !AllFinite(modes.rows.data(), modes.rows.size()) ||
        !AllFinite(residue.data(), residue.size()))
        return py::none();
    double overall = 0.0;
    {
        py::gil_scoped_release unlocked;
        overall = emd::OrthogonalityIndex(modes.Values(), modes.samples, AsSpan(residue)).overall;
    }
    return py::float_(overall);
}

py::tuple SignificanceOf(const py::object& modes, double level, const py::dict& options)
{
    const Table table = ReadTable(modes, "modes");
    emd::SignificanceOptions how;
    how.level = level;
    how.envelopes = EnvelopeRules(options);
    emd::WhiteNoiseTest test;
    {
        py::gil_scoped_release unlocked;
        test = emd::WhiteNoiseSignificance(table.Values(), table.samples, how);
    }
    std::vector<double> energy, period, expected, lower, upper;
    std::vector<bool> significant;
    for (const emd::ModeSignificance& m : test.modes) {
        energy.push_back(m.energy);
        period.push_back(m.meanPeriod);
        expected.push_back(m.band.expected);
        lower.push_back(m.band.lower);
        upper.push_back(m.band.upper);
        significant.push_back(m.significant);
    }
    return py::make_tuple(Column(std::move(energy)), Column(std::move(period)), Column(std::move(lower)),
                          Column(std::move(upper)), Flags(significant), Column(std::move(expected)),
                          test.samples, test.quantile, test.noiseConstant, test.referencePeriod);
}

py::tuple BandOf(const py::object& periods, std::size_t samples, double quantile, double noiseConstant,
                 double referencePeriod)
{
    const SampleArray t = AsSamples(periods, "periods");
    emd::WhiteNoiseTest test;
    test.samples = samples;
    test.quantile = quantile;
    test.noiseConstant = noiseConstant;
    test.referencePeriod = referencePeriod;
    std::vector<double> expected, lower, upper;
    for (py::ssize_t i = 0; i < t.size(); ++i) {
        if (!(t.data()[i] > 0.0))
            throw py::value_error("periods must be above 0, but periods[" + std::to_string(i) + "] is not");
        const emd::NoiseBand band = test.BandAt(t.data()[i]);
        expected.push_back(band.expected);
        lower.push_back(band.lower);
        upper.push_back(band.upper);
    }
    return py::make_tuple(Column(std::move(expected)), Column(std::move(lower)), Column(std::move(upper)));
}

} // namespace

const char* const kSummaryDoc = R"doc(summary(x=None, *, fs=None, start=None)
--

A table of the modes: what each holds and whether it is a proper IMF.

Per mode (see ``emd_workbench.Summary`` for each column's exact
definition): the mean frequency from the zero crossings and the
amplitude-weighted mean of the instantaneous frequency (direct quadrature),
in cycles per unit of `x` (per sample without it); the share of the signal's
energy; the extrema and zero crossings; the sifting's passes and last
energy ratio (None for an ensemble); the share of its energy its mean
envelope holds; and flags: not finite, larger than the signal, not an IMF.
The footer gives the orthogonality index of the modes and the residue.

Parameters
----------
x : array_like, optional
    The abscissae the decomposition was made with (uniformly spaced), for
    frequencies in cycles per unit of `x`; numpy datetime64 times are read
    as the seconds after the first.
fs, start : float, optional
    The sampling rate and the first time instead of `x`, as `decompose`
    takes them: frequencies in Hz for a rate in Hz.

Returns
-------
Summary
    Prints as a table for a terminal and shows as an HTML table in a
    notebook; its columns are numpy arrays, one value per mode.

Raises
------
ValueError
    If `x` is not one value per sample, finite, strictly increasing and
    uniformly spaced.

Examples
--------
>>> import emd_workbench
>>> x, y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, seed=1)
>>> summary = emd_workbench.decompose(y, x).summary(x)
>>> len(summary.energy_share) == len(emd_workbench.decompose(y, x).modes)
True
)doc";

py::object Summarize(const py::object& decomposition, const py::object& xArg, const py::object& fs,
                     const py::object& start)
{
    const Decomposition& d = decomposition.cast<const Decomposition&>();
    py::dict given;
    given["x"] = xArg;
    given["fs"] = fs;
    if (!start.is_none())
        given["start"] = start;
    CallArguments call("summary", py::args(), given, {});
    const std::optional<SampleArray> abscissae =
        Abscissae(TakeTimeAxis(call), static_cast<std::size_t>(d.residue.shape(0)));
    const py::object x = abscissae ? py::object(*abscissae) : py::object(py::none());
    py::dict columns = Diagnosed(d.modes, d.residue, x, d.options, true, true);
    columns["orthogonality"] = OverallIndex(d);
    columns["samples"] = d.residue.shape(0);
    columns["passes"] = d.passes ? py::object(*d.passes) : py::none();
    columns["ratios"] = d.ratios ? py::object(*d.ratios) : py::none();
    columns["x_given"] = !x.is_none();
    return py::module_::import("emd_workbench._diagnostics").attr("Summary")(**columns);
}

void BindDiagnostics(py::module_& m)
{
    m.def("_diagnose", &Diagnosed,
          "_diagnose(modes, residue, x=None, options={}, instantaneous=True, envelopes=True)\n--\n\n"
          "A row per mode (emd::Diagnose), as a dict of columns; instantaneous and envelopes ask "
          "for the instantaneous frequency and the mean envelope.",
          py::arg("modes"), py::arg("residue"), py::arg("x") = py::none(), py::arg("options") = py::dict(),
          py::arg("instantaneous") = true, py::arg("envelopes") = true);
    m.def("_orthogonality", &OrthogonalityOf,
          "_orthogonality(components, residue=None)\n--\n\n(overall, pairwise) of the rows, and the "
          "residue after them (emd::OrthogonalityIndex).",
          py::arg("components"), py::arg("residue") = py::none());
    m.def("_significance", &SignificanceOf,
          "_significance(modes, level, options={})\n--\n\n"
          "(energy, mean_period, lower, upper, significant, expected, samples, quantile, "
          "noise_constant, reference_period) of emd::WhiteNoiseSignificance.",
          py::arg("modes"), py::arg("level"), py::arg("options") = py::dict());
    m.def("_white_noise_band", &BandOf,
          "_white_noise_band(periods, samples, quantile, noise_constant, reference_period)\n--\n\n"
          "(expected, lower, upper) of WhiteNoiseTest::BandAt at each period.",
          py::arg("periods"), py::arg("samples"), py::arg("quantile"), py::arg("noise_constant"),
          py::arg("reference_period"));
}
