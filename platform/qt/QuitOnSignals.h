// The signals by which a desktop or a terminal asks a program to end, turned
// into an orderly end of the event loop. Only the layer's own sources include
// this.
#pragma once

#include <QObject>

class QSocketNotifier;

// While it exists, SIGTERM, SIGHUP and SIGINT end the event loop as closing
// the window does: the loop returns and the program takes its window down
// before it ends, instead of dying where it stood. The handler only writes a
// byte to a pipe, the one thing it can do safely at any moment; the loop
// reads it and quits. One at a time per process.
class QuitOnSignals : public QObject {
public:
    // parent owns it from then on.
    explicit QuitOnSignals(QObject* parent);
    ~QuitOnSignals() override;

private:
    static void Handle(int signal);
    void Quit();

    QSocketNotifier* Notifier; // a child of this object
};
