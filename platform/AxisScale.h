// Axis ranges that fit data exactly, with ticks at round numbers.
#pragma once

#include <limits>

class QValueAxis;

// The smallest and largest finite value seen.
struct Extent {
    double Min = std::numeric_limits<double>::infinity();
    double Max = -std::numeric_limits<double>::infinity();

    // Skips NaN and infinities: they cannot be placed on an axis.
    void Include(double value);
    bool IsEmpty() const { return Min > Max; }
};

// Spacing of about eight ticks over span: 1, 2 or 5 times a power of ten.
// 0 when span is not a positive finite number.
double RoundTickSpacing(double span);

// Shows exactly extent on axis (widened around a single value, so that it has
// some span), ticks at multiples of RoundTickSpacing. Leaves axis as it is when
// extent is empty.
void FitAxis(QValueAxis& axis, const Extent& extent);
