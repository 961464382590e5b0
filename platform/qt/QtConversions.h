// How the layer's colours, fonts and texts become Qt's. Only the layer's own
// sources include this.
#pragma once

#include "platform/Colors.h"
#include "platform/FormLayout.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <string>

QColor ToQColor(TColor colour);
QFont ToQFont(const TFontLayout& font);

inline QString ToQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

