# corvane_require_list_files(): fails the configuration, naming each, on a folder of the source
# tree that holds sources but no list file of its own: its sources would otherwise be built by
# a glob somewhere else, or silently not at all. Build folders inside the tree are left out.
function(corvane_require_list_files)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/*")
  set(missing)
  foreach(child IN LISTS children)
    if(NOT IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${child}" OR child MATCHES "^(build|\\.)"
       OR "${CMAKE_SOURCE_DIR}/${child}" STREQUAL CMAKE_BINARY_DIR)
      continue()
    endif()
    file(GLOB_RECURSE sources RELATIVE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/${child}/*.cpp"
      "${CMAKE_SOURCE_DIR}/${child}/*.h")
    foreach(source IN LISTS sources)
      get_filename_component(folder "${source}" DIRECTORY)
      if(NOT EXISTS "${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt")
        list(APPEND missing "${folder}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES missing)
  foreach(folder IN LISTS missing)
    message(SEND_ERROR "${folder}/ holds sources but no CMakeLists.txt: give it one")
  endforeach()
  if(missing)
    message(FATAL_ERROR "every folder of sources needs its own list file")
  endif()
endfunction()
