// The chart's view: zoom, pan and back to the whole view with the mouse.
#pragma once

#include <QChartView>
#include <QPoint>

// Dragging a rectangle with the left button zooms into it (QChartView's own
// rubber band). The wheel zooms in and out about the point under the cursor.
// Dragging with the right button pans; a right click without a drag goes back
// to the whole view at once, where QChartView would only zoom out by half.
// Each of these goes through QChart's zoom and scroll, so that going back
// restores the view from before the first of them; the axes keep the view
// within bounds.
class ZoomingChartView : public QChartView {
public:
    explicit ZoomingChartView(QWidget* parent);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool RightButtonDown = false;
    bool Panning = false;
    QPoint PressedAt;
    QPoint LastPanAt;
};
