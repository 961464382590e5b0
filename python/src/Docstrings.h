// The docstrings (numpy format) of the functions that decompose, with the
// defaults written in from the C++ options, and each led by the function's
// signature so that help() and inspect.signature show the keywords.
#pragma once

#include <string>

std::string DecomposeDoc();
std::string EemdDoc();
std::string CeemdanDoc();

// text with every mark replaced: {name} by name, {sifting}, {ensemble},
// {masking}, {iterated}, {memd} (and the ensemble's sifting) by the
// keywords and defaults of those options for a signature, {..._parameters}
// by their entries under Parameters, from the option tables; {time_axis} by
// the entries of fs and start.
std::string WithDefaults(std::string text, const std::string& name = {});

// The masked sifting and MEMD functions and their results.
std::string MaskSiftDoc();
std::string IteratedMaskSiftDoc();
std::string MemdDoc();
extern const char* const kMaskFactsDoc;
extern const char* const kMaskedDecompositionDoc;
extern const char* const kMultivariateDecompositionDoc;
