// The files the module's tests exchange with their C++ programs: a count as a
// 64-bit integer, then arrays of raw doubles, all in the machine's byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

struct ArraySpan {
    const double* data;
    std::size_t length;
};

// Reads n, then x[0..n-1], then y[0..n-1]. False, with a message on stderr,
// when the file cannot be read or is shorter than its count says.
bool ReadSignalFile(const char* path, std::vector<double>& x, std::vector<double>& y);

// Writes count, then each array in turn. False, with a message on stderr,
// when the file cannot be written.
bool WriteArrayFile(const char* path, std::int64_t count, std::initializer_list<ArraySpan> arrays);
