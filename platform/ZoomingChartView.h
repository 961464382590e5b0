// The chart's view: rubber-band zoom as chart components are known for.
#pragma once

#include <QChartView>

// Dragging a rectangle with the left button zooms into it (QChartView's own
// rubber band); a right click goes back to the whole view at once, where
// QChartView would only zoom out by half.
class ZoomingChartView : public QChartView {
public:
    explicit ZoomingChartView(QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
