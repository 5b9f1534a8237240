#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# Doxygen's input filter for the public headers: their plain // comments are
# the documentation, so they become /// comments; the licence lines become
# empty lines (line numbers stay). Characters Doxygen would read as commands
# or markup in prose (\ @ < > # %) are escaped.
sed -e 's|^\(.*\)// SPDX-.*$|\1|' \
    -e '/^[[:space:]]*\/\/\//!{
      /^[[:space:]]*\/\/ \{0,1\}/{
        s|\\|\\\\|g
        s|@|\\@|g
        s|<|\\<|g
        s|>|\\>|g
        s|#|\\#|g
        s|%|\\%|g
        s|^\([[:space:]]*\)//|\1///|
      }
    }' "$1"
