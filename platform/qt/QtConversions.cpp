// Colours, fonts and texts of the layer in Qt's terms.
#include "platform/qt/QtConversions.h"

#include <QGuiApplication>
#include <QPalette>

QColor ToQColor(TColor colour)
{
    switch (colour) {
    case clBtnFace:
        return QGuiApplication::palette().color(QPalette::Button);
    case clWindowText:
        return QGuiApplication::palette().color(QPalette::WindowText);
    default:
        return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    }
}

QFont ToQFont(const TFontLayout& font)
{
    QFont result(QString::fromUtf8(font.Name));
    // Lets fontconfig put the desktop's sans-serif font (one with Cyrillic)
    // in place of a family that is not installed.
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(-font.Height);
    result.setBold(font.Bold);
    return result;
}
