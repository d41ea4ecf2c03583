# Makes ${DB} with a sample register through ${CLI} unless a file is already there.
if(EXISTS "${DB}")
  return()
endif()
execute_process(COMMAND "${CLI}" init-db "${DB}" --demo RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not make ${DB}")
endif()
