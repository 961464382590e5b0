// Line series and their chart on Qt Charts.
#include "platform/Chart.h"

#include "platform/AxisScale.h"
#include "platform/QtConversions.h"
#include "platform/ZoomingChartView.h"

#include <QChart>
#include <QLineSeries>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QValueAxis>

#include <algorithm>
#include <iterator>

TLineSeries::TLineSeries(const TControlLayout& layout, TChart& chart)
    : TComponent(layout.Name), Line(chart.AddLine(*this, layout.Color))
{
}

void TLineSeries::Clear()
{
    XValues.clear();
    YValues.clear();
    Changed = true;
}

void TLineSeries::AddXY(double x, double y, const std::string& /*label*/, TColor /*colour*/)
{
    // Points usually arrive in ascending x: then this appends.
    const auto place = std::upper_bound(XValues.begin(), XValues.end(), x);
    const auto index = std::distance(XValues.begin(), place);
    XValues.insert(place, x);
    YValues.insert(YValues.begin() + index, y);
    Changed = true;
}

bool TLineSeries::HandOver()
{
    if (!Changed)
        return false;
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(XValues.size()));
    for (std::size_t i = 0; i < XValues.size(); ++i)
        points.append(QPointF(XValues[i], YValues[i]));
    // One replace instead of clear and append: Qt then lays the line out once.
    Line->replace(points);
    Changed = false;
    return true;
}

TChart::TChart(const TControlLayout& layout, QWidget* parent)
    : TControl(layout, new ZoomingChartView(parent)),
      Chart(static_cast<ZoomingChartView*>(Handle())->chart()),
      AxisX(new QValueAxis),
      AxisY(new QValueAxis)
{
    Chart->setTitle(QString());
    Chart->legend()->hide();
    Chart->setBackgroundBrush(ToQColor(layout.Color));
    Chart->setBackgroundRoundness(0);
    Chart->setDropShadowEnabled(false);
    Chart->setPlotAreaBackgroundVisible(false);
    for (QValueAxis* axis : {AxisX, AxisY}) {
        axis->setLabelsFont(Handle()->font());
        axis->setLabelFormat("%g");
    }
    Chart->addAxis(AxisX, Qt::AlignBottom);
    Chart->addAxis(AxisY, Qt::AlignLeft);
}

QLineSeries* TChart::AddLine(TLineSeries& series, TColor colour)
{
    auto* line = new QLineSeries;
    line->setName(QString::fromStdString(series.Name));
    QPen pen(ToQColor(colour));
    pen.setWidth(1);
    line->setPen(pen);
    line->setPointsVisible(false);
    line->setPointLabelsVisible(false);
    Chart->addSeries(line);
    line->attachAxis(AxisX);
    line->attachAxis(AxisY);
    Series.push_back(&series);
    return line;
}

void TChart::Flush()
{
    bool changed = false;
    for (TLineSeries* series : Series)
        changed = series->HandOver() || changed;
    if (!changed)
        return;
    Chart->zoomReset();
    FitAxes();
}

void TChart::FitAxes()
{
    Extent x;
    Extent y;
    for (const TLineSeries* series : Series) {
        for (int i = 0; i < series->Count(); ++i) {
            x.Include(series->XValue(i));
            y.Include(series->YValue(i));
        }
    }
    FitAxis(*AxisX, x);
    FitAxis(*AxisY, y);
}
