# Runs the wizard with ARGS (a ;-list) and checks its exit status (STATUS) and that its output
# (standard output and error together) matches every regular expression in EXPECT (a ;-list).
execute_process(COMMAND ${WIZARD} ${ARGS}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 60)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}; output:\n${output}")
endif()
foreach(pattern IN LISTS EXPECT)
  if(NOT output MATCHES "${pattern}")
    message(FATAL_ERROR "output does not match '${pattern}':\n${output}")
  endif()
endforeach()
