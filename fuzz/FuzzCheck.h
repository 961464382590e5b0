// The one way the fuzz targets report a broken property: say which, then
// abort so that libFuzzer saves the input.
#pragma once

#include <cstdio>
#include <cstdlib>

#define CHECK(condition)                                                  \
    do {                                                                  \
        if (!(condition)) {                                               \
            std::fprintf(stderr, "property broken: %s\n", #condition);    \
            std::abort();                                                 \
        }                                                                 \
    } while (false)
