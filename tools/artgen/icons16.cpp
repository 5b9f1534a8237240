// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The item icons, 16 x 16, by index:
//   0 projection screen            7 globe with a green arrow upwards
//   1 globe with a photograph      8 open envelope
//   2 printer with a photograph    9 red cross
//   3 monitor, picture and brush  10 folder holding a photograph
//   4 text field with a cursor    11 computer
//   5 folder with a green arrow   12 computer with a globe
//   6 document page

#include <cmath>
#include <stdexcept>

#include "tools/artgen/artwork.h"
#include "tools/artgen/icon_kit.h"

namespace artgen {

namespace {

// Draws the small icons, one function per picture, and picks among them by index in MakeSmallIcon.
// That function creates the image, passes it to one drawing function and returns it. The drawing
// functions place shared parts and their own shapes at fixed pixel positions, from the rearmost to
// the front, so reordering calls changes what is hidden. Coordinates are fractional: edges at half
// positions are deliberate inputs to the shapes, not rounding leftovers.
constexpr int kSize = kSmallIconSize;

// Same grey as the outline inside DrawMonitor; change both together or the computer's case and
// monitor will no longer match.
const TRgba kMetalLine = Hex(0x4F555E);

// The stops sit at absolute heights, so pass the shape's own top and bottom. Metal(6.5, 13) has
// its middle tone at 9.75.
TPaint Metal(double y0, double y1) {
  return Linear(0, y0, 0, y1, {{0, Hex(0xF4F5F7)}, {0.5, Hex(0xCDD1D7)}, {1, Hex(0x9097A1)}});
}

void ProjectionScreen(TImage& im) {
  const TShape legs = Segment(8, 11.5, 8, 15.2, 1.3) | Segment(8, 12, 3.8, 15.2, 1.3) | Segment(8, 12, 12.2, 15.2, 1.3);
  Fill(im, legs, Hex(0x5A6069));
  const TShape screen = Rect(2, 2, 14, 11.5);
  FillOutlined(im, screen, Linear(2, 2, 14, 11.5, {{0, Hex(0xFFFFFF)}, {1, Hex(0xDDE6F2)}}), Hex(0x66758C));
  // Starts one pixel below the roller's lower edge at 3.5, so the roller, drawn last, covers the
  // top of the screen but not the picture.
  const TBox pic{4, 4.5, 12, 9.5};
  DrawLandscape(im, Rect(pic.X0, pic.Y0, pic.X1, pic.Y1), pic);
  const TShape roller = RoundRect(0.5, 1, 15.5, 3.5, 1.2);
  FillOutlined(im, roller, Metal(1, 3.5), kMetalLine);
}

void GlobeAndPhoto(TImage& im) {
  DrawPhoto(im, {6.2, 5.5, 10.5, 8.5, -8, 1.0, 1.0});
  // Drawn second so the globe overlaps the photograph's lower right corner; it reaches 10.5 + 5.2
  // = 15.7, just inside the canvas.
  DrawGlobe(im, 10.5, 10.5, 5.2);
}

void PrinterAndPhoto(TImage& im) {
  // The photograph's card ends at 4.3 + 4.25 = 8.55, and the body drawn next starts at 6.5. It
  // hides the bottom margin, so the sheet seems to stand in the printer.
  DrawPhoto(im, {8, 4.3, 10, 8.5, 0, 1.0, 1.0});
  // The body, its paper slot and a front tray with the printed sheet.
  const TShape body = RoundRect(0.5, 6.5, 15.5, 13, 1.6);
  FillOutlined(im, body, Metal(6.5, 13), kMetalLine);
  Fill(im, Rect(3, 7.5, 13, 8.5), Hex(0x3C4148));
  Fill(im, Rect(2, 10, 14, 11), Hex(0xFFFFFF, 0.5));
  Fill(im, Circle(12.8, 9.6, 0.8), Hex(0x39D12E));
  const TShape tray = Polygon({{2.5, 12.5}, {13.5, 12.5}, {14.5, 15.5}, {1.5, 15.5}});
  FillOutlined(im, tray, Linear(0, 12.5, 0, 15.5, {{0, Hex(0xFFFFFF)}, {1, Hex(0xD8DCE2)}}), Hex(0x6A707A));
}

void MonitorPictureBrush(TImage& im) {
  // The case ends at 14 - 2.8 = 11.2, leaving the rest for the stand. The returned box must be
  // painted, or the dark bezel fill shows through.
  const TBox s = DrawMonitor(im, 0.5, 0.5, 13.5, 14, 2.8);
  DrawLandscape(im, Rect(s.X0, s.Y0, s.X1, s.Y1), s);
  // The brush, lying across the corner: handle, ferrule, a wet tip.
  const TShape handle = Segment(15.0, 15.0, 11.6, 11.6, 2.2);
  // This gradient and the ferrule's run across the brush, not along it, so the bright middle stop
  // makes them look round. Each part overlaps the one before to close the joints.
  FillOutlined(im, handle, Linear(12, 14, 14, 12, {{0, Hex(0x7A3E12)}, {0.5, Hex(0xD0812E)}, {1, Hex(0x8C4A16)}}),
               Hex(0x5A2A08), 0.8);
  const TShape ferrule = Segment(11.8, 11.8, 10.2, 10.2, 2.6);
  FillOutlined(im, ferrule, Linear(10, 12, 12, 10, {{0, Hex(0x8A9099)}, {0.5, Hex(0xF2F4F6)}, {1, Hex(0x8A9099)}}),
               Hex(0x4A5058), 0.8);
  const TShape tip = Polygon({{10.9, 9.1}, {9.1, 10.9}, {7.0, 8.6}, {7.2, 7.2}, {8.6, 7.0}});
  FillOutlined(im, tip, Linear(7, 7, 10, 10, {{0, Hex(0xFF6A3D)}, {1, Hex(0xC42A10)}}), Hex(0x7E1A08), 0.8);
}

void TextField(TImage& im) {
  const TShape field = Rect(0.5, 3.5, 15.5, 12.5);
  FillOutlined(im, field, Linear(0, 3.5, 0, 12.5, {{0, Hex(0xFFFFFF)}, {1, Hex(0xEEF3FA)}}), Hex(0x7F9DB9));
  // Selected text, "ab", in front of the cursor.
  Fill(im, Rect(2, 5, 10.5, 11), Hex(0x316AC5));
  // Each letter is a ring joined to a stem; the stem on the left begins higher, at 5.8 instead of
  // 7.1, and that makes the second one a b.
  const TShape a = Ellipse(4.6, 8.7, 1.35, 1.45).Outline(1.0) | Segment(6.1, 7.1, 6.1, 10.2, 1.0);
  const TShape b = Segment(7.4, 5.8, 7.4, 10.2, 1.0) | Ellipse(8.8, 8.7, 1.35, 1.45).Outline(1.0);
  Fill(im, a | b, Hex(0xFFFFFF));
  // The text cursor: an I-beam with serifs, reaching past the field.
  const TShape beam = Rect(12, 2.5, 13, 13.5) | Rect(10.5, 1.5, 12, 2.5) | Rect(13, 1.5, 14.5, 2.5) |
                      Rect(10.5, 13.5, 12, 14.5) | Rect(13, 13.5, 14.5, 14.5);
  Fill(im, beam, Hex(0x101010));
}

void FolderArrowRight(TImage& im) {
  DrawFolderBack(im, 0.5, 1.5, 14, 13.5);
  // The front hides all of the back but its upper strip, and the arrow must follow both to lie on
  // top.
  DrawFolderFront(im, 0.5, 1.5, 14, 13.5);
  DrawArrow(im, 5.5, 11.5, 15.7, 11.5, 2.8, 4.6);
}

void DocumentPage(TImage& im) {
  const TShape page = Polygon({{2.5, 0.5}, {10, 0.5}, {13.5, 4}, {13.5, 15.5}, {2.5, 15.5}});
  FillOutlined(im, page, Linear(2.5, 0.5, 13.5, 15.5, {{0, Hex(0xFFFFFF)}, {1, Hex(0xE2E7EE)}}), Hex(0x6F7884));
  // Fills the triangle beside the page's cut corner, sharing its slanted edge from (10, 0.5) to
  // (13.5, 4), so the two must move together.
  const TShape fold = Polygon({{10, 0.5}, {10, 4}, {13.5, 4}});
  FillOutlined(im, fold, Linear(10, 4, 12, 2, {{0, Hex(0xC8D0DA)}, {1, Hex(0xF6F8FA)}}), Hex(0x6F7884));
  for (int i = 0; i < 5; ++i) {
    // Gives rows at 6, 8, 10, 12 and 14, each one pixel high with one pixel between; the last is
    // shortened to look like the end of a paragraph.
    const double y = 6 + 2 * i;
    const double right = i == 4 ? 9 : 11.5;
    Fill(im, Rect(4.5, y, right, y + 1), Hex(0x8E99A8));
  }
}

void GlobeArrowUp(TImage& im) {
  DrawGlobe(im, 6.8, 9.2, 6.2);
  // Drawn over the globe's right edge, which reaches 6.8 + 6.2 = 13. The tail lies below the tip,
  // so the arrow points up.
  DrawArrow(im, 12.3, 15.7, 12.3, 0.3, 2.8, 4.8);
}

void OpenEnvelope(TImage& im) {
  const TRgba line = Hex(0x7A6A3C);
  const TPaint paper = Linear(0, 2, 0, 15, {{0, Hex(0xFFFDF2)}, {1, Hex(0xE8DAA8)}});
  // The opened flap behind the letter.
  FillOutlined(im, Polygon({{0.5, 7}, {8, 1.2}, {15.5, 7}}), Linear(0, 1, 0, 7, {{0, Hex(0xE9DAA5)}, {1, Hex(0xD2BF7E)}}),
               line);
  FillOutlined(im, Rect(0.5, 6.5, 15.5, 15.5), Solid(Hex(0xD9C78A)), line);
  // The letter, half out.
  FillOutlined(im, Rect(3, 3, 13, 11), Linear(0, 3, 0, 11, {{0, Hex(0xFFFFFF)}, {1, Hex(0xF0F2F6)}}), Hex(0x8A8F98));
  Fill(im, Rect(4.5, 5, 11.5, 6) | Rect(4.5, 7, 10, 8), Hex(0x8E99A8));
  // The front pocket.
  const TShape pocket = Polygon({{0.5, 7}, {8, 11.8}, {15.5, 7}, {15.5, 15.5}, {0.5, 15.5}});
  FillOutlined(im, pocket, paper, line);
  Fill(im, Stroke({{1.2, 15}, {6.8, 11.2}}, 0.8) | Stroke({{14.8, 15}, {9.2, 11.2}}, 0.8), WithAlpha(line, 0.55));
}

void RedCross(TImage& im) {
  // Both bars are joined before outlining, so no border cuts through the crossing.
  const TShape cross = Segment(3.6, 3.6, 12.4, 12.4, 3.8) | Segment(12.4, 3.6, 3.6, 12.4, 3.8);
  FillOutlined(im, cross, Linear(3, 2, 12, 14, {{0, Hex(0xFF8A70)}, {0.4, Hex(0xE8341C)}, {1, Hex(0xA8140A)}}),
               Hex(0x7E0C04));
  Fill(im, Segment(4.2, 4.0, 6.4, 6.2, 0.9) | Segment(11.8, 4.0, 10.6, 5.2, 0.9), Hex(0xFFFFFF, 0.45));
}

void FolderWithPhoto(TImage& im) {
  DrawFolderBack(im, 0.5, 2.5, 15.5, 15);
  DrawPhoto(im, {8.8, 5.6, 10.5, 8.5, 8, 1.0, 1.0});
  // Starts at 2.5 + 0.45 * 12.5 = 8.125 instead of the default's 6.625, leaving more of the
  // photograph visible above it.
  DrawFolderFront(im, 0.5, 2.5, 15.5, 15, 0.45);
}

TBox Computer(TImage& im, double x0, double y0, double x1, double y1) {
  // The monitor sits on a flat desktop case.
  const double caseTop = y1 - 0.3 * (y1 - y0);
  const TBox s = DrawMonitor(im, x0 + 1, y0, x1 - 1, caseTop + 0.5, 0);
  Fill(im, Rect(s.X0, s.Y0, s.X1, s.Y1),
       Linear(0, s.Y0, 0, s.Y1, {{0, Hex(0x2F6FE0)}, {0.6, Hex(0x5EA2F5)}, {0.62, Hex(0x5AAE3E)}, {1, Hex(0x3C8C2A)}}));
  const TShape box = RoundRect(x0, caseTop, x1, y1, 1.0);
  FillOutlined(im, box, Metal(caseTop, y1), kMetalLine);
  const double mid = (caseTop + y1) / 2;
  Fill(im, Rect(x0 + 2, mid - 0.5, x0 + 0.55 * (x1 - x0), mid + 0.5), Hex(0x5E646D));
  Fill(im, Circle(x1 - 2.2, mid, 0.75), Hex(0x39D12E));
  return s;
}

void MyComputer(TImage& im) { Computer(im, 0.5, 0.5, 15.5, 15.5); }

void ComputerWithGlobe(TImage& im) {
  // The computer is kept to 12 x 12 at the top left to leave room for the globe over its lower
  // right corner.
  Computer(im, 0.5, 0.5, 12.5, 12.5);
  DrawGlobe(im, 11.3, 11.3, 4.4);
}

}  // namespace

// The case numbers are the positions in the icon list, so they must stay in step with the table
// above and with kSmallIconCount. An index outside 0 to 12 throws, so no empty image is returned
// for it.
TImage MakeSmallIcon(int index) {
  TImage im(kSize, kSize);
  switch (index) {
    case 0: ProjectionScreen(im); break;
    case 1: GlobeAndPhoto(im); break;
    case 2: PrinterAndPhoto(im); break;
    case 3: MonitorPictureBrush(im); break;
    case 4: TextField(im); break;
    case 5: FolderArrowRight(im); break;
    case 6: DocumentPage(im); break;
    case 7: GlobeArrowUp(im); break;
    case 8: OpenEnvelope(im); break;
    case 9: RedCross(im); break;
    case 10: FolderWithPhoto(im); break;
    case 11: MyComputer(im); break;
    case 12: ComputerWithGlobe(im); break;
    default: throw std::out_of_range("small icon index");
  }
  return im;
}

}  // namespace artgen
