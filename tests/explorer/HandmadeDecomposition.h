// Decompositions written by hand, for rows whose numbers are known exactly.
#pragma once

#include <emd/Decomposition.h>

#include <utility>
#include <vector>

// The modes row after row, each as long as the residue; no sifting facts.
inline emd::Decomposition Handmade(std::vector<double> modes, std::vector<double> residue)
{
    emd::Decomposition d;
    d.samples = residue.size();
    d.modeCount = modes.size() / residue.size();
    d.modes = std::move(modes);
    d.residue = std::move(residue);
    return d;
}
