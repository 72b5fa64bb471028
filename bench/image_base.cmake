# Writes a linker option file that places a DLL at DLL's own preferred base.
# usage: cmake -DREADOBJ=... -DDLL=... -DOUT=... -P image_base.cmake
execute_process(COMMAND ${READOBJ} --file-headers ${DLL}
  OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "ImageBase: (0x[0-9A-Fa-f]+)" _ "${headers}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "no ImageBase in ${DLL}")
endif()
file(WRITE ${OUT} "-Wl,--image-base,${CMAKE_MATCH_1}\n")
