# Builds tests/entry/c_host/host.c with the C compiler of the DLL's
# toolchain, against the public header alone, and links it with the DLL's
# import library; then runs it beside the DLL, through the command after
# "--" (wine) when one is given.
#   cmake -DCC=... -DINCLUDE=<root of contract/kalvocore.h> -DSOURCE=host.c -DIMPLIB=libkalvocore64.dll.a
#         -DDLL=kalvocore64.dll -DWORK=<folder> -P c_host.cmake [-- <emulator...>]

cmake_minimum_required(VERSION 3.25)

set(runner)
set(after_dashes FALSE)
foreach(i RANGE ${CMAKE_ARGC})
  if(after_dashes AND DEFINED CMAKE_ARGV${i})
    list(APPEND runner "${CMAKE_ARGV${i}}")
  elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
    set(after_dashes TRUE)
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(dll_name ${DLL} NAME)
file(COPY_FILE ${DLL} ${WORK}/${dll_name})
execute_process(
  COMMAND ${CC} -std=c99 -Wall -Wextra -Werror -pedantic -I${INCLUDE} ${SOURCE} ${IMPLIB} -static -o ${WORK}/host.exe
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "a C host built against the header does not build with ${IMPLIB}:\n${output}")
endif()
message(STATUS "a C host built against the header links with ${IMPLIB}")
if(NOT runner)
  message(STATUS "not run: no way to run it on this machine")
  return()
endif()
execute_process(COMMAND ${runner} ${WORK}/host.exe WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(failed)
  message(FATAL_ERROR "the C host failed (${failed}):\n${output}${errors}")
endif()
message(STATUS "${output}")
