// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Every item kind measures what it paints: at every group width from 0 to 300
// and in every state, Measure advances y exactly as far as Paint, and Paint
// leaves every row from the measured bottom down untouched. A group lays its
// body out by Measure and paints it by Paint, so this is what keeps a body
// from being cut or running into the group below. The table runs in two
// faces: a test face whose bold letters are wider, so that a measure in the
// wrong style shows, and the program's own FreeType faces.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "items_test.h"

namespace kybar::testing {
namespace {

using kyplat::Rect;

// The fixed face, except that bold letters are 7 pixels wide instead of 6: a
// caption wraps differently in bold, so a measure in the wrong style shows.
class TWideBoldEngine final : public kyplat::TFontEngine {
 public:
  int TextWidth(const kyplat::TFontSpec& font, std::string_view text) override {
    return FFixed->TextWidth(font, text) / 6 * Cell(font);
  }
  int TextHeight(const kyplat::TFontSpec& font, std::string_view text) override {
    return FFixed->TextHeight(font, text);
  }
  kyplat::TTextMask Render(const kyplat::TFontSpec& font, std::string_view text) override {
    kyplat::TTextMask fixed = FFixed->Render(font, text);
    if (Cell(font) == 6) return fixed;
    // Each 6-column cell, then a seventh column like its first (blank but
    // for the underline and strike-out rows).
    kyplat::TTextMask mask;
    mask.Width = TextWidth(font, text);
    mask.Height = fixed.Height;
    mask.Coverage.resize(static_cast<std::size_t>(mask.Width) *
                         static_cast<std::size_t>(mask.Height));
    for (int y = 0; y < mask.Height; ++y) {
      for (int x = 0; x < mask.Width; ++x) {
        const int cell = x / 7;
        const int column = x % 7 == 6 ? 0 : x % 7;
        mask.Coverage[static_cast<std::size_t>(y * mask.Width + x)] =
            fixed.Coverage[static_cast<std::size_t>(y * fixed.Width + cell * 6 + column)];
      }
    }
    return mask;
  }

 private:
  static int Cell(const kyplat::TFontSpec& font) {
    return font.Style.Contains(kyplat::fsBold) ? 7 : 6;
  }
  std::unique_ptr<kyplat::TFontEngine> FFixed = kyplat::CreateFixedTestEngine();
};

// One state of one item kind: adds the item to the group and says whether it
// is to be the bar's hot object.
struct TItemCase {
  std::string name;
  std::function<TKyCustomItem*(TKyGroup*)> add;
  bool hot = false;
};

// What follows the item in its group's list: nothing, or a hidden item (a
// single-line text line counts its neighbour whether visible or not).
enum class TNeighbour { None, HiddenMenuItem, HiddenLine };

class ItemMeasureTest : public ItemsTest {
 protected:
  ~ItemMeasureTest() override { kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine()); }
};

// The faces the table runs in: the test face with its wider bold, and the
// program's own FreeType faces (their bold wider, their underline drawn).
struct TFace {
  const char* name;
  std::function<std::unique_ptr<kyplat::TFontEngine>()> make;
};

template <class T>
T* Last(TKyGroup* g) {
  return dynamic_cast<T*>(g->Items().back().get());
}

std::vector<TItemCase> AllItemCases(const TBitmap* photo, const TBitmap* tall) {
  // Long words, short words and the demonstration's 12-byte word: wrapped,
  // cut with an ellipsis at narrow widths, on one line at wide ones.
  const std::string caption = "Arrange all the pictures in this folder into a slide show";
  const std::string boxCaption =
      std::string("\xED\xD3\xD4\xED\xD3\xD4\xED\x81\x81\x81\x81\x81") + " #1 of the check boxes";
  std::vector<TItemCase> cases;
  for (const bool hot : {false, true}) {
    const std::string look = hot ? " hot" : "";
    cases.push_back({"menu item without icon" + look, [=](TKyGroup* g) {
                       g->AddItem(caption, "hint", 1, -1);
                       return Last<TKyMenuItem>(g);
                     }, hot});
    cases.push_back({"menu item with icon" + look, [=](TKyGroup* g) {
                       g->AddItem(caption, "hint", 1, 0);
                       return Last<TKyMenuItem>(g);
                     }, hot});
    cases.push_back({"menu item with an empty caption" + look, [=](TKyGroup* g) {
                       g->AddItem("", "hint", 1, 0);
                       return Last<TKyMenuItem>(g);
                     }, hot});
    cases.push_back({"menu item with a 20 x 30 glyph" + look, [=](TKyGroup* g) {
                       g->AddItem(caption, "hint", 1, -1);
                       TKyMenuItem* item = Last<TKyMenuItem>(g);
                       item->SetGlyph(Filled(20, 30, kyplat::FromHex(0xC0C0C0)));
                       return item;
                     }, hot});
    for (const bool checked : {false, true})
      for (const bool enabled : {false, true})
        for (const bool flat : {false, true}) {
          const std::string name = std::string("check box") + (checked ? " checked" : "") +
                                   (enabled ? " enabled" : " disabled") + (flat ? " flat" : "") +
                                   look;
          cases.push_back({name, [=](TKyGroup* g) {
                             g->AddCheckBox(boxCaption, "hint", 2, checked, enabled,
                                            flat);
                             return Last<TKyCheckBox>(g);
                           }, hot});
        }
  }
  cases.push_back({"picture item without a picture", [](TKyGroup* g) {
                     g->AddPicture(nullptr);
                     return Last<TKyBmp>(g);
                   }});
  cases.push_back({"picture 200 x 132", [=](TKyGroup* g) {
                     g->AddPicture(photo);
                     return Last<TKyBmp>(g);
                   }});
  cases.push_back({"picture 60 x 30", [=](TKyGroup* g) {
                     g->AddPicture(tall);
                     return Last<TKyBmp>(g);
                   }});
  for (const bool wrap : {false, true})
    for (const bool bold : {false, true}) {
      const std::string name = std::string("text line") + (wrap ? " word-wrapped" : " single") +
                               (bold ? " bold" : "");
      cases.push_back({name, [=](TKyGroup* g) {
                         g->AddLine(caption, kyplat::clBtnText,
                                    bold ? kyplat::TFontStyles{kyplat::fsBold}
                                         : kyplat::TFontStyles{},
                                    wrap);
                         return Last<TKyLine>(g);
                       }});
    }
  for (const int position : {0, 50, 100, 250}) {
    cases.push_back({"progress bar at " + std::to_string(position), [=](TKyGroup* g) {
                       g->AddProgressBar(0, 100, position, 20, kyplat::cl3DDkShadow,
                                         kyplat::clBtnShadow);
                       return Last<TKyProgressBar>(g);
                     }});
  }
  return cases;
}

TEST_F(ItemMeasureTest, EveryItemMeasuresWhatItPaintsAtEveryWidth) {
  const auto photo = Filled(200, 132, kyplat::FromHex(0x808080));
  const auto tall = Filled(60, 30, kyplat::FromHex(0x404040));
  constexpr int kTop = 20;
  constexpr int kPaperHeight = 260;
  constexpr int kMaxWidth = 300;
  // Wider than the widest group: a progress bar past its maximum paints
  // beyond the group's right edge.
  paper = Filled(12 + kMaxWidth + 120, kPaperHeight, kPaper);
  const std::size_t rowBytes = static_cast<std::size_t>(paper->Width()) * 3;
  const std::vector<std::uint8_t> clean(paper->ScanLine(0), paper->ScanLine(0) + rowBytes);

  // Groups take their widths from the bar without a layout or a repaint.
  bar->BeginUpdate();
  const TFace faces[] = {
      {"wide-bold test face", [] { return std::make_unique<TWideBoldEngine>(); }},
      {"FreeType", [] { return kyplat::CreateFreeTypeEngine(); }},
  };
  for (const TFace& face : faces) {
    kyplat::InstallFontEngine(face.make());
    for (const TItemCase& c : AllItemCases(photo.get(), tall.get())) {
      for (const TNeighbour neighbour :
           {TNeighbour::None, TNeighbour::HiddenMenuItem, TNeighbour::HiddenLine}) {
        TKyGroup* g = bar->Groups().Add("Group", false);
        TKyCustomItem* item = c.add(g);
        ASSERT_NE(item, nullptr) << c.name;
        if (neighbour == TNeighbour::HiddenMenuItem) g->AddItem("Next", "", 9, 0);
        if (neighbour == TNeighbour::HiddenLine) g->AddLine("Next", kyplat::clBtnText, {}, false);
        if (neighbour != TNeighbour::None) g->Items().back()->SetVisible(false);
        TKyCustomItem::SetHotForTests(*bar, c.hot ? item : nullptr);

        for (int width = 0; width <= kMaxWidth; ++width) {
          bar->SetWidth(width + 24);
          ASSERT_EQ(g->Width(), width);
          SCOPED_TRACE(::testing::Message() << face.name << ", " << c.name << ", neighbour "
                                            << static_cast<int>(neighbour) << ", width " << width);
          int x = 12, y = kTop, w = width;
          item->Measure(*paper, x, y, w);
          const int measured = y - kTop;
          ASSERT_GE(measured, 0);
          ASSERT_LT(kTop + measured, kPaperHeight);
          for (int row = kTop + measured; row < kPaperHeight; ++row)
            std::memcpy(paper->ScanLine(row), clean.data(), rowBytes);

          y = kTop;
          item->Paint(*paper, x, y, w);
          ASSERT_EQ(y - kTop, measured);
          for (int row = kTop + measured; row < kPaperHeight; ++row) {
            if (std::memcmp(paper->ScanLine(row), clean.data(), rowBytes) != 0) {
              ADD_FAILURE() << "painted below the measured bottom " << kTop + measured << ": "
                            << FirstOther(*paper, Rect(0, row, paper->Width(), row + 1), kPaper);
              break;
            }
          }
        }
      }
    }
  }
  TKyCustomItem::SetHotForTests(*bar, nullptr);
  bar->EndUpdate();
}

}  // namespace
}  // namespace kybar::testing
