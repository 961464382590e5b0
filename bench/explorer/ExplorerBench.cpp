// The Explorer's redraw after a zoom or a pan, on Qt's offscreen platform:
// a million samples in each of a dozen stacked rows, decimated to the
// plot's pixel columns and painted. The goal is 50 ms for the whole stack.
// The decimation alone is timed as well, and the load of a table of a
// million rows, whose goal is 2 s.
//
//     build/bench/explorer/explorer_bench
#include "explorer/data/Readers.h"
#include "explorer/window/PlotRow.h"
#include "explorer/window/StackedPlot.h"
#include "platform/chart/MinMaxDecimation.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t Samples = 1000000;
constexpr std::size_t Rows = 12;

struct Data {
    std::vector<double> x;
    std::vector<std::vector<double>> rows;

    Data() : x(Samples), rows(Rows, std::vector<double>(Samples))
    {
        for (std::size_t i = 0; i < Samples; ++i)
            x[i] = static_cast<double>(i) / 1000.0;
        for (std::size_t r = 0; r < Rows; ++r) {
            const double frequency = 400.0 / std::pow(2.0, static_cast<double>(r));
            for (std::size_t i = 0; i < Samples; ++i)
                rows[r][i] = std::sin(frequency * x[i]) * (1.0 + 0.1 * static_cast<double>(r));
        }
    }
};

const Data& Signal()
{
    static const Data data;
    return data;
}

// Sample by sample (second argument 0), or through the blocks' extremes, as
// the Explorer does (1).
void DecimateAMillionSamples(benchmark::State& state)
{
    const Data& data = Signal();
    const MinMaxBlocks blocks(data.x.data(), data.rows[0].data(), Samples);
    DecimatedLine line;
    const double width = static_cast<double>(state.range(0)) / 1000.0;
    for (auto _ : state) {
        DecimateMinMax(data.x.data(), data.rows[0].data(), Samples, {100.0, 100.0 + width}, 1600, line,
                       state.range(1) != 0 ? &blocks : nullptr);
        benchmark::DoNotOptimize(line.Xs.data());
    }
    state.SetLabel(std::to_string(line.Xs.size()) + " points kept");
}
// The whole record, a tenth of it, and a thousandth.
BENCHMARK(DecimateAMillionSamples)
    ->ArgsProduct({{900000, 100000, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A pan of the whole stack, half the record or a hundredth of it in view:
// every row follows, decimates and is painted, as the event loop does it
// after a pan (a forced repaint on top would paint every row twice).
void RedrawTheStackAfterAPan(benchmark::State& state)
{
    const Data& data = Signal();
    explorer::StackedPlot stack;
    stack.resize(1600, 12 * explorer::StackedPlot::RowHeight);
    std::vector<explorer::StackRow> rows;
    for (std::size_t r = 0; r < Rows; ++r)
        rows.push_back({QStringLiteral("row %1").arg(r), {{QString(), QColor(Qt::blue), &data.x, data.rows[r].data()}}});
    stack.SetRows(std::move(rows));
    stack.show();
    QCoreApplication::processEvents();
    const double width = static_cast<double>(state.range(0)) / 1000.0;
    double start = 0.0;
    for (auto _ : state) {
        start = start > 900.0 - width ? 0.0 : start + width / 50.0;
        stack.ShowTime({start, start + width});
        QCoreApplication::processEvents();
    }
}
BENCHMARK(RedrawTheStackAfterAPan)->Arg(500000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A CSV file of a million rows as a logger writes one: a header, a time in
// seconds and a value with all their digits. Made once, in the temporary
// folder, and removed at exit.
class MillionRowCsv {
public:
    MillionRowCsv()
    {
        const char* folder = std::getenv("TMPDIR");
        Path = std::string(folder != nullptr ? folder : "/tmp") + "/explorer-bench-" +
               std::to_string(getpid()) + ".csv";
        std::ofstream file(Path);
        file.precision(17);
        file << "time,value\n";
        for (std::size_t i = 0; i < Samples; ++i) {
            const double t = static_cast<double>(i) / 1000.0;
            file << t << ',' << std::sin(40.0 * t) + 0.1 * std::sin(977.0 * t) << '\n';
        }
    }
    ~MillionRowCsv() { std::remove(Path.c_str()); }
    MillionRowCsv(const MillionRowCsv&) = delete;
    MillionRowCsv& operator=(const MillionRowCsv&) = delete;

    std::string Path;
};

// Read whole, as the Explorer's load does (off the GUI thread, with a
// progress callback that never stops it).
void LoadAMillionRowCsv(benchmark::State& state)
{
    static const MillionRowCsv csv;
    std::size_t values = 0;
    for (auto _ : state) {
        const explorer::FileContents contents =
            explorer::ReadDataFile(csv.Path, [](std::size_t, std::size_t) { return true; });
        values = contents.channels.size() * contents.channels.front().values.size();
        benchmark::DoNotOptimize(contents.channels.data());
    }
    state.SetLabel(std::to_string(values) + " values");
}
BENCHMARK(LoadAMillionRowCsv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
