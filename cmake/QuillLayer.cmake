# quill_add_layer(NAME SOURCES file... DEPS target...)
# One static library per layer. The DEPS line is the layering: a layer links
# only the layers below it, and nothing in it includes a header from above.
# A layer without sources yet is an interface library, so its link line is
# already in place.
function(quill_add_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC quill_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE quill_options ${ARG_DEPS})
  endif()
endfunction()
