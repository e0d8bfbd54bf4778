# Builds the model's sources (with base/, which they use) and its function tests as another build system
# might: the compiler and flags given, none of the project's. Then either runs
# the tests (FILTER: a GoogleTest filter), or, with REFUSAL set to a pattern,
# checks that the compiler refuses the model with that message.
#   cmake -DCXX=... -DFLAGS="..." -DSOURCE_DIR=... -DWORK_DIR=...
#         -DGTEST_LIBRARIES="a;b" [-DFILTER=...] [-DREFUSAL=...] -P build_with_foreign_flags.cmake
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
file(MAKE_DIRECTORY "${WORK_DIR}")

if(REFUSAL)
  execute_process(
    COMMAND "${CXX}" -std=gnu++20 ${flags} -fsyntax-only "-I${SOURCE_DIR}" "${SOURCE_DIR}/model/log10.cpp"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status EQUAL 0)
    message(FATAL_ERROR "${CXX} ${FLAGS} compiled the model's log10")
  endif()
  if(NOT output MATCHES "${REFUSAL}")
    message(FATAL_ERROR "${CXX} ${FLAGS} failed, but not on the model's own check:\n${output}")
  endif()
  return()
endif()

file(GLOB model_sources "${SOURCE_DIR}/model/*.cpp" "${SOURCE_DIR}/base/*.cpp")
set(program "${WORK_DIR}/model_function_tests")
execute_process(
  COMMAND "${CXX}" -std=gnu++20 ${flags} "-I${SOURCE_DIR}" ${model_sources}
          "${SOURCE_DIR}/tests/model/elementary_functions_test.cpp" ${GTEST_LIBRARIES} -pthread -o "${program}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CXX} ${FLAGS} could not build the model:\n${output}")
endif()
if(NOT FILTER)
  set(FILTER "*")
endif()
execute_process(COMMAND "${program}" "--gtest_filter=${FILTER}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the model built by ${CXX} ${FLAGS} gives other bits")
endif()
