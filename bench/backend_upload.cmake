target_link_libraries(bench_${name} PRIVATE backend_core)
