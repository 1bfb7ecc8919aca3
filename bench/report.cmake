# The unit's visits and income reports on a generated year of 10,000 visits and 50,000 charges,
# the first page also on a throw-away cluster of the tests' support, so only with the tests.
if(TARGET veku_testsupport)
  veku_add_benchmark(NAME veku_bench_report SOURCES ReportBench.cpp
    LIBS veku_report veku_hospitaldb veku_testsupport Qt6::Widgets)
  target_compile_definitions(veku_bench_report PRIVATE VEKU_REPORTS_DIR="${CMAKE_SOURCE_DIR}/reports")
endif()
