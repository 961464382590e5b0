// Turns fuzzer bytes into a sampled signal that stresses the engine: NaN,
// infinities, denormals, huge and tiny magnitudes, plateaus and steps far
// below the flat-step limit, over a strictly increasing abscissa.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct FuzzSignal {
    std::vector<double> x;
    std::vector<double> y;
};

// The first two bytes (four where maxSamples is above 65535: a third for the
// count and one that scales it down by a power of 4 from 1 to 256) choose the
// sample count (0 to maxSamples), the next the abscissa step; then one opcode per sample, some followed by operands. Samples
// past the end of the bytes repeat the last value.
FuzzSignal DecodeSignal(const std::uint8_t* data, std::size_t size, int maxSamples);
