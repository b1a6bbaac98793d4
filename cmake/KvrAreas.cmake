# kvr_area(name deps...): a static library from every source below src/<name>.
set(KVR_AREA_LIBS "" CACHE INTERNAL "")
function(kvr_area name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.h)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(kvr_${name} STATIC ${srcs})
  target_include_directories(kvr_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(kvr_${name} PUBLIC ${ARGN})
  target_compile_definitions(kvr_${name} PUBLIC
      KVR_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
      KVR_VERSION_MINOR=${PROJECT_VERSION_MINOR}
      KVR_VERSION_BUG=${PROJECT_VERSION_PATCH})
  target_compile_options(kvr_${name} PRIVATE -Wall -Wextra)
  set_target_properties(kvr_${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 3)
  set(KVR_AREA_LIBS ${KVR_AREA_LIBS} kvr_${name} CACHE INTERNAL "")
endfunction()
