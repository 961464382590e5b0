// The chart's view: rubber band, wheel zoom, right-button pan and right click
// back to the whole view.
#include "platform/qt/ZoomingChartView.h"

#include <QApplication>
#include <QChart>
#include <QMouseEvent>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// One notch of a common mouse wheel is 120 units of angle and zooms by 1.25.
constexpr double UnitsPerNotch = 120.0;
constexpr double ZoomPerNotch = 1.25;

} // namespace

ZoomingChartView::ZoomingChartView(QWidget* parent) : QChartView(parent)
{
    setRubberBand(QChartView::RectangleRubberBand);
    // Lines drawn without antialiasing keep their exact colour, pixel for
    // pixel, at every zoom and on every screen scaling, instead of blurring
    // into shades of it.
    setRenderHint(QPainter::Antialiasing, false);
}

void ZoomingChartView::wheelEvent(QWheelEvent* event)
{
    const int units = event->angleDelta().y();
    const QRectF plot = chart()->plotArea();
    if (units == 0 || plot.isEmpty()) {
        event->ignore();
        return;
    }
    // Wheel forward zooms in: the view shrinks about the point under the
    // cursor, which stays where it is on the screen.
    const double shrink = std::pow(ZoomPerNotch, -units / UnitsPerNotch);
    QPointF at = chart()->mapFromScene(mapToScene(event->position().toPoint()));
    at.setX(std::clamp(at.x(), plot.left(), plot.right()));
    at.setY(std::clamp(at.y(), plot.top(), plot.bottom()));
    const QRectF view(at.x() - (at.x() - plot.left()) * shrink,
                      at.y() - (at.y() - plot.top()) * shrink, plot.width() * shrink,
                      plot.height() * shrink);
    chart()->zoomIn(view);
    event->accept();
}

void ZoomingChartView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QChartView::mousePressEvent(event);
        return;
    }
    RightButtonDown = true;
    Panning = false;
    PressedAt = LastPanAt = event->position().toPoint();
    event->accept();
}

void ZoomingChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (!RightButtonDown) {
        QChartView::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    // A hand that trembles during a click does not pan.
    if (!Panning && (at - PressedAt).manhattanLength() < QApplication::startDragDistance()) {
        event->accept();
        return;
    }
    if (!Panning && !chart()->isZoomed()) {
        // QChart's scroll does not remember the view to go back to, where its
        // zoom does: a zoom into the whole plot area remembers it and changes
        // nothing else.
        chart()->zoomIn(chart()->plotArea());
    }
    Panning = true;
    const QPoint moved = at - LastPanAt;
    LastPanAt = at;
    // The content follows the mouse: the view moves the other way in x; in y
    // the screen grows downwards and the values upwards.
    chart()->scroll(-moved.x(), moved.y());
    event->accept();
}

void ZoomingChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QChartView::mouseReleaseEvent(event);
        return;
    }
    if (RightButtonDown && !Panning)
        chart()->zoomReset();
    RightButtonDown = false;
    Panning = false;
    event->accept();
}
