# The batch benchmark also starts the real program, for its peak memory.
add_executable(batch_bench batch_bench.cpp)
target_link_libraries(batch_bench PRIVATE tolvane_batch benchmark::benchmark)
target_compile_definitions(batch_bench PRIVATE TOLVANE_BATCH_PROGRAM="$<TARGET_FILE:tolvane3-batch>")
add_dependencies(batch_bench tolvane3-batch)
