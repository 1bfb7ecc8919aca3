# Test helpers, included at the top of tests/CMakeLists.txt.

# The test run's PostgreSQL cluster lives here: started once by the test pg_cluster_start,
# stopped by pg_cluster_stop; every test made with veku_add_test requires it.
set(VEKU_PG_CLUSTER_DIR ${CMAKE_BINARY_DIR}/tests/pg-cluster)
set(VEKU_PG_CLUSTER_INFO ${VEKU_PG_CLUSTER_DIR}/cluster.info)

# veku_add_test(NAME <name> SOURCES <file>... [LIBS <target>...])
# One test executable linked with the test main (application object on the offscreen
# platform), the test support and GoogleTest, registered with CTest under <name>.
function(veku_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "NAME" "SOURCES;LIBS")
  if(NOT ARG_NAME OR NOT ARG_SOURCES OR ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "veku_add_test(NAME <name> SOURCES <file>... [LIBS <target>...])")
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} veku_testsupport veku_testmain GTest::gtest veku_warnings)
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
  set_tests_properties(${ARG_NAME} PROPERTIES
    FIXTURES_REQUIRED pg_cluster
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VEKU_PG_CLUSTER_INFO=${VEKU_PG_CLUSTER_INFO}")
endfunction()
