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
set(KY_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KyEmbed.cmake)

function(ky_add_resources target)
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
            -P ${KY_EMBED_SCRIPT}
    DEPENDS ${files} ${KY_EMBED_SCRIPT}
    COMMENT "Embedding resources of ${target}"
    VERBATIM)
  if(TARGET ${target})
    target_sources(${target} PRIVATE ${out})
  else()
    add_library(${target} STATIC ${out})
    target_link_libraries(${target} PUBLIC KyBar::kyplatform)
  endif()
endfunction()
