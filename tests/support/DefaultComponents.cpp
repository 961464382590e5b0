#include "tests/support/DefaultComponents.h"

const SignalComponent kDefaultComponents[7] = {
    {5000, 10, 0.01, 2}, {1000, 10, 0.01, 2}, {500, 10, 0.01, 2}, {100, 10, 0.01, 2},
    {50, 50, 0.01, 2},   {10, 100, 0.01, 2},  {1, 500, 0.01, 2},
};
