# SPDX-License-Identifier: GPL-3.0-or-later
# What the Windows programs need beside them in bin\, installed with them (and so in the NSIS
# installer): the Qt libraries, the platform and style plugins, Qt's own translations, a qt.conf
# that points Qt there, and for MinGW the compiler's run-time libraries. A cross build has no
# windeployqt, so the files are named here; a native build with a Qt kit uses the same list.
# Included by packaging/Packaging.cmake when WIN32.

install(FILES
  $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> $<TARGET_FILE:Qt6::PrintSupport>
  DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
if(TARGET Qt6::QWindowsVistaStylePlugin)
  install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/styles)
endif()
foreach(format QICOPlugin QJpegPlugin QGifPlugin)
  if(TARGET Qt6::${format})
    install(FILES $<TARGET_FILE:Qt6::${format}> DESTINATION ${CMAKE_INSTALL_BINDIR}/imageformats)
  endif()
endforeach()

# Plugins and translations are looked for beside the programs, wherever they are installed.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION ${CMAKE_INSTALL_BINDIR})

# Qt's own texts (buttons of the standard dialogs) for the languages the program speaks. The .qm
# files are the same on every system: a cross build takes them from the host's Qt.
set(tarnelQtTranslations)
foreach(language sk)
  find_file(TARNEL_QTBASE_${language} qtbase_${language}.qm
            PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS} ${QT_HOST_PATH}/share/qt6/translations
                  ${QT_HOST_PATH}/translations
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT TARNEL_QTBASE_${language})
    message(FATAL_ERROR "qtbase_${language}.qm not found (Debian: qt6-translations-l10n)")
  endif()
  list(APPEND tarnelQtTranslations ${TARNEL_QTBASE_${language}})
endforeach()
install(FILES ${tarnelQtTranslations} DESTINATION ${CMAKE_INSTALL_BINDIR}/translations)

# MinGW's run-time: the C++ library, the unwinder and the POSIX threads the posix thread model uses.
if(MINGW)
  include(${CMAKE_CURRENT_LIST_DIR}/MingwRuntime.cmake)
  install(FILES ${TARNEL_MINGW_RUNTIME} DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
