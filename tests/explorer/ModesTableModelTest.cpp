// The table of modes offscreen: its cells hold the library's diagnostics to
// the bit, say where there is none, and show the flags with their measures.
#include "tests/platform/OffscreenSession.h"

#include "explorer/analysis/ModeSummary.h"
#include "explorer/data/Csv.h"
#include "explorer/models/ModesTableModel.h"
#include "tests/explorer/HandmadeDecomposition.h"
#include "testing/support/DefaultSignal.h"
#include "testing/support/SameBits.h"

#include <emd/Decompose.h>
#include <emd/Diagnostics.h>
#include <emd/Ensemble.h>

#include <QBrush>
#include <QSignalSpy>

#include <limits>
#include <vector>

namespace {

using explorer::ModesTableModel;

QVariant Cell(const ModesTableModel& model, std::size_t row, int column, int role)
{
    return model.data(model.index(static_cast<int>(row), column), role);
}

double Number(const ModesTableModel& model, std::size_t row, int column)
{
    const QVariant value = Cell(model, row, column, ModesTableModel::ValueRole);
    EXPECT_EQ(value.typeId(), QMetaType::Double) << "row " << row << ", column " << column;
    return value.toDouble();
}

qulonglong Count(const ModesTableModel& model, std::size_t row, int column)
{
    const QVariant value = Cell(model, row, column, ModesTableModel::ValueRole);
    EXPECT_EQ(value.typeId(), QMetaType::ULongLong) << "row " << row << ", column " << column;
    return value.toULongLong();
}

TEST(ModesTable, HoldsTheLibrarysDiagnosticsBitForBit)
{
    const SampledSignal signal = FirstDefaultSignal();
    emd::SiftOptions sifting = emd::WindowOptions();
    const emd::Decomposition d = emd::Decompose(signal.y, emd::Span<const double>(signal.x), sifting);
    explorer::RunSettings settings;
    settings.sifting = sifting;
    ModesTableModel model;
    model.SetRows(explorer::DiagnoseRun(d, signal.x, settings), QStringLiteral("Hz"));

    emd::DiagnosticsOptions options;
    options.envelopes = sifting;
    const std::vector<emd::ModeDiagnostics> expected = emd::Diagnose(d, emd::Span<const double>(signal.x), options);
    ASSERT_EQ(model.rowCount(), static_cast<int>(d.modeCount + 1));
    for (std::size_t k = 0; k < d.modeCount; ++k) {
        SCOPED_TRACE(k);
        const emd::ModeDiagnostics& e = expected[k];
        EXPECT_EQ(Count(model, k, ModesTableModel::Passes), *e.passes);
        EXPECT_TRUE(support::SameBits(Number(model, k, ModesTableModel::LastRatio), *e.ratio));
        EXPECT_EQ(Count(model, k, ModesTableModel::Extrema), e.Extrema());
        EXPECT_EQ(Count(model, k, ModesTableModel::ZeroCrossings), e.zeroCrossings);
        EXPECT_TRUE(support::SameBits(Number(model, k, ModesTableModel::ZeroCrossingFrequency),
                                      e.zeroCrossingFrequency));
        EXPECT_TRUE(support::SameBits(Number(model, k, ModesTableModel::InstantaneousFrequency),
                                      e.instantaneousFrequency));
        EXPECT_TRUE(support::SameBits(Number(model, k, ModesTableModel::EnergyShare), e.energyShare));
        EXPECT_EQ(Cell(model, k, ModesTableModel::Flags, Qt::DisplayRole).toString().contains("not an IMF"),
                  e.notImf);
    }
    // The residue: the library's share, its counts; no sifting facts, no
    // instantaneous frequency.
    const std::size_t residue = d.modeCount;
    EXPECT_FALSE(Cell(model, residue, ModesTableModel::Passes, ModesTableModel::ValueRole).isValid());
    EXPECT_EQ(Cell(model, residue, ModesTableModel::Passes, Qt::DisplayRole).toString(), "—");
    EXPECT_EQ(Cell(model, residue, ModesTableModel::InstantaneousFrequency, Qt::DisplayRole).toString(), "—");
    EXPECT_GT(Number(model, residue, ModesTableModel::EnergyShare), 0.0);
    EXPECT_EQ(model.headerData(ModesTableModel::ZeroCrossingFrequency, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Frequency (Hz)\nzero crossings");
}

TEST(ModesTable, AnEnsemblesModesHaveNoSiftingFacts)
{
    const SampledSignal signal = FirstDefaultSignal(600);
    emd::EnsembleOptions options;
    options.members = 3;
    const emd::Decomposition d = emd::Ceemdan(signal.y, emd::Span<const double>(signal.x), options);
    ModesTableModel model;
    model.SetRows(explorer::DiagnoseRun(d, signal.x, {}), QStringLiteral("Hz"));
    for (const int column : {ModesTableModel::Passes, ModesTableModel::LastRatio}) {
        EXPECT_FALSE(Cell(model, 0, column, ModesTableModel::ValueRole).isValid());
        EXPECT_EQ(Cell(model, 0, column, Qt::DisplayRole).toString(), "—");
    }
    EXPECT_TRUE(Cell(model, 0, ModesTableModel::Extrema, ModesTableModel::ValueRole).isValid());
}

TEST(ModesTable, ShowsTheFlagsInRedWithTheirMeasures)
{
    // Mode 1 rides on an offset that mode 2 cancels: extrema but no
    // crossing, not an IMF, and wider than the signal.
    const emd::Decomposition d = Handmade({5, 6, 5, 6, 5, 6, 5, 6, -5, -5, -5, -5, -5, -5, -5, -5},
                                          {0, 0, 0, 0, 0, 0, 0, 0});
    const std::vector<double> x = {0, 1, 2, 3, 4, 5, 6, 7};
    const explorer::RunDiagnostics diagnostics = explorer::DiagnoseRun(d, x, {});
    ModesTableModel model;
    model.SetRows(diagnostics, QStringLiteral("1/ms"));

    EXPECT_EQ(Cell(model, 0, ModesTableModel::Flags, Qt::DisplayRole).toString(),
              "⚠ larger than the signal, not an IMF");
    const QString why = Cell(model, 0, ModesTableModel::Flags, Qt::ToolTipRole).toString();
    EXPECT_TRUE(why.contains("Not an IMF:")) << why.toStdString();
    EXPECT_TRUE(why.contains("6 extrema and 0 zero crossings")) << why.toStdString();
    EXPECT_TRUE(why.contains(QString::fromStdString(explorer::ShortestDecimal(diagnostics.modes[0].meanEnvelopeRatio))))
        << why.toStdString();
    EXPECT_TRUE(why.contains("Larger than the signal")) << why.toStdString();
    EXPECT_EQ(Cell(model, 0, ModesTableModel::Flags, Qt::ForegroundRole).value<QBrush>().color(),
              QColor(0xB0, 0x00, 0x00));

    // The residue is never tested as an IMF.
    EXPECT_EQ(Cell(model, 2, ModesTableModel::Flags, Qt::DisplayRole).toString(), "");
    EXPECT_TRUE(Cell(model, 2, ModesTableModel::Flags, Qt::ToolTipRole).toString().contains("not tested as an IMF"));
}

TEST(ModesTable, ARowNotFiniteHasNoNumbersButItsFlag)
{
    const double inf = std::numeric_limits<double>::infinity();
    const emd::Decomposition d = Handmade({1, -1, 1, -1, 0, inf, 0, 0}, {0, 0, 0, 0});
    const std::vector<double> x = {0, 1, 2, 3};
    ModesTableModel model;
    model.SetRows(explorer::DiagnoseRun(d, x, {}), QString());
    EXPECT_EQ(Cell(model, 1, ModesTableModel::Flags, Qt::DisplayRole).toString(), "⚠ not finite");
    EXPECT_TRUE(Cell(model, 1, ModesTableModel::Flags, Qt::ToolTipRole).toString().startsWith("Not finite"));
    for (const int column : {ModesTableModel::Extrema, ModesTableModel::ZeroCrossings,
                             ModesTableModel::ZeroCrossingFrequency, ModesTableModel::EnergyShare})
        EXPECT_EQ(Cell(model, 1, column, Qt::DisplayRole).toString(), "—") << column;
}

TEST(ModesTable, TicksEveryModeButTheResidueAtFirst)
{
    const emd::Decomposition d = Handmade({1, -1, 1, -1, 1, -1}, {0, 0, 0});
    const std::vector<double> x = {0, 1, 2};
    ModesTableModel model;
    QSignalSpy ticks(&model, &ModesTableModel::tickedChanged);
    model.SetRows(explorer::DiagnoseRun(d, x, {}), QString());
    EXPECT_EQ(model.Ticked(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(ticks.count(), 1);
    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ModesTable, ForgetsTheFrequencyUnitWithTheRows)
{
    const std::vector<double> x = {0, 1, 2};
    ModesTableModel model;
    model.SetRows(explorer::DiagnoseRun(Handmade({1, -1, 1}, {0, 0, 0}), x, {}), QStringLiteral("Hz"));
    model.Clear();
    EXPECT_EQ(model.headerData(ModesTableModel::InstantaneousFrequency, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Frequency\ninstantaneous");
}

} // namespace
