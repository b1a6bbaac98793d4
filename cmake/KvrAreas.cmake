# SPDX-License-Identifier: GPL-3.0-or-later
# The program's layers. Each is a static library of the sources of its own top folder of src/
# (src/engine, src/platform, ...). A layer links only the layers below it, so the linker reads
# them in one pass, top to bottom.
#
#   kvr_layer(name LINKS target...)
set(KVR_AREA_LIBS "" CACHE INTERNAL "")

# Headers nearly every file of a layer reads, compiled once per layer instead of once per file.
set(KVR_PCH_ENGINE <QList> <QObject> <QString> <QStringList> <QVariant> <functional> <memory> <vector>)
set(KVR_PCH_WIDGETS ${KVR_PCH_ENGINE} <QApplication> <QPainter> <QWidget>)

function(kvr_layer name)
  cmake_parse_arguments(L "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.h)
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
  if(name STREQUAL "engine")
    target_precompile_headers(kvr_${name} PRIVATE ${KVR_PCH_ENGINE})
  elseif(name STREQUAL "platform")
    target_precompile_headers(kvr_${name} PRIVATE ${KVR_PCH_WIDGETS})
  else()
    # The widget layers read the same headers: the platform's compiled set serves them all.
    target_precompile_headers(kvr_${name} REUSE_FROM kvr_platform)
  endif()
  set(KVR_AREA_LIBS ${KVR_AREA_LIBS} kvr_${name} CACHE INTERNAL "")
  # For the layer check: the layers it links.
  set(below)
  foreach(l ${L_LINKS})
    if(l MATCHES "^kvr_(.*)$")
      list(APPEND below ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(KVR_LAYER_${name}_BELOW ${below} CACHE INTERNAL "")
endfunction()

# Writes the layer table the include check reads: "layer: folder | layers below...".
function(kvr_write_layer_table file)
  set(text "")
  foreach(lib ${KVR_AREA_LIBS})
    string(REGEX REPLACE "^kvr_" "" name ${lib})
    string(JOIN " " below ${KVR_LAYER_${name}_BELOW})
    string(APPEND text "${name}: ${name} | ${below}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
