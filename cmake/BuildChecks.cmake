# Checks of the build itself, run by ctest in every configuration.
find_package(Python3 COMPONENTS Interpreter)

function(slime_build_checks)
  if(NOT Python3_FOUND)
    message(WARNING "python3 not found: the build's virtual table check does not run")
    return()
  endif()
  set(checker "${CMAKE_SOURCE_DIR}/tools/build/check-vtables.py")
  # Objects of one build must agree on every class: an object left compiled from an older header
  # (one that changed while the compile ran) otherwise calls through slots its copy lacks.
  # The objects are listed from Ninja's manifest, so this needs a Ninja build.
  if(CMAKE_GENERATOR MATCHES "Ninja")
    add_test(NAME build-objects-agree-on-every-class
      COMMAND "${Python3_EXECUTABLE}" "${checker}" --build-dir "${CMAKE_BINARY_DIR}" --ninja "${CMAKE_MAKE_PROGRAM}")
  endif()
  add_test(NAME check-vtables-finds-mixed-objects
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tests/tools/build/check_vtables_test.py")
  set_tests_properties(check-vtables-finds-mixed-objects PROPERTIES
    ENVIRONMENT "CXX=${CMAKE_CXX_COMPILER};NINJA=${CMAKE_MAKE_PROGRAM}")
endfunction()
