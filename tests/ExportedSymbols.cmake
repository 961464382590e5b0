# Fails unless every shared library of the package under PREFIX/lib* exports
# its public API alone: names in namespace emd (of its insides, only the few
# that the package's other libraries call), and the window's HHT, SPLINE and
# GenerateTestSignal; nothing of the standard library's templates it
# instantiates.
#   include(ExportedSymbols.cmake), then check_exported_symbols(PREFIX); or
#   cmake -DPREFIX=... -P ExportedSymbols.cmake

function(check_exported_symbols prefix)
  find_program(NM nm REQUIRED)
  set(public "^(emd::|typeinfo for emd::|typeinfo name for emd::|vtable for emd::|HHT::|SPLINE::|GenerateTestSignal\\()")
  set(shared_insides "^emd::detail::(NumberText|CheckAbscissae|CheckFinite|CheckSampleCount|ResolveAbscissae|FreshZeros|PrepareFreshMemory|AdviseHugePages|WorkerPool::~?[A-Za-z]+|CoreCount|LargestExponent|TimesPowerOfTwo|ScaleByPowerOfTwo|EnergyAtScale|AllFinite|Modulus|UnwrappedPhase|FrequencyFromPhase|PolarWalk|StopNow|ModesNow)[[(]")
  file(GLOB libraries ${prefix}/lib*/libemd_*.so)
  if(NOT libraries)
    message(FATAL_ERROR "no shared library of the package under ${prefix}")
  endif()
  set(foreign "")
  foreach(library IN LISTS libraries)
    execute_process(COMMAND ${NM} -D -C --defined-only ${library}
                    OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "nm could not read ${library}")
    endif()
    string(REPLACE "\n" ";" lines "${symbols}")
    foreach(line IN LISTS lines)
      # nm prints "ADDRESS TYPE NAME".
      string(REGEX REPLACE "^[0-9a-f]* +[A-Za-z] +" "" name "${line}")
      if(name STREQUAL "")
        continue()
      endif()
      if(NOT name MATCHES "${public}" OR (name MATCHES "^emd::detail::" AND NOT name MATCHES "${shared_insides}"))
        string(APPEND foreign "\n  ${library}: ${name}")
      endif()
    endforeach()
  endforeach()
  if(foreign)
    message(FATAL_ERROR "shared libraries export names outside their public API:${foreign}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  check_exported_symbols(${PREFIX})
endif()
