# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows run's own decisions about the tests, and the checks that exist only there: the command
# line under Wine, the transfer over a COM port to the Linux simulator, a crash's status. Included
# at the end of tests/CMakeLists.txt in a cross build for Windows, after WineRunner.cmake.
if(NOT TARNEL_WINE_RUN)
  return()
endif()

add_test(NAME wine_cli_smoke
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/cli-smoke.sh ${TARNEL_WINE_RUN} $<TARGET_FILE:tarnel>
          ${PROJECT_SOURCE_DIR}/tests/data)
set_tests_properties(wine_cli_smoke PROPERTIES LABELS e2e TIMEOUT 300
  ENVIRONMENT "TARNEL_BACKUP_DIR=${CMAKE_CURRENT_BINARY_DIR}/wine_cli_smoke-backups")
tarnel_wine_session(wine_cli_smoke)

# The Linux tarnel whose simulator the transfer talks to (TARNEL_HOST_TOOL; tools/check-windows.sh
# builds one). Without it the test is skipped.
set(TARNEL_HOST_TOOL "" CACHE FILEPATH "The Linux tarnel for the COM port transfer test under Wine")
add_test(NAME wine_comport_transfer
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/comport-transfer.sh ${TARNEL_WINE_RUN} $<TARGET_FILE:tarnel>
          "${TARNEL_HOST_TOOL}" ${TARNEL_WINEPREFIX} ${PROJECT_SOURCE_DIR}/tests/data)
set_tests_properties(wine_comport_transfer PROPERTIES LABELS e2e TIMEOUT 300 SKIP_RETURN_CODE 77
  ENVIRONMENT "TARNEL_BACKUP_DIR=${CMAKE_CURRENT_BINARY_DIR}/wine_comport_transfer-backups")
tarnel_wine_session(wine_comport_transfer)

# The Windows profile functions on the INI cases of tests/wine/profile-cases.h, against the answers
# recorded for them, which tst_profilerules holds our INI layer against (tests/wine/profile-probe.sh).
enable_language(C)
add_executable(profile_probe ${CMAKE_CURRENT_LIST_DIR}/profile-probe.c)
add_test(NAME wine_profile_probe
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/profile-probe.sh ${TARNEL_WINE_RUN} $<TARGET_FILE:profile_probe>)
set_tests_properties(wine_profile_probe PROPERTIES LABELS core TIMEOUT 120)
tarnel_wine_session(wine_profile_probe)

# A program that crashes fails, at once (wine-run.sh registers no debugger; the probe says why).
add_executable(crashstatus ${CMAKE_CURRENT_LIST_DIR}/probes/crashstatus.c)
add_test(NAME wine_crash_status
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/crash-status.sh ${TARNEL_WINE_RUN} $<TARGET_FILE:crashstatus>)
set_tests_properties(wine_crash_status PROPERTIES LABELS e2e TIMEOUT 120)
tarnel_wine_session(wine_crash_status)

# Each test ctest knows runs within the session of the prefix's server (WineRunner.cmake).
find_program(TARNEL_PYTHON3 python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
add_test(NAME wine_session_coverage
  COMMAND ${TARNEL_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check-session.py ${CMAKE_CTEST_COMMAND} ${CMAKE_BINARY_DIR})
