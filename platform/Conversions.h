// Text to number and back, as the edit fields need it. Independent of the
// process locale: the decimal separator is always '.'.
#pragma once

#include <string>

// Accepts, between optional blanks (spaces and tabs): an optional sign, digits
// with an optional '.' (at least one digit on either side of it), and an
// optional exponent 'e' or 'E' with an optional sign and at least one digit.
// The result is the nearest double.
// Raises Exception("'<text>' is not a valid number") for anything else: empty
// or blank text, "1,5", "nan", "inf", hexadecimal, trailing junk, and values
// whose magnitude is out of the range of a double, either too large (1e999,
// which would become infinity) or too small to differ from zero (1e-999).
// Like the classic StrToFloat, which rejects out-of-range values, no such
// value is quietly replaced by infinity or zero.
double StrToFloat(const std::string& text);

// Accepts, between optional blanks, an optional sign and decimal digits whose
// value fits in a 32-bit signed int. Raises
// Exception("'<text>' is not a valid integer value") for anything else.
int StrToInt(const std::string& text);

// Decimal text of value, with a leading '-' when negative.
std::string IntToStr(int value);
