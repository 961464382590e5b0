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
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
    if(EMD_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE /WX)
    endif()
    return()
  endif()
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
  if(MSVC)
    target_compile_options(${target} PRIVATE /fp:precise /fp:contract-)
  else()
    target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
  endif()
endfunction()

# The spline system and the per-sample loops vectorize at -O3; the results do
# not change, since every operation is still one correctly rounded IEEE step.
# A Debug build keeps its own optimisation level.
function(emd_optimize_hot_loops target)
  if(NOT MSVC)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O3>)
  endif()
endfunction()

# The engine's private headers (the sifting kernels and their two-lane
# arithmetic, beside the sources) for the engine itself and for the tests that
# check the kernels, with the choice of lane implementation that every user of
# those headers must share.
add_library(emd_engine_internals INTERFACE)
target_include_directories(emd_engine_internals BEFORE INTERFACE ${PROJECT_SOURCE_DIR})
if(EMD_PLAIN_LANES)
  target_compile_definitions(emd_engine_internals INTERFACE EMD_PLAIN_LANES)
endif()

# A library of the package exports its public API alone: its symbols are
# hidden but for what the public headers declare (include/emd/Export.h), and
# a shared one's dynamic symbol table is held by cmake/exports.map to the
# library's own names, so that the standard library's templates it
# instantiates stay inside it rather than become part of its interface.
function(emd_exports_public_api target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY" AND NOT APPLE AND NOT WIN32)
    set(map ${PROJECT_SOURCE_DIR}/cmake/exports.map)
    target_link_options(${target} PRIVATE LINKER:--version-script=${map})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()
endfunction()
