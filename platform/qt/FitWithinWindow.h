// A control that gives up size rather than reach past its window's client
// area. Only the layer's own sources include this.
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

// Watches the size of window, the visible part of a window's client area, and
// keeps control's designed rectangle where that holds it. Where it does not,
// the control keeps its left and top and shrinks to end at its right and
// bottom edges, but not below smallest. A chart laid out for a large screen
// thus stays whole, axes and all, on a small one.
class FitWithinWindow : public QObject {
public:
    // Installs itself on window, which owns it from then on.
    FitWithinWindow(QWidget& window, QWidget& control, const QRect& designed, const QSize& smallest);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fit();

    QWidget& Window;
    QWidget& Control;
    const QRect Designed;
    const QSize Smallest;
};
