// The path of a click: the handler runs, its points are drawn once it returns,
// and whatever it throws is shown instead of reaching Qt's event loop.
#include "OffscreenSession.h"
#include "TestForm.h"

#include "platform/Application.h"

#include <QApplication>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <new>
#include <ostream>
#include <stdexcept>

namespace {

class ClickHandler : public testing::Test {
protected:
    void SetUp() override
    {
        Application->OnException = [this](const Exception& e) { Errors.push_back(e.Message); };
    }
    void TearDown() override { Application->OnException = nullptr; }

    TTestForm Form;
    std::vector<std::string> Errors;
};

TEST_F(ClickHandler, HandsTheCollectedPointsToQtInOneCallWhenTheHandlerReturns)
{
    QLineSeries* line = Form.QtLine("First");
    QSignalSpy replaced(line, &QXYSeries::pointsReplaced);
    QSignalSpy added(line, &QXYSeries::pointAdded);
    qsizetype pointsSeenInside = -1;
    Form.Action = [&](TTestForm& form) {
        for (int i = 0; i < 2000; ++i)
            form.First->AddXY(i * 0.001, i % 7, "", clTeeColor);
        pointsSeenInside = line->count();
    };

    Form.bRun->Click();

    EXPECT_EQ(pointsSeenInside, 0);
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(added.count(), 0);
    ASSERT_EQ(line->count(), 2000);
    EXPECT_EQ(line->at(1999), QPointF(1.999, 1999 % 7));
    EXPECT_EQ(Form.QtLine("Second")->count(), 0);
}

TEST_F(ClickHandler, ClearEmptiesTheLine)
{
    Form.Action = [](TTestForm& form) { form.First->AddXY(1, 1, "", clTeeColor); };
    Form.bRun->Click();
    Form.Action = [](TTestForm& form) { form.First->Clear(); };
    Form.bRun->Click();
    EXPECT_EQ(Form.First->Count(), 0);
    EXPECT_EQ(Form.QtLine("First")->count(), 0);
}

struct Failure {
    const char* What;
    void (*Throw)();
    const char* Shown;
};

void PrintTo(const Failure& failure, std::ostream* out)
{
    *out << failure.What;
}

class FailingHandler : public ClickHandler, public testing::WithParamInterface<Failure> {};

TEST_P(FailingHandler, IsShownAndWhatItDrewBeforeStays)
{
    Form.Action = [](TTestForm& form) {
        form.First->AddXY(0.5, 2.0, "", clTeeColor);
        GetParam().Throw();
        form.First->AddXY(0.7, 3.0, "", clTeeColor);
    };

    Form.bRun->Click();

    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], GetParam().Shown);
    ASSERT_EQ(Form.QtLine("First")->count(), 1);
    EXPECT_EQ(Form.QtLine("First")->at(0), QPointF(0.5, 2.0));

    // The window goes on working.
    Form.Action = [](TTestForm& form) { form.Second->AddXY(1, 1, "", clTeeColor); };
    Form.bRun->Click();
    EXPECT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Form.QtLine("Second")->count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, FailingHandler,
    testing::Values(
        Failure{"Exception", [] { throw Exception("'x' is not a valid number"); },
                "'x' is not a valid number"},
        Failure{"OutOfMemory", [] { throw std::bad_alloc(); }, "Out of memory"},
        Failure{"StandardException", [] { throw std::runtime_error("disk on fire"); },
                "disk on fire"},
        Failure{"Anything", [] { throw 42; }, ""}),
    [](const testing::TestParamInfo<Failure>& param) { return std::string(param.param.What); });

TEST_F(ClickHandler, WithoutATakerShowsAModalCriticalBoxWithTheMessageAndOk)
{
    Application->OnException = nullptr;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    // The box blocks the click until it is closed, so a timer inside its
    // event loop reads and closes it.
    QTimer closer;
    closer.callOnTimeout([&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box == nullptr || !box->isVisible())
                continue;
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            modal = box->isModal();
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start(10);
    Form.Action = [](TTestForm&) { throw Exception("'abc' is not a valid number"); };

    Form.bRun->Click();

    EXPECT_EQ(text, "'abc' is not a valid number");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(modal);
    EXPECT_TRUE(Errors.empty());
}

} // namespace
