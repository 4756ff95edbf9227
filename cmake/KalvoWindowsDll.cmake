# What turns a linked Windows DLL into the one users get.

# kalvo_split_debug_information(<target>): the DLL ships stripped; its debug
# information goes to <name>.dll.debug beside it, which the DLL names in its
# .gnu_debuglink section so that a debugger finds it.
function(kalvo_split_debug_information target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}> $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
            $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    COMMENT "Stripping $<TARGET_FILE_NAME:${target}>, its debug information beside it"
    VERBATIM)
endfunction()

# kalvo_stdcall_import_library(<target> <def file>): replaces the linker's
# import library, whose names are plain, with one whose names are the
# stdcall symbols a C host compiled against the header refers to
# (_SetThisWorkbook@4), each importing the DLL's plain name. dlltool makes it
# from the .def file's decorated names (Name@4, with -k for the plain import).
# dlltool names the library's members and symbols after the output path as
# given (__head_<path>_dll_a), so it runs in the library's folder with the
# bare file name: no folder of the build machine goes into the library.
function(kalvo_stdcall_import_library target def)
  file(READ ${def} text)
  string(REGEX REPLACE ";[^\n]*" "" text "${text}")
  string(REGEX REPLACE "[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*" "" text "${text}")
  set(decorated ${CMAKE_CURRENT_BINARY_DIR}/${target}_import.def)
  file(CONFIGURE OUTPUT ${decorated} CONTENT "${text}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${decorated})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_DLLTOOL} -k -d ${decorated} -D $<TARGET_FILE_NAME:${target}> -l $<TARGET_LINKER_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_LINKER_FILE_DIR:${target}>
    COMMENT "Writing the stdcall import library $<TARGET_LINKER_FILE_NAME:${target}>"
    VERBATIM)
endfunction()

# kalvo_own_crtbegin(<target> <source>): links <target> with the crtbegin.o
# compiled from <source> in place of the toolchain's. The compiler driver
# takes its start-up files from a -B folder first, so the object goes into a
# folder of its own and keeps its place in the link (after the C runtime's
# start-up code, ahead of every other object; crtend.o still last).
function(kalvo_own_crtbegin target source)
  add_library(${target}_crtbegin OBJECT ${source})
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_startfiles)
  add_custom_command(OUTPUT ${folder}/crtbegin.o
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_OBJECTS:${target}_crtbegin> ${folder}/crtbegin.o
    DEPENDS $<TARGET_OBJECTS:${target}_crtbegin>
    VERBATIM)
  add_custom_target(${target}_startfiles DEPENDS ${folder}/crtbegin.o)
  add_dependencies(${target} ${target}_startfiles)
  target_link_options(${target} PRIVATE -B${folder}/)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${folder}/crtbegin.o)
endfunction()
