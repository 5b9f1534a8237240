# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# Strict warnings for the project's own targets. -Wnull-dereference is left
# out: with optimisation g++ 12 reports it inside the standard library's and
# Qt's own headers. Warnings become errors only with KYBAR_WERROR (off by
# default, so that another or newer compiler's new warnings never break a
# user's build; ./do and CI turn it on).
function(ky_target_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
  if(KYBAR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
