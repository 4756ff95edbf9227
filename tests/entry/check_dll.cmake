# Checks a built DLL's tables, read with the toolchain's objdump:
#   CHECK=exports: the export table names exactly the functions that the
#     declarations module declares for that DLL (both ways);
#   CHECK=imports: every imported DLL is one of the system's;
#   CHECK=release: no debug information inside, but a .gnu_debuglink to the
#     <dll>.debug file beside it; a version resource with the product's name,
#     the company, a copyright and VERSION; none of the build machine's
#     folders (SOURCE_DIR, BINARY_DIR) in the image's bytes, nor in those of
#     its import library IMPLIB, which imports from the DLL by its bare name,
#     nor in the workbook's code beside it (DECLARATIONS, host_code/), nor in
#     the <dll>.debug file, which names the sources relative to the source
#     and build folders;
#   CHECK=unwind_tables: the start-up code looks for no libgcc DLL to hand the
#     unwind tables to (the image never names one).
#   cmake -DOBJDUMP=... -DDLL=kalvocore64.dll -DIMPLIB=libkalvocore64.dll.a -DDECLARATIONS=kalvocore.bas
#         -DCHECK=exports -P check_dll.cmake

cmake_minimum_required(VERSION 3.25)

# DLLs that come with every Windows: the C runtime, the kernel, OLE
# Automation and the windowing system.
set(system_dlls kernel32.dll msvcrt.dll oleaut32.dll ole32.dll user32.dll)

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()
get_filename_component(library ${DLL} NAME)

# Hex of a text as the image stores it: bytes as they are, or UTF-16LE
# (the resources' strings) with the "utf16" flag. Lower case, as file(READ
# ... HEX) gives it.
function(hex_of text encoding out)
  string(HEX "${text}" hex)
  if(encoding STREQUAL "utf16")
    string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
  endif()
  set(${out} ${hex} PARENT_SCOPE)
endfunction()

# Fails naming `what` unless the image's bytes hold (or, with NOT, lack)
# `text` in the encoding.
function(expect_bytes image presence text encoding what)
  hex_of("${text}" ${encoding} hex)
  string(FIND "${image}" "${hex}" at)
  if(presence STREQUAL "HAS" AND at LESS 0)
    message(FATAL_ERROR "${library}: no ${what} (${encoding} \"${text}\")")
  elseif(presence STREQUAL "NOT" AND NOT at LESS 0)
    message(FATAL_ERROR "${library} holds ${what} (${encoding} \"${text}\")")
  endif()
endfunction()

# Fails unless a shipped file's bytes lack every build folder: as text (the
# resources' UTF-16 too) and as a symbol made of it, each character outside
# [A-Za-z0-9] an underscore (as dlltool names an import library's members).
function(expect_no_build_folder file)
  get_filename_component(name ${file} NAME)
  file(READ ${file} bytes HEX)
  foreach(folder "${SOURCE_DIR}" "${BINARY_DIR}")
    string(MAKE_C_IDENTIFIER "${folder}" symbol)
    foreach(form "${folder}|ascii" "${folder}|utf16" "${symbol}|ascii")
      string(REPLACE "|" ";" form "${form}")
      list(GET form 0 text)
      list(GET form 1 encoding)
      hex_of("${text}" ${encoding} hex)
      string(FIND "${bytes}" "${hex}" at)
      if(NOT at LESS 0)
        message(FATAL_ERROR "${name} holds a folder of the build machine (${encoding} \"${text}\")")
      endif()
    endforeach()
  endforeach()
endfunction()

if(CHECK STREQUAL "exports")
  # The name pointer table: lines such as "	[   6] SetThisWorkbook" after
  # its heading, up to the next blank line. Brackets would group list items:
  # they become < >.
  string(REPLACE "[" "<" dump "${dump}")
  string(REPLACE "]" ">" dump "${dump}")
  set(heading "<Ordinal/Name Pointer> Table")
  string(FIND "${dump}" "${heading}" start)
  if(start LESS 0)
    message(FATAL_ERROR "${library}: no export table found")
  endif()
  string(LENGTH "${heading}" length)
  math(EXPR start "${start} + ${length}")
  string(SUBSTRING "${dump}" ${start} -1 table)
  string(FIND "${table}" "\n\n" end)
  string(SUBSTRING "${table}" 0 ${end} table)
  string(REGEX MATCHALL "> [A-Za-z_][A-Za-z0-9_@]*" rows "${table}")
  set(exported)
  foreach(row IN LISTS rows)
    string(SUBSTRING "${row}" 2 -1 name)
    list(APPEND exported ${name})
  endforeach()
  file(READ ${DECLARATIONS} module)
  string(REGEX MATCHALL "Declare PtrSafe (Function|Sub) [A-Za-z0-9_]+ Lib \"${library}\"" lines "${module}")
  set(declared)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^Declare PtrSafe [A-Za-z]+ ([A-Za-z0-9_]+) .*" "\\1" name "${line}")
    list(APPEND declared ${name})
  endforeach()
  if(NOT declared)
    message(FATAL_ERROR "${DECLARATIONS} declares nothing in ${library}")
  endif()
  set(missing ${declared})
  list(REMOVE_ITEM missing ${exported})
  set(undeclared ${exported})
  list(REMOVE_ITEM undeclared ${declared})
  if(missing OR undeclared)
    message(FATAL_ERROR "${library}: declared, not exported: ${missing}; exported, not declared: ${undeclared}")
  endif()
  message(STATUS "${library} exports what ${DECLARATIONS} declares: ${exported}")
elseif(CHECK STREQUAL "imports")
  string(REGEX MATCHALL "DLL Name: [^\n]+" rows "${dump}")
  set(foreign)
  set(imported)
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "^DLL Name: " "" name "${row}")
    string(STRIP "${name}" name)
    list(APPEND imported ${name})
    string(TOLOWER "${name}" lower)
    if(NOT lower IN_LIST system_dlls)
      list(APPEND foreign ${name})
    endif()
  endforeach()
  if(NOT rows)
    message(FATAL_ERROR "${library}: no import table found")
  endif()
  if(foreign)
    message(FATAL_ERROR "${library} imports DLLs that are not the system's: ${foreign}")
  endif()
  message(STATUS "${library} imports system DLLs only: ${imported}")
elseif(CHECK STREQUAL "release")
  execute_process(COMMAND ${OBJDUMP} -h ${DLL} OUTPUT_VARIABLE sections)
  if(sections MATCHES "[ \t](\\.debug_[a-z_]+)")
    message(FATAL_ERROR "${library} is not stripped: it has ${CMAKE_MATCH_1}")
  endif()
  if(NOT sections MATCHES "[ \t]\\.gnu_debuglink[ \t]")
    message(FATAL_ERROR "${library} has no .gnu_debuglink")
  endif()
  if(NOT EXISTS ${DLL}.debug)
    message(FATAL_ERROR "no ${library}.debug beside ${DLL}")
  endif()
  file(READ ${DLL} image HEX)
  expect_bytes("${image}" HAS "${library}.debug" ascii "link to its debug information")
  foreach(field "ProductName" "Kalvo core" "FileDescription" "FileVersion" "${VERSION}" "CompanyName"
                "Wendlor Technologies" "LegalCopyright")
    expect_bytes("${image}" HAS "${field}" utf16 "version resource entry")
  endforeach()
  expect_no_build_folder(${DLL})
  # The debug information's paths are plain text in its string sections.
  foreach(folder "${SOURCE_DIR}" "${BINARY_DIR}")
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" pattern "${folder}")
    file(STRINGS ${DLL}.debug paths LIMIT_COUNT 1 REGEX "${pattern}")
    if(paths)
      message(FATAL_ERROR "${library}.debug holds a folder of the build machine (\"${folder}\")")
    endif()
  endforeach()
  if(NOT EXISTS "${IMPLIB}")
    message(FATAL_ERROR "no import library ${IMPLIB}")
  endif()
  file(READ ${IMPLIB} archive HEX)
  expect_bytes("${archive}" HAS "${library}" ascii "import of the DLL by its name")
  expect_no_build_folder(${IMPLIB})
  # The workbook's code beside the DLL, where the build wrote it.
  get_filename_component(folder ${DLL} DIRECTORY)
  file(GLOB_RECURSE host_code ${folder}/host_code/*)
  foreach(file ${DECLARATIONS} ${host_code})
    expect_no_build_folder(${file})
  endforeach()
  get_filename_component(implib_name ${IMPLIB} NAME)
  message(STATUS "${library}: stripped, debug information in ${library}.debug, version ${VERSION}; "
                 "no build folder in it, in ${implib_name} or in the workbook's code")
elseif(CHECK STREQUAL "unwind_tables")
  file(READ ${DLL} image HEX)
  foreach(encoding ascii utf16)
    expect_bytes("${image}" NOT "libgcc_s" ${encoding} "the name of a libgcc DLL")
  endforeach()
  message(STATUS "${library} names no libgcc DLL: its unwind tables stay with its own libgcc")
else()
  message(FATAL_ERROR "CHECK must be exports, imports, release or unwind_tables")
endif()
