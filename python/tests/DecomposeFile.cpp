// The C++ side of the module's bit-for-bit tests: decomposes a signal read
// from a file with HHT::Decompose and writes what it made.
//
//   decompose_file IN OUT [MIN_EXTREMA THRESHOLD]
//
// IN holds n, then x[0..n-1], then y[0..n-1]; OUT receives the mode count k,
// then the k modes, then the residue, then Ratio (the energy ratio of the last
// sifting pass). Counts are 64-bit integers, values raw doubles, all in the
// machine's byte order.
#include "engine/Hht.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool Read(std::FILE* f, void* data, std::size_t bytes)
{
    return std::fread(data, 1, bytes, f) == bytes;
}

bool Write(std::FILE* f, const void* data, std::size_t bytes)
{
    return std::fwrite(data, 1, bytes, f) == bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s IN OUT [MIN_EXTREMA THRESHOLD]\n", argv[0]);
        return 2;
    }
    const int minExtrema = argc == 5 ? std::atoi(argv[3]) : 2;
    const double threshold = argc == 5 ? std::strtod(argv[4], nullptr) : 0.0015;

    std::FILE* in = std::fopen(argv[1], "rb");
    std::int64_t n = 0;
    if (in == nullptr || !Read(in, &n, sizeof n) || n < 0) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const auto length = static_cast<std::size_t>(n);
    std::vector<double> x(length), y(length);
    const bool complete = Read(in, x.data(), length * sizeof(double)) &&
                          Read(in, y.data(), length * sizeof(double));
    std::fclose(in);
    if (!complete) {
        std::fprintf(stderr, "%s is shorter than its count says\n", argv[1]);
        return 1;
    }

    HHT hht(static_cast<int>(n), x.data(), y.data(), minExtrema, threshold);
    hht.Decompose();

    std::FILE* out = std::fopen(argv[2], "wb");
    const std::int64_t modes = hht.ModesQty;
    bool written = out != nullptr && Write(out, &modes, sizeof modes);
    for (int k = 0; written && k < hht.ModesQty; ++k)
        written = Write(out, hht.Modes[k], length * sizeof(double));
    written = written && Write(out, hht.Residue, length * sizeof(double)) &&
              Write(out, &hht.Ratio, sizeof hht.Ratio);
    if (out != nullptr)
        written = std::fclose(out) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
