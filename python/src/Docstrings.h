// The docstrings (numpy format) of the functions that decompose, with the
// defaults written in from the C++ options, and each led by the function's
// signature so that help() and inspect.signature show the keywords.
#pragma once

#include <string>

std::string DecomposeDoc();
std::string EemdDoc();
std::string CeemdanDoc();
