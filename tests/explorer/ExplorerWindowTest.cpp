// The Explorer offscreen: its models and controls, files in, runs off the
// GUI thread that equal the library's results and can be cancelled, ticks
// and the partial sum, the spectrum, and the files it exports.
#include "tests/platform/OffscreenSession.h"

#include "explorer/analysis/PartialSum.h"
#include "explorer/analysis/SpectrumSettings.h"
#include "explorer/data/Readers.h"
#include "explorer/data/Signal.h"
#include "explorer/models/ModesTableModel.h"
#include "explorer/window/ExplorerWindow.h"
#include "explorer/window/RulesPanel.h"
#include "explorer/window/SourcePanel.h"
#include "explorer/window/SpectrumPanel.h"
#include "explorer/window/StackedPlot.h"
#include "tests/explorer/TempFiles.h"
#include "testing/support/SameBits.h"

#include <emd/Decompose.h>
#include <emd/Diagnostics.h>
#include <emd/Ensemble.h>
#include <emd/HilbertSpectrum.h>
#include <emd/TestSignal.h>

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <cmath>
#include <fstream>
#include <string>

namespace {

using explorer::ExplorerWindow;

// A table of t and a sum of two sines with a trend, n rows.
std::string Table(std::size_t n)
{
    std::string text = "t,value\n";
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / 100.0;
        text += std::to_string(t) + "," + std::to_string(std::sin(7.0 * t) + 0.5 * std::sin(61.0 * t) + 0.1 * t) + "\n";
    }
    return text;
}

class Explorer : public testing::Test {
protected:
    // Waits until what the window started has ended.
    void Settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Window.Busy(); }, 120000));
        QTest::qWait(1);
    }

    void Open(const std::string& path)
    {
        Window.OpenFiles({QString::fromStdString(path)});
        Settle();
    }

    void RunWith(explorer::RunSettings settings)
    {
        Window.Rules()->SetSettings(settings);
        Window.Run();
        Settle();
    }

    ExplorerWindow Window;
};

TEST_F(Explorer, OpensATableAndTakesItsTimeColumnAndSignal)
{
    const std::string path = WriteTempFile("two-sines.csv", Table(500));
    Open(path);
    ASSERT_NE(Window.CurrentSignal(), nullptr);
    const explorer::FileContents contents = explorer::ReadDataFile(path);
    const explorer::Signal expected = explorer::ChooseSignal(contents, explorer::DefaultChoice(contents));
    EXPECT_EQ(Window.CurrentSignal()->y, expected.y);
    EXPECT_EQ(Window.CurrentSignal()->x, expected.x);
    EXPECT_EQ(Window.Source()->Channels()->currentText(), "value");
    EXPECT_EQ(Window.Source()->Times()->currentText(), "t");
    EXPECT_EQ(Window.Modes()->RowCount(), 1u);
}

TEST_F(Explorer, ABadFileSaysWhereAndWhyAndChangesNothing)
{
    Open(WriteTempFile("good.csv", Table(100)));
    const explorer::Signal* before = Window.CurrentSignal();
    Open(WriteTempFile("bad.csv", "t,value\n0,1\n0.01,2\n0.02,x7\n"));
    EXPECT_EQ(Window.LastError(), "bad.csv, line 4, column 2: \"x7\" is not a number");
    EXPECT_EQ(Window.CurrentSignal(), before);
    EXPECT_EQ(Window.Source()->Sources()->count(), 1);
}

TEST_F(Explorer, ChoosingAnotherColumnOrAFaultyOneAsTheSignal)
{
    Open(WriteTempFile("three.csv", "a,b,c\n0,5,1\n1,6,oops\n2,7,3\n"));
    EXPECT_EQ(Window.CurrentSignal()->y, (std::vector<double>{5, 6, 7}));
    // The third column has a fault: choosing it says so and keeps the signal.
    Window.Source()->Channels()->setCurrentIndex(2);
    emit Window.Source()->choiceChanged();
    EXPECT_EQ(Window.LastError(), "three.csv, line 3, column 3: \"oops\" is not a number");
    EXPECT_EQ(Window.CurrentSignal()->y, (std::vector<double>{5, 6, 7}));
    EXPECT_EQ(Window.Source()->Channels()->currentIndex(), 1);
}

TEST_F(Explorer, ACeemdanRunAndItsSpectrumAreTheLibrarysBitForBitAndExportAsSuch)
{
    Open(WriteTempFile("run.csv", Table(800)));
    explorer::RunSettings settings;
    settings.method = explorer::Method::Ceemdan;
    settings.members = 6;
    settings.noise = 0.1;
    settings.seed = 11;
    settings.sifting.modes = 4;
    RunWith(settings);
    const explorer::Signal& signal = *Window.CurrentSignal();
    emd::EnsembleOptions options;
    options.members = 6;
    options.noise = 0.1;
    options.seed = 11;
    options.modes = 4;
    const emd::Decomposition expected = emd::Ceemdan(signal.y, emd::Span<const double>(signal.x), options);
    const emd::Decomposition* got = Window.CurrentDecomposition();
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(got->modeCount, expected.modeCount);
    EXPECT_EQ(support::BitDifference(got->modes, expected.modes), "");
    EXPECT_EQ(support::BitDifference(got->residue, expected.residue), "");
    EXPECT_EQ(Window.Model()->rowCount(), 5);
    EXPECT_EQ(Window.Modes()->RowCount(), 6u);

    // Every export reads back to the library's bits.
    for (const char* name : {"modes.csv", "modes.npy"}) {
        ASSERT_TRUE(Window.ExportModes(QString::fromStdString(TempPath(name))));
        const explorer::FileContents out = explorer::ReadDataFile(TempPath(name));
        ASSERT_EQ(out.channels.size(), 2 + expected.modeCount + 1) << name;
        for (std::size_t k = 0; k < expected.modeCount; ++k)
            EXPECT_EQ(support::BitDifference(out.channels[2 + k].values, expected.Mode(k)), "") << name << k;
        EXPECT_EQ(support::BitDifference(out.channels.back().values, expected.residue), "") << name;
    }
    ASSERT_TRUE(Window.ExportModes(QString::fromStdString(TempPath("modes.mat"))));
    const explorer::FileContents mat = explorer::ReadDataFile(TempPath("modes.mat"));
    // t, signal, the modes (one column per sample: read as channels of K
    // values), residue.
    EXPECT_EQ(support::BitDifference(mat.channels.back().values, expected.residue), "");

    // The spectrum of the ticked modes (every mode, at first).
    Window.Spectrum()->MethodBox()->setCurrentIndex(1);
    Window.ComputeSpectrum();
    Settle();
    ASSERT_NE(Window.CurrentSpectrum(), nullptr);
    explorer::SpectrumSettings spectrum;
    spectrum.method = emd::FrequencyMethod::NormalizedHilbert;
    spectrum.modes = {0, 1, 2, 3};
    const emd::SpectrumOptions spectrumOptions = explorer::SpectrumOptionsOf(spectrum, signal.x.size());
    const emd::SpectrumResult hhs = emd::HilbertHuang(expected, emd::Span<const double>(signal.x), spectrumOptions);
    EXPECT_EQ(support::BitDifference(Window.CurrentSpectrum()->spectrum.values, hhs.values), "");
    ASSERT_TRUE(Window.ExportSpectrum(QString::fromStdString(TempPath("spectrum.npy"))));
    const explorer::FileContents table = explorer::ReadDataFile(TempPath("spectrum.npy"));
    ASSERT_EQ(table.channels.size(), 5u);
    // Cell (f, t) is row t * frequencyBins + f of the table.
    EXPECT_EQ(table.channels[4].values[3 * hhs.frequencyBins + 7], hhs.values[7 * hhs.timeBins + 3]);
    EXPECT_TRUE(Window.SavePicture(QString::fromStdString(TempPath("spectrum.svg"))));
    EXPECT_TRUE(Window.SavePicture(QString::fromStdString(TempPath("spectrum.png"))));
    EXPECT_GT(std::ifstream(TempPath("spectrum.png"), std::ios::ate).tellg(), 1000);
}

TEST_F(Explorer, TicksSetThePartialSumDrawnOverTheSignalAndExported)
{
    Open(WriteTempFile("ticks.csv", Table(600)));
    RunWith({});
    const emd::Decomposition& d = *Window.CurrentDecomposition();
    explorer::ModesTableModel& model = *Window.Model();
    // At first every mode is ticked, not the residue.
    std::vector<bool> ticked(d.modeCount + 1, true);
    ticked.back() = false;
    EXPECT_EQ(model.Ticked(), ticked);
    model.setData(model.index(0, explorer::ModesTableModel::Row), Qt::Unchecked, Qt::CheckStateRole);
    model.setData(model.index(static_cast<int>(d.modeCount), explorer::ModesTableModel::Row), Qt::Checked,
                  Qt::CheckStateRole);
    ticked[0] = false;
    ticked.back() = true;
    EXPECT_EQ(model.Ticked(), ticked);
    EXPECT_EQ(Window.PartialSumShown(), explorer::PartialSum(d, ticked));
    EXPECT_EQ(Window.Modes()->Row(0).Lines().size(), 2u);
    EXPECT_EQ(Window.Modes()->Row(0).Lines()[1].ys, Window.PartialSumShown().data());
    ASSERT_TRUE(Window.ExportPartialSum(QString::fromStdString(TempPath("sum.csv"))));
    EXPECT_EQ(explorer::ReadDataFile(TempPath("sum.csv")).channels[2].values, explorer::PartialSum(d, ticked));

    // The table's cells are the library's diagnostics of the run, in the
    // signal's frequency unit.
    emd::DiagnosticsOptions options;
    options.envelopes = Window.Rules()->Settings().sifting;
    const std::vector<emd::ModeDiagnostics> expected =
        emd::Diagnose(d, emd::Span<const double>(Window.CurrentSignal()->x), options);
    for (std::size_t k = 0; k < d.modeCount; ++k) {
        const auto value = [&](int column) {
            return model.data(model.index(static_cast<int>(k), column), explorer::ModesTableModel::ValueRole);
        };
        EXPECT_EQ(value(explorer::ModesTableModel::Passes).toULongLong(), *expected[k].passes);
        EXPECT_EQ(value(explorer::ModesTableModel::Extrema).toULongLong(), expected[k].Extrema());
        EXPECT_TRUE(support::SameBits(value(explorer::ModesTableModel::InstantaneousFrequency).toDouble(),
                                      expected[k].instantaneousFrequency));
        EXPECT_TRUE(support::SameBits(value(explorer::ModesTableModel::EnergyShare).toDouble(),
                                      expected[k].energyShare));
    }
    EXPECT_EQ(model.data(model.index(0, explorer::ModesTableModel::Row), Qt::DisplayRole).toString(), "mode 1");
}

TEST_F(Explorer, ACancelledRunKeepsTheModesOfTheRunBefore)
{
    Open(WriteTempFile("cancel.csv", Table(20000)));
    RunWith({});
    const emd::Decomposition* before = Window.CurrentDecomposition();
    ASSERT_NE(before, nullptr);
    explorer::RunSettings slow;
    slow.method = explorer::Method::Ceemdan;
    slow.members = 2000;
    Window.Rules()->SetSettings(slow);
    Window.Run();
    EXPECT_TRUE(Window.Busy());
    EXPECT_TRUE(Window.Progress()->isVisible() || !Window.isVisible());
    Window.Cancel();
    Settle();
    EXPECT_EQ(Window.CurrentDecomposition(), before);
    EXPECT_TRUE(Window.LastError().isEmpty());
}

TEST_F(Explorer, TheStackFollowsOneTimeAxisAndSharesAScaleOnRequest)
{
    Window.ShowTestSignal();
    RunWith({});
    explorer::StackedPlot& stack = *Window.Modes();
    ASSERT_GT(stack.RowCount(), 3u);
    stack.Row(2).View()->AxisX().ShowValues({0.5, 0.75});
    for (std::size_t row = 0; row < stack.RowCount(); ++row)
        EXPECT_TRUE(stack.Row(row).View()->AxisX().ValueView() == (AxisRange{0.5, 0.75})) << row;
    stack.SetSharedScale(true);
    const AxisRange shared = stack.Row(0).View()->AxisY().ValueView();
    for (std::size_t row = 1; row < stack.RowCount(); ++row)
        EXPECT_TRUE(stack.Row(row).View()->AxisY().ValueView() == shared) << row;
    EXPECT_TRUE(stack.Row(1).View()->AxisX().ValueView() == (AxisRange{0.5, 0.75}));
    // The readout over any row reads every row (the signal's row two lines,
    // the signal and the sum), after the time.
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    ZoomingChartView* view = stack.Row(3).View();
    QTest::mouseMove(view->viewport(), view->viewport()->rect().center());
    const QStringList lines = view->ReadoutTexts();
    ASSERT_EQ(static_cast<std::size_t>(lines.size()), 1 + stack.RowCount() + 1);
    EXPECT_TRUE(lines[0].startsWith("t = "));
    EXPECT_TRUE(lines[1].startsWith("signal["));
    EXPECT_TRUE(lines.back().startsWith("residue["));
}

TEST_F(Explorer, EveryRuleShowsItsDefaultAndMeaningAndPresetsFillThePanel)
{
    explorer::RulesPanel& rules = *Window.Rules();
    for (QLabel* label : rules.findChildren<QLabel*>()) {
        if (label->text().startsWith("default: ")) {
            EXPECT_TRUE(label->toolTip().contains("\nDefault: ")) << label->text().toStdString();
        }
    }
    rules.ApplyPreset(explorer::Preset::Libeemd, 5000);
    const explorer::RunSettings libeemd = rules.Settings();
    EXPECT_EQ(libeemd.sifting.modes, emd::LibeemdOptions(5000).modes);
    EXPECT_EQ(libeemd.sifting.stop, emd::StopRule::SNumber);
    EXPECT_EQ(libeemd.sifting.ends, emd::Ends::Extrapolate);
    rules.ApplyPreset(explorer::Preset::Window, 5000);
    const emd::SiftOptions window = emd::WindowOptions();
    EXPECT_EQ(rules.Settings().sifting.ends, window.ends);
    EXPECT_EQ(rules.Settings().sifting.flatStep, window.flatStep);
    EXPECT_FALSE(rules.Settings().sifting.modes.has_value());
    explorer::RunSettings odd;
    odd.sifting.threshold = 0.1 + 0.2; // not a short decimal: the text keeps every bit
    odd.sifting.stop = emd::StopRule::Rilling;
    odd.sifting.rilling = {0.01, 0.3, 0.125};
    odd.seed = 18446744073709551615u;
    rules.SetSettings(odd);
    const explorer::RunSettings back = rules.Settings();
    EXPECT_EQ(back.sifting.threshold, odd.sifting.threshold);
    EXPECT_EQ(back.sifting.rilling.alpha, 0.125);
    EXPECT_EQ(back.seed, odd.seed);
}

TEST_F(Explorer, PythonLinesNameTheFileTheColumnsAndTheRunShown)
{
    const std::string path = WriteTempFile("python.csv", Table(300));
    Open(path);
    explorer::RunSettings settings;
    settings.method = explorer::Method::Eemd;
    settings.members = 5;
    RunWith(settings);
    const QString lines = Window.PythonText();
    EXPECT_TRUE(lines.contains(QString::fromStdString("np.loadtxt(\"" + path + "\", delimiter=\",\", skiprows=1, usecols=1)")));
    EXPECT_TRUE(lines.contains("result = emd_workbench.eemd(y, x, members=5)"));
}

} // namespace
