# Settings every target of the project shares.

if(EMD_FUZZ)
  # Coverage for libFuzzer everywhere; the fuzz targets add the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
  set(EMD_SANITIZE ON)
endif()

if(EMD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(EMD_THREAD_SANITIZE)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Warnings stay per target so that third-party headers do not drown ours.
function(emd_target_defaults target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wold-style-cast
    -Wnon-virtual-dtor -Woverloaded-virtual)
  # clang's -Wconversion also flags every int used to index a vector, which
  # gcc's leaves to -Wsign-conversion; both compilers hold the code to gcc's set.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wno-sign-conversion)
  endif()
  if(EMD_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The numeric results are defined by the exact order of the floating-point
# operations: a target that computes them may not let the compiler fuse
# (contract a*b+c into one rounding) or reorder them.
function(emd_numeric_target target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()

# A library's public headers, declared with the library. A program that links
# it (installed, or added with add_subdirectory) sees these alone, under the
# same names ("engine/Hht.h"): they are copied into a folder of their own in
# the build tree, since the source tree also holds the private headers and
# the tests. The library's own sources find every header in the source tree.
function(emd_public_headers target)
  set(base ${PROJECT_BINARY_DIR}/public-headers)
  set(copies)
  foreach(header IN LISTS ARGN)
    configure_file(${PROJECT_SOURCE_DIR}/${header} ${base}/${header} COPYONLY)
    list(APPEND copies ${base}/${header})
  endforeach()
  target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS ${base} FILES ${copies})
endfunction()

# The engine's private headers (the sifting kernels and their two-lane
# arithmetic) for the engine itself and for the tests that check the kernels,
# with the choice of lane implementation that every user of those headers
# must share.
add_library(emd_engine_internals INTERFACE)
target_include_directories(emd_engine_internals BEFORE INTERFACE ${PROJECT_SOURCE_DIR})
if(EMD_PLAIN_LANES)
  target_compile_definitions(emd_engine_internals INTERFACE EMD_PLAIN_LANES)
endif()
