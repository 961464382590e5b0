// The ways a program ends while its window is open: closed by the person,
// asked to quit by a signal from the desktop, or cut off from its display,
// where Qt ends the process from inside the event loop. None of them crashes.
#include "TestForm.h"

#include "platform/Application.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdlib>

namespace {

TTestForm* Form = nullptr;

// Opens the window and runs the event loop, doing action once it runs; ends
// the process with status 0 if the loop ended and the forms are gone.
[[noreturn]] void RunWindowAnd(std::function<void()> action)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
    Application->CreateForm(Form);
    QTimer::singleShot(0, std::move(action));
    Application->Run();
    std::exit(Application->MainForm() == nullptr ? 0 : 3);
}

class ApplicationEnd : public testing::Test {
protected:
    // Each case runs in a fresh process of its own, started anew rather than
    // forked, as Qt's threads do not survive a fork.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ApplicationEnd, ClosingTheWindowEndsTheLoopCleanly)
{
    EXPECT_EXIT(RunWindowAnd([] { Form->Handle()->close(); }), testing::ExitedWithCode(0), "");
}

class QuitSignal : public ApplicationEnd, public testing::WithParamInterface<int> {};

TEST_P(QuitSignal, EndsTheLoopCleanly)
{
    const int signal = GetParam();
    EXPECT_EXIT(RunWindowAnd([signal] { std::raise(signal); }), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, testing::Values(SIGTERM, SIGHUP, SIGINT));

// A write to a display that went away raises SIGPIPE; the program lives on
// to see the broken connection and end through Qt's answer below.
TEST_F(ApplicationEnd, ABrokenPipeDoesNotKillTheProgram)
{
    EXPECT_EXIT(RunWindowAnd([] {
                    std::raise(SIGPIPE);
                    Form->Handle()->close();
                }),
                testing::ExitedWithCode(0), "");
}

// Qt's answer to a display that went away: exit(1) from inside the event
// loop. The exit handlers run while the window and the session still exist.
TEST_F(ApplicationEnd, AnExitFromInsideTheLoopEndsWithItsStatus)
{
    EXPECT_EXIT(RunWindowAnd([] { std::exit(1); }), testing::ExitedWithCode(1), "");
}

} // namespace
