// A form described as data, the way a form file describes it: the form's own
// settings and one row per control. TForm builds the controls from it.
#pragma once

#include "platform/Colors.h"

#include <vector>

class TObject;
class TForm;

// A click handler: a member function of a form class, given the control that
// was clicked.
using TNotifyEvent = void (TForm::*)(TObject* Sender);

// Names a click handler of a class derived from TForm in a layout row. The
// layer calls it only on the form built from that layout, which is of that
// class.
template <class Form>
TNotifyEvent Handler(void (Form::*handler)(TObject* Sender))
{
    return static_cast<TNotifyEvent>(handler);
}

enum TControlKind { ckButton, ckEdit, ckLabel, ckChart, ckLineSeries };
enum TWindowState { wsNormal, wsMaximized };
enum TPosition { poDesigned, poDesktopCenter };

constexpr int NoTabStop = -1;

struct TFontLayout {
    const char* Name; // family; where it is not installed, the desktop's sans-serif font stands in
    int Height;       // negative: the character height in pixels
    bool Bold;
    TColor Color;
};

// One control. A line series has no place of its own: it belongs to the chart
// listed last before it, and its geometry, text, font and tab order are unused.
struct TControlLayout {
    TControlKind Kind;
    const char* Name;
    int Left;   // pixels, within the form's client area
    int Top;
    int Width;  // a label grows wider than this when its caption needs more room
    int Height;
    const char* Text; // caption of a button or a label, initial text of an edit
    TFontLayout Font;
    int TabOrder;     // place in the tab chain, from 0; NoTabStop for labels and series
    TColor Color;     // background of a chart, line colour of a series
    TNotifyEvent OnClick; // buttons only
};

struct TFormLayout {
    int Left; // on the screen, when Position is poDesigned
    int Top;
    int Width;
    int Height;
    const char* Caption; // title text
    TColor Color;
    TFontLayout Font;
    TWindowState WindowState;
    TPosition Position;
    std::vector<TControlLayout> Controls; // in creation order
};
