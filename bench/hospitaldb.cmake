# The patient search on a generated 1,000,000-patient hospital, generated once into the build tree.
veku_add_benchmark(NAME veku_bench_patientsearch SOURCES PatientSearchBench.cpp LIBS veku_hospitaldb Qt6::Core)
target_compile_definitions(veku_bench_patientsearch PRIVATE
  VEKU_BENCH_CACHE="${CMAKE_BINARY_DIR}/bench-cache/patients-1000000")
# The registration save from one and from eight workstation processes at once (SQLite), and
# one workstation's save on both engines, built on the tests' fixture database.
if(TARGET veku_fixture)
  veku_add_benchmark(NAME veku_bench_registrationsave SOURCES RegistrationSaveBench.cpp
    LIBS veku_hospitaldb veku_fixture Qt6::Core PkgConfig::SQLITE3)
endif()
