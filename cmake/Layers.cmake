# Each library sees the headers of its own layer and of the layers its line of cmake/layers.txt
# names, and no others: its include directory is a tree of links made here in the build folder,
# one link a folder it may use. A consumer sees the trees of what it links, so linking a library
# of a layer above is refused too (corvane_check_layer_links).
#
# CORVANE_LAYER_ROOT is the tree the links point into (the source folder unless set before).
if(NOT DEFINED CORVANE_LAYER_ROOT)
  set(CORVANE_LAYER_ROOT "${CMAKE_SOURCE_DIR}")
endif()
set(CORVANE_LAYER_TABLE "${CMAKE_CURRENT_LIST_DIR}/layers.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CORVANE_LAYER_TABLE}")

# CORVANE_LAYER_<folder>: the folders that folder may include besides itself.
file(STRINGS "${CORVANE_LAYER_TABLE}" layerLines REGEX "^[^#]")
foreach(line IN LISTS layerLines)
  if(NOT line MATCHES "^([^: ]+):(.*)$")
    message(FATAL_ERROR "${CORVANE_LAYER_TABLE}: not a line of the table: ${line}")
  endif()
  set(folder "${CMAKE_MATCH_1}")
  separate_arguments(allowed UNIX_COMMAND "${CMAKE_MATCH_2}")
  set("CORVANE_LAYER_${folder}" "${allowed}")
  list(APPEND CORVANE_LAYERS "${folder}")
endforeach()

# corvane_include_tree(<target> <folder>...): the target, and what links it, sees the headers of
# these folders (paths below CORVANE_LAYER_ROOT) under their own names.
function(corvane_include_tree target)
  set(tree "${CMAKE_BINARY_DIR}/include-trees/${target}")
  file(REMOVE_RECURSE "${tree}")
  foreach(folder IN LISTS ARGN)
    get_filename_component(parent "${tree}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${CORVANE_LAYER_ROOT}/${folder}" "${tree}/${folder}" SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE "${tree}")
  else()
    target_include_directories(${target} PUBLIC "${tree}")
  endif()
endfunction()

# corvane_layer(<target>): the target belongs to the layer of the folder whose list defines it (a
# folder inside a layer, such as resources/clips, belongs to that layer).
function(corvane_layer target)
  file(RELATIVE_PATH folder "${CORVANE_LAYER_ROOT}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(layer "${folder}")
  while(NOT DEFINED "CORVANE_LAYER_${layer}")
    get_filename_component(layer "${layer}" DIRECTORY)
    if(layer STREQUAL "")
      message(FATAL_ERROR "${folder}/: a folder the layer table (${CORVANE_LAYER_TABLE}) does not know; add its line")
    endif()
  endwhile()
  corvane_include_tree(${target} ${layer} ${CORVANE_LAYER_${layer}})
  set_target_properties(${target} PROPERTIES CORVANE_LAYER "${layer}")
  set_property(GLOBAL APPEND PROPERTY CORVANE_LAYER_TARGETS ${target})
endfunction()

# corvane_check_layer_links(): after every library is defined, each library of a layer links only
# libraries of its own layer and of the layers its line names.
function(corvane_check_layer_links)
  get_property(targets GLOBAL PROPERTY CORVANE_LAYER_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(layer ${target} CORVANE_LAYER)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(link IN LISTS links)
      if(NOT TARGET "${link}")
        continue()
      endif()
      get_target_property(linkLayer "${link}" CORVANE_LAYER)
      if(NOT linkLayer OR linkLayer STREQUAL layer OR linkLayer IN_LIST "CORVANE_LAYER_${layer}")
        continue()
      endif()
      message(FATAL_ERROR "${target} (${layer}/) links ${link} of ${linkLayer}/, a layer it may not use")
    endforeach()
  endforeach()
endfunction()
