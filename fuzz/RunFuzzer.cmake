# Runs one fuzz target for a while: cmake -DFUZZER=... -DCORPUS=... -DSEEDS=a|b|... -DSECONDS=20
# -P RunFuzzer.cmake. The corpus folder grows from run to run; the seeds (our own example
# files) are copied into it first. CORVANE_FUZZ_SECONDS in the environment overrides SECONDS.
if(DEFINED ENV{CORVANE_FUZZ_SECONDS})
  set(SECONDS $ENV{CORVANE_FUZZ_SECONDS})
endif()
file(MAKE_DIRECTORY "${CORPUS}")
string(REPLACE "|" ";" seeds "${SEEDS}")
foreach(pattern IN LISTS seeds)
  file(GLOB found "${pattern}")
  foreach(seed IN LISTS found)
    file(COPY "${seed}" DESTINATION "${CORPUS}")
  endforeach()
endforeach()
get_filename_component(name "${FUZZER}" NAME)
get_filename_component(artifacts "${CORPUS}/../../artifacts" ABSOLUTE)
file(MAKE_DIRECTORY "${artifacts}")
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=20 -rss_limit_mb=2560 -print_final_stats=1
          "-artifact_prefix=${artifacts}/${name}-" "${CORPUS}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${name} failed (${status}); the input that failed is in ${artifacts}")
endif()
