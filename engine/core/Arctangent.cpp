// Angles of many points, two lanes at a time.
#include "engine/core/Arctangent.h"

namespace emd::detail {

void Arctangents(const double* y, const double* x, std::size_t n, double* angle)
{
    const ArctangentConstants<F64x2> k;
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2)
        Store(angle + i, Arctangent(Load(y + i), Load(x + i), k));
    if (i < n)
        angle[i] = Arctangent(y[i], x[i]);
}

} // namespace emd::detail
