cmake_minimum_required(VERSION 3.21)

# Fails when a source folder includes from a folder src/layers.txt does not let it use.
#   cmake -P cmake/CheckLayers.cmake                    checks this checkout's src/
#   cmake -DKORVA_SRC_DIR=/some/src -P CheckLayers.cmake checks another tree
include("${CMAKE_CURRENT_LIST_DIR}/LayerTable.cmake")

if(NOT DEFINED KORVA_SRC_DIR)
  get_filename_component(KORVA_SRC_DIR "${CMAKE_CURRENT_LIST_DIR}/../src" ABSOLUTE)
endif()

korva_check_layers("${KORVA_SRC_DIR}" errors)
if(errors)
  # Printed as is: the formatted error text would wrap the lines.
  list(JOIN errors "\n" report)
  list(LENGTH errors count)
  message(NOTICE "${report}")
  message(FATAL_ERROR "layer check: ${count} problem(s) with src/layers.txt, listed above")
endif()
message(STATUS "layer check: every include follows ${KORVA_SRC_DIR}/layers.txt")
