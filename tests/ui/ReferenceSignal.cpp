// What the window's actions must reproduce, computed without the window.
#include "ReferenceSignal.h"

#include "engine/Hht.h"

#include <charconv>

ReferenceSignal Generate(const SignalComponent (&components)[7])
{
    ReferenceSignal signal{std::vector<double>(2000), std::vector<double>(2000)};
    GenerateTestSignal(components, 2000, signal.X.data(), signal.Y.data());
    return signal;
}

int ModeCount(ReferenceSignal& signal)
{
    HHT decomposition(2000, signal.X.data(), signal.Y.data(), 2, 0.0015);
    decomposition.Decompose();
    return decomposition.ModesQty;
}

std::string FieldText(double value)
{
    // to_chars, unlike printf, ignores the locale that the session set.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}
