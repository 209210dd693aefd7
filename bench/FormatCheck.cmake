# Runs one small benchmark with --benchmark_format=${FORMAT} and fails unless
# the output is in that format and the run ends with status 0.
#   cmake -DBENCH=<quelcare_bench> -DFORMAT=json|csv -P FormatCheck.cmake
execute_process(
  COMMAND ${BENCH} --small --benchmark_filter=ReportListView_Append/1000$ --benchmark_format=${FORMAT}
  OUTPUT_VARIABLE out
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quelcare_bench ended with ${status}:\n${out}")
endif()
if(FORMAT STREQUAL "json")
  string(JSON runs ERROR_VARIABLE problem LENGTH "${out}" benchmarks)
  if(problem OR NOT runs EQUAL 1)
    message(FATAL_ERROR "not one benchmark in JSON (${problem}):\n${out}")
  endif()
  string(JSON name GET "${out}" benchmarks 0 name)
  if(NOT name STREQUAL "ReportListView_Append/1000")
    message(FATAL_ERROR "the JSON names ${name}:\n${out}")
  endif()
elseif(FORMAT STREQUAL "csv")
  string(REGEX MATCH "^name,iterations,real_time,cpu_time,time_unit,[^\n]*\n\"ReportListView_Append/1000\"," rows "${out}")
  if(NOT rows)
    message(FATAL_ERROR "not CSV with the benchmark's row:\n${out}")
  endif()
else()
  message(FATAL_ERROR "no check for the format ${FORMAT}")
endif()
