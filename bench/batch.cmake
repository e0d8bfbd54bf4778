# The batch benchmark starts the real program and dd as children.
add_executable(batch_bench batch_bench.cpp)
target_link_libraries(batch_bench PRIVATE benchmark::benchmark)
target_include_directories(batch_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(batch_bench PRIVATE TOLVANE_BATCH_PROGRAM="$<TARGET_FILE:tolvane3-batch>")
add_dependencies(batch_bench tolvane3-batch)

# The table reader alone, against a memchr split of the same bytes.
add_executable(table_reader_bench table_reader_bench.cpp)
target_link_libraries(table_reader_bench PRIVATE tolvane_batch benchmark::benchmark)
target_include_directories(table_reader_bench PRIVATE ${PROJECT_SOURCE_DIR})
