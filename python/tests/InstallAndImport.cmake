# Installs the build in BUILD_DIR into a fresh prefix under WORK_DIR and
# imports the package from where it was installed (PACKAGE_DIR under the
# prefix), with nothing of the build tree on the path.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DPACKAGE_DIR=... -DPYTHON=... -DCHECK=... -P InstallAndImport.cmake

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -E env --unset=PYTHONPATH PYTHONPATH=${prefix}/${PACKAGE_DIR}
    PYTHONDONTWRITEBYTECODE=1 ${PYTHON} ${CHECK} ${prefix}/${PACKAGE_DIR})
