#include "SignalDecoder.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return at_ >= size_; }

    std::uint8_t Byte()
    {
        return at_ < size_ ? data_[at_++] : 0;
    }

    double RawDouble()
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = (bits << 8) | Byte();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace

FuzzSignal DecodeSignal(const std::uint8_t* data, std::size_t size, int maxSamples)
{
    ByteReader in(data, size);
    int wanted = in.Byte() | (in.Byte() << 8);
    // Counts past two bytes' reach take a third byte, which also makes the
    // long counts rarer (each long input costs as much as many short ones).
    if (maxSamples > 0xffff)
        wanted = ((wanted << 8) | in.Byte()) >> (2 * (in.Byte() % 5));
    const int n = wanted % (maxSamples + 1);
    // Steps from 2^-20 to 2^11: the abscissa stays strictly increasing for
    // every sample count used here.
    const double step = std::ldexp(1.0, in.Byte() % 32 - 20);

    FuzzSignal s{std::vector<double>(n), std::vector<double>(n)};
    double last = 0.0;
    int repeat = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            s.x[i] = s.x[i - 1] + step;
        if (repeat > 0 || in.Empty()) {
            s.y[i] = last;
            repeat = repeat > 0 ? repeat - 1 : 0;
            continue;
        }
        const std::uint8_t op = in.Byte();
        double value;
        switch (op % 16) {
        case 0: value = 0.0; break;
        case 1: value = std::numeric_limits<double>::quiet_NaN(); break;
        case 2: value = std::numeric_limits<double>::infinity(); break;
        case 3: value = -std::numeric_limits<double>::infinity(); break;
        case 4: value = std::numeric_limits<double>::denorm_min() * in.Byte(); break;
        case 5: value = (in.Byte() & 1 ? -1e308 : 1e308); break;
        case 6: value = last + 1e-25 * in.Byte(); break;
        case 7: value = last - 1e-25 * in.Byte(); break;
        case 8: value = last; repeat = in.Byte() % 64; break;
        case 9: value = in.RawDouble(); break;
        case 10: value = std::ldexp(op & 16 ? -1.0 : 1.0, static_cast<int>(in.Byte()) * 8 - 1024); break;
        default: value = static_cast<double>(op % 16) - 13.0; break;
        }
        s.y[i] = value;
        last = value;
    }
    return s;
}
