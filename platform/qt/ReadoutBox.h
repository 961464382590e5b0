// The box of text the chart shows next to the cursor. Only the layer's own
// sources include this.
#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsRectItem>
#include <QString>
#include <QStringList>

#include <vector>

class QGraphicsSimpleTextItem;

// One line of the readout, in the colour of what it describes.
struct ReadoutLine {
    QString Text;
    QColor Colour;
};

// Lines of text on a white box with a grey border, drawn over the chart near
// a point and kept inside an area: below and right of the point where there
// is room, otherwise above or left of it.
class ReadoutBox : public QGraphicsRectItem {
public:
    explicit ReadoutBox(const QFont& font);

    // Shows lines next to at (in scene coordinates) inside area.
    void ShowAt(const std::vector<ReadoutLine>& lines, QPointF at, const QRectF& area);
    // The texts shown, top to bottom; none while hidden.
    QStringList Texts() const;

private:
    QFont TextFont;
    std::vector<QGraphicsSimpleTextItem*> Lines; // children of the box
};
