# SPDX-License-Identifier: GPL-3.0-or-later
# The program's layers. Each is a static library of the sources below its folders of src/; a
# folder named by another layer (analysis/record under analysis) belongs to that one. A layer
# links only the layers below it, so the linker reads them in one pass, top to bottom.
#
#   kvr_layer(name DIRS folder... LINKS target...)
#
# Declare every layer (kvr_layer_dirs) before making any (kvr_layer), so each knows which
# folders the others claim.
set(KVR_AREA_LIBS "" CACHE INTERNAL "")
set(KVR_LAYER_DIRS "" CACHE INTERNAL "")

function(kvr_layer_dirs name)
  set(KVR_LAYER_${name}_DIRS ${ARGN} CACHE INTERNAL "")
  set(all ${KVR_LAYER_DIRS})
  foreach(dir ${ARGN})
    list(APPEND all "${name}=${dir}")
  endforeach()
  set(KVR_LAYER_DIRS ${all} CACHE INTERNAL "")
endfunction()

# The layer a file below src/ belongs to: the one naming the longest folder that holds it.
function(kvr_layer_of rel out)
  set(best "")
  set(best_len -1)
  foreach(entry ${KVR_LAYER_DIRS})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 layer)
    list(GET pair 1 dir)
    string(LENGTH "${dir}" len)
    string(FIND "${rel}" "${dir}/" at)
    if(at EQUAL 0 AND len GREATER best_len)
      set(best ${layer})
      set(best_len ${len})
    endif()
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

function(kvr_layer name)
  cmake_parse_arguments(L "" "" "LINKS" ${ARGN})
  set(srcs)
  foreach(dir ${KVR_LAYER_${name}_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/src/${dir}/*.h)
    foreach(file ${found})
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${file})
      kvr_layer_of(${rel} owner)
      if(owner STREQUAL name)
        list(APPEND srcs ${file})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES srcs)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(kvr_${name} STATIC ${srcs})
  target_include_directories(kvr_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(kvr_${name} PUBLIC ${L_LINKS})
  target_compile_definitions(kvr_${name} PUBLIC
      KVR_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
      KVR_VERSION_MINOR=${PROJECT_VERSION_MINOR}
      KVR_VERSION_BUG=${PROJECT_VERSION_PATCH})
  target_compile_options(kvr_${name} PRIVATE -Wall -Wextra)
  set(KVR_AREA_LIBS ${KVR_AREA_LIBS} kvr_${name} CACHE INTERNAL "")
  # For the layer check: the layer's folders and the layers it links.
  set(below)
  foreach(l ${L_LINKS})
    if(l MATCHES "^kvr_(.*)$")
      list(APPEND below ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(KVR_LAYER_${name}_BELOW ${below} CACHE INTERNAL "")
endfunction()

# Writes the layer table the include check reads: "layer: folder... | layers below...".
function(kvr_write_layer_table file)
  set(text "")
  foreach(lib ${KVR_AREA_LIBS})
    string(REGEX REPLACE "^kvr_" "" name ${lib})
    string(JOIN " " dirs ${KVR_LAYER_${name}_DIRS})
    string(JOIN " " below ${KVR_LAYER_${name}_BELOW})
    string(APPEND text "${name}: ${dirs} | ${below}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
