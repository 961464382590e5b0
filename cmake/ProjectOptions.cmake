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
