#include "ParameterFields.h"

const char* const kParameterFields[28] = {
    "eAmp1",  "eFr1",  "eAmp2",  "eFr2",  "eAmp3",  "eFr3",  "eAmp4",  "eFr4",  "eAmp5",  "eFr5",
    "eAmp6",  "eFr6",  "eAmp7",  "eFr7",  "eKAmp1", "eKPh1", "eKAmp2", "eKPh2", "eKAmp3", "eKPh3",
    "eKAmp4", "eKPh4", "eKAmp5", "eKPh5", "eKAmp6", "eKPh6", "eKAmp7", "eKPh7"};
