# Start-up of the dialog program to its first painted dialog, and its peak
# memory, against a plain Qt dialog with the same controls, texts, font and
# geometry. Both are built with the first-show probe, which ends each one
# right after its first paint; the shipped tolvane3 carries no probe.
if(TARGET tolvane_ui)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_library(tolvane_first_show_probe STATIC first_show_probe.cpp first_show_probe.h)
  target_include_directories(tolvane_first_show_probe PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(tolvane_first_show_probe PUBLIC Qt6::Widgets)

  add_executable(tolvane3_bench_startup ui_startup_program.cpp)
  target_link_libraries(tolvane3_bench_startup PRIVATE tolvane_ui tolvane_first_show_probe)

  add_executable(ui_startup_reference ui_startup_reference.cpp)
  target_link_libraries(ui_startup_reference PRIVATE tolvane_first_show_probe)

  add_executable(ui_bench ui_bench.cpp)
  target_link_libraries(ui_bench PRIVATE benchmark::benchmark)
  target_include_directories(ui_bench PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(ui_bench PRIVATE
    TOLVANE3_PROGRAM="$<TARGET_FILE:tolvane3_bench_startup>"
    REFERENCE_PROGRAM="$<TARGET_FILE:ui_startup_reference>")
  add_dependencies(ui_bench tolvane3_bench_startup ui_startup_reference)
endif()
