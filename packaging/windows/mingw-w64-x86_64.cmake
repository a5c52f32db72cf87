# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's MinGW-w64, posix thread model (std::thread and
# std::mutex need it; the win32 model has neither in GCC 12). Used for Qt itself and for the project
# (tools/build-windows.sh). TARNEL_WINDOWS_QT names Qt's install prefix for the project's build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TARNEL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TARNEL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARNEL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TARNEL_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${TARNEL_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TARNEL_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and packages come from the MinGW sysroot and Qt's prefix only; programs (moc, rcc,
# uic, lrelease: Qt's Linux host tools) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TARNEL_MINGW_TRIPLET})
if(DEFINED ENV{TARNEL_WINDOWS_QT})
    list(APPEND CMAKE_FIND_ROOT_PATH $ENV{TARNEL_WINDOWS_QT})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

