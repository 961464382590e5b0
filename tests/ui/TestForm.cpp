// A small form for testing the platform layer on its own.
#include "TestForm.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

namespace {

const TFontLayout Font{"MS Sans Serif", -11, false, clWindowText};

const TFormLayout TestLayout{
    0, 0, 640, 480, "", clBtnFace, Font, wsNormal, poDesigned,
    {
        {ckChart, "Chart", 0, 40, 640, 440, "", Font, 1, clWhite, nullptr},
        {ckLineSeries, "First", 0, 0, 0, 0, "", Font, NoTabStop, clRed, nullptr},
        {ckLineSeries, "Second", 0, 0, 0, 0, "", Font, NoTabStop, clNavy, nullptr},
        {ckButton, "bRun", 0, 0, 75, 25, "Run", Font, 0, clNone, Handler(&TTestForm::bRunClick)},
    }};

} // namespace

TTestForm::TTestForm() : TForm(TestLayout) {}

void TTestForm::bRunClick(TObject* /*Sender*/)
{
    Action(*this);
}

QChart* TTestForm::QtChart() const
{
    return static_cast<QChartView*>(Chart->Handle())->chart();
}

QLineSeries* TTestForm::QtLine(const char* name) const
{
    for (QAbstractSeries* series : QtChart()->series()) {
        if (series->name() == name)
            return static_cast<QLineSeries*>(series);
    }
    return nullptr;
}

QValueAxis* TTestForm::QtAxis(Qt::Orientation orientation) const
{
    return static_cast<QValueAxis*>(QtChart()->axes(orientation).front());
}
