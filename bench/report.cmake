# The unit's visits and income reports on a generated year of 10,000 visits and 50,000 charges.
veku_add_benchmark(NAME veku_bench_report SOURCES ReportBench.cpp LIBS veku_report veku_hospitaldb Qt6::Widgets)
target_compile_definitions(veku_bench_report PRIVATE VEKU_REPORTS_DIR="${CMAKE_SOURCE_DIR}/reports")
