# kalvo_units(<out var> <target> sources...): the sources as units of up to
# eight, each a generated file that includes them. The headers they share
# (GoogleTest and GoogleMock in the tests, the host and runtime headers
# everywhere) are then parsed, and their templates compiled, once per unit
# rather than once per source: less than half the compile time. A unit
# names its sources by paths relative to itself, so it and its object are the
# same in every clone and the compiler cache serves them to the next one
# (CMake's own unity build writes absolute paths). A source with definitions
# of its own (kalvo_source_definitions, called before) is compiled alone.
function(kalvo_units out target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_units)
  set(result "")
  set(batch "")
  set(index 0)
  foreach(source ${ARGN} "")
    if(source)
      get_filename_component(path ${source} ABSOLUTE)
      get_source_file_property(definitions ${path} COMPILE_DEFINITIONS)
      if(definitions)
        list(APPEND result ${path})
        continue()
      endif()
      list(APPEND batch ${path})
      list(LENGTH batch size)
    endif()
    if(batch AND NOT source AND size EQUAL 1)
      list(APPEND result ${batch})
    elseif(batch AND (size EQUAL 8 OR NOT source))
      set(text "")
      foreach(path ${batch})
        file(RELATIVE_PATH relative ${dir} ${path})
        string(APPEND text "#include \"${relative}\"\n")
      endforeach()
      file(GENERATE OUTPUT ${dir}/unit_${index}.cpp CONTENT "${text}")
      list(APPEND result ${dir}/unit_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(batch "")
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
