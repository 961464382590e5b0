#include "ArrayFile.h"

#include <cstdio>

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

bool ReadSignalFile(const char* path, std::vector<double>& x, std::vector<double>& y)
{
    std::FILE* in = std::fopen(path, "rb");
    std::int64_t n = 0;
    if (in == nullptr || !Read(in, &n, sizeof n) || n < 0) {
        if (in != nullptr)
            std::fclose(in);
        std::fprintf(stderr, "cannot read %s\n", path);
        return false;
    }
    const auto length = static_cast<std::size_t>(n);
    x.assign(length, 0.0);
    y.assign(length, 0.0);
    const bool complete = Read(in, x.data(), length * sizeof(double)) &&
                          Read(in, y.data(), length * sizeof(double));
    std::fclose(in);
    if (!complete)
        std::fprintf(stderr, "%s is shorter than its count says\n", path);
    return complete;
}

bool WriteArrayFile(const char* path, std::int64_t count, std::initializer_list<ArraySpan> arrays)
{
    std::FILE* out = std::fopen(path, "wb");
    bool written = out != nullptr && Write(out, &count, sizeof count);
    for (const ArraySpan& array : arrays)
        written = written && Write(out, array.data, array.length * sizeof(double));
    if (out != nullptr)
        written = std::fclose(out) == 0 && written;
    if (!written)
        std::fprintf(stderr, "cannot write %s\n", path);
    return written;
}
