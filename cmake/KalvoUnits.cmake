# kalvo_units(<out var> <target> sources...): the sources as units of up to
# eight, each a generated file that includes them. The headers they share
# (GoogleTest and GoogleMock in the tests, the host and runtime headers
# everywhere) are then parsed, and their templates compiled, once per unit
# rather than once per source: less than half the compile time. A unit
# names its sources by paths relative to itself, so it and its object are the
# same in every clone and the compiler cache serves them to the next one
# (CMake's own unity build writes absolute paths). Sources with definitions
# of their own (kalvo_source_definitions, called before) share units only
# with sources of the same definitions, which the unit then carries.
function(kalvo_units out target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_units)
  set(result "")
  set(plain "")
  set(keys "")
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE)
    get_source_file_property(definitions ${path} COMPILE_DEFINITIONS)
    if(definitions)
      string(MD5 key "${definitions}")
      if(NOT key IN_LIST keys)
        list(APPEND keys ${key})
        set(definitions_${key} "${definitions}")
        set(sources_${key} "")
      endif()
      list(APPEND sources_${key} ${path})
    else()
      list(APPEND plain ${path})
    endif()
  endforeach()
  set(index 0)
  kalvo_unit_batches("" ${plain})
  foreach(key ${keys})
    kalvo_unit_batches("${definitions_${key}}" ${sources_${key}})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# kalvo_unit_batches(<definitions> paths...): kalvo_units' batches of eight,
# appended to its result; a batch of one stays the source itself.
macro(kalvo_unit_batches batch_definitions)
  set(batch "")
  foreach(path ${ARGN} "")
    if(path)
      list(APPEND batch ${path})
    endif()
    list(LENGTH batch size)
    if(size EQUAL 1 AND NOT path)
      list(APPEND result ${batch})
    elseif(size GREATER 0 AND (size EQUAL 8 OR NOT path))
      set(text "")
      foreach(member ${batch})
        file(RELATIVE_PATH relative ${dir} ${member})
        string(APPEND text "#include \"${relative}\"\n")
      endforeach()
      set(unit ${dir}/unit_${index}.cpp)
      file(GENERATE OUTPUT ${unit} CONTENT "${text}")
      if(NOT "${batch_definitions}" STREQUAL "")
        set_property(SOURCE ${unit} PROPERTY COMPILE_DEFINITIONS "${batch_definitions}")
      endif()
      list(APPEND result ${unit})
      math(EXPR index "${index} + 1")
      set(batch "")
    endif()
  endforeach()
endmacro()
