// The loop of HHT::Decompose, with each mode moved out between the steps.
// The module's tests compare its results with Decompose's bit for bit, so a
// change to one loop that the other lacks is caught.
#include "ModeByMode.h"

#include "ModeRows.h"
#include "engine/Hht.h"

#include <algorithm>

ModeFacts DecomposeModeByMode(HHT& hht, ModeRows& modes)
{
    ModeFacts facts;
    const double* lastMode = nullptr;
    for (;;) {
        if (hht.ModesQty == 0) {
            std::copy(hht.Y, hht.Y + hht.N, hht.Residue);
        } else {
            for (int i = 0; i < hht.N; ++i)
                hht.Residue[i] = hht.Residue[i] - lastMode[i];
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

        // A mode is one more array of N doubles, which is costly to keep
        // alongside its copy when N is large: the engine makes each with
        // new[] and frees every entry that is not null, so the array goes at
        // once and its memory serves the next mode.
        double*& made = hht.Modes[hht.ModesQty - 1];
        lastMode = modes.Append(made);
        delete[] made;
        made = nullptr;
    }
}
