# mavorin_library(NAME <target> [QT <components>] [LIBS <libs>])
# Builds every .cpp of the calling folder into one static library.
function(mavorin_library)
  cmake_parse_arguments(ML "" "NAME" "LIBS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${ML_NAME} STATIC ${_srcs})
  target_include_directories(${ML_NAME} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${ML_NAME} PUBLIC ${ML_LIBS})
endfunction()
