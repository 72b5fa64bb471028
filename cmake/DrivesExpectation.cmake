include_guard(GLOBAL)

# drives_expectation(VAR DRIVES-FILE): the letters that the file's "expect"
# line names, "-" when it names none; VAR is left unset when the file has no
# such line.
function(drives_expectation var file)
  file(STRINGS ${file} line REGEX "^expect( |$)")
  if(NOT line)
    unset(${var} PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "^expect *" "" letters "${line}")
  if(letters STREQUAL "")
    set(letters -)
  endif()
  set(${var} ${letters} PARENT_SCOPE)
endfunction()
