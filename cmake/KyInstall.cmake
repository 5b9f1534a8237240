# The library installs with a CMake package so that another project can use
# find_package(KyBar) and link KyBar::kybar.
include(CMakePackageConfigHelpers)
set(KY_INSTALL_TARGETS kyplatform)
if(TARGET kyheadless)
  list(APPEND KY_INSTALL_TARGETS kyheadless)
endif()
if(TARGET kybar)
  list(APPEND KY_INSTALL_TARGETS kybar kybar_resources)
endif()
if(TARGET kyqt)
  list(APPEND KY_INSTALL_TARGETS kyqt)
endif()
install(TARGETS ${KY_INSTALL_TARGETS} EXPORT KyBarTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kybar)
foreach(dir platform kybar backends)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kybar
    FILES_MATCHING PATTERN "*.h")
endforeach()
install(EXPORT KyBarTargets NAMESPACE KyBar:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KyBar)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KyBarConfig.cmake.in
  ${PROJECT_BINARY_DIR}/KyBarConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KyBar)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KyBarConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KyBarConfig.cmake ${PROJECT_BINARY_DIR}/KyBarConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KyBar)
