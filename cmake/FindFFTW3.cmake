# Finds FFTW 3 in double precision (Debian's libfftw3-dev), which ships no
# CMake package of its own, and defines the imported target FFTW3::fftw3 (the
# name FFTW's own CMake package gives it, where a build of FFTW has one), and
# FFTW3::threads, FFTW's threads library (in the same Debian package), which
# holds fftw_make_planner_thread_safe.
#   FFTW3_FOUND, FFTW3_INCLUDE_DIR, FFTW3_LIBRARY, FFTW3_THREADS_LIBRARY
include(FindPackageHandleStandardArgs)

find_path(FFTW3_INCLUDE_DIR fftw3.h)
find_library(FFTW3_LIBRARY NAMES fftw3 libfftw3-3)
find_library(FFTW3_THREADS_LIBRARY NAMES fftw3_threads)
find_package_handle_standard_args(FFTW3 REQUIRED_VARS FFTW3_LIBRARY FFTW3_THREADS_LIBRARY FFTW3_INCLUDE_DIR)

if(FFTW3_FOUND AND NOT TARGET FFTW3::fftw3)
  add_library(FFTW3::fftw3 UNKNOWN IMPORTED)
  set_target_properties(FFTW3::fftw3 PROPERTIES
    IMPORTED_LOCATION "${FFTW3_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${FFTW3_INCLUDE_DIR}")
endif()
if(FFTW3_FOUND AND NOT TARGET FFTW3::threads)
  find_package(Threads REQUIRED)
  add_library(FFTW3::threads UNKNOWN IMPORTED)
  set_target_properties(FFTW3::threads PROPERTIES
    IMPORTED_LOCATION "${FFTW3_THREADS_LIBRARY}"
    INTERFACE_LINK_LIBRARIES "FFTW3::fftw3;Threads::Threads")
endif()
mark_as_advanced(FFTW3_INCLUDE_DIR FFTW3_LIBRARY FFTW3_THREADS_LIBRARY)
