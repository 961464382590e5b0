// The parameters the window opens with, for tests and benchmarks that need
// the signal a person first sees.
#pragma once

#include "signal/TestSignal.h"

extern const SignalComponent kDefaultComponents[7];
