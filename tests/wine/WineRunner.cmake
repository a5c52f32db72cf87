# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's tests run under Wine on the Linux build machine: tests/wine/wine-run.sh is
# every test's emulator. Included by tests/CMakeLists.txt in a cross build for Windows.
find_program(TARNEL_WINE NAMES wine wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(TARNEL_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(TARNEL_HOST_CC NAMES cc gcc NO_CMAKE_FIND_ROOT_PATH)
if(NOT TARNEL_WINE OR NOT TARNEL_WINESERVER OR NOT TARNEL_HOST_CC)
  message(STATUS "Wine or a host C compiler not found: the Windows tests are built but cannot run here")
  return()
endif()

include(${PROJECT_SOURCE_DIR}/packaging/windows/MingwRuntime.cmake)
set(TARNEL_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(TARNEL_PTYSHIM ${CMAKE_BINARY_DIR}/tests/wine/ptyshim.so)
# Qt's libraries, then MinGW's run-time, as Windows paths on Wine's Z: drive.
get_target_property(tarnelQtCore Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT tarnelQtCore)
  get_target_property(tarnelQtCore Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(tarnelQtBin ${tarnelQtCore} DIRECTORY)
set(tarnelWinePath ${tarnelQtBin})
foreach(dll ${TARNEL_MINGW_RUNTIME})
  get_filename_component(dir ${dll} DIRECTORY)
  list(APPEND tarnelWinePath ${dir})
endforeach()
list(REMOVE_DUPLICATES tarnelWinePath)
set(TARNEL_WINEPATH "")
foreach(dir ${tarnelWinePath})
  string(REPLACE "/" "\\" dir "Z:${dir}")
  string(APPEND TARNEL_WINEPATH "${dir};")
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/tests/wine/wine-run.sh @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                WORLD_EXECUTE)
add_custom_command(OUTPUT ${TARNEL_PTYSHIM}
  COMMAND ${TARNEL_HOST_CC} -shared -fPIC -O2 -Wall -Wextra -o ${TARNEL_PTYSHIM}
          ${CMAKE_CURRENT_LIST_DIR}/ptyshim.c -ldl
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/ptyshim.c VERBATIM)
add_custom_target(tarnel_ptyshim ALL DEPENDS ${TARNEL_PTYSHIM})
# tst_layout measures the window in the fonts the system has: Qt's offscreen platform on Windows
# has none (it reads a fonts folder of Qt's own, which a Windows Qt does not have), so this test
# runs on the windows platform, on the display the run gives Wine (Xvfb). The other widget tests
# stay offscreen as on Linux: on the windows platform QFileDialog is the system's own dialog, which
# holds no selection before it is shown (tst_filedialogs checks Qt's own).
set(TARNEL_WINDOWS_PLATFORM_TESTS tst_layout)
# tst_screens stays offscreen, whose configuration gives it the small screens it checks, and needs
# real fonts there: the offscreen platform on Windows reads them from QT_QPA_FONTDIR, here the host's
# DejaVu folder (tools/packages.txt) as Wine's drive Z: shows it.
set(TARNEL_WINE_FONT_TESTS tst_screens)
set(TARNEL_WINE_FONTDIR Z:/usr/share/fonts/truetype/dejavu)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/tests/wine/wine-run.sh)
set(TARNEL_WINE_RUN ${CMAKE_BINARY_DIR}/tests/wine/wine-run.sh)
# The tests run within one session of the prefix's server (wine-run.sh says why): ctest starts it
# before the first test that needs it (a lingering server of an earlier run ended first, the
# prefix made once, not by eight tests at a time) and ends it after the last; every test requires
# the fixture (tarnel_wine_session), so `ctest -R`/`-L` brings these two along.
add_test(NAME wine_server_start COMMAND ${TARNEL_WINE_RUN} --start)
add_test(NAME wine_server_stop COMMAND ${TARNEL_WINE_RUN} --stop)
set_tests_properties(wine_server_start PROPERTIES FIXTURES_SETUP wine_server TIMEOUT 300)
set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine_server TIMEOUT 120)
