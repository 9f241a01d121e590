include(GoogleTest)

# tavlero_add_test(NAME SOURCES a.cpp b.cpp LIBS lib... [APP core|gui|widgets] [LABELS l...]
#                  [ENV VAR=value...] [PROPERTIES name value...] [PREFIX text])
# One executable per test file group; cases are discovered so ctest lists each one. With APP the
# executable's main makes one Qt application of that kind (offscreen) before the first test.
# PREFIX goes before every case name: for a second executable of the same sources run another way.
function(tavlero_add_test name)
  cmake_parse_arguments(T "" "APP;PREFIX" "SOURCES;LIBS;LABELS;ENV;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_APP)
    set(_main Tavlero::test_main_${T_APP})
  else()
    set(_main GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest ${_main} GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TAVLERO_CORPUS_DIR="${TAVLERO_CORPUS_DIR}"
    TAVLERO_TEST_DATA_DIR="${CMAKE_BINARY_DIR}/testdata")
  tavlero_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS
    TEST_PREFIX "${T_PREFIX}")
  # Labels and variables are applied after discovery by a script of our own: passed through
  # gtest_discover_tests, a list of several values would be split into stray property names.
  set(_props "")
  if(T_LABELS)
    string(APPEND _props " LABELS [==[${T_LABELS}]==]")
  endif()
  if(T_ENV)
    string(APPEND _props " ENVIRONMENT [==[${T_ENV}]==]")
  endif()
  if(T_PROPERTIES)
    foreach(_p IN LISTS T_PROPERTIES)
      string(APPEND _props " [==[${_p}]==]")
    endforeach()
  endif()
  if(_props)
    set(_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
    file(WRITE "${_script}"
      "foreach(_t IN LISTS ${name}_TESTS)\n  set_tests_properties(\"\${_t}\" PROPERTIES${_props})\nendforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_script}")
  endif()
endfunction()
