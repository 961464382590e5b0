// The window's 28 parameter fields, by name, for tests that go through all of
// them.
#pragma once

// In the order Generate reads them: amplitude and frequency of each component
// in turn, then the amplitude and phase jitter of each.
extern const char* const kParameterFields[28];
