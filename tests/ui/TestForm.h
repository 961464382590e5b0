// A small form for testing the platform layer on its own: one chart with two
// series and one button whose handler each test supplies.
#pragma once

#include "platform/Chart.h"
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

#include <functional>

class TTestForm : public TForm {
public:
    TChart* Chart = Find<TChart>("Chart");
    TLineSeries* First = Find<TLineSeries>("First");
    TLineSeries* Second = Find<TLineSeries>("Second");
    TButton* bRun = Find<TButton>("bRun");

    TTestForm();

    // What a click on bRun does.
    std::function<void(TTestForm&)> Action;
    void bRunClick(TObject* Sender);

    // What Qt was given.
    QChart* QtChart() const;
    QLineSeries* QtLine(const char* name) const;
    QValueAxis* QtAxis(Qt::Orientation orientation) const;
};
