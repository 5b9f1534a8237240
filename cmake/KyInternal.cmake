# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# The tests and benchmarks reach into the libraries' internals (the _p.h
# headers), which a shared library keeps hidden. In a shared build every
# project library therefore gets a static twin, <name>_internal, made of the
# very same object files (nothing is compiled twice), and every target under
# the given folders links the twins instead of the shared libraries: all of
# them, so that no program holds one library twice. A static build links the
# libraries themselves.
#
#   ky_link_internal(DIRS tests bench)   # at the end of the top-level file

function(_ky_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _ky_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The name an entry of a link list maps to (KyBar:: aliases resolved).
function(_ky_internal_name item libraries out)
  set(name ${item})
  if(TARGET ${item})
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(name ${aliased})
    endif()
  endif()
  if(name IN_LIST libraries)
    set(${out} ${name}_internal PARENT_SCOPE)
  else()
    set(${out} ${item} PARENT_SCOPE)
  endif()
endfunction()

function(_ky_map_property target property libraries)
  get_target_property(items ${target} ${property})
  if(NOT items)
    return()
  endif()
  set(mapped "")
  foreach(item IN LISTS items)
    if(item MATCHES "^\\$<LINK_ONLY:(.*)>$")
      _ky_internal_name("${CMAKE_MATCH_1}" "${libraries}" name)
      list(APPEND mapped "$<LINK_ONLY:${name}>")
    else()
      _ky_internal_name("${item}" "${libraries}" name)
      list(APPEND mapped "${name}")
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY ${property} "${mapped}")
endfunction()

function(ky_link_internal)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  if(NOT BUILD_SHARED_LIBS)
    return()
  endif()
  # The project's libraries: every static or shared library outside the
  # given folders.
  _ky_targets_below(${PROJECT_SOURCE_DIR} all)
  set(inside "")
  get_property(subdirs DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(dir IN LISTS ARG_DIRS)
    if("${PROJECT_SOURCE_DIR}/${dir}" IN_LIST subdirs)
      _ky_targets_below(${PROJECT_SOURCE_DIR}/${dir} some)
      list(APPEND inside ${some})
    endif()
  endforeach()
  if(NOT inside)
    return()  # no tests or benchmarks in this build: no twins
  endif()
  set(libraries "")
  foreach(target IN LISTS all)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC|SHARED)_LIBRARY$" AND NOT target IN_LIST inside)
      list(APPEND libraries ${target})
    endif()
  endforeach()
  foreach(lib IN LISTS libraries)
    set(twin ${lib}_internal)
    add_library(${twin} STATIC $<TARGET_OBJECTS:${lib}>)
    set_target_properties(${twin} PROPERTIES LINKER_LANGUAGE CXX)
    foreach(property INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES
                     INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS
                     INTERFACE_COMPILE_FEATURES)
      get_target_property(value ${lib} ${property})
      if(value)
        set_property(TARGET ${twin} PROPERTY ${property} "${value}")
      endif()
    endforeach()
    get_target_property(links ${lib} LINK_LIBRARIES)
    if(links)
      # A static library hands all it links on to the program.
      set_property(TARGET ${twin} PROPERTY LINK_LIBRARIES "${links}")
      set_property(TARGET ${twin} PROPERTY INTERFACE_LINK_LIBRARIES "${links}")
      _ky_map_property(${twin} LINK_LIBRARIES "${libraries}")
      _ky_map_property(${twin} INTERFACE_LINK_LIBRARIES "${libraries}")
    endif()
  endforeach()
  foreach(target IN LISTS inside)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    _ky_map_property(${target} LINK_LIBRARIES "${libraries}")
    _ky_map_property(${target} INTERFACE_LINK_LIBRARIES "${libraries}")
  endforeach()
endfunction()
