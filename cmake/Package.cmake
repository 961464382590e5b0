# The engine and the test signal as a package other programs find with
# find_package(emd CONFIG): targets emd::engine and emd::signal, headers
# included as <emd/...> (<emd/emd.h> for all of them); and emd::spectral with
# its headers <emd/Hilbert.h> and <emd/HilbertSpectrum.h>, and
# emd::diagnostics with <emd/Diagnostics.h>, where they are built.
include(CMakePackageConfigHelpers)

set(EMD_CONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/emd)

set(emd_package_targets emd_engine emd_signal)
if(EMD_BUILD_SPECTRAL)
  list(APPEND emd_package_targets emd_spectral emd_diagnostics)
  # The package's config finds FFTW with it (cmake/emdConfig.cmake.in).
  install(FILES cmake/FindFFTW3.cmake DESTINATION ${EMD_CONFIG_DIR})
endif()
# The version rule: a patch release keeps every public struct's layout and
# every function; a minor release may add a function or a field to an
# options struct, which changes the struct's layout, so a program built
# against one minor version must load the libraries of that minor version
# (the shared libraries' SONAME ends in major.minor) and find_package asks
# for the same minor version; a major release may change anything.
set_target_properties(${emd_package_targets} PROPERTIES
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
# A shared library of the package finds the others it needs beside itself
# wherever the package is installed: a program that links emd::diagnostics
# alone needs emd::spectral through it, and a linker that drops unused
# libraries leaves the program's own search path without it.
if(APPLE)
  set_target_properties(${emd_package_targets} PROPERTIES INSTALL_RPATH "@loader_path")
else()
  set_target_properties(${emd_package_targets} PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()
install(TARGETS ${emd_package_targets} EXPORT emdTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT emdTargets NAMESPACE emd:: DESTINATION ${EMD_CONFIG_DIR})

configure_package_config_file(cmake/emdConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/emdConfig.cmake
                              INSTALL_DESTINATION ${EMD_CONFIG_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/emdConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/emdConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/emdConfigVersion.cmake
        DESTINATION ${EMD_CONFIG_DIR})
