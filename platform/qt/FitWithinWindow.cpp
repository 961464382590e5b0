// A control that shrinks to stay within its window's client area.
#include "platform/qt/FitWithinWindow.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

// The length from start to the end of the room available, but no more than
// designed and no less than smallest.
int FittedLength(int start, int designed, int room, int smallest)
{
    return std::max(std::min(designed, room - start), std::min(smallest, designed));
}

} // namespace

FitWithinWindow::FitWithinWindow(QWidget& window, QWidget& control, const QRect& designed,
                                 const QSize& smallest)
    : QObject(&window), Window(window), Control(control), Designed(designed), Smallest(smallest)
{
    // Nothing changes before the window first gets its size on the screen:
    // a window that is never shown keeps its designed layout.
    Window.installEventFilter(this);
}

bool FitWithinWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &Window && event->type() == QEvent::Resize)
        Fit();
    return QObject::eventFilter(watched, event);
}

void FitWithinWindow::Fit()
{
    const QSize room = Window.size();
    Control.setGeometry(
        Designed.left(), Designed.top(),
        FittedLength(Designed.left(), Designed.width(), room.width(), Smallest.width()),
        FittedLength(Designed.top(), Designed.height(), room.height(), Smallest.height()));
}
