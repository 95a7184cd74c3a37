# Compiles to WebAssembly with Debian's Emscripten (Debian: emscripten). Its
# tools run on node and load JavaScript modules (acorn) from the folder where
# Debian installs them, where a node from elsewhere does not look: NODE_PATH
# names that folder for the configuration, and every link runs with it.
set(GRADES_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${GRADES_EMSCRIPTEN_TOOLCHAIN})
  message(FATAL_ERROR "Emscripten not found at ${GRADES_EMSCRIPTEN_TOOLCHAIN}: install Debian's emscripten")
endif()
include(${GRADES_EMSCRIPTEN_TOOLCHAIN})

set(GRADES_NODE_PATH "")
foreach(folder /usr/share/nodejs /usr/lib/nodejs)
  if(EXISTS ${folder}/acorn)
    list(APPEND GRADES_NODE_PATH ${folder})
  endif()
endforeach()
string(REPLACE ":" ";" node_path_before "$ENV{NODE_PATH}")
list(APPEND GRADES_NODE_PATH ${node_path_before})
list(REMOVE_DUPLICATES GRADES_NODE_PATH)
string(REPLACE ";" ":" GRADES_NODE_PATH "${GRADES_NODE_PATH}")
set(ENV{NODE_PATH} "${GRADES_NODE_PATH}")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${GRADES_NODE_PATH})

set(GRADES_STD_COMPAT_FLAG "-include ${CMAKE_CURRENT_LIST_DIR}/emscripten_std_compat.hpp")
if(NOT CMAKE_CXX_FLAGS_INIT MATCHES "emscripten_std_compat")
  string(APPEND CMAKE_CXX_FLAGS_INIT " ${GRADES_STD_COMPAT_FLAG}")
endif()
