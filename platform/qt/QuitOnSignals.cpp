// SIGTERM, SIGHUP and SIGINT end the event loop.
#include "platform/qt/QuitOnSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe's reading and writing ends; -1 while no object listens.
int Pipe[2] = {-1, -1};

} // namespace

QuitOnSignals::QuitOnSignals(QObject* parent) : QObject(parent), Notifier(nullptr)
{
    if (pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        Pipe[0] = Pipe[1] = -1;
        return;
    }
    Notifier = new QSocketNotifier(Pipe[0], QSocketNotifier::Read, this);
    QObject::connect(Notifier, &QSocketNotifier::activated, this, [this] { Quit(); });
    struct sigaction action = {};
    action.sa_handler = &QuitOnSignals::Handle;
    sigemptyset(&action.sa_mask);
    // A system call the signal interrupts carries on.
    action.sa_flags = SA_RESTART;
    for (const int signal : Signals)
        sigaction(signal, &action, nullptr);
}

QuitOnSignals::~QuitOnSignals()
{
    if (Pipe[0] < 0)
        return;
    for (const int signal : Signals)
        std::signal(signal, SIG_DFL);
    close(Pipe[0]);
    close(Pipe[1]);
    Pipe[0] = Pipe[1] = -1;
}

void QuitOnSignals::Handle(int /*signal*/)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request to quit.
    [[maybe_unused]] const ssize_t written = write(Pipe[1], &byte, 1);
    errno = saved;
}

void QuitOnSignals::Quit()
{
    char bytes[64];
    while (read(Pipe[0], bytes, sizeof bytes) > 0) {
    }
    // Every running loop ends, an error box's included, and the outermost
    // returns 0 as it does when the window closes.
    QCoreApplication::exit(0);
}
