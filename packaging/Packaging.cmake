# SPDX-License-Identifier: GPL-3.0-or-later
# Installing and packaging: `cmake --install` puts the two programs into bin/ and, on Linux, the
# desktop integration (desktop entry, icons, MIME type, AppStream metainfo), the man pages, the bash
# completion and the documents; CPack makes a Debian package there and an NSIS installer on Windows.
# Included at the end of the top CMakeLists.txt.
include(GNUInstallDirs)

set(TARNEL_APP_ID org.tarnel.Programmer)
set(TARNEL_HOMEPAGE_URL "https://tarnel.example.org/" CACHE STRING "The program's home page (AppStream, package)")
set(TARNEL_SCREENSHOT_URL "${TARNEL_HOMEPAGE_URL}main-window.png"
    CACHE STRING "Where docs/main-window.png is published (AppStream takes screenshots only from the web)")
set(TARNEL_MAINTAINER "Tarnel Programmer developers <developers@tarnel.example.org>"
    CACHE STRING "The package's maintainer")
set(TARNEL_RELEASE_DATE 2026-12-20) # of PROJECT_VERSION, for the AppStream release entry

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(packagingOut ${PROJECT_BINARY_DIR}/packaging)
set(tarnelDocDir ${CMAKE_INSTALL_DATADIR}/doc/tarnel) # the package's name, not the project's

install(TARGETS tarnel-programmer tarnel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# tarnel sheet's painter, which tarnel runs (cli/SheetCommandCli.cpp): a program of the package's own,
# not a command of the user's path; beside tarnel.exe on Windows.
if(WIN32)
  install(TARGETS tarnel-sheet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  install(TARGETS tarnel-sheet RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tarnel)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${tarnelDocDir})

if(UNIX AND NOT APPLE)
  install(FILES ${packaging}/${TARNEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging}/mime/tarnel.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  install(FILES ${packaging}/icons/${TARNEL_APP_ID}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${packaging}/icons/hicolor/${size}x${size}/apps/${TARNEL_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()

  configure_file(${packaging}/${TARNEL_APP_ID}.metainfo.xml.in ${packagingOut}/${TARNEL_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${packagingOut}/${TARNEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # Man pages carry the version; Debian keeps them compressed (-n: no name or time stamp inside).
  find_program(TARNEL_GZIP gzip REQUIRED)
  set(manPages)
  foreach(page tarnel tarnel-programmer)
    configure_file(${packaging}/man/${page}.1 ${packagingOut}/man/${page}.1 @ONLY)
    add_custom_command(OUTPUT ${packagingOut}/man/${page}.1.gz
                       COMMAND ${TARNEL_GZIP} -9nkf ${packagingOut}/man/${page}.1
                       DEPENDS ${packagingOut}/man/${page}.1 VERBATIM)
    list(APPEND manPages ${packagingOut}/man/${page}.1.gz)
  endforeach()
  add_custom_target(tarnel_man_pages ALL DEPENDS ${manPages})
  install(FILES ${manPages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  install(FILES ${packaging}/bash-completion/tarnel DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

  # The licence in Debian's machine-readable format, and CHANGELOG.md as the package's changelog
  # (a native package's changelog.gz).
  install(FILES ${packaging}/debian/copyright DESTINATION ${tarnelDocDir})
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(OUTPUT ${packagingOut}/changelog.gz
                     COMMAND Python3::Interpreter ${packaging}/debian/changelog.py ${PROJECT_SOURCE_DIR}/CHANGELOG.md
                             tarnel ${PROJECT_VERSION} ${TARNEL_MAINTAINER} ${packagingOut}/changelog
                     COMMAND ${TARNEL_GZIP} -9nf ${packagingOut}/changelog
                     DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${packaging}/debian/changelog.py VERBATIM)
  add_custom_target(tarnel_changelog ALL DEPENDS ${packagingOut}/changelog.gz)
  install(FILES ${packagingOut}/changelog.gz DESTINATION ${tarnelDocDir})
  # For the user to copy; not active as installed (it would apply to other devices as well).
  install(FILES ${packaging}/udev/70-tarnel-modemmanager.rules DESTINATION ${tarnelDocDir})
endif()

if(WIN32)
  include(${packaging}/windows/Deploy.cmake)
endif()

set(CPACK_PACKAGE_NAME tarnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarnel Programmer developers")
set(CPACK_PACKAGE_CONTACT "${TARNEL_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TARNEL_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programmer for the Tarnel GSM dialer")
# Lines of at most 80 characters, as Debian's control files keep them, none starting with a dot
# (" ." is an empty line there).
set(CPACK_PACKAGE_DESCRIPTION
    "Tarnel Programmer writes the configuration of the Tarnel GSM dialer
(phone-number lists, SMS texts, input types, relay times, status-report
schedule) into the dialer over a serial cable, reads it back, and keeps it in
configuration files (.tnl). The command-line tool tarnel does the same from
scripts, and programs and verifies many dialers in a row.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_VERBATIM_VARIABLES ON) # the NSIS commands below hold quotes and backslashes

if(WIN32)
  set(CPACK_GENERATOR NSIS)
  # A 64-bit installer: NSIS makes a 32-bit one by default, which a 64-bit-only Wine cannot start
  # and which would install under "Program Files (x86)".
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tarnel Programmer")
  set(CPACK_NSIS_PACKAGE_NAME "Tarnel Programmer")
  set(CPACK_NSIS_DISPLAY_NAME "Tarnel Programmer")
  set(CPACK_NSIS_MUI_ICON ${packaging}/windows/tarnel-programmer.ico)
  set(CPACK_NSIS_MUI_UNIICON ${packaging}/windows/tarnel-programmer.ico)
  set(CPACK_NSIS_INSTALLED_ICON_NAME [=[bin\tarnel-programmer.exe]=])
  set(CPACK_NSIS_URL_INFO_ABOUT "${TARNEL_HOMEPAGE_URL}")
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  set(CPACK_NSIS_MODIFY_PATH ON) # offers to put bin\ (tarnel.exe) on PATH
  set(CPACK_PACKAGE_EXECUTABLES tarnel-programmer "Tarnel Programmer") # the Start menu entry
  set(CPACK_CREATE_DESKTOP_LINKS tarnel-programmer)
  # .tnl files open in the programmer on a double click.
  set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  WriteRegStr HKCR ".tnl" "" "Tarnel.Configuration"
  WriteRegStr HKCR "Tarnel.Configuration" "" "Tarnel configuration"
  WriteRegStr HKCR "Tarnel.Configuration\DefaultIcon" "" "$INSTDIR\bin\tarnel-programmer.exe,0"
  WriteRegStr HKCR "Tarnel.Configuration\shell\open\command" "" '"$INSTDIR\bin\tarnel-programmer.exe" "%1"'
]=])
  set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  DeleteRegKey HKCR "Tarnel.Configuration"
  DeleteRegKey HKCR ".tnl"
]=])
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # tarnel_VERSION_ARCH.deb
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARNEL_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TARNEL_HOMEPAGE_URL}")
  # dpkg-shlibdeps derives Depends from the libraries the programs link: libc6, libstdc++6 and the
  # Qt 6 runtime (libqt6core6, libqt6gui6, libqt6widgets6, libqt6serialport6) with their versions.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The menu entry and the .tnl association work through the MIME and desktop databases; their
  # packages update them by dpkg triggers on the folders this package fills.
  # Qt's own texts (its buttons, the file dialog) in the desktop's language come from
  # qt6-translations-l10n.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme, qt6-translations-l10n")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS bash-completion)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
