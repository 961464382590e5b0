# Builds the project in CONSUMER_SOURCE_DIR against the engine package and
# runs its programs, in one of three ways:
#   - installed from BUILD_DIR into a fresh prefix under WORK_DIR;
#   - built afresh from EMD_SOURCE_DIR as shared libraries (SHARED=ON), then
#     installed into a fresh prefix;
#   - with EMD_SOURCE_DIR added as the consumer's subdirectory.
#   cmake -DBUILD_DIR=... -DCONSUMER_SOURCE_DIR=... -DWORK_DIR=... -DCXX_COMPILER=... -P InstallAndConsume.cmake
#   cmake -DEMD_SOURCE_DIR=... -DSHARED=ON -DCONSUMER_SOURCE_DIR=... -DWORK_DIR=... -DCXX_COMPILER=... -P InstallAndConsume.cmake
#   cmake -DEMD_SOURCE_DIR=... -DCONSUMER_SOURCE_DIR=... -DWORK_DIR=... -DCXX_COMPILER=... -P InstallAndConsume.cmake

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/RunOrFail.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ExportedSymbols.cmake)

set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})

if(EMD_SOURCE_DIR AND SHARED)
  set(engine_build ${WORK_DIR}/engine-build)
  run(${CMAKE_COMMAND} -S ${EMD_SOURCE_DIR} -B ${engine_build} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
      -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DEMD_BUILD_WINDOW=OFF -DEMD_BUILD_TESTS=OFF
      -DEMD_BUILD_BENCHMARKS=OFF -DEMD_BUILD_PYTHON=OFF)
  run(${CMAKE_COMMAND} --build ${engine_build} -j2)
  run(${CMAKE_COMMAND} --install ${engine_build} --prefix ${prefix})
  set(source_or_package -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
elseif(EMD_SOURCE_DIR)
  set(source_or_package -DEMD_SOURCE_DIR=${EMD_SOURCE_DIR})
else()
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
  set(source_or_package -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
endif()
run(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE_DIR} -B ${build}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=Debug ${source_or_package})
# Two jobs, as the shared build above: from a subdirectory the consumer builds
# the engine from its sources too.
run(${CMAKE_COMMAND} --build ${build} -j2)
run(${build}/decompose_default_signal)
run(${build}/modern_interface)
run(${build}/hilbert_spectrum)
run(${build}/diagnose_modes)
if(SHARED)
  # The programs must have used the shared engine, not a static copy.
  file(GLOB shared_engine ${prefix}/lib*/libemd_engine.so*)
  if(NOT shared_engine)
    message(FATAL_ERROR "no shared engine was installed under ${prefix}")
  endif()
  # Its SONAME names major.minor (the version rule): the loader's link is
  # libemd_engine.so.MAJOR.MINOR.
  file(GLOB soname_links ${prefix}/lib*/libemd_engine.so.*)
  list(FILTER soname_links INCLUDE REGEX "\\.so\\.[0-9]+\\.[0-9]+$")
  if(NOT soname_links)
    message(FATAL_ERROR "no libemd_engine.so.MAJOR.MINOR was installed under ${prefix}")
  endif()
  check_exported_symbols(${prefix})
endif()
