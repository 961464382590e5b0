// The libeemd preset against decompositions libeemd 1.4.1 computed
// (tests/data/golden): the same number of modes, the first two within 1e-9
// of the signal's largest magnitude, every row within 1e-2, and the rows
// where both libraries see the same passes equal to rounding.
#include <emd/Decompose.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Golden {
    std::vector<double> y;
    std::vector<std::vector<double>> rows; // the modes, fastest first, then the residual
};

Golden Read(const std::string& name)
{
    std::ifstream in(std::string(EMD_GOLDEN_DIR) + "/" + name);
    std::size_t n = 0;
    std::size_t m = 0;
    in >> n >> m;
    Golden g;
    g.y.resize(n);
    for (double& v : g.y)
        in >> v;
    g.rows.assign(m, std::vector<double>(n));
    for (auto& row : g.rows)
        for (double& v : row)
            in >> v;
    if (!in || n == 0)
        ADD_FAILURE() << "cannot read " << name;
    return g;
}

double LargestMagnitude(const std::vector<double>& v)
{
    double largest = 0.0;
    for (const double value : v)
        largest = std::max(largest, std::fabs(value));
    return largest;
}

double WorstDifference(emd::Span<const double> a, const std::vector<double>& b)
{
    double worst = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i)
        worst = std::max(worst, std::fabs(a[i] - b[i]));
    return worst;
}

struct Case {
    const char* file;
    // Rows (modes, then the residual) that agree to rounding: the slower ones
    // differ where libeemd's envelope leaves ends of about 1e-20 on a
    // component of one sign, which it counts as zero crossings, so that its
    // S-number rule stops a pass earlier or later (see the data's README).
    std::size_t roundingRows;
};

std::ostream& operator<<(std::ostream& os, const Case& c)
{
    return os << c.file;
}

class GoldenDecomposition : public ::testing::TestWithParam<Case> {};

TEST_P(GoldenDecomposition, LibeemdPresetGivesLibeemdsModes)
{
    const Golden g = Read(GetParam().file);
    const double scale = LargestMagnitude(g.y);
    const emd::Decomposition d = emd::Decompose(g.y, std::nullopt, emd::LibeemdOptions(g.y.size()));
    ASSERT_EQ(d.modeCount + 1, g.rows.size());
    for (std::size_t k = 0; k <= d.modeCount; ++k) {
        const emd::Span<const double> row = k < d.modeCount ? d.Mode(k) : emd::Span<const double>(d.residue);
        const double difference = WorstDifference(row, g.rows[k]) / scale;
        EXPECT_LE(difference, 1e-2) << "row " << k;
        if (k < 2) {
            EXPECT_LE(difference, 1e-9) << "row " << k;
        }
        if (k < GetParam().roundingRows) {
            EXPECT_LE(difference, 1e-13) << "row " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, GoldenDecomposition,
                         ::testing::Values(Case{"sine-1000.txt", 9}, Case{"two-tone-2000.txt", 5},
                                           Case{"chirp-trend-1500.txt", 6}),
                         [](const auto& test) {
                             std::string name = test.param.file;
                             name.erase(name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

} // namespace
