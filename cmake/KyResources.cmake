# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# ky_add_resources(<target> BUNDLE <function> RESOURCES <NAME>=<file> ...)
#
# Embeds files into <target>: an existing library or program gets the
# generated source among its own (so a shared or installed library carries
# its files inside), any other name becomes a new static library. The
# generated source defines
#   const kyplat::TResourceBundle& <function>();
# (in namespace kyres), which the program or library registers once with
# kyplat::RegisterResourceBundle before looking resources up by name.
# Registration is an explicit call so that no linker drops an embedded file.
# Files may be outputs of custom commands: the source is regenerated when a
# file changes.
#
# In KyBar's own tree, in a project that adds KyBar with add_subdirectory or
# FetchContent, and after find_package(KyBar) (the package installs this
# file beside its CMake files) alike.

function(ky_add_resources target)
  # The script lies beside this file, wherever the function is called from.
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/KyEmbed.cmake)
  # The generated source includes the resource types by the path that works
  # here: the tree's own, or the installed one.
  set(header "platform/resources.h")
  if(NOT TARGET kybar_platform)
    set(header "kybar/platform/resources.h")
  endif()
  cmake_parse_arguments(ARG "" "BUNDLE" "RESOURCES" ${ARGN})
  if(NOT ARG_BUNDLE OR NOT ARG_RESOURCES)
    message(FATAL_ERROR "ky_add_resources(${target}): BUNDLE and RESOURCES are required")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(files)
  set(pairs)
  foreach(pair IN LISTS ARG_RESOURCES)
    string(FIND "${pair}" "=" eq)
    if(eq LESS 1)
      message(FATAL_ERROR "ky_add_resources(${target}): '${pair}' is not NAME=file")
    endif()
    string(SUBSTRING "${pair}" 0 ${eq} name)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${pair}" ${start} -1 file)
    if(NOT IS_ABSOLUTE "${file}")
      set(file ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endif()
    list(APPEND files ${file})
    list(APPEND pairs "${name}=${file}")
  endforeach()
  string(REPLACE ";" "|" pairs_arg "${pairs}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DBUNDLE=${ARG_BUNDLE} "-DPAIRS=${pairs_arg}"
            -DHEADER=${header} -P ${script}
    DEPENDS ${files} ${script}
    COMMENT "Embedding resources of ${target}"
    VERBATIM)
  if(TARGET ${target})
    target_sources(${target} PRIVATE ${out})
  else()
    add_library(${target} STATIC ${out})
    target_link_libraries(${target} PUBLIC KyBar::kyplatform)
  endif()
endfunction()
