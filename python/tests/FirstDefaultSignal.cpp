// The C++ side of the test signal's tests: writes the first signal an
// unseeded program generates from the window's default parameters, in the
// input format of decompose_file (n, x, y).
//
//   first_default_signal OUT N
#include "tests/support/DefaultSignal.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT N\n", argv[0]);
        return 2;
    }
    const int n = std::atoi(argv[2]);
    const SampledSignal s = FirstDefaultSignal(n);
    const std::int64_t count = n;
    const auto bytes = s.x.size() * sizeof(double);
    std::FILE* out = std::fopen(argv[1], "wb");
    bool written = out != nullptr && std::fwrite(&count, sizeof count, 1, out) == 1 &&
                   std::fwrite(s.x.data(), 1, bytes, out) == bytes &&
                   std::fwrite(s.y.data(), 1, bytes, out) == bytes;
    if (out != nullptr)
        written = std::fclose(out) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
