// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The headless backend's picture of a form: what a user would see in the
// client area, composed from the mirrored peer tree (not from the model), so
// that a test of the screen also tests what the model pushed.
//
//   form colour -> for each visible child in z-order, clipped to its parent's
//   client area: a presented surface, or the window erased in its colour
//   unless its erase is handled, or a simple picture of a standard control;
//   then its scroll bars; then its children.

#include <algorithm>
#include <cstdint>

#include "backends/headless/headless_backend.h"
#include "platform/controls/control.h"
#include "platform/controls/form.h"
#include "platform/graphics/gdi.h"
#include "platform/graphics/resample.h"

namespace kyplat {

namespace {

// The scroll bar's look: the classic blue scheme.
constexpr TColor kTrack = FromHex(0xF3F1EC);
constexpr TColor kButtonFace = FromHex(0xC3D3FD);
constexpr TColor kButtonEdge = FromHex(0xA4B9EC);
constexpr TColor kArrow = FromHex(0x4D6185);
constexpr TColor kGripLight = FromHex(0xEEF4FE);
constexpr TColor kGripDark = FromHex(0x8CB0F8);

// Leaves its colour in the canvas brush and sets no style, so it relies on the brush being solid.
void Fill(TCanvas& c, const TRect& r, TColor color) {
  c.Brush().SetColor(color);
  c.FillRect(r);
}

void Box(TCanvas& c, const TRect& r, TColor face, TColor edge) {
  c.Pen().SetStyle(TPenStyle::psSolid);
  c.Pen().SetColor(edge);
  c.Brush().SetColor(face);
  c.Rectangle(r);
}

// A filled triangle of 4 rows pointing up, down, left or right, centred in r.
enum class TDir { Up, Down, Left, Right };
void Arrow(TCanvas& c, const TRect& r, TDir dir) {
  const int cx = r.Left + r.Width() / 2;
  const int cy = r.Top + r.Height() / 2;
  c.Pen().SetColor(kArrow);
  for (int i = 0; i < 4; ++i) {
    // Up and Left grow from the tip, with rows 1, 3, 5 and 7 pixels long; Down and Right run the
    // other way. The line ends one pixel further on because LineTo leaves out its end point.
    const int half = dir == TDir::Up || dir == TDir::Left ? i : 3 - i;
    if (dir == TDir::Up || dir == TDir::Down) {
      const int y = cy - 2 + i;
      c.MoveTo(cx - half, y);
      c.LineTo(cx + half + 1, y);
    } else {
      const int x = cx - 2 + i;
      c.MoveTo(x, cy - half);
      c.LineTo(x, cy + half + 1);
    }
  }
}

// Draws a button at both ends and a thumb in the track between them. One routine serves both
// directions: positions are worked out along the bar's length and turned into rectangles by the
// vertical flag.
void ScrollBar(TCanvas& c, const TRect& r, const TScrollBarInfo& info, bool vertical) {
  Fill(c, r, kTrack);
  const int length = vertical ? r.Height() : r.Width();
  // On a short bar the buttons share the length, so they do not overlap.
  const int button = std::min(kScrollBarSize, length / 2);
  TRect first = vertical ? Rect(r.Left, r.Top, r.Right, r.Top + button)
                         : Rect(r.Left, r.Top, r.Left + button, r.Bottom);
  TRect last = vertical ? Rect(r.Left, r.Bottom - button, r.Right, r.Bottom)
                        : Rect(r.Right - button, r.Top, r.Right, r.Bottom);
  Box(c, first, kButtonFace, kButtonEdge);
  Box(c, last, kButtonFace, kButtonEdge);
  Arrow(c, first, vertical ? TDir::Up : TDir::Left);
  Arrow(c, last, vertical ? TDir::Down : TDir::Right);

  const std::int64_t track = length - 2 * button;
  // With no room between the buttons the bar stays without a thumb. The test on Range also keeps
  // the division below from dividing by zero.
  if (track <= 0 || info.Range <= 0) return;
  const std::int64_t page = std::clamp<std::int64_t>(info.PageSize, 0, info.Range);
  const std::int64_t thumb = std::clamp<std::int64_t>(track * page / info.Range, 8, track);
  const std::int64_t maxPos = std::int64_t{info.Range} - page;
  // The thumb moves over the track left free by its own length as Position goes from 0 to maxPos.
  // With track 100, thumb 25 and maxPos 150, Position 75 gives 75 * 75 / 150 = 37 and Position 150
  // gives 75, where the thumb touches the end. The 64-bit products cannot overflow for int inputs
  // of this kind.
  const std::int64_t offset =
      maxPos > 0 ? (track - thumb) * std::clamp<std::int64_t>(info.Position, 0, maxPos) / maxPos
                 : 0;
  const int a = button + static_cast<int>(offset);
  const int b = a + static_cast<int>(thumb);
  const TRect t = vertical ? Rect(r.Left, r.Top + a, r.Right, r.Top + b)
                           : Rect(r.Left + a, r.Top, r.Left + b, r.Bottom);
  Box(c, t, kButtonFace, kButtonEdge);
  // Grip: three short double lines across the thumb's middle.
  const int cx = t.Left + t.Width() / 2;
  const int cy = t.Top + t.Height() / 2;
  // The pairs start at -2, 0 and 2, a light line followed by a dark one, so the grip covers six
  // adjacent rows or columns.
  for (int i = -2; i <= 2; i += 2) {
    if (vertical) {
      c.Pen().SetColor(kGripLight);
      c.MoveTo(cx - 3, cy + i);
      c.LineTo(cx + 3, cy + i);
      c.Pen().SetColor(kGripDark);
      c.MoveTo(cx - 3, cy + i + 1);
      c.LineTo(cx + 3, cy + i + 1);
    } else {
      c.Pen().SetColor(kGripLight);
      c.MoveTo(cx + i, cy - 3);
      c.LineTo(cx + i, cy + 3);
      c.Pen().SetColor(kGripDark);
      c.MoveTo(cx + i + 1, cy - 3);
      c.LineTo(cx + i + 1, cy + 3);
    }
  }
}

void Text(TCanvas& c, const THeadlessPeer& p, int x, int y, const std::string& text) {
  c.Font().Assign(p.Font());
  // The grey must follow Assign, which would overwrite it with the peer's own colour.
  if (!p.Enabled()) c.Font().SetColor(clGrayText);
  c.Brush().SetStyle(TBrushStyle::bsClear);
  c.TextOut(x, y, text);
  // Fill and Box set just the brush's colour, so a brush left clear here would spoil the areas
  // painted after this text.
  c.Brush().SetStyle(TBrushStyle::bsSolid);
}

// Simple pictures of the standard controls, in r (screen coordinates).
void StandardControl(TCanvas& c, const THeadlessPeer& p, const TRect& r) {
  const int th = c.TextHeight("Ag");
  switch (p.Kind()) {
    case TPeerKind::Button: {
      Fill(c, r, clBtnFace);
      c.Pen().SetColor(clBtnHighlight);
      c.MoveTo(r.Left, r.Bottom - 1);
      c.LineTo(r.Left, r.Top);
      c.LineTo(r.Right - 1, r.Top);
      // There is no MoveTo here: the dark edge goes on from the top right corner, where the
      // highlight ended.
      c.Pen().SetColor(cl3DDkShadow);
      c.LineTo(r.Right - 1, r.Bottom - 1);
      c.LineTo(r.Left - 1, r.Bottom - 1);
      c.Pen().SetColor(clBtnShadow);
      c.MoveTo(r.Left + 1, r.Bottom - 2);
      c.LineTo(r.Right - 2, r.Bottom - 2);
      c.LineTo(r.Right - 2, r.Top);
      // The font is set before measuring, so that the caption is centred by the width it will be
      // drawn with.
      c.Font().Assign(p.Font());
      const int tw = c.TextWidth(p.Caption());
      Text(c, p, r.Left + (r.Width() - tw) / 2, r.Top + (r.Height() - th) / 2, p.Caption());
      break;
    }
    case TPeerKind::CheckBox: {
      Fill(c, r, p.Color());
      // The box is 13 pixels square and centred in the height; the caption at 17 leaves a gap of
      // 4.
      const int top = r.Top + (r.Height() - 13) / 2;
      unsigned state = DFCS_BUTTONCHECK;
      if (p.Checked()) state |= DFCS_CHECKED;
      if (!p.Enabled()) state |= DFCS_INACTIVE;
      DrawFrameControl(c.Handle(), Rect(r.Left, top, r.Left + 13, top + 13), DFC_BUTTON, state);
      Text(c, p, r.Left + 17, r.Top + (r.Height() - th) / 2, p.Caption());
      break;
    }
    case TPeerKind::ComboBox: {
      Box(c, r, clWindow, clBtnShadow);
      // Items and index are pushed separately, so the index may be -1 or past the end; the field
      // is then drawn without text.
      const int index = p.ItemIndex();
      if (index >= 0 && index < static_cast<int>(p.Items().size()))
        Text(c, p, r.Left + 3, r.Top + (r.Height() - th) / 2,
             p.Items()[static_cast<std::size_t>(index)]);
      // The drop button lies inside the one-pixel edge of the field.
      const TRect button = Rect(r.Right - 1 - kScrollBarSize, r.Top + 1, r.Right - 1, r.Bottom - 1);
      Box(c, button, kButtonFace, kButtonEdge);
      Arrow(c, button, TDir::Down);
      break;
    }
    case TPeerKind::TrackBar: {
      Fill(c, r, p.Color());
      const TRect channel = Rect(r.Left + 8, r.Top + 8, r.Right - 8, r.Top + 12);
      Box(c, channel, clWindow, clBtnShadow);
      const std::int64_t span = std::int64_t{p.TrackMax()} - p.TrackMin();
      // The thumb is 11 pixels wide, so its left edge can travel the channel's width less 11. A
      // control 127 wide has a channel of 111 and a room of 100; position 3 of 0 to 10 puts the
      // thumb 30 pixels in.
      const std::int64_t room = std::max(0, channel.Width() - 11);
      // The upper bound is held at 0 or more because clamp needs ordered bounds. When the maximum
      // lies below the minimum, the thumb rests at the left end.
      const std::int64_t pos = std::clamp<std::int64_t>(
          p.TrackPosition() - std::int64_t{p.TrackMin()}, 0, std::max<std::int64_t>(span, 0));
      const int x = channel.Left + static_cast<int>(span > 0 ? room * pos / span : 0);
      Box(c, Rect(x, r.Top + 2, x + 11, r.Top + 20), clBtnFace, clBtnShadow);
      // A frequency of 0 or less would keep the loop from ending, and a span of 0 would divide by
      // zero.
      if (span > 0 && p.TrackFrequency() > 0) {
        c.Pen().SetColor(clBtnText);
        for (std::int64_t v = 0; v <= span; v += p.TrackFrequency()) {
          // Adding 5 puts the mark under the middle of the 11-pixel thumb at the same value. Marks
          // count up from the minimum, so a span of 10 with frequency 3 gets them at 0, 3, 6 and 9
          // and none at the end.
          const int tx = channel.Left + 5 + static_cast<int>(room * v / span);
          c.MoveTo(tx, r.Top + 24);
          c.LineTo(tx, r.Top + 27);
        }
      }
      break;
    }
    default: break;
  }
}

// Must list the same kinds as the switch in StandardControl: a kind named here without a case
// would be left undrawn, and one with a case but missing here would be erased as a plain window.
bool IsStandard(TPeerKind k) {
  return k == TPeerKind::Button || k == TPeerKind::CheckBox || k == TPeerKind::ComboBox ||
         k == TPeerKind::TrackBar;
}

}  // namespace

void THeadlessBackend::Compose(TBitmap& screen, const THeadlessPeer& peer, TPoint origin,
                               const TRect& clip) {
  const bool form = peer.Kind() == TPeerKind::Form;
  const int w = std::max(0, peer.BoundsRect().Width() - (form ? kFormFrameWidth : 0));
  const int h = std::max(0, peer.BoundsRect().Height() - (form ? kFormFrameHeight : 0));
  const TRect area = Intersect(Bounds(origin.X, origin.Y, w, h), clip);
  if (area.IsEmpty()) return;
  TCanvas& c = screen.Canvas();
  c.SetClipRegion(area);
  const TRect whole = Bounds(origin.X, origin.Y, w, h);

  if (const TBitmap* picture = peer.Presented()) {
    if (peer.SurfaceScale() != 1 && w > 0 && h > 0) {
      // Device pixels into the window's: resampled to the bounds, only the
      // rows the clip lets through. A picture shown instead of the surface
      // and shorter than it (an effect frame worked out down to the rows on
      // screen) is the surface's top rows, resampled as the surface is.
      int sourceHeight = picture->Height();
      if (const TBitmap* surface = peer.Control().Surface();
          surface != nullptr && surface != picture && surface->Width() == picture->Width())
        sourceHeight = std::max(sourceHeight, surface->Height());
      TBitmap shown;
      const int top = area.Top - origin.Y;
      ResampleRows(*picture, sourceHeight, w, h, top, area.Bottom - origin.Y, shown);
      c.Draw(origin.X, origin.Y + std::max(top, 0), shown);
    } else {
      c.Draw(origin.X, origin.Y, *picture);
    }
  } else if (IsStandard(peer.Kind())) {
    StandardControl(c, peer, whole);
  } else if (!peer.Control().EraseBackground()) {
    c.SetClipRegion(area);
    Fill(c, whole, peer.Color());
    if (peer.Kind() == TPeerKind::Label) Text(c, peer, origin.X, origin.Y, peer.Caption());
  }
  c.SetClipRegion(area);

  const TScrollBarInfo& vbar = peer.ScrollBar(TScrollBarKind::sbVertical);
  const TScrollBarInfo& hbar = peer.ScrollBar(TScrollBarKind::sbHorizontal);
  const int cw = std::max(0, w - (vbar.Shown ? kScrollBarSize : 0));
  const int ch = std::max(0, h - (hbar.Shown ? kScrollBarSize : 0));
  // A right-to-left control's vertical bar is along its left edge, the
  // client area to its right.
  const int barLeft = vbar.Shown && vbar.Left ? 0 : cw;
  const int clientLeft = vbar.Shown && vbar.Left ? w - cw : 0;
  if (vbar.Shown)
    ScrollBar(c, Rect(origin.X + barLeft, origin.Y, origin.X + barLeft + (w - cw), origin.Y + ch),
              vbar, true);
  if (hbar.Shown)
    ScrollBar(c, Rect(origin.X + clientLeft, origin.Y + ch, origin.X + clientLeft + cw, origin.Y + h),
              hbar, false);
  if (vbar.Shown && hbar.Shown)
    Fill(c, Rect(origin.X + barLeft, origin.Y + ch, origin.X + barLeft + (w - cw), origin.Y + h),
         clBtnFace);

  const TRect inner = Intersect(area, Bounds(origin.X + clientLeft, origin.Y, cw, ch));
  for (const THeadlessPeer* child : peer.Children())
    if (child->Visible())
      Compose(screen, *child,
              {origin.X + child->BoundsRect().Left, origin.Y + child->BoundsRect().Top}, inner);
  c.SetClipRegion(std::nullopt);
}

// Takes the size from the form itself but the content from its peer. A form without a peer gives a
// bitmap on which nothing was composed, not nullptr. The form's own visibility is not tested, so a
// hidden form can be pictured too.
std::unique_ptr<TBitmap> THeadlessBackend::Screen(TForm& form) {
  model::Flush();
  const THeadlessPeer* peer = PeerOf(form);
  const int w = std::max(0, form.Width() - kFormFrameWidth);
  const int h = std::max(0, form.Height() - kFormFrameHeight);
  auto screen = std::make_unique<TBitmap>(w, h, TPixelFormat::pf24bit);
  if (peer) Compose(*screen, *peer, {0, 0}, Rect(0, 0, w, h));
  return screen;
}

}  // namespace kyplat
