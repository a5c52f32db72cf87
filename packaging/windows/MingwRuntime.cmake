# SPDX-License-Identifier: GPL-3.0-or-later
# TARNEL_MINGW_RUNTIME: MinGW's run-time libraries that a program built with it needs beside it
# (the C++ library, the unwinder, the POSIX threads of the posix thread model), as found for this
# compiler. Used by Deploy.cmake (installed beside the programs) and tests/wine/ (found by Wine).
include_guard(GLOBAL)
set(TARNEL_MINGW_RUNTIME)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE path
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    # Debian keeps winpthread in the sysroot's lib folder, where -print-file-name does not look.
    get_filename_component(sysroot ${CMAKE_CXX_COMPILER} DIRECTORY)
    find_file(TARNEL_MINGW_${dll} ${dll} PATHS ${CMAKE_FIND_ROOT_PATH} ${sysroot}/..
              PATH_SUFFIXES lib bin ${TARNEL_MINGW_TRIPLET}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    set(path ${TARNEL_MINGW_${dll}})
  endif()
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "MinGW run-time ${dll} not found")
  endif()
  list(APPEND TARNEL_MINGW_RUNTIME ${path})
endforeach()
