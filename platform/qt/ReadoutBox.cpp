// A box of coloured text lines next to the cursor.
#include "platform/qt/ReadoutBox.h"

#include <QBrush>
#include <QGraphicsSimpleTextItem>
#include <QPen>

#include <algorithm>

namespace {

// Room between the text and the box's edge, and between the cursor and the
// box, so that the box never hides the point it describes.
constexpr qreal Padding = 4;
constexpr qreal FromCursor = 14;
// Above the chart's lines, labels and grid.
constexpr qreal OnTop = 1000;

} // namespace

ReadoutBox::ReadoutBox(const QFont& font) : TextFont(font)
{
    setBrush(QColor(255, 255, 255, 235));
    setPen(QPen(QColor(160, 160, 160)));
    setZValue(OnTop);
    // The box follows the mouse but never takes its events.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    hide();
}

void ReadoutBox::ShowAt(const std::vector<ReadoutLine>& lines, QPointF at, const QRectF& area)
{
    while (Lines.size() < lines.size()) {
        auto* line = new QGraphicsSimpleTextItem(this);
        line->setFont(TextFont);
        Lines.push_back(line);
    }
    qreal width = 0;
    qreal top = Padding;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        QGraphicsSimpleTextItem* line = Lines[i];
        line->setVisible(i < lines.size());
        if (i >= lines.size())
            continue;
        line->setText(lines[i].Text);
        line->setBrush(lines[i].Colour);
        line->setPos(Padding, top);
        top += line->boundingRect().height();
        width = std::max(width, line->boundingRect().width());
    }
    const QSizeF size(width + 2 * Padding, top + Padding);
    setRect(QRectF(QPointF(0, 0), size));
    QPointF place = at + QPointF(FromCursor, FromCursor);
    if (place.x() + size.width() > area.right())
        place.setX(at.x() - FromCursor - size.width());
    if (place.y() + size.height() > area.bottom())
        place.setY(at.y() - FromCursor - size.height());
    setPos(place);
    show();
}

QStringList ReadoutBox::Texts() const
{
    QStringList texts;
    if (!isVisible())
        return texts;
    for (const QGraphicsSimpleTextItem* line : Lines) {
        if (line->isVisible())
            texts.append(line->text());
    }
    return texts;
}
