// The version this library was built as, for a program to compare with the
// headers it was built against.
#include <emd/Version.h>

namespace emd {

const char* Version()
{
    return kVersion;
}

} // namespace emd
