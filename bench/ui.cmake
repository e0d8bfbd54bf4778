# Start-up of the dialog program to its first painted dialog, and its peak
# memory, against a minimal Qt Widgets program that shows one empty dialog.
# Both run as child processes on the offscreen platform; the variable
# TOLVANE_BENCH_FIRST_SHOW makes each one leave right after its first paint.
if(TARGET tolvane3)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_executable(ui_startup_reference
    ui_startup_reference.cpp
    ${PROJECT_SOURCE_DIR}/ui/first_show_probe.cpp)
  target_include_directories(ui_startup_reference PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(ui_startup_reference PRIVATE Qt6::Widgets)

  add_executable(ui_bench ui_bench.cpp)
  target_link_libraries(ui_bench PRIVATE benchmark::benchmark)
  target_compile_definitions(ui_bench PRIVATE
    TOLVANE3_PROGRAM="$<TARGET_FILE:tolvane3>"
    REFERENCE_PROGRAM="$<TARGET_FILE:ui_startup_reference>")
  add_dependencies(ui_bench tolvane3 ui_startup_reference)
endif()
