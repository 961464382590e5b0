// A chart of line series over one pair of axes.
#pragma once

#include "platform/Colors.h"
#include "platform/Controls.h"

#include <string>
#include <vector>

class QChart;
class QLineSeries;
class QValueAxis;
class TChart;

// A line through points kept in ascending order of x, drawn in the series'
// colour without point markers or marks. The points live here; the chart
// hands them to Qt when it is flushed, all at once, so that a series that
// receives 2000 points is redrawn once and not 2000 times.
class TLineSeries : public TComponent {
public:
    // Adds itself to chart, which must outlive it.
    TLineSeries(const TControlLayout& layout, TChart& chart);

    void Clear();
    // Inserts the point after every point whose x is not greater. Per-point
    // labels and colours are not drawn: callers pass "" and clTeeColor.
    void AddXY(double x, double y, const std::string& label, TColor colour);

    int Count() const { return static_cast<int>(XValues.size()); }
    double XValue(int index) const { return XValues[index]; }
    double YValue(int index) const { return YValues[index]; }

private:
    friend class TChart;
    // Gives Qt the points if they changed since the last call; tells whether
    // they did.
    bool HandOver();

    std::vector<double> XValues;
    std::vector<double> YValues;
    bool Changed = false;
    QLineSeries* Line; // owned by the chart's QChart
};

// A 2-D chart without title or legend whose axes fit the finite points of all
// its series each time points change. A person zooms into a region by dragging
// a rectangle with the left button and goes back with a right click; new
// points also go back to the whole view.
class TChart : public TControl {
public:
    TChart(const TControlLayout& layout, QWidget* parent);

    // Hands the points that changed since the last flush to Qt and fits the
    // axes. The form calls it when a click handler returns.
    void Flush();

private:
    friend class TLineSeries;
    QLineSeries* AddLine(TLineSeries& series, TColor colour);
    void FitAxes();

    QChart* Chart; // owned by the view
    QValueAxis* AxisX;
    QValueAxis* AxisY;
    std::vector<TLineSeries*> Series;
};
