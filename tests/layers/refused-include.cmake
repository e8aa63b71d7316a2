# cmake -DLAYERS=<cmake/Layers.cmake> -DCXX=<compiler> -DWORK=<folder> -P refused-include.cmake
#
# A tiny tree built with the build's own layer table and include trees: a library of link/
# compiles the headers of the layers below it and refuses app/'s in both top-relative spellings;
# a library of link/ that links one of app/ fails the configuration.
file(REMOVE_RECURSE "${WORK}")
set(tree "${WORK}/tree")
file(WRITE "${tree}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(refused_include CXX)
include(\"${LAYERS}\")
add_subdirectory(app)
add_subdirectory(link)
corvane_check_layer_links()
")
file(WRITE "${tree}/app/WizardPage.h" "#pragma once\n")
file(WRITE "${tree}/app/WizardPage.cpp" "#include \"app/WizardPage.h\"\n")
file(WRITE "${tree}/app/CMakeLists.txt" "add_library(app_layer STATIC WizardPage.cpp)\ncorvane_layer(app_layer)\n")
file(WRITE "${tree}/platform/os/Clock.h" "#pragma once\n")

# case name, the include line, whether it compiles
set(cases
  below_quoted "\"platform/os/Clock.h\"" YES
  below_angle "<platform/os/Clock.h>" YES
  upward_quoted "\"app/WizardPage.h\"" NO
  upward_angle "<app/WizardPage.h>" NO)
set(linkList "")
set(index 0)
list(LENGTH cases length)
while(index LESS length)
  list(SUBLIST cases ${index} 3 row)
  list(GET row 0 name)
  list(GET row 1 spelling)
  file(WRITE "${tree}/link/${name}.cpp" "#include ${spelling}\n")
  string(APPEND linkList "add_library(${name} OBJECT ${name}.cpp)\ncorvane_layer(${name})\n")
  math(EXPR index "${index} + 3")
endwhile()
string(APPEND linkList "if(LINK_UPWARD)
  add_library(link_layer STATIC below_quoted.cpp)
  corvane_layer(link_layer)
  target_link_libraries(link_layer PUBLIC app_layer)
endif()
")
file(WRITE "${tree}/link/CMakeLists.txt" "${linkList}")

set(failures "")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${tree}" -B "${WORK}/build" "-DCMAKE_CXX_COMPILER=${CXX}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the tiny tree does not configure:\n${output}")
endif()
set(index 0)
while(index LESS length)
  list(SUBLIST cases ${index} 3 row)
  list(GET row 0 name)
  list(GET row 1 spelling)
  list(GET row 2 compiles)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/build" --target ${name}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(compiles AND NOT status EQUAL 0)
    string(APPEND failures "link/ could not include ${spelling}:\n${output}\n")
  elseif(NOT compiles AND (status EQUAL 0 OR NOT output MATCHES "app/WizardPage\\.h"))
    string(APPEND failures "link/ included ${spelling}, or failed for another reason:\n${output}\n")
  else()
    message(STATUS "#include ${spelling} in link/: compiles ${compiles}")
  endif()
  math(EXPR index "${index} + 3")
endwhile()

execute_process(COMMAND "${CMAKE_COMMAND}" -S "${tree}" -B "${WORK}/build-linked" "-DCMAKE_CXX_COMPILER=${CXX}"
  -DLINK_UPWARD=ON RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0 OR NOT output MATCHES "link_layer \\(link/\\) links app_layer of app/")
  string(APPEND failures "a link/ library linking an app/ one configured, or failed for another reason:\n${output}\n")
else()
  message(STATUS "a link/ library linking an app/ one: refused")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
