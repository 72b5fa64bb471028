include_guard(GLOBAL)

# drives_expectation(VAR DRIVES-FILE): the letters that the file's "expect"
# line names, as scripts/drives-expectation reads them, "-" when it names
# none; VAR is left unset when the file has no such line.
function(drives_expectation var file)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/drives-expectation ${file}
    OUTPUT_VARIABLE letters OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    unset(${var} PARENT_SCOPE)
  elseif(letters STREQUAL "")
    set(${var} - PARENT_SCOPE)
  else()
    set(${var} ${letters} PARENT_SCOPE)
  endif()
endfunction()
