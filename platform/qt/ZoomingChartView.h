// The chart's view: zoom, pan and back to the whole view with the mouse.
#pragma once

#include "platform/qt/RoundStepAxis.h"

#include <QChartView>
#include <QPoint>
#include <QPointF>

#include <memory>

class QFont;

// Dragging a rectangle with the left button zooms into it (QChartView's own
// rubber band). The wheel zooms in and out about the point under the cursor,
// which keeps its place; where either axis is as narrow, or as wide, as it
// may get, a notch further changes nothing. Dragging with the right button
// pans; a right click without a drag goes back to the whole view. The axes
// keep every view within bounds.
class ZoomingChartView : public QChartView {
public:
    // The chart gets its two axes, labelled in font.
    ZoomingChartView(QWidget* parent, const QFont& font);
    ~ZoomingChartView() override;

    RoundStepAxis& AxisX() { return *X; }
    RoundStepAxis& AxisY() { return *Y; }

    // Back to the whole range of both axes, forgetting every zoom.
    void ShowWhole();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The drawing values at a point of the view's viewport.
    QPointF ValueAt(QPointF at) const;

    std::unique_ptr<RoundStepAxis> X;
    std::unique_ptr<RoundStepAxis> Y;
    bool RightButtonDown = false;
    bool Panning = false;
    QPoint PressedAt;
    QPoint LastPanAt;
};
