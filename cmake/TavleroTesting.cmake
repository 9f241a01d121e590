include(GoogleTest)

# tavlero_add_test(NAME SOURCES a.cpp b.cpp LIBS lib... [LABELS l...] [ENV VAR=value...]
#                  [PROPERTIES name value...])
# One executable per test file group; cases are discovered so ctest lists each one.
function(tavlero_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TAVLERO_CORPUS_DIR="${TAVLERO_CORPUS_DIR}"
    TAVLERO_TEST_DATA_DIR="${CMAKE_BINARY_DIR}/testdata")
  tavlero_warnings(${name})
  set(_props "")
  if(T_LABELS)
    list(APPEND _props LABELS "${T_LABELS}")
  endif()
  if(T_ENV)
    list(APPEND _props ENVIRONMENT "${T_ENV}")
  endif()
  if(T_PROPERTIES)
    list(APPEND _props ${T_PROPERTIES})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${_props})
endfunction()
