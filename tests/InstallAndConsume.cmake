# Installs the engine package from BUILD_DIR into a fresh prefix under
# WORK_DIR, then configures, builds and runs the project in
# CONSUMER_SOURCE_DIR against that prefix alone. Given EMD_SOURCE_DIR instead
# of BUILD_DIR, the consumer adds that source tree as a subdirectory.
#   cmake -DBUILD_DIR=... -DCONSUMER_SOURCE_DIR=... -DWORK_DIR=... -DCXX_COMPILER=... -P InstallAndConsume.cmake
#   cmake -DEMD_SOURCE_DIR=... -DCONSUMER_SOURCE_DIR=... -DWORK_DIR=... -DCXX_COMPILER=... -P InstallAndConsume.cmake

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/RunOrFail.cmake)

set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})

if(EMD_SOURCE_DIR)
  set(source_or_package -DEMD_SOURCE_DIR=${EMD_SOURCE_DIR})
else()
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
  set(source_or_package -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
endif()
run(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE_DIR} -B ${build}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=Debug ${source_or_package})
run(${CMAKE_COMMAND} --build ${build})
run(${build}/decompose_default_signal)
run(${build}/ensemble_default_signal)
