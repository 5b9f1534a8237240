# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# The library installs with a CMake package (find_package(KyBar), targets
# KyBar::kyplatform, KyBar::kyheadless, KyBar::kybar, KyBar::kyqt,
# KyBar::kybarwidget) and with
# pkg-config files (kybar.pc, kybar-qt.pc).
#
# Headers go to <includedir>/kybar/{platform,kybar,backends}, keeping the
# tree's layout: the headers include each other by paths relative to
# themselves, so none of them can pick up a user's own platform/ or backends/
# folder. Both <includedir>/kybar ("kybar/kybar.h") and <includedir>
# ("kybar/backends/qt/qt_backend.h", for a user whose own folders have the
# same names) are on the include path. Private headers (*_p.h) stay behind.
include(CMakePackageConfigHelpers)

# Which parts this build has: component name, target, header folder.
set(KY_COMPONENTS "")
set(KY_INSTALL_TARGETS "")
foreach(entry platform:kybar_platform:kyplatform:platform
              headless:kybar_headless:kyheadless:backends/headless
              kybar:kybar_core:kybar:kybar
              qt:kybar_qt:kyqt:backends/qt
              widget:kybar_widget:kybarwidget:backends/qt)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 component)
  list(GET entry 1 target)
  list(GET entry 2 name)
  list(GET entry 3 headers)
  if(TARGET ${target})
    # The library file and the package's target keep the short name
    # (libkybar.so, KyBar::kybar); the build's target carries the prefix.
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} EXPORT_NAME ${name})
    list(APPEND KY_COMPONENTS ${component})
    list(APPEND KY_INSTALL_TARGETS ${target})
    if(KYBAR_INSTALL)
      get_filename_component(parent "${headers}" DIRECTORY)
      install(DIRECTORY ${PROJECT_SOURCE_DIR}/${headers}
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kybar/${parent}
        FILES_MATCHING PATTERN "*.h" PATTERN "*_p.h" EXCLUDE)
    endif()
  endif()
endforeach()

# Shared libraries: the ABI may change with every minor version while the
# major version is 0 (libkybar.so.0.1), then with every major version.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(KY_SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
else()
  set(KY_SOVERSION ${PROJECT_VERSION_MAJOR})
endif()
# Installed libraries carry no RUNPATH (distributions refuse one): they find
# each other in the system's library folders, or through the program's own
# rpath or LD_LIBRARY_PATH for another prefix.
set_target_properties(${KY_INSTALL_TARGETS} PROPERTIES
  VERSION ${PROJECT_VERSION} SOVERSION ${KY_SOVERSION})

# Everything below is installation (KYBAR_INSTALL: on when KyBar is the
# top-level project, off inside another project's build).
if(NOT KYBAR_INSTALL)
  return()
endif()
install(FILES ${PROJECT_BINARY_DIR}/include/kybar_export.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kybar)

install(TARGETS ${KY_INSTALL_TARGETS} EXPORT KyBarTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kybar ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT KyBarTargets NAMESPACE KyBar:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KyBar)

set(KY_SHARED OFF)
get_target_property(kind kybar_platform TYPE)
if(kind STREQUAL "SHARED_LIBRARY")
  set(KY_SHARED ON)
endif()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KyBarConfig.cmake.in
  ${PROJECT_BINARY_DIR}/KyBarConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KyBar)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KyBarConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KyBarConfig.cmake ${PROJECT_BINARY_DIR}/KyBarConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/KyResources.cmake ${PROJECT_SOURCE_DIR}/cmake/KyEmbed.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KyBar)
# The licence, where a distribution looks for it.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kybar)

# pkg-config. The files find the prefix from where they lie, so a moved tree
# still works. A static install hands the libraries' own dependencies to
# every program (Requires), so that a plain `pkg-config --libs kybar` links;
# a shared one names none: no public header includes theirs, and the shared
# libraries bring them themselves (so a program gets no FreeType, HarfBuzz,
# ICU or glib flags it never needs).
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(KY_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(KY_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH up "/root/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/root")
  string(REGEX REPLACE "/$" "" up "${up}")
  set(KY_PC_PREFIX "\${pcfiledir}/${up}")
  set(KY_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(KY_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(KY_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
set(KY_PC_REQUIRES "Requires: freetype2 fontconfig harfbuzz fribidi icu-uc libpng")
if(KY_SHARED)
  set(KY_PC_REQUIRES "# The shared libraries link freetype2 fontconfig harfbuzz fribidi icu-uc libpng themselves.")
endif()
set(KY_PC_LIBS "")
foreach(target kybar_core kybar_headless kybar_platform)
  if(TARGET ${target})
    get_target_property(name ${target} OUTPUT_NAME)
    string(APPEND KY_PC_LIBS " -l${name}")
  endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/kybar.pc.in ${PROJECT_BINARY_DIR}/kybar.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kybar.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(TARGET kybar_qt)
  set(KY_PC_QT_LIBS "-lkyqt")
  if(TARGET kybar_widget)
    set(KY_PC_QT_LIBS "-lkybarwidget -lkyqt")
  endif()
  # A static Qt backend built with Qt's D-Bus module hands it on.
  set(KY_PC_QT_MORE "")
  if(KYBAR_QT_DBUS AND NOT KY_SHARED)
    set(KY_PC_QT_MORE ", Qt6DBus")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/kybar-qt.pc.in ${PROJECT_BINARY_DIR}/kybar-qt.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/kybar-qt.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()
