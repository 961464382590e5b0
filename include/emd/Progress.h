// How a long decomposition reports how far it has come, and how it is
// stopped.
#pragma once

#include <emd/Export.h>

#include <cstddef>
#include <functional>
#include <stdexcept>

EMD_EXPORT_BEGIN

namespace emd {

// Called on the calling thread with the work done so far and the most the run
// can take (each face says in what units). Return false to cancel.
using Progress = std::function<bool(std::size_t done, std::size_t total)>;

// What a cancelled run throws: it returns nothing partial.
class Cancelled : public std::runtime_error {
public:
    Cancelled() : std::runtime_error("the decomposition was cancelled") {}
};

} // namespace emd

EMD_EXPORT_END
