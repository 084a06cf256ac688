# The layer check itself, on small source trees written here: a tree that keeps its
# layers passes, and each kind of break fails with a message naming what broke.
#   cmake -DCHECK_SCRIPT=.../cmake/CheckLayers.cmake -DWORK_DIR=<scratch> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.21)

# Writes a tree under WORK_DIR/<name>/src from pairs of "relative path" "content".
function(write_tree name)
  set(root "${WORK_DIR}/${name}/src")
  file(REMOVE_RECURSE "${WORK_DIR}/${name}")
  set(args ${ARGN})
  list(LENGTH args count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET args ${i} path)
    list(GET args ${j} content)
    file(WRITE "${root}/${path}" "${content}\n")
  endforeach()
endfunction()

# Runs the check on the tree; expected is "pass" or the text the failure must contain.
function(expect name expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -DKORVA_SRC_DIR=${WORK_DIR}/${name}/src -P ${CHECK_SCRIPT}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(output "${out}${err}")
  if(expected STREQUAL "pass")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${name}: the check failed on a clean tree:\n${output}")
    endif()
  elseif(result EQUAL 0)
    message(SEND_ERROR "${name}: the check passed, expected it to report '${expected}'")
  else()
    string(FIND "${output}" "${expected}" at)
    if(at LESS 0)
      message(SEND_ERROR "${name}: expected '${expected}' in:\n${output}")
    endif()
  endif()
endfunction()

set(table "low:\nhigh: low\n")

write_tree(clean
  layers.txt "${table}"
  low/Low.h "#pragma once\n#include <QString>"
  high/High.cpp "#include \"high/High.h\"\n#include \"low/Low.h\"\n#include \"moc_High.cpp\""
  high/High.h "#pragma once")
expect(clean pass)

write_tree(back_edge
  layers.txt "${table}"
  low/Low.cpp "#include \"low/Low.h\"\n  #  include \"high/High.h\""
  low/Low.h "#pragma once"
  high/High.h "#pragma once")
expect(back_edge "layer check: src/low/Low.cpp includes high/High.h: low may not use high")

write_tree(unlisted_folder
  layers.txt "${table}"
  low/Low.h "#pragma once"
  extra/Extra.h "#pragma once")
expect(unlisted_folder "layer check: src/extra has no line in src/layers.txt")

write_tree(table_cycle
  layers.txt "low: high\nhigh: low\n"
  low/Low.h "#pragma once")
expect(table_cycle "low may use high, which is not listed above it")
