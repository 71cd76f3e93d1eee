target_link_libraries(bench_${name} PRIVATE game)
target_compile_definitions(bench_${name} PRIVATE HM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
