// The loop of HHT::Decompose, with the facts of each mode recorded between
// the steps. The module's tests compare its results with Decompose's bit for
// bit, so a change to one loop that the other lacks is caught.
#include "ModeByMode.h"

#include "engine/Hht.h"

#include <algorithm>

ModeFacts DecomposeModeByMode(HHT& hht)
{
    ModeFacts facts;
    for (;;) {
        if (hht.ModesQty == 0) {
            std::copy(hht.Y, hht.Y + hht.N, hht.Residue);
        } else {
            const double* mode = hht.Modes[hht.ModesQty - 1];
            for (int i = 0; i < hht.N; ++i)
                hht.Residue[i] = hht.Residue[i] - mode[i];
        }
        const int reversals = hht.CountExtrema(hht.Residue);
        if (reversals <= hht.MinExtrema || hht.ModesQty >= hht.MaxModes) {
            facts.residueReversals = reversals;
            return facts;
        }
        hht.SiftMode();
        // SiftMode leaves in Ratio the ratio of the pass that ended the mode.
        facts.ratios.push_back(hht.Ratio);
        facts.reversals.push_back(reversals);
    }
}
