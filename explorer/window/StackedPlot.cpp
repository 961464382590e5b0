// The rows' time axes follow each other: a change in one is shown by all,
// and each row then draws its lines again for the new time.
#include "explorer/window/StackedPlot.h"

#include "platform/chart/NumberText.h"
#include "platform/chart/Readout.h"
#include "platform/qt/RoundStepAxis.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <string>

namespace explorer {

StackedPlot::StackedPlot(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

StackedPlot::~StackedPlot() = default;

void StackedPlot::SetRows(std::vector<StackRow> rows)
{
    for (std::unique_ptr<PlotRow>& row : rows_)
        delete row->View();
    rows_.clear();
    names_.clear();
    Extent time;
    for (const StackRow& row : rows) {
        for (const PlotLine& line : row.lines) {
            if (!line.xs->empty()) {
                time.Include(line.xs->front());
                time.Include(line.xs->back());
            }
        }
    }
    time_ = WholeRange(time);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows_.push_back(std::make_unique<PlotRow>(this, i + 1 == rows.size()));
        names_.push_back(rows[i].name);
        ZoomingChartView* view = rows_.back()->View();
        view->setMinimumHeight(RowHeight + (i + 1 == rows.size() ? 24 : 0));
        view->chart()->setTitle(QString());
        QFont title = view->AxisY().Handle()->labelsFont();
        title.setBold(true);
        view->AxisY().Handle()->setTitleFont(title);
        view->AxisY().Handle()->setTitleText(rows[i].name);
        layout_->addWidget(view, i + 1 == rows.size() ? 5 : 4);
        rows_.back()->SetLines(std::move(rows[i].lines), time_, WholeRange(Extent()));
        ConnectRow(i);
    }
    ApplyScale();
}

void StackedPlot::ReplaceLines(std::size_t row, std::vector<PlotLine> lines)
{
    PlotRow& plot = *rows_[row];
    ZoomingChartView* view = plot.View();
    const ChartView kept = view->Shown();
    // The other rows keep their time: this row's refit is not a gesture.
    following_ = true;
    plot.SetLines(std::move(lines), time_, WholeRange(Extent()));
    view->AxisY().SetWhole(WholeRange(shared_ ? AllValues() : plot.ValueExtent()));
    view->Show(kept);
    following_ = false;
    view->PointsShown(true);
    plot.Redraw();
}

Extent StackedPlot::AllValues() const
{
    Extent all;
    for (const std::unique_ptr<PlotRow>& plot : rows_) {
        const Extent own = plot->ValueExtent();
        if (!own.IsEmpty()) {
            all.Include(own.Min);
            all.Include(own.Max);
        }
    }
    return all;
}

void StackedPlot::ConnectRow(std::size_t row)
{
    ZoomingChartView* view = rows_[row]->View();
    QObject::connect(view->AxisX().Handle(), &QCategoryAxis::rangeChanged, this, [this, row] { Follow(row); });
    QObject::connect(view->AxisY().Handle(), &QCategoryAxis::rangeChanged, this, [this, row] {
        if (!shared_ || following_)
            return;
        following_ = true;
        const AxisRange values = rows_[row]->View()->AxisY().ValueView();
        for (std::unique_ptr<PlotRow>& other : rows_)
            other->View()->AxisY().ShowValues(values);
        following_ = false;
        for (std::unique_ptr<PlotRow>& other : rows_)
            other->Redraw();
    });
    view->SetReadoutSource([this, row](double x, double, double yPixel) { return ReadAll(row, x, yPixel); });
    view->SetValuesInSight([this, row](const AxisRange& time) { return rows_[row]->ValuesIn(time); });
}

void StackedPlot::Follow(std::size_t row)
{
    if (following_)
        return;
    following_ = true;
    const AxisRange time = rows_[row]->View()->AxisX().ValueView();
    for (std::size_t other = 0; other < rows_.size(); ++other) {
        if (other != row)
            rows_[other]->View()->AxisX().ShowValues(time);
    }
    following_ = false;
    // Each chart lays out its axes for the new labels now rather than in an
    // event of its own after the next paint, which would repaint the whole
    // row a second time.
    for (std::unique_ptr<PlotRow>& plot : rows_) {
        plot->View()->chart()->layout()->activate();
        plot->Redraw();
    }
    emit timeChanged();
}

ZoomingChartView::ReadoutContent StackedPlot::ReadAll(std::size_t row, double time, double yPixel) const
{
    ZoomingChartView::ReadoutContent content;
    const double xPixel =
        (TimeShown().High - TimeShown().Low) / std::max(1.0, rows_[row]->View()->chart()->plotArea().width());
    content.Lines.push_back({QString::fromStdString("t = " + ReadoutNumber(time, xPixel)), QColor(Qt::black)});
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const PlotRow& plot = *rows_[r];
        for (const PlotLine& line : plot.Lines()) {
            const std::optional<std::size_t> nearest = NearestSample(*line.xs, time);
            if (!nearest)
                continue;
            const double value = line.ys[*nearest];
            const QString name = line.name.isEmpty() ? names_[r] : line.name;
            content.Lines.push_back(
                {name + QString::fromStdString("[" + std::to_string(*nearest) + "] = " + ReadoutNumber(value, yPixel)),
                 line.colour});
            if (r == row && std::isfinite(value)) {
                ZoomingChartView* view = plot.View();
                content.Samples.push_back({QPointF(view->AxisX().ToDrawing((*line.xs)[*nearest]),
                                                   view->AxisY().ToDrawing(value)),
                                           line.colour});
            }
        }
    }
    return content;
}

void StackedPlot::SetSharedScale(bool shared)
{
    shared_ = shared;
    ApplyScale();
}

void StackedPlot::ApplyScale()
{
    const Extent all = AllValues();
    following_ = true;
    for (std::unique_ptr<PlotRow>& plot : rows_) {
        ZoomingChartView* view = plot->View();
        const AxisRange time = view->AxisX().ValueView();
        view->AxisY().SetWhole(WholeRange(shared_ ? all : plot->ValueExtent()));
        view->AxisY().ShowWhole();
        view->AxisX().ShowValues(time);
        view->PointsShown(false);
    }
    following_ = false;
    for (std::unique_ptr<PlotRow>& plot : rows_)
        plot->Redraw();
}

void StackedPlot::GoBack()
{
    for (std::unique_ptr<PlotRow>& plot : rows_)
        plot->View()->GoBack();
}

void StackedPlot::GoForward()
{
    for (std::unique_ptr<PlotRow>& plot : rows_)
        plot->View()->GoForward();
}

void StackedPlot::FitValues()
{
    for (std::unique_ptr<PlotRow>& plot : rows_)
        plot->View()->FitValues();
}

AxisRange StackedPlot::TimeShown() const
{
    return rows_.empty() ? time_ : rows_.front()->View()->AxisX().ValueView();
}

void StackedPlot::ShowTime(const AxisRange& time)
{
    if (!rows_.empty())
        rows_.front()->View()->AxisX().ShowValues(time);
}

void StackedPlot::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The plots' widths in pixels set how many points each line keeps.
    for (std::unique_ptr<PlotRow>& plot : rows_)
        plot->Redraw();
}

} // namespace explorer
