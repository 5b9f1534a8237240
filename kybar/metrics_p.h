// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The bar's geometry in one place: every margin, height and indent that the
// layout, the painters and the hit tests share, in pixels of the paint box's
// buffer. A scale factor for dense screens multiplies these and nothing else.
//
// x is a group's left edge (the running x), y the running position of the
// layout (see group.h and item.h for the pictures these build).

namespace kybar {

// ---- The bar ----
inline constexpr int kBarWidth = 218;   // a new bar's size
inline constexpr int kBarHeight = 300;
inline constexpr int kScrollButtonSize = 17;  // the vertical scroll bar's arrow buttons
inline constexpr int kGroupLeft = 12;   // the running x of every pass
inline constexpr int kContentTop = 8;   // the running y starts here
inline constexpr int kGroupMargins = 24;  // a group is the client width less 12 on each side

// ---- A group ----
inline constexpr int kPlaceholderHeight = 25;  // body heights before the first measure
inline constexpr int kHeaderHeight = 32;   // the header slot; the body starts below it
inline constexpr int kBandTop = 9;         // the header band below the 32-pixel icon's overhang
inline constexpr int kBodyPadding = 8;     // above the first and below the last item
inline constexpr int kGroupGap = 8;        // below each group
inline constexpr int kHeaderButtonRoom = 25;  // the caption stops this far left of the right edge
inline constexpr int kCaptionIndent = 8;      // caption left without an icon
inline constexpr int kCaptionIconIndent = 40; // caption left beside the icon
inline constexpr int kCaptionBandTop = 8;     // the caption is centred in rows y + 8 ...
inline constexpr int kCaptionBandHeight = 24; // ... to y + 32
inline constexpr int kArrowGlyphRight = 12;   // plain look: the arrow's left edge is width - 12
inline constexpr int kArrowGlyphTop = 16;     // ... and its top y + 16

// ---- A header's badge and action buttons (header_action.h) ----
inline constexpr int kActionSize = 20;       // an action button's square
inline constexpr int kActionTop = 10;        // its rows y + 10 ...
inline constexpr int kActionBottom = 30;     // ... to y + 30
inline constexpr int kActionSpacing = 2;     // between two buttons
inline constexpr int kActionsRightGap = 2;   // between the last button and the arrow's room
inline constexpr int kHeaderPieceGap = 4;    // caption | badge | buttons
inline constexpr int kBadgePadding = 6;      // the badge's text inside its frame, each side

// ---- Items ----
inline constexpr int kItemLeft = 12;     // icons, boxes, text lines and frames start at x + 12
inline constexpr int kItemRight = 12;    // frames stop 12 left of the group's right edge
inline constexpr int kWrapMargin = 24;   // text wraps at the group width + x - indent - 24
inline constexpr int kLineSpacing = 1;   // each text line advances the text height + 1
inline constexpr int kIconSpacing = 18;  // menu item: text indent = icon width + 18
inline constexpr int kNoIconIndent = 12; // menu item without an icon: text indent
inline constexpr int kMenuItemGap = 4;   // below a menu item or a check box
inline constexpr int kCheckBoxSize = 16;     // the check box's square box and its row height
inline constexpr int kCheckTextIndent = 34;  // the check box's text left: x + 34
inline constexpr int kLineTrailingGap = 7;   // below the last of a run of text lines (+ its 1)
inline constexpr int kProgressFillInset = 14;  // the fill's left, 2 inside the frame at x + 12
inline constexpr int kProgressFillTop = 2;     // the fill 2 rows inside the frame's top and bottom
inline constexpr int kProgressGap = 8;         // below a progress bar
inline constexpr int kPictureGap = 8;          // below a picture
inline constexpr int kPictureNaturalFrom = 218;  // bar widths from here show the stored size
inline constexpr int kPictureNarrowMargin = 65;  // else the picture is the bar width - 65 wide
inline constexpr int kPlaceholderRow = 20;        // the abstract item: its advance,
inline constexpr int kPlaceholderFrameTop = 2;    // its dotted frame's top
inline constexpr int kPlaceholderFrameBottom = 18;  // and bottom below y

// ---- The keyboard focus ----
inline constexpr int kFocusPadding = 1;  // the dotted focus frame lies this far outside the text

}  // namespace kybar
