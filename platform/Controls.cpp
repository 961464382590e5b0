// Buttons, edit fields and labels on Qt widgets.
#include "platform/Controls.h"

#include "platform/qt/QtConversions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <algorithm>

TControl::TControl(const TControlLayout& layout, QWidget* widget)
    : TComponent(layout.Name), Widget(widget)
{
    Widget->setObjectName(QString::fromUtf8(layout.Name));
    Widget->setGeometry(layout.Left, layout.Top, layout.Width, layout.Height);
    Widget->setFont(ToQFont(layout.Font));
    QPalette palette = Widget->palette();
    const QColor ink = ToQColor(layout.Font.Color);
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::ButtonText, ink);
    Widget->setPalette(palette);
}

TButton::TButton(const TControlLayout& layout, QWidget* parent)
    : TControl(layout, new QPushButton(QString::fromUtf8(layout.Text), parent))
{
}

void TButton::Click()
{
    static_cast<QPushButton*>(Handle())->click();
}

TEdit::TEdit(const TControlLayout& layout, QWidget* parent)
    : TControl(layout, new QLineEdit(QString::fromUtf8(layout.Text), parent))
{
}

std::string TEdit::Text() const
{
    return static_cast<QLineEdit*>(Handle())->text().toStdString();
}

void TEdit::SetText(const std::string& text)
{
    static_cast<QLineEdit*>(Handle())->setText(ToQString(text));
}

TLabel::TLabel(const TControlLayout& layout, QWidget* parent)
    : TControl(layout, new QLabel(parent)), LayoutWidth(layout.Width)
{
    auto* label = static_cast<QLabel*>(Handle());
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetCaption(layout.Text);
}

std::string TLabel::Caption() const
{
    return static_cast<QLabel*>(Handle())->text().toStdString();
}

void TLabel::SetCaption(const std::string& caption)
{
    auto* label = static_cast<QLabel*>(Handle());
    label->setText(ToQString(caption));
    label->resize(std::max(LayoutWidth, label->sizeHint().width()), label->height());
}
