// The main window: the parameters of the seven test-signal components, the
// four actions, the mode count and the chart of the signal and one mode.
#pragma once

#include "platform/Chart.h"
#include "platform/Controls.h"
#include "platform/Form.h"

class HHT;

class TForm1 : public TForm {
public:
    // The controls, created by the form from MainLayout.
    TButton* bGenerate = Find<TButton>("bGenerate");
    TButton* bCalculate = Find<TButton>("bCalculate");
    TChart* Chart1 = Find<TChart>("Chart1");
    TLineSeries* SourceSeries = Find<TLineSeries>("SourceSeries");
    TLineSeries* SplineSeries = Find<TLineSeries>("SplineSeries");
    TLabel* lModesQty = Find<TLabel>("lModesQty");
    TEdit* eModeNo = Find<TEdit>("eModeNo");
    TEdit* eFr1 = Find<TEdit>("eFr1");
    TEdit* eFr2 = Find<TEdit>("eFr2");
    TEdit* eFr3 = Find<TEdit>("eFr3");
    TLabel* lFr = Find<TLabel>("lFr");
    TEdit* eAmp1 = Find<TEdit>("eAmp1");
    TEdit* eAmp2 = Find<TEdit>("eAmp2");
    TEdit* eAmp3 = Find<TEdit>("eAmp3");
    TLabel* lAmp = Find<TLabel>("lAmp");
    TButton* bGraph = Find<TButton>("bGraph");
    TLabel* lMode = Find<TLabel>("lMode");
    TEdit* eFr4 = Find<TEdit>("eFr4");
    TEdit* eAmp4 = Find<TEdit>("eAmp4");
    TEdit* eFr5 = Find<TEdit>("eFr5");
    TEdit* eAmp5 = Find<TEdit>("eAmp5");
    TEdit* eFr6 = Find<TEdit>("eFr6");
    TEdit* eAmp6 = Find<TEdit>("eAmp6");
    TEdit* eFr7 = Find<TEdit>("eFr7");
    TEdit* eAmp7 = Find<TEdit>("eAmp7");
    TEdit* eKPh1 = Find<TEdit>("eKPh1");
    TEdit* eKPh2 = Find<TEdit>("eKPh2");
    TEdit* eKPh3 = Find<TEdit>("eKPh3");
    TLabel* lKPh = Find<TLabel>("lKPh");
    TEdit* eKAmp1 = Find<TEdit>("eKAmp1");
    TEdit* eKAmp2 = Find<TEdit>("eKAmp2");
    TEdit* eKAmp3 = Find<TEdit>("eKAmp3");
    TLabel* lKAmp = Find<TLabel>("lKAmp");
    TEdit* eKPh4 = Find<TEdit>("eKPh4");
    TEdit* eKAmp4 = Find<TEdit>("eKAmp4");
    TEdit* eKPh5 = Find<TEdit>("eKPh5");
    TEdit* eKAmp5 = Find<TEdit>("eKAmp5");
    TEdit* eKPh6 = Find<TEdit>("eKPh6");
    TEdit* eKAmp6 = Find<TEdit>("eKAmp6");
    TEdit* eKPh7 = Find<TEdit>("eKPh7");
    TEdit* eKAmp7 = Find<TEdit>("eKAmp7");
    TButton* bZero = Find<TButton>("bZero");

    // Samples 0 to N-1 of X and Y are valid: none at first, 2000 after a
    // Generate. The capacity is fixed.
    int N = 0;
    double X[100000] = {};
    double Y[100000] = {};
    // The decomposition of X and Y, which it borrows, or null. Destroyed
    // before X and Y are rewritten, so it always describes them as they are.
    HHT* Decomposition;

    TForm1();
    ~TForm1() override;

    void bGenerateClick(TObject* Sender);
    void bCalculateClick(TObject* Sender);
    void bGraphClick(TObject* Sender);
    void bZeroClick(TObject* Sender);
};

extern TForm1* Form1;
