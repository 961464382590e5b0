# Installs the build in BUILD_DIR into a fresh prefix under WORK_DIR and
# imports the package from where it was installed (PACKAGE_DIR under the
# prefix), with nothing of the build tree on the path.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DPACKAGE_DIR=... -DPYTHON=... -DCHECK=... -P InstallAndImport.cmake

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/RunOrFail.cmake)

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -E env --unset=PYTHONPATH PYTHONPATH=${prefix}/${PACKAGE_DIR}
    PYTHONDONTWRITEBYTECODE=1 ${PYTHON} ${CHECK} ${prefix}/${PACKAGE_DIR})
