// The application object on QApplication.
#include "platform/Application.h"

#include "platform/qt/CompanionHook.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QuitOnSignals.h"

#include <QApplication>
#include <QMessageBox>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

bool HasDisplay()
{
    return IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

} // namespace

// Never destroyed. The process may end from inside the event loop: Qt calls
// exit when the display goes away. Destroying the forms in the exit handlers
// then would delete widgets after Qt's own static objects are gone, and
// crash. Left alone, the forms stay reachable here for leak checkers and go
// with the process.
TApplication* Application = new TApplication;

// The program takes no command-line arguments: Qt sees only its name, which
// names the error box.
TApplication::TApplication() : Arguments{program_invocation_short_name, nullptr} {}

void TApplication::Initialize()
{
    if (QApplication::instance() != nullptr)
        return;
    if (!HasDisplay()) {
        std::fprintf(stderr, "%s: no display to open the window on: set DISPLAY, "
                             "or run it under xvfb-run\n",
                     program_invocation_short_name);
        std::exit(1);
    }
    // The display is reached through a socket: a write after the X server
    // went away must fail with EPIPE, so that Qt sees the connection broke
    // and ends the program with its message and status 1, rather than
    // SIGPIPE killing it without a word.
    std::signal(SIGPIPE, SIG_IGN);
    Session = new QApplication(ArgumentCount, Arguments);
    new QuitOnSignals(Session);
}

void TApplication::AttachCompanion(std::unique_ptr<TCompanion> companion, std::function<TSignalSamples()> signal,
                                   std::vector<std::string> files)
{
    if (!companion || MainForm() == nullptr)
        return;
    Companion = std::move(companion);
    CompanionFiles = std::move(files);
    new CompanionHook(*MainForm()->Handle(), *Companion, std::move(signal));
}

void TApplication::Run()
{
    if (TForm* main = MainForm())
        main->Show();
    if (Companion && !CompanionFiles.empty())
        Companion->OpenFiles(CompanionFiles);
    QApplication::exec();
    // The companion's widgets and the forms' must go before the session they
    // belong to; the companion may still refer to the forms.
    Companion.reset();
    Forms.clear();
    delete Session;
    Session = nullptr;
}

void TApplication::ShowException(const Exception& exception)
{
    QWidget* owner = MainForm() != nullptr ? MainForm()->Handle() : nullptr;
    QMessageBox::critical(owner, QCoreApplication::applicationName(),
                          ToQString(exception.Message), QMessageBox::Ok);
}

void TApplication::HandleException(const Exception& exception)
{
    if (OnException)
        OnException(exception);
    else
        ShowException(exception);
}
