// The chart: points in x order, axes that fit both lines, zoom and back.
#include "OffscreenSession.h"
#include "TestForm.h"

#include "platform/AxisScale.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QMouseEvent>
#include <QTest>
#include <QValueAxis>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

class Chart : public testing::Test {
protected:
    // Runs points through a click, as the window does.
    void Draw(std::function<void(TTestForm&)> action)
    {
        Form.Action = std::move(action);
        Form.bRun->Click();
    }

    std::pair<double, double> Range(Qt::Orientation orientation) const
    {
        const QValueAxis* axis = Form.QtAxis(orientation);
        return {axis->min(), axis->max()};
    }

    TTestForm Form;
};

TEST_F(Chart, KeepsPointsInAscendingXWithEqualXInArrivalOrder)
{
    Draw([](TTestForm& form) {
        form.First->AddXY(2, 20, "", clTeeColor);
        form.First->AddXY(1, 10, "", clTeeColor);
        form.First->AddXY(3, 30, "", clTeeColor);
        form.First->AddXY(1, 11, "", clTeeColor);
    });
    const QList<QPointF> expected = {{1, 10}, {1, 11}, {2, 20}, {3, 30}};
    EXPECT_EQ(Form.QtLine("First")->points(), expected);
    ASSERT_EQ(Form.First->Count(), 4);
    EXPECT_EQ(Form.First->XValue(1), 1);
    EXPECT_EQ(Form.First->YValue(1), 11);
}

TEST_F(Chart, AxesFitThePointsOfBothLinesAndFollowChanges)
{
    Draw([](TTestForm& form) {
        form.First->AddXY(0, -2, "", clTeeColor);
        form.First->AddXY(1, 3, "", clTeeColor);
        form.Second->AddXY(0.5, -5, "", clTeeColor);
        form.Second->AddXY(4, 1, "", clTeeColor);
    });
    EXPECT_EQ(Range(Qt::Horizontal), std::make_pair(0.0, 4.0));
    EXPECT_EQ(Range(Qt::Vertical), std::make_pair(-5.0, 3.0));

    Draw([](TTestForm& form) { form.Second->Clear(); });
    EXPECT_EQ(Range(Qt::Horizontal), std::make_pair(0.0, 1.0));
    EXPECT_EQ(Range(Qt::Vertical), std::make_pair(-2.0, 3.0));
}

TEST_F(Chart, AxesSkipPointsThatCannotBePlaced)
{
    const double inf = std::numeric_limits<double>::infinity();
    Draw([inf](TTestForm& form) {
        form.First->AddXY(0, std::nan(""), "", clTeeColor);
        form.First->AddXY(1, 2, "", clTeeColor);
        form.First->AddXY(2, -inf, "", clTeeColor);
        form.First->AddXY(3, 6, "", clTeeColor);
    });
    EXPECT_EQ(Range(Qt::Horizontal), std::make_pair(0.0, 3.0));
    EXPECT_EQ(Range(Qt::Vertical), std::make_pair(2.0, 6.0));
}

TEST_F(Chart, AConstantLineGetsARangeAroundIt)
{
    Draw([](TTestForm& form) {
        form.First->AddXY(0, 0, "", clTeeColor);
        form.First->AddXY(1, 0, "", clTeeColor);
    });
    EXPECT_EQ(Range(Qt::Vertical), std::make_pair(-1.0, 1.0));
    Draw([](TTestForm& form) {
        form.First->Clear();
        form.First->AddXY(0, -4, "", clTeeColor);
        form.First->AddXY(1, -4, "", clTeeColor);
    });
    EXPECT_EQ(Range(Qt::Vertical), std::make_pair(-6.0, -2.0));
}

class Zoom : public Chart {
protected:
    void SetUp() override
    {
        Form.Handle()->show();
        Draw([](TTestForm& form) {
            for (int i = 0; i <= 100; ++i)
                form.First->AddXY(i, i % 10, "", clTeeColor);
        });
        View = static_cast<QChartView*>(Form.Chart->Handle());
        Whole = Range(Qt::Horizontal);
    }

    QChartView* View = nullptr;
    std::pair<double, double> Whole;
};

TEST_F(Zoom, DraggingARectangleZoomsIntoIt)
{
    const QRectF plot = Form.QtChart()->plotArea();
    const QPoint from = View->mapFromScene(plot.topLeft() + QPointF(plot.width() * 0.25, 5));
    const QPoint to = View->mapFromScene(plot.topLeft() + QPointF(plot.width() * 0.5, plot.height() - 5));
    QTest::mousePress(View->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), View->viewport()->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View->viewport(), &move);
    QTest::mouseRelease(View->viewport(), Qt::LeftButton, Qt::NoModifier, to);

    const auto zoomed = Range(Qt::Horizontal);
    EXPECT_TRUE(Form.QtChart()->isZoomed());
    EXPECT_NEAR(zoomed.first, 25, 2);
    EXPECT_NEAR(zoomed.second, 50, 2);
}

TEST_F(Zoom, ARightClickGoesBackToTheWholeView)
{
    Form.QtChart()->zoomIn(QRectF(Form.QtChart()->plotArea().center(), QSizeF(40, 40)));
    Form.QtChart()->zoomIn(QRectF(Form.QtChart()->plotArea().center(), QSizeF(40, 40)));
    ASSERT_NE(Range(Qt::Horizontal), Whole);

    QTest::mouseClick(View->viewport(), Qt::RightButton, Qt::NoModifier, View->viewport()->rect().center());

    EXPECT_FALSE(Form.QtChart()->isZoomed());
    EXPECT_EQ(Range(Qt::Horizontal), Whole);
}

TEST_F(Zoom, NewPointsShowTheWholeView)
{
    Form.QtChart()->zoomIn(QRectF(Form.QtChart()->plotArea().center(), QSizeF(40, 40)));
    ASSERT_TRUE(Form.QtChart()->isZoomed());

    Draw([](TTestForm& form) { form.Second->AddXY(200, 0, "", clTeeColor); });

    EXPECT_FALSE(Form.QtChart()->isZoomed());
    EXPECT_EQ(Range(Qt::Horizontal), std::make_pair(0.0, 200.0));
}

struct Spacing {
    double Span;
    double Tick;
};

void PrintTo(const Spacing& spacing, std::ostream* out)
{
    *out << "span " << spacing.Span;
}

class RoundTicks : public testing::TestWithParam<Spacing> {};

TEST_P(RoundTicks, AreOneTwoOrFiveTimesAPowerOfTenForAboutEightTicks)
{
    EXPECT_DOUBLE_EQ(RoundTickSpacing(GetParam().Span), GetParam().Tick);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, RoundTicks,
    testing::Values(Spacing{1.999, 0.5}, Spacing{8, 1}, Spacing{10, 2}, Spacing{3200, 500},
                    Spacing{0.8, 0.1}, Spacing{7.9e-9, 1e-9}, Spacing{0, 0}, Spacing{-1, 0},
                    Spacing{std::numeric_limits<double>::infinity(), 0},
                    Spacing{std::nan(""), 0}));

} // namespace
