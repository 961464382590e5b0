// The chart's view: rubber-band zoom, right click back to the whole view.
#include "platform/ZoomingChartView.h"

#include <QMouseEvent>

ZoomingChartView::ZoomingChartView(QWidget* parent) : QChartView(parent)
{
    setRubberBand(QChartView::RectangleRubberBand);
}

void ZoomingChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        chart()->zoomReset();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}
