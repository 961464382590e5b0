// The grammar of StrToFloat and StrToInt, and the messages of their errors.
#include "platform/Conversions.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

struct Accepted {
    const char* Text;
    double Value;
};

void PrintTo(const Accepted& accepted, std::ostream* out)
{
    *out << "'" << accepted.Text << "'";
}

class StrToFloatAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(StrToFloatAccepts, GivesTheNearestDouble)
{
    const double value = StrToFloat(GetParam().Text);
    EXPECT_EQ(value, GetParam().Value);
    EXPECT_EQ(std::signbit(value), std::signbit(GetParam().Value));
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, StrToFloatAccepts,
    testing::Values(Accepted{"5000", 5000.0}, Accepted{"0.01", 0.01}, Accepted{"-2.5", -2.5},
                    Accepted{"+7", 7.0}, Accepted{"1.", 1.0}, Accepted{".5", 0.5},
                    Accepted{"-0", -0.0}, Accepted{"1e3", 1000.0}, Accepted{"2.5E-2", 0.025},
                    Accepted{"1e+2", 100.0}, Accepted{"  42 ", 42.0}, Accepted{"\t3\t", 3.0},
                    Accepted{"0.1", 0.1}, Accepted{"1e308", 1e308}, Accepted{"4e-320", 4e-320},
                    Accepted{"1.7976931348623157e308", std::numeric_limits<double>::max()},
                    Accepted{"00012.50", 12.5}));

class StrToFloatRejects : public testing::TestWithParam<const char*> {};

TEST_P(StrToFloatRejects, NamingTheText)
{
    const std::string text = GetParam();
    try {
        StrToFloat(text);
        FAIL() << "accepted '" << text << "'";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message, "'" + text + "' is not a valid number");
    }
}

INSTANTIATE_TEST_SUITE_P(Grammar, StrToFloatRejects,
                         testing::Values("", "   ", "abc", "1,5", "nan", "NaN", "inf", "-inf",
                                         "infinity", "0x10", "1e", "e5", ".", "-", "+-1", "--1",
                                         "1.2.3", "12abc", "1e5x", "1 2", "1e999", "-1e999",
                                         "1e-999", "1\n", "\xD0\xB0"));

TEST(StrToFloat, TakesAThreeHundredDigitNumber)
{
    const std::string digits = "1" + std::string(299, '0');
    EXPECT_EQ(StrToFloat(digits), 1e299);
}

struct IntCase {
    const char* Text;
    int Value;
};

void PrintTo(const IntCase& accepted, std::ostream* out)
{
    *out << "'" << accepted.Text << "'";
}

class StrToIntAccepts : public testing::TestWithParam<IntCase> {};

TEST_P(StrToIntAccepts, GivesTheValue)
{
    EXPECT_EQ(StrToInt(GetParam().Text), GetParam().Value);
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, StrToIntAccepts,
    testing::Values(IntCase{"0", 0}, IntCase{"7", 7}, IntCase{"-1", -1}, IntCase{"+12", 12},
                    IntCase{" 3 ", 3}, IntCase{"007", 7}, IntCase{"-0", 0},
                    IntCase{"2147483647", 2147483647},
                    IntCase{"-2147483648", std::numeric_limits<int>::min()}));

class StrToIntRejects : public testing::TestWithParam<const char*> {};

TEST_P(StrToIntRejects, NamingTheText)
{
    const std::string text = GetParam();
    try {
        StrToInt(text);
        FAIL() << "accepted '" << text << "'";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message, "'" + text + "' is not a valid integer value");
    }
}

INSTANTIATE_TEST_SUITE_P(Grammar, StrToIntRejects,
                         testing::Values("", " ", "x", "1.0", "1e2", "0x1F", "$1F", "2147483648",
                                         "-2147483649", "99999999999999999999", "1 2", "3a",
                                         "+", "--1"));

TEST(IntToStr, WritesDecimalDigits)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(9), "9");
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(std::numeric_limits<int>::min()), "-2147483648");
}

} // namespace
