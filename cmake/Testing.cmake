# GoogleTest for every preset: Debian's installed build natively, and the same sources
# built with the cross compiler for the Windows preset.
if(CMAKE_CROSSCOMPILING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# warpfx_add_test(NAME SOURCES... LIBS lib... LABELS label...)
# One test program; natively each case becomes its own CTest test, under wine the
# program runs once (starting wine per case would cost more than the tests).
function(warpfx_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  list(LENGTH T_LABELS label_count)
  if(CMAKE_CROSSCOMPILING OR label_count GREATER 1)
    # Test discovery passes its properties through several list expansions, which
    # split a list of labels; a program with more than one label runs as one test.
    add_test(NAME ${name} COMMAND ${name})
    if(CMAKE_CROSSCOMPILING)
      list(APPEND T_LABELS wine)
      # scripts/wine-run's status for a program that cannot start on this machine at all.
      set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  else()
    gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABELS} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
