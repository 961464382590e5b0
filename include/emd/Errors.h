// What the library throws where a finite input has no finite answer.
#pragma once

#include <emd/Export.h>

#include <cstddef>
#include <stdexcept>
#include <string>

EMD_EXPORT_BEGIN

namespace emd {

// Thrown where the modes, the residue or a spectrum of a finite signal
// cannot be held in doubles (a value beyond about 1.8e308 at the scale the
// rules compute at): the library never returns an infinity or a NaN for
// finite input. The message names what overflowed.
class Overflow : public std::overflow_error {
public:
    explicit Overflow(const std::string& what) : std::overflow_error(what) {}
};

// Thrown by a batch (emd/Batch.h, and the batches of emd/Masked.h and
// emd/Multivariate.h) where one signal fails the checks, before any work:
// what() is "signal i: " and the check's own message, and Signal() is i, for
// a program that wants to drop that signal and run the rest.
class SignalError : public std::invalid_argument {
public:
    SignalError(std::size_t signal, const std::string& what)
        : std::invalid_argument("signal " + std::to_string(signal) + ": " + what), signal_(signal)
    {
    }

    std::size_t Signal() const { return signal_; }

private:
    std::size_t signal_;
};

} // namespace emd

EMD_EXPORT_END
