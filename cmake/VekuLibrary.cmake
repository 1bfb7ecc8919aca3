# One library per source folder, named by the caller, built from every source file of that
# folder (not its subfolders). A new file pair joins its library without a list to merge.
#   veku_add_library(<name> [PUBLIC <target>...] [PRIVATE <target>...])
# A folder that holds no source yet (a layer readied for the windows to come) is an interface
# library that passes its links on, so the targets above it link it already.
function(veku_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
  file(GLOB sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE} veku_warnings)
  else()
    add_library(${name} INTERFACE ${sources})
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${arg_PUBLIC})
  endif()
endfunction()
