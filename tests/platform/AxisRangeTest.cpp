// The whole range the axes show for the data, and how far a zoom or pan may
// take the view from it.
#include "platform/AxisRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

// How a range reads in a failure message; found by argument lookup.
void PrintTo(const AxisRange& range, std::ostream* out)
{
    *out << "[" << range.Low << ", " << range.High << "]";
}

namespace {

constexpr double Largest = std::numeric_limits<double>::max();
constexpr double Infinity = std::numeric_limits<double>::infinity();

struct WholeCase {
    const char* Name;
    std::vector<double> Values;
    AxisRange Whole;
};

void PrintTo(const WholeCase& c, std::ostream* out)
{
    *out << c.Name;
}

class Whole : public testing::TestWithParam<WholeCase> {};

TEST_P(Whole, ShowsAllTheValuesWithSomeSpan)
{
    Extent extent;
    for (const double value : GetParam().Values)
        extent.Include(value);
    EXPECT_EQ(WholeRange(extent), GetParam().Whole);
}

INSTANTIATE_TEST_SUITE_P(
    Extents, Whole,
    testing::Values(WholeCase{"no values", {}, {0, 1}},
                    WholeCase{"values", {3, 1, 2}, {1, 3}},
                    WholeCase{"zero", {0, 0}, {-1, 1}},
                    WholeCase{"one negative value", {-4}, {-6, -2}},
                    WholeCase{"values closer than labels can tell", {1, 1 + 0x1p-52}, {0.5, 1.5}},
                    WholeCase{"a huge value", {1e308}, {5e307, 1.5e308}},
                    WholeCase{"the largest value", {Largest}, {Largest / 2, Largest}},
                    WholeCase{"a span beyond the doubles", {-1e308, 1e308}, {-1e308, 1e308}}));

struct ViewCase {
    const char* Name;
    AxisRange Wanted;
    AxisRange Allowed;
};

void PrintTo(const ViewCase& c, std::ostream* out)
{
    *out << c.Name;
}

class View : public testing::TestWithParam<ViewCase> {};

const AxisRange Hundred{0, 100};

TEST_P(View, StaysFiniteUprightAndWithinAMillionfoldOfTheWhole)
{
    const AxisRange allowed = LimitView(GetParam().Wanted, Hundred);
    EXPECT_NEAR(allowed.Low, GetParam().Allowed.Low, 1e-9 * std::fabs(GetParam().Allowed.Low) + 1e-12);
    EXPECT_NEAR(allowed.High, GetParam().Allowed.High, 1e-9 * std::fabs(GetParam().Allowed.High) + 1e-12);
    EXPECT_LT(allowed.Low, allowed.High);
    // What it allows, it allows again unchanged.
    EXPECT_EQ(LimitView(allowed, Hundred), allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Views, View,
    testing::Values(ViewCase{"zoomed in", {25, 50}, {25, 50}},
                    ViewCase{"panned beyond the data", {150, 250}, {150, 250}},
                    ViewCase{"inverted", {60, 40}, {40, 60}},
                    ViewCase{"zero width", {50, 50}, {50 - 5e-5, 50 + 5e-5}},
                    ViewCase{"narrower than a millionth", {50, 50 + 1e-6}, {50 - 4.95e-5, 50 + 5.05e-5}},
                    ViewCase{"wider than a millionfold", {-1e9, 1e9}, {-5e7, 5e7}},
                    ViewCase{"panned too far", {1e9, 1e9 + 10}, {5e7 + 45, 5e7 + 55}},
                    ViewCase{"infinite", {-Infinity, Infinity}, Hundred},
                    ViewCase{"not a number", {std::nan(""), 1}, Hundred}));

TEST(View, NextToALargeValueStaysWideEnoughForDistinctLabels)
{
    const AxisRange whole{1e9, 1e9 + 1000};
    const AxisRange allowed = LimitView({1e9 + 500, 1e9 + 500}, whole);
    EXPECT_GE(allowed.High - allowed.Low, 1e9 * 2e-12 * (1 - 1e-6));
}

struct ScaleCase {
    const char* Name;
    AxisRange Whole;
};

void PrintTo(const ScaleCase& c, std::ostream* out)
{
    *out << c.Name;
}

class Scale : public testing::TestWithParam<ScaleCase> {};

TEST_P(Scale, KeepsTheWidestAndFarthestViewsFinite)
{
    const AxisRange whole = GetParam().Whole;
    const double scale = DrawingScale(whole);
    EXPECT_EQ(std::exp2(std::round(std::log2(scale))), scale) << "a power of two";
    const double low = whole.Low / scale;
    const double high = whole.High / scale;
    // The farthest views LimitView allows, a million half-widths of pan and a
    // million half-widths of width from the whole view's centre, to either
    // side: the differences between any of their values stay finite.
    const double centre = low / 2 + high / 2;
    const double half = high / 2 - low / 2;
    const double farthestHigh = centre + 2e6 * half;
    const double farthestLow = centre - 2e6 * half;
    EXPECT_TRUE(std::isfinite(farthestHigh - farthestLow));
}

INSTANTIATE_TEST_SUITE_P(Wholes, Scale,
                         testing::Values(ScaleCase{"ordinary", {0, 100}},
                                         ScaleCase{"huge", {-1e308, 1e308}},
                                         ScaleCase{"the largest", {Largest / 2, Largest}}));

TEST(Scale, IsOneForOrdinaryData)
{
    EXPECT_EQ(DrawingScale({-1e6, 1e6}), 1.0);
    EXPECT_EQ(DrawingScale({0, 1e-300}), 1.0);
}

} // namespace
