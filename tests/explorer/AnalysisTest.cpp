// What the Explorer computes is the library's own result, bit for bit: the
// runs and the diagnostics the table of modes shows; the table's numbers for
// each row; the Python lines that give the same result.
#include "explorer/analysis/ModeSummary.h"
#include "explorer/analysis/OptionHelp.h"
#include "explorer/analysis/PythonLines.h"
#include "explorer/analysis/RunResult.h"
#include "explorer/analysis/RunSettings.h"
#include "explorer/analysis/SpectrumSettings.h"
#include "explorer/data/Signal.h"
#include "tests/explorer/HandmadeDecomposition.h"
#include "testing/support/DefaultSignal.h"
#include "testing/support/SameBits.h"

#include <emd/Decompose.h>
#include <emd/Diagnostics.h>
#include <emd/Ensemble.h>
#include <emd/HilbertSpectrum.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

explorer::Signal DefaultSignal()
{
    const SampledSignal sampled = FirstDefaultSignal();
    explorer::Signal signal;
    signal.x = sampled.x;
    signal.y = sampled.y;
    return signal;
}

void ExpectSameDecomposition(const emd::Decomposition& got, const emd::Decomposition& expected)
{
    ASSERT_EQ(got.modeCount, expected.modeCount);
    EXPECT_EQ(support::BitDifference(got.modes, expected.modes), "");
    EXPECT_EQ(support::BitDifference(got.residue, expected.residue), "");
}

void ExpectSameRow(const emd::ModeDiagnostics& got, const emd::ModeDiagnostics& expected)
{
    EXPECT_TRUE(support::SameBits(got.zeroCrossingFrequency, expected.zeroCrossingFrequency));
    EXPECT_TRUE(support::SameBits(got.instantaneousFrequency, expected.instantaneousFrequency));
    EXPECT_TRUE(support::SameBits(got.energyShare, expected.energyShare));
    EXPECT_TRUE(support::SameBits(got.meanEnvelopeRatio, expected.meanEnvelopeRatio));
    EXPECT_EQ(got.maxima, expected.maxima);
    EXPECT_EQ(got.minima, expected.minima);
    EXPECT_EQ(got.zeroCrossings, expected.zeroCrossings);
    EXPECT_EQ(got.passes, expected.passes);
    EXPECT_EQ(got.ratio, expected.ratio);
    EXPECT_EQ(got.notFinite, expected.notFinite);
    EXPECT_EQ(got.largerThanSignal, expected.largerThanSignal);
    EXPECT_EQ(got.notImf, expected.notImf);
}

struct RunCase {
    const char* name;
    explorer::Method method;
    explorer::Preset preset;
};

void PrintTo(const RunCase& c, std::ostream* out)
{
    *out << c.name;
}

class Runs : public testing::TestWithParam<RunCase> {};

TEST_P(Runs, GiveTheLibrarysResultAndItsDiagnosticsForTheSameDataAndOptions)
{
    const explorer::Signal signal = DefaultSignal();
    explorer::RunSettings settings = explorer::PresetSettings(GetParam().preset, signal.y.size());
    settings.method = GetParam().method;
    settings.members = 4;
    settings.seed = 7;
    settings.threads = 2;
    const explorer::RunResult got = explorer::RunAndDiagnose(signal, settings, {}, {});
    const emd::Span<const double> x(signal.x);
    emd::EnsembleOptions options;
    options.members = 4;
    options.seed = 7;
    options.sifting = settings.sifting;
    options.modes = settings.sifting.modes;
    options.sifting.modes.reset();
    const emd::Decomposition expected =
        GetParam().method == explorer::Method::Emd    ? emd::Decompose(signal.y, x, settings.sifting)
        : GetParam().method == explorer::Method::Eemd ? emd::Eemd(signal.y, x, options)
                                                      : emd::Ceemdan(signal.y, x, options);
    ExpectSameDecomposition(got.decomposition, expected);

    // The diagnostics under the run's envelope rules (the presets' differ).
    emd::DiagnosticsOptions diagnosing;
    diagnosing.envelopes = settings.sifting;
    const std::vector<emd::ModeDiagnostics> rows = emd::Diagnose(expected, x, diagnosing);
    ASSERT_EQ(got.diagnostics.modes.size(), rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(k);
        ExpectSameRow(got.diagnostics.modes[k], rows[k]);
    }
    EXPECT_EQ(got.diagnostics.noInstantaneousFrequency, "");
    EXPECT_EQ(got.diagnostics.meanEnvelopeLimit, emd::kDefaultMeanEnvelopeLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Explorer, Runs,
    testing::Values(RunCase{"EmdWithTheLibrarysDefaults", explorer::Method::Emd, explorer::Preset::Library},
                    RunCase{"EmdWithTheWindowsRules", explorer::Method::Emd, explorer::Preset::Window},
                    RunCase{"EmdWithLibeemdsConventions", explorer::Method::Emd, explorer::Preset::Libeemd},
                    RunCase{"Eemd", explorer::Method::Eemd, explorer::Preset::Library},
                    RunCase{"CeemdanWithLibeemdsConventions", explorer::Method::Ceemdan, explorer::Preset::Libeemd}));

TEST(Runs, StopWhenTheProgressSaysSo)
{
    explorer::RunSettings settings;
    settings.method = explorer::Method::Ceemdan;
    std::size_t calls = 0;
    EXPECT_THROW(explorer::RunDecomposition(DefaultSignal(), settings,
                                            [&](std::size_t, std::size_t) { return ++calls < 3; }),
                 emd::Cancelled);
    EXPECT_EQ(calls, 3u);
}

TEST(Spectrum, IsTheLibrarysForTheSameModesAndBins)
{
    const explorer::Signal signal = DefaultSignal();
    const emd::Decomposition decomposition = explorer::RunDecomposition(signal, {});
    explorer::SpectrumSettings settings;
    settings.method = emd::FrequencyMethod::NormalizedHilbert;
    settings.modes = {0, 2};
    settings.frequencyBins = 40;
    settings.timeBins = 100;
    const explorer::SpectrumFigures figures = explorer::ComputeSpectrum(signal, decomposition, settings);
    const emd::SpectrumOptions options = explorer::SpectrumOptionsOf(settings, signal.x.size());
    const emd::Span<const double> x(signal.x);
    const emd::SpectrumResult spectrum = emd::HilbertHuang(decomposition, x, options);
    EXPECT_EQ(support::BitDifference(figures.spectrum.values, spectrum.values), "");
    EXPECT_EQ(support::BitDifference(figures.spectrum.frequencyEdges, spectrum.frequencyEdges), "");
    const emd::MarginalResult marginal = emd::MarginalSpectrum(decomposition, x, options);
    EXPECT_EQ(support::BitDifference(figures.marginal.values, marginal.values), "");
    const emd::InstantaneousResult attributes = emd::Instantaneous(decomposition, x, options.instantaneous);
    EXPECT_EQ(support::BitDifference(figures.attributes.frequency, attributes.frequency), "");
}

TEST(Spectrum, FrequencyTakesItsUnitFromTheTime)
{
    EXPECT_EQ(explorer::FrequencyUnit("s"), "Hz");
    EXPECT_EQ(explorer::FrequencyUnit("sample"), "cycles per sample");
    EXPECT_EQ(explorer::FrequencyUnit("ms"), "1/ms");
    EXPECT_EQ(explorer::FrequencyUnit(""), "cycles per unit of time");
}

std::vector<double> Abscissae(std::size_t n)
{
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = 0.5 * static_cast<double>(i);
    return x;
}

TEST(Diagnostics, StopBetweenTheSiftingAndThemWhenAskedTo)
{
    std::size_t sifted = 0;
    std::size_t siftedBeforeAsking = 0;
    EXPECT_THROW(explorer::RunAndDiagnose(
                     DefaultSignal(), {},
                     [&](std::size_t, std::size_t) {
                         ++sifted;
                         return true;
                     },
                     [&] {
                         siftedBeforeAsking = sifted;
                         return false;
                     }),
                 emd::Cancelled);
    EXPECT_GT(siftedBeforeAsking, 0u);
}

TEST(ModeSummary, ShowsTheLibrarysCountsSharesAndFactsOfAMode)
{
    emd::Decomposition d = Handmade({1, -1, 1, -1, 0, 2, 2, 0}, {3, 3, 3, 3});
    d.facts = {{5, 0.001, 9}, {2, 0.0, 4}};
    const std::vector<double> x = Abscissae(4);
    const explorer::RunDiagnostics diagnostics = explorer::DiagnoseRun(d, x, {});
    const explorer::ModeSummary first = explorer::SummarizeRow(diagnostics, 0);
    EXPECT_EQ(first.passes, 5u);
    EXPECT_EQ(first.lastRatio, 0.001);
    EXPECT_EQ(first.Extrema(), 2u);
    EXPECT_EQ(first.zeroCrossings, 3u);
    // The signal is 4, 4, 6, 2: sum s^2 = 72.
    EXPECT_EQ(first.energyShare, 4.0 / 72.0);
    EXPECT_EQ(first.zeroCrossingFrequency, diagnostics.modes[0].zeroCrossingFrequency);
    EXPECT_EQ(first.instantaneousFrequency, diagnostics.modes[0].instantaneousFrequency);
    EXPECT_EQ(first.meanEnvelopeRatio, diagnostics.modes[0].meanEnvelopeRatio);
    EXPECT_FALSE(first.notFinite);
    EXPECT_FALSE(first.largerThanSignal);
}

TEST(ModeSummary, TheResiduesRowHasItsShareButNoFrequencyOrImfTest)
{
    // A residue that swings without crossing zero: not an IMF by its counts,
    // as a trend need not be.
    const emd::Decomposition d = Handmade({0.5, -0.5, 0.5, -0.5, 0.5, -0.5}, {1, 2, 1, 2, 1, 2});
    const std::vector<double> x = Abscissae(6);
    const explorer::ModeSummary residue = explorer::SummarizeRow(explorer::DiagnoseRun(d, x, {}), 1);
    EXPECT_FALSE(residue.passes.has_value());
    EXPECT_EQ(residue.Extrema(), 4u);
    EXPECT_EQ(residue.zeroCrossings, 0u);
    EXPECT_EQ(residue.zeroCrossingFrequency, 0.0);
    EXPECT_FALSE(residue.instantaneousFrequency.has_value());
    EXPECT_FALSE(residue.meanEnvelopeRatio.has_value());
    EXPECT_FALSE(residue.notImf);
    // The signal is 1.5, 1.5, ...: sum s^2 = 6 * 2.25 = 13.5, sum r^2 = 15.
    EXPECT_EQ(residue.energyShare, 15.0 / 13.5);
    EXPECT_TRUE(residue.largerThanSignal);
}

TEST(ModeSummary, FlagsModesNotFiniteOrLargerThanTheSignal)
{
    const std::vector<double> x = Abscissae(2);
    const explorer::RunDiagnostics wide = explorer::DiagnoseRun(Handmade({9, -9, -8, 10}, {0, 0}), x, {});
    EXPECT_TRUE(explorer::SummarizeRow(wide, 0).largerThanSignal);
    EXPECT_TRUE(explorer::SummarizeRow(wide, 1).largerThanSignal);
    EXPECT_FALSE(explorer::SummarizeRow(wide, 2).largerThanSignal);

    const double inf = std::numeric_limits<double>::infinity();
    const explorer::RunDiagnostics bad = explorer::DiagnoseRun(Handmade({1, 2, inf, 0}, {0, 0}), x, {});
    const explorer::ModeSummary notFinite = explorer::SummarizeRow(bad, 1);
    EXPECT_TRUE(notFinite.notFinite);
    EXPECT_TRUE(std::isnan(notFinite.energyShare));
    EXPECT_FALSE(explorer::SummarizeRow(bad, 0).notFinite);
}

TEST(ModeSummary, TimesNotUniformGiveEverythingButTheInstantaneousFrequencyAndSayWhy)
{
    explorer::Signal signal = DefaultSignal();
    signal.x[1] = 0.5 * (signal.x[0] + signal.x[1]);
    const emd::Decomposition d = explorer::RunDecomposition(signal, {});
    const explorer::RunDiagnostics diagnostics = explorer::DiagnoseRun(d, signal.x, {});
    EXPECT_NE(diagnostics.noInstantaneousFrequency.find("uniform"), std::string::npos)
        << diagnostics.noInstantaneousFrequency;
    emd::DiagnosticsOptions options;
    options.instantaneousFrequency = false;
    const std::vector<emd::ModeDiagnostics> expected = emd::Diagnose(d, emd::Span<const double>(signal.x), options);
    ASSERT_EQ(diagnostics.modes.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        ExpectSameRow(diagnostics.modes[k], expected[k]);
        const explorer::ModeSummary summary = explorer::SummarizeRow(diagnostics, k);
        EXPECT_FALSE(summary.instantaneousFrequency.has_value());
        EXPECT_EQ(summary.zeroCrossingFrequency, expected[k].zeroCrossingFrequency);
    }
}

explorer::Signal FromFile(explorer::FileFormat format, std::string valueIndex, std::optional<std::string> time,
                          double rate = 1.0)
{
    explorer::Signal signal;
    signal.origin.path = "/data/run 1.csv";
    signal.origin.format = format;
    signal.origin.valueIndex = std::move(valueIndex);
    signal.origin.timeIndex = std::move(time);
    signal.origin.rate = rate;
    signal.x = {0, 1, 2};
    return signal;
}

struct LinesCase {
    const char* name;
    explorer::Signal signal;
    explorer::RunSettings settings;
    std::optional<explorer::SpectrumSettings> spectrum;
    std::string lines;
};

void PrintTo(const LinesCase& c, std::ostream* out)
{
    *out << c.name;
}

class Lines : public testing::TestWithParam<LinesCase> {};

TEST_P(Lines, ReadTheSameFileAndGiveOnlyTheOptionsThatDiffer)
{
    EXPECT_EQ(explorer::PythonLines(GetParam().signal, GetParam().settings, GetParam().spectrum),
              GetParam().lines);
}

const std::string Head = "import numpy as np\nimport emd_workbench\n\n";

LinesCase CsvWithHeaderAndTime()
{
    explorer::Signal signal = FromFile(explorer::FileFormat::TextTable, "2", "0");
    signal.origin.text.headerLine = 3;
    return {"CsvWithHeaderAndTime", signal, {}, {},
            Head + "y = np.loadtxt(\"/data/run 1.csv\", delimiter=\",\", skiprows=3, usecols=2)\n"
                   "x = np.loadtxt(\"/data/run 1.csv\", delimiter=\",\", skiprows=3, usecols=0)\n"
                   "result = emd_workbench.decompose(y, x)\n"};
}

LinesCase WhitespaceTableWithWindowRules()
{
    explorer::Signal signal = FromFile(explorer::FileFormat::TextTable, "0", {}, 250);
    signal.origin.text.delimiter = ' ';
    explorer::RunSettings settings = explorer::PresetSettings(explorer::Preset::Window, 3);
    return {"WhitespaceTableWithWindowRules", signal, settings, {},
            Head + "y = np.loadtxt(\"/data/run 1.csv\", usecols=0)\nx = np.arange(len(y)) / 250\n"
                   "result = emd_workbench.decompose(y, x, ends=\"pinned\", flat_step=\"absolute\")\n"};
}

LinesCase CeemdanOfASoundChannelWithASpectrum()
{
    explorer::Signal signal = FromFile(explorer::FileFormat::Audio, "[:, 1]", {}, 44100);
    explorer::RunSettings settings = explorer::PresetSettings(explorer::Preset::Libeemd, 5000);
    settings.method = explorer::Method::Ceemdan;
    settings.members = 50;
    settings.noise = 0.05;
    settings.seed = 3;
    settings.sifting.stop = emd::StopRule::StandardDeviation;
    settings.sifting.sd = 0.25;
    explorer::SpectrumSettings spectrum;
    spectrum.method = emd::FrequencyMethod::DirectQuadrature;
    spectrum.modes = {0, 1};
    spectrum.logarithmic = true;
    spectrum.timeBins = 2;
    return {"CeemdanOfASoundChannelWithASpectrum", signal, settings, spectrum,
            Head + "import soundfile\ndata, rate = soundfile.read(\"/data/run 1.csv\")\ny = data[:, 1]\n"
                   "x = np.arange(len(y)) / 44100\n"
                   "result = emd_workbench.ceemdan(y, x, members=50, noise=0.05, seed=3, stop=\"sd\", sd=0.25, "
                   "max_passes=50, modes=11, ends=\"extrapolate\", spline=\"not-a-knot\", plateaus=\"centre\")\n"
                   "spectrum, time_edges, frequency_edges = emd_workbench.hilbert_huang(result.modes[[0, 1]], x, "
                   "frequencies=(None, None, 100), log=True, time_bins=2, method=\"quadrature\")\n"
                   "marginal, edges = emd_workbench.marginal_spectrum(result.modes[[0, 1]], x, "
                   "frequencies=(None, None, 100), log=True, time_bins=2, method=\"quadrature\")\n"};
}

LinesCase MatVariableAgainstAnother()
{
    explorer::Signal signal = FromFile(explorer::FileFormat::Mat, ".ravel()", ".ravel()");
    signal.origin.valueVariable = "pressure";
    signal.origin.timeVariable = "t";
    explorer::RunSettings settings;
    settings.method = explorer::Method::Eemd;
    settings.sifting.stop = emd::StopRule::Rilling;
    settings.sifting.rilling.alpha = 0.1;
    return {"MatVariableAgainstAnother", signal, settings, {},
            Head + "from scipy.io import loadmat\ndata = loadmat(\"/data/run 1.csv\")\n"
                   "y = data[\"pressure\"].ravel()\nx = data[\"t\"].ravel()\n"
                   "result = emd_workbench.eemd(y, x, stop=\"rilling\", rilling=(0.05, 0.5, 0.1))\n"};
}

INSTANTIATE_TEST_SUITE_P(Explorer, Lines,
                         testing::Values(CsvWithHeaderAndTime(), WhitespaceTableWithWindowRules(),
                                         CeemdanOfASoundChannelWithASpectrum(), MatVariableAgainstAnother()));

TEST(OptionHelp, KnowsEveryOptionTheLibraryHasAndNoOther)
{
    for (const char* key : {"method", "preset", "stop", "threshold", "sd", "sNumber", "fixedPasses", "rilling",
                            "maxPasses", "minExtrema", "maxModes", "modes", "ends", "spline", "flatStep", "plateaus",
                            "members", "noise", "seed", "threads"})
        EXPECT_FALSE(explorer::HelpFor(key).meaning.empty()) << key;
    EXPECT_THROW(explorer::HelpFor("energyStop"), std::out_of_range);
}

} // namespace
