// Start-up as the program does it, in a process of its own: the first Generate
// and Calculate see the first signal of the never-seeded random sequence, so
// nothing before them may draw from it.
#include "ReferenceSignal.h"
#include "ui/Main.h"

#include "platform/Application.h"
#include "platform/Conversions.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

TEST(Startup, FirstGenerateAndCalculateDecomposeTheFirstDefaultSignal)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<double> y;
    std::string count;
    bool shown = false;

    Application->Initialize();
    Application->CreateForm(Form1);
    QTimer::singleShot(0, [&] {
        shown = Form1->Handle()->isVisible();
        Form1->bGenerate->Click();
        Form1->bCalculate->Click();
        y.assign(Form1->Y, Form1->Y + Form1->N);
        count = Form1->lModesQty->Caption();
        Form1->Handle()->close();
    });
    Application->Run();

    SampledSignal expected = FirstDefaultSignal();
    EXPECT_TRUE(shown);
    EXPECT_EQ(y, expected.y);
    EXPECT_EQ(count, IntToStr(ModeCount(expected)) + " мод");
}

} // namespace
