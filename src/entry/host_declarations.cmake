# Writes the host-side declarations of the library's exported functions: the
# module of Declare statements that the workbook's macro code imports, with a
# 64-bit and a 32-bit variant under conditional compilation. They come from
# the public C header, after a check that the .def files and the version
# script export exactly the header's functions, so the five cannot drift.
#
#   cmake -DHEADER=kalvocore.h -DDEF=kalvocore.def -DDEF32=kalvocore32.def
#         -DMAP=kalvocore.map -DVERSION=1.0.0 -DOUTPUT=kalvocore.bas -P host_declarations.cmake

cmake_minimum_required(VERSION 3.25)

# The exported names of a .def file (after EXPORTS) or of a version script
# (between global: and local:): the first name of each line, so that of
# "Name = Name@8" too.
function(exported_names file startMark endMark out)
  file(READ ${file} text)
  string(REGEX REPLACE "(;|#)[^\n]*" "" text "${text}")
  string(FIND "${text}" "${startMark}" start)
  if(start LESS 0)
    message(FATAL_ERROR "${file}: no ${startMark}")
  endif()
  string(LENGTH "${startMark}" markLength)
  math(EXPR start "${start} + ${markLength}")
  string(SUBSTRING "${text}" ${start} -1 text)
  if(endMark)
    string(FIND "${text}" "${endMark}" end)
    string(SUBSTRING "${text}" 0 ${end} text)
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${text}")
  set(names)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# One C parameter as the macro language declares it: the name gets the
# language's type prefix (which also keeps it clear of its keywords). An
# object (IDispatch*) goes as Object, a value (VARIANT*) as a Variant by
# reference, a service's code address as LongPtr.
function(declared_parameter ctype cname out)
  string(SUBSTRING "${cname}" 0 1 first)
  string(TOUPPER "${first}" first)
  string(SUBSTRING "${cname}" 1 -1 rest)
  set(name "${first}${rest}")
  if(ctype STREQUAL "int32_t" OR ctype STREQUAL "uint32_t")
    set(decl "ByVal lng${name} As Long")
  elseif(ctype STREQUAL "int16_t*")
    set(decl "ByRef int${name} As Integer")
  elseif(ctype STREQUAL "KalvoValue*")
    set(decl "ByRef var${name} As Variant")
  elseif(ctype STREQUAL "char*")
    set(decl "ByVal str${name} As String")
  elseif(ctype STREQUAL "void*" AND cname STREQUAL "function")
    set(decl "ByVal ptr${name} As LongPtr")
  elseif(ctype STREQUAL "KalvoObject")
    set(decl "ByVal obj${name} As Object")
  else()
    message(FATAL_ERROR "${HEADER}: no declaration for a parameter of type ${ctype}")
  endif()
  set(${out} "${decl}" PARENT_SCOPE)
endfunction()

# The header's exported functions: names (in header order) and, per name,
# the declaration's text after "Lib ...": the parameters and the result.
file(READ ${HEADER} header)
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" header "${header}")
string(REGEX REPLACE "(#|//)[^\n]*" "" header "${header}")
string(REGEX MATCHALL "KALVO_EXPORT[ \t\n]+[A-Za-z0-9_ \t\n]+[ \t\n]KALVO_CALL[ \t\n]+[A-Za-z0-9_]+\\([^()]*\\)"
       declarations "${header}")
set(names)
foreach(declaration IN LISTS declarations)
  string(REGEX REPLACE "[ \t\n]+" " " declaration "${declaration}")
  string(REGEX MATCH "^KALVO_EXPORT (.+) KALVO_CALL ([A-Za-z0-9_]+)\\((.*)\\)$" matched "${declaration}")
  set(result "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  string(REPLACE "," ";" parameters "${CMAKE_MATCH_3}")
  set(declared)
  foreach(parameter IN LISTS parameters)
    string(STRIP "${parameter}" parameter)
    if(parameter STREQUAL "void")
      continue()
    endif()
    if(NOT parameter MATCHES "^(.*[* ])([A-Za-z_][A-Za-z0-9_]*)$")
      message(FATAL_ERROR "${HEADER}: ${name}: parameter without a name: ${parameter}")
    endif()
    set(cname "${CMAKE_MATCH_2}")
    string(REGEX REPLACE "const|[ ]" "" ctype "${CMAKE_MATCH_1}")
    declared_parameter("${ctype}" "${cname}" decl)
    list(APPEND declared "${decl}")
  endforeach()
  list(JOIN declared ", " declared)
  if(result STREQUAL "void")
    set(kind_${name} "Sub")
    set(tail_${name} "(${declared})")
  elseif(result STREQUAL "int32_t" OR result STREQUAL "uint32_t")
    set(kind_${name} "Function")
    set(tail_${name} "(${declared}) As Long")
  else()
    message(FATAL_ERROR "${HEADER}: ${name}: no declaration for a result of type ${result}")
  endif()
  list(APPEND names ${name})
endforeach()
if(NOT names)
  message(FATAL_ERROR "${HEADER}: no exported function found")
endif()

# The .def files and the version script export the same functions.
exported_names(${DEF} "EXPORTS" "" defNames)
exported_names(${DEF32} "EXPORTS" "" def32Names)
exported_names(${MAP} "global:" "local:" mapNames)
set(sorted ${names})
list(SORT sorted)
foreach(list defNames def32Names mapNames)
  list(SORT ${list})
  if(NOT "${${list}}" STREQUAL "${sorted}")
    message(FATAL_ERROR "the exports differ from the header's functions (${sorted}):\n"
                        "  ${DEF}: ${defNames}\n  ${DEF32}: ${def32Names}\n  ${MAP}: ${mapNames}")
  endif()
endforeach()

set(eol "\r\n")
set(text "Attribute VB_Name = \"KalvoCore\"${eol}")
string(APPEND text "' Kalvo core ${VERSION}: the exported functions of kalvocore64.dll (64-bit) and${eol}")
string(APPEND text "' kalvocore32.dll (32-bit, stdcall). Written by the build from kalvocore.h: do not edit.${eol}")
string(APPEND text "Option Explicit${eol}${eol}")
# What each outer branch is for, as its first lines.
set(about_vba7 "' VBA7: Microsoft Office 2010 and later, 32-bit and 64-bit. Earlier versions${eol}"
               "' (VBA6) cannot load these declarations.${eol}")
set(about_vba6 "' Hosts before VBA7 have neither PtrSafe nor LongPtr (a Long holds an address there).${eol}")
# Per branch: its condition, the DLL, the Declare keyword, the address type
# and what the outer branch it opens is for.
foreach(variant "#If VBA7 Then|#If Win64 Then|kalvocore64.dll|Declare PtrSafe|LongPtr|about_vba7"
                "|#Else|kalvocore32.dll|Declare PtrSafe|LongPtr|"
                "#Else||kalvocore32.dll|Declare|Long|about_vba6")
  string(REPLACE "|" ";" variant "${variant}")
  list(GET variant 0 outer)
  list(GET variant 1 inner)
  list(GET variant 2 library)
  list(GET variant 3 declare)
  list(GET variant 4 address)
  list(GET variant 5 about)
  if(outer)
    if(inner)
      string(APPEND text "${outer}${eol}")
    else()
      string(APPEND text "#End If${eol}${outer}${eol}")
    endif()
    string(APPEND text ${${about}})
  endif()
  if(inner)
    string(APPEND text "${inner}${eol}")
  endif()
  foreach(name IN LISTS names)
    string(REPLACE "As LongPtr" "As ${address}" tail "${tail_${name}}")
    string(APPEND text "Public ${declare} ${kind_${name}} ${name} Lib \"${library}\" ${tail}${eol}")
  endforeach()
endforeach()
string(APPEND text "#End If${eol}")
file(WRITE ${OUTPUT} "${text}")
