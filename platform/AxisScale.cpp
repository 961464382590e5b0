// Axis ranges that fit data exactly, with ticks at round numbers.
#include "platform/AxisScale.h"

#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

void Extent::Include(double value)
{
    if (!std::isfinite(value))
        return;
    Min = std::min(Min, value);
    Max = std::max(Max, value);
}

double RoundTickSpacing(double span)
{
    if (!(span > 0.0) || !std::isfinite(span))
        return 0.0;
    const double rough = span / 8.0;
    const double decade = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double step : {1.0, 2.0, 5.0}) {
        if (step * decade >= rough)
            return step * decade;
    }
    return 10.0 * decade;
}

void FitAxis(QValueAxis& axis, const Extent& extent)
{
    if (extent.IsEmpty())
        return;
    double low = extent.Min;
    double high = extent.Max;
    if (low == high) {
        const double largest = std::numeric_limits<double>::max();
        const double half = low == 0.0 ? 1.0 : std::fabs(low) * 0.5;
        low = std::max(low - half, -largest);
        high = std::min(high + half, largest);
    }
    axis.setRange(low, high);
    const double spacing = RoundTickSpacing(high - low);
    if (spacing > 0.0) {
        axis.setTickType(QValueAxis::TicksDynamic);
        axis.setTickAnchor(0.0);
        axis.setTickInterval(spacing);
    } else {
        // A span beyond the double range (from -1e308 to 1e308) gets Qt's
        // evenly spaced ticks instead.
        axis.setTickType(QValueAxis::TicksFixed);
    }
}
