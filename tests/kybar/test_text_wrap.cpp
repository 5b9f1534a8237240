// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The remembered wraps (text_wrap_p.h): what WrapText gives is what a loop of
// TakeLine gives, line for line, with each line's TextWidth, in every engine
// (widths that add at spaces or not, shaped FreeType text, widths at the ends
// of the int range), encoding and font, at every width, asked in any order;
// a layout pass repeated measures nothing again; and a bar laid out, changed
// and laid out again equals a bar built in the changed state.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "items_test.h"
#include "kybar/text_fit.h"
#include "kybar/text_wrap_p.h"
#include "platform/text/encoding.h"

namespace kybar::testing {
namespace {

using kyplat::TFontSpec;
using kyplat::TFontStyles;

// Per character (of the encoding): 6 pixels, 7 in bold, one more for every 4
// pixels of requested height beyond 11; a capital after a space or an 'A'
// before a 'V' tucks in by 2 (so widths do not add at spaces).
class TKerningEngine final : public kyplat::TFontEngine {
 public:
  int TextWidth(const TFontSpec& font, std::string_view text) override {
    const int cell = (font.Style.Contains(kyplat::fsBold) ? 7 : 6) + (std::abs(font.Height) - 11) / 4;
    int width = 0;
    char before = 0;
    for (std::size_t i = 0; i < text.size(); i = kyplat::NextCharacter(text, i)) {
      width += cell;
      const char c = text[i];
      if ((before == ' ' && c >= 'A' && c <= 'Z') || (before == 'A' && c == 'V')) width -= 2;
      before = c;
    }
    return width;
  }
  int TextHeight(const TFontSpec& font, std::string_view) override { return 13 + std::abs(font.Height) - 11; }
  kyplat::TTextMask Render(const TFontSpec& font, std::string_view text) override {
    kyplat::TTextMask mask;
    mask.Width = std::max(0, TextWidth(font, text));
    mask.Height = TextHeight(font, text);
    mask.Coverage.assign(static_cast<std::size_t>(mask.Width) * static_cast<std::size_t>(mask.Height), 0);
    for (int x = 0; x < mask.Width; x += 2) mask.Coverage[static_cast<std::size_t>(5 * mask.Width + x)] = 255;
    return mask;
  }
};

// Widths at the ends of the int range: 400 000 000 a byte, held at INT_MAX,
// and said to add at spaces.
class THugeEngine final : public kyplat::TFontEngine {
 public:
  int TextWidth(const TFontSpec&, std::string_view text) override {
    return static_cast<int>(std::min<long long>(400000000LL * static_cast<long long>(text.size()), INT_MAX));
  }
  int TextHeight(const TFontSpec&, std::string_view) override { return 13; }
  kyplat::TTextMask Render(const TFontSpec&, std::string_view) override { return {}; }
  bool WidthsAddAtSpaces(const TFontSpec&) override { return true; }
};

// Another engine's measures, counting the widths asked for.
class TCountingEngine final : public kyplat::TFontEngine {
 public:
  TCountingEngine(int* count, std::unique_ptr<kyplat::TFontEngine> inner)
      : FCount(count), FInner(std::move(inner)) {}
  int TextWidth(const TFontSpec& font, std::string_view text) override {
    ++*FCount;
    return FInner->TextWidth(font, text);
  }
  int TextHeight(const TFontSpec& font, std::string_view text) override {
    return FInner->TextHeight(font, text);
  }
  kyplat::TTextMask Render(const TFontSpec& font, std::string_view text) override {
    return FInner->Render(font, text);
  }
  bool WidthsAddAtSpaces(const TFontSpec& font) override { return FInner->WidthsAddAtSpaces(font); }

 private:
  int* FCount;
  std::unique_ptr<kyplat::TFontEngine> FInner;
};

struct TReferenceLine {
  std::string Text;
  int Width;
};

// The loop the items ran before the wraps were remembered.
std::vector<TReferenceLine> Reference(const kyplat::TCanvas& canvas, const std::string& text, int width) {
  std::vector<TReferenceLine> lines;
  std::string rest = text;
  do {
    std::string line = TakeLine(canvas, rest, width);
    const int w = canvas.TextWidth(line);
    lines.push_back({std::move(line), w});
  } while (!rest.empty());
  return lines;
}

class TextWrapTest : public ::testing::Test {
 protected:
  TextWrapTest() {
    kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
    ForgetTextMeasures();
  }
  ~TextWrapTest() override {
    kyplat::SetTextEncoding(kyplat::TTextEncoding::Windows1252);
    kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
    ForgetTextMeasures();
  }
  kyplat::TBitmap bitmap{1, 1};
  kyplat::TCanvas& canvas = bitmap.Canvas();
};

struct TEngineCase {
  const char* name;
  std::function<std::unique_ptr<kyplat::TFontEngine>()> make;
  kyplat::TTextEncoding encoding;
  std::vector<int> widths;
};

TEST_F(TextWrapTest, WrapsAsTakeLineDoesInEveryEngineEncodingFontAndWidth) {
  std::vector<int> small;
  for (int w = -3; w <= 300; ++w) small.push_back(w);
  const std::vector<int> huge = {0, 1, 399999999, 400000000, 400000001, 1200000000, 2000000000,
                                 INT_MAX - 1, INT_MAX};
  const TEngineCase engines[] = {
      {"fixed", kyplat::CreateFixedTestEngine, kyplat::TTextEncoding::Windows1252, small},
      {"fixed utf-8", kyplat::CreateFixedTestEngine, kyplat::TTextEncoding::Utf8, small},
      {"kerning", [] { return std::make_unique<TKerningEngine>(); }, kyplat::TTextEncoding::Windows1252, small},
      {"kerning utf-8", [] { return std::make_unique<TKerningEngine>(); }, kyplat::TTextEncoding::Utf8, small},
      {"huge", [] { return std::make_unique<THugeEngine>(); }, kyplat::TTextEncoding::Windows1252, huge},
      {"freetype", [] { return kyplat::CreateFreeTypeEngine(); }, kyplat::TTextEncoding::Windows1252, small},
      {"freetype utf-8", [] { return kyplat::CreateFreeTypeEngine(); }, kyplat::TTextEncoding::Utf8, small},
  };
  const std::string texts[] = {
      "",
      " ",
      "  a  b ",
      "a\tb c",
      "ab abcdefghij cd",
      "View as a slide show",
      "Date Modified: saturday 29 september 2001, 12:57",
      "AVA Vans Take The Yellow Way, AV AV AV",
      "Gr\xC3\xBC\xC3\x9F\x65 aus K\xC3\xB6ln \xE2\x80\x93 \xC3\x84\xC3\x96\xC3\x9C fi ffl",
      "\xED\xD3\xD4\xED\xD3\xD4\xED\x81\x81\x81\x81\x81 #1 of the check boxes",
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D world \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85",
      ("Arrange all the pictures in this folder into a slide show, one picture after another, "
       "until the last"),
  };
  const std::vector<std::pair<TFontStyles, int>> fonts = {
      {{}, -11}, {{kyplat::fsBold}, -11}, {{kyplat::fsUnderline}, -11}, {{kyplat::fsBold, kyplat::fsItalic}, -17}};
  std::mt19937 random(11);
  for (const TEngineCase& e : engines) {
    kyplat::SetTextEncoding(e.encoding);
    kyplat::InstallFontEngine(e.make());
    const bool shaped = std::string_view(e.name) == "freetype utf-8";
    // Ascending, then shuffled: most asks after the first round find a
    // remembered wrap of another width, or a wrap that was let go.
    std::vector<int> order = e.widths;
    std::vector<int> shuffled = e.widths;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    order.insert(order.end(), shuffled.begin(), shuffled.end());
    for (const auto& [style, height] : fonts) {
      canvas.Font().SetStyle(style);
      canvas.Font().SetHeight(height);
      const int textHeight = canvas.TextHeight("A");
      for (const std::string& text : texts) {
        for (const int width : order) {
          SCOPED_TRACE(::testing::Message() << e.name << ", height " << height << ", text \"" << text
                                            << "\", width " << width);
          const TWrappedText& wrap = WrapText(canvas, text, width);
          ASSERT_EQ(wrap.Height, textHeight);
          if (shaped) {
            // A shaped text is broken as a whole (a TakeLine on what is left
            // may shape a cut word differently): its lines hold the whole
            // text, each measured as it is drawn.
            std::string joined, scratch;
            canvas.SetTextDirection(wrap.Direction);
            for (const TWrappedLine& line : wrap.Lines) {
              const std::string_view lineText = LineText(text, line, scratch);
              ASSERT_FALSE(line.Ellipsis);
              ASSERT_EQ(line.Width, canvas.TextWidth(lineText));
              ASSERT_EQ(line.Height, canvas.TextHeight(lineText));
              joined += lineText;
            }
            canvas.SetTextDirection(kyplat::TTextDirection::Auto);
            ASSERT_EQ(joined, text);
            continue;
          }
          const std::vector<TReferenceLine> expected = Reference(canvas, text, width);
          ASSERT_EQ(wrap.Lines.size(), expected.size());
          std::string scratch;
          for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(LineText(text, wrap.Lines[i], scratch), expected[i].Text) << "line " << i;
            ASSERT_EQ(wrap.Lines[i].Width, expected[i].Width) << "line " << i;
          }
        }
      }
      ASSERT_EQ(LineTextHeight(canvas), textHeight);
    }
  }
}

TEST_F(TextWrapTest, TextsHeldStayBoundedAndComeBackTheSame) {
  // Two generations of texts at most; a text let go is wrapped again alike.
  for (std::size_t i = 0; i < 3 * kTextsPerGeneration; ++i) {
    const std::string text = "text number " + std::to_string(i);
    ASSERT_EQ(WrapText(canvas, text, 75).Lines.size(), 2u) << text;
  }
  EXPECT_LE(TextMeasuresHeld(), 2 * kTextsPerGeneration);
  EXPECT_GE(TextMeasuresHeld(), kTextsPerGeneration);
  const TWrappedText& first = WrapText(canvas, "text number 0", 75);
  ASSERT_EQ(first.Lines.size(), 2u);
  EXPECT_EQ(first.Lines[0].Width, 72);  // "text number ", and 78 with the "0"
  ForgetTextMeasures();
  EXPECT_EQ(TextMeasuresHeld(), 0u);
}

// ---------------------------------------------------------------------------
// The bar's layout
// ---------------------------------------------------------------------------

const char* const kContentTexts[] = {
    "Show the AVA Vans in the Yellow Way",
    "View as a slide show of all the pictures",
    "Gr\xC3\xBC\xC3\x9F\x65 aus K\xC3\xB6ln \xC3\x84\xC3\x96\xC3\x9C\xC3\x84\xC3\x96\xC3\x9C",
    "Date Modified: saturday 29 september 2001, 12:57",
    "Size: 83,8 KB of the Yellow Way",
    "Publish this file on the web",
};

class WrapLayoutTest : public ItemsTest {
 protected:
  WrapLayoutTest() { ForgetTextMeasures(); }
  ~WrapLayoutTest() override {
    form.reset();
    kyplat::SetTextEncoding(kyplat::TTextEncoding::Windows1252);
    ForgetTextMeasures();
  }

  // A bar like the fixture's (blue skin, red 16 x 16 icons, groups 200 wide).
  TKyBar& NewBar(kyplat::TForm& f) {
    TKyBar* b = kyplat::Create<TKyBar>(&f);
    b->SetParent(&f);
    b->SetWidth(224);
    b->SetSkin(skin.get());
    b->SetItemIcons(&icons);
    return *b;
  }

  static void AddContent(TKyBar& b) {
    TKyGroup* g = b.Groups().Add("Tasks", true);
    g->AddCheckBox(kContentTexts[0], "", 1, false, true, true);
    g->AddItem(kContentTexts[1], "", 2, 0);
    g->AddItem(kContentTexts[2], "", 3, -1);
    TKyGroup* d = b.Groups().Add("Details", false);
    d->AddLine(kContentTexts[3], kyplat::clBtnText, {kyplat::fsBold}, true);
    d->AddLine(kContentTexts[4], kyplat::clBtnText, {}, true);
    d->AddItem(kContentTexts[5], "", 4, 1);
  }
};

// What a layout and render leave: every group's heights and rectangles, every
// item's rectangles and the whole buffer.
struct TLayoutShot {
  std::vector<int> numbers;
  std::vector<std::uint8_t> pixels;
  bool operator==(const TLayoutShot&) const = default;
};

TLayoutShot Shot(TKyBar& b) {
  TLayoutShot shot;
  auto rect = [&](const kyplat::TRect& r) {
    shot.numbers.insert(shot.numbers.end(), {r.Left, r.Top, r.Right, r.Bottom});
  };
  shot.numbers.push_back(b.ContentHeight());
  for (int i = 0; i < b.Groups().Count(); ++i) {
    TKyGroup* g = b.Groups().Items(i);
    shot.numbers.insert(shot.numbers.end(), {g->FullHeight(), g->VisibleHeight()});
    rect(g->BodyRect());
    for (const auto& item : g->Items()) {
      if (!item->Visible()) continue;  // keeps what it was last painted at
      rect(item->PaintedRect());
      if (auto* m = dynamic_cast<TKyMenuItem*>(item.get())) rect(m->ItemRect());
    }
  }
  const TBitmap& buffer = *b.PaintBox()->Buffer();
  shot.numbers.insert(shot.numbers.end(), {buffer.Width(), buffer.Height()});
  for (int y = 0; y < buffer.Height(); ++y) {
    const std::uint8_t* row = buffer.ScanLine(y);
    shot.pixels.insert(shot.pixels.end(), row, row + 3 * static_cast<std::size_t>(buffer.Width()));
  }
  return shot;
}

TEST_F(WrapLayoutTest, ARepeatedLayoutMeasuresNoTextAgain) {
  for (const bool adds : {true, false}) {
    SCOPED_TRACE(adds ? "widths add" : "widths do not add");
    int widths = 0;
    kyplat::InstallFontEngine(std::make_unique<TCountingEngine>(
        &widths, adds ? kyplat::CreateFixedTestEngine() : std::make_unique<TKerningEngine>()));
    kyplat::TForm& f = MakeForm(400, 800);
    TKyBar& b = NewBar(f);
    b.SetHeight(780);  // no scroll bar comes and goes
    AddContent(b);
    b.Repaint();
    widths = 0;
    b.UpdateLayout();
    EXPECT_EQ(widths, 0);
    // What a render measures of its own (the group captions).
    b.Repaint();
    const int render = widths;
    // A new width: from the words' widths where they add up, else runs of
    // words measured once each.
    widths = 0;
    b.SetWidth(300);
    if (adds) {
      EXPECT_EQ(widths, render);
    } else {
      EXPECT_GT(widths, render);
    }
    // Back and forth between widths laid out before: nothing measured.
    b.SetWidth(224);
    widths = 0;
    b.SetWidth(300);
    b.SetWidth(224);
    EXPECT_EQ(widths, 2 * render);
  }
}

// A menu item whose caption its own code changes in place (the caption is
// the item's protected state).
class TRenamingItem : public TKyMenuItem {
 public:
  TRenamingItem(TKyGroup* group, std::string caption) : TKyMenuItem(group, std::move(caption), "", 9, -1) {}
  void Rename(std::string caption) { FCaption = std::move(caption); }
};

TEST_F(WrapLayoutTest, AnItemsRememberedWrapFollowsItsCaptionAndTextsLetGo) {
  kyplat::InstallFontEngine(std::make_unique<TKerningEngine>());
  kyplat::TForm& f = MakeForm(800, 600);
  TKyBar& changed = NewBar(f);
  AddContent(changed);
  auto own = std::make_unique<TRenamingItem>(changed.Groups().Items(0), "AAAA BBBB CCCC");
  TRenamingItem* renaming = own.get();
  changed.Groups().Items(0)->AppendItem(std::move(own));
  changed.Repaint();
  // Another caption, another wrap; then every remembered text let go while
  // the items still point at theirs.
  renaming->Rename("DDDDDDDDD EEEEEEEEEEEEEEEEEEEEEEEEE FFFFFFFFFFFFFFFFFFFFF GG");
  changed.UpdateLayout();
  changed.Repaint();
  const TLayoutShot renamed = Shot(changed);
  // (The same font as the items' measure: their entries are let go.)
  kyplat::TBitmap scratch(1, 1);
  for (std::size_t i = 0; i < 2 * kTextsPerGeneration + 1; ++i)
    WrapText(scratch.Canvas(), "other text " + std::to_string(i), 50);
  changed.UpdateLayout();
  changed.Repaint();
  const TLayoutShot after = Shot(changed);

  ForgetTextMeasures();
  TKyBar& built = NewBar(f);
  built.SetLeft(400);
  AddContent(built);
  built.Groups().Items(0)->AppendItem(std::make_unique<TRenamingItem>(
      built.Groups().Items(0), "DDDDDDDDD EEEEEEEEEEEEEEEEEEEEEEEEE FFFFFFFFFFFFFFFFFFFFF GG"));
  built.UpdateLayout();
  built.Repaint();
  const TLayoutShot reference = Shot(built);
  EXPECT_TRUE(reference == renamed);
  EXPECT_TRUE(reference == after);
}

TEST_F(WrapLayoutTest, ASingleLineFindsWhatFollowsItAfterTheListChanges) {
  // A single-line text line followed by another kind ends with the trailing
  // gap; each step edits the list, and the group measures as one built so.
  enum TKind { kLine, kItem };
  kyplat::TForm& f = MakeForm(800, 600);
  TKyBar& edited = NewBar(f);
  TKyGroup* g = edited.Groups().Add("Edited", false);
  std::vector<TKind> kinds;
  auto insert = [&](int at, TKind kind) {
    if (kind == kLine) {
      g->InsertLine(at, "line", kyplat::clBtnText, {}, false);
    } else {
      g->InsertItem(at, "item", "", 1, -1);
    }
    kinds.insert(kinds.begin() + at, kind);
  };
  auto erase = [&](int at) {
    g->DeleteItem(at);
    kinds.erase(kinds.begin() + at);
  };
  const std::vector<std::function<void()>> steps = {
      [&] { insert(0, kLine); },  [&] { insert(1, kItem); }, [&] { insert(0, kLine); },
      [&] { insert(0, kItem); },  [&] { erase(3); },          [&] { insert(2, kItem); },
      [&] { erase(0); },          [&] { insert(3, kLine); },  [&] { erase(1); },
  };
  for (std::size_t step = 0; step < steps.size(); ++step) {
    steps[step]();
    edited.UpdateLayout();
    TKyBar& built = NewBar(f);
    TKyGroup* b = built.Groups().Add("Built", false);
    for (const TKind kind : kinds) {
      if (kind == kLine) {
        b->AddLine("line", kyplat::clBtnText, {}, false);
      } else {
        b->AddItem("item", "", 1, -1);
      }
    }
    built.UpdateLayout();
    EXPECT_EQ(g->FullHeight(), b->FullHeight()) << "step " << step;
    built.Free();
  }
}

struct TChange {
  const char* name;
  std::function<void(TKyBar&)> apply;
};

TEST_F(WrapLayoutTest, ALayoutAfterAChangeEqualsABarBuiltChanged) {
  const TChange changes[] = {
      {"nothing", [](TKyBar&) {}},
      {"check box checked (bold)",
       [](TKyBar& b) { dynamic_cast<TKyCheckBox&>(*b.Groups().Items(0)->Items()[0]).SetChecked(true); }},
      {"narrower", [](TKyBar& b) { b.SetWidth(150); }},
      {"wider", [](TKyBar& b) { b.SetWidth(330); }},
      {"scale 1.5", [](TKyBar& b) { b.SetScale(1.5); }},
      {"scale 2", [](TKyBar& b) { b.SetScale(2); }},
      {"UTF-8", [](TKyBar&) { kyplat::SetTextEncoding(kyplat::TTextEncoding::Utf8); }},
      {"another engine", [](TKyBar&) { kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine()); }},
      {"an item hidden", [](TKyBar& b) { b.Groups().Items(0)->Items()[1]->SetVisible(false); }},
      {"a line inserted", [](TKyBar& b) {
         b.Groups().Items(1)->InsertLine(0, "Inserted: AVA Vans on the Yellow Way", kyplat::clBtnText, {}, true);
       }},
      {"a glyph", [](TKyBar& b) {
         dynamic_cast<TKyMenuItem&>(*b.Groups().Items(0)->Items()[1]).SetGlyph(Filled(40, 10, kyplat::clRed));
       }},
      {"a hot item", [](TKyBar& b) {
         TKyCustomItem::SetHotForTests(b, b.Groups().Items(1)->Items()[2].get());
       }},
  };
  for (const TChange& change : changes) {
    SCOPED_TRACE(change.name);
    kyplat::SetTextEncoding(kyplat::TTextEncoding::Windows1252);
    kyplat::InstallFontEngine(std::make_unique<TKerningEngine>());
    kyplat::TForm& f = MakeForm(800, 600);
    // Laid out and rendered, changed, laid out and rendered again.
    TKyBar& changed = NewBar(f);
    AddContent(changed);
    changed.Repaint();
    change.apply(changed);
    changed.UpdateLayout();
    changed.Repaint();
    const TLayoutShot after = Shot(changed);
    TKyCustomItem::SetHotForTests(changed, nullptr);

    // The same state built at once, with nothing remembered.
    ForgetTextMeasures();
    TKyBar& built = NewBar(f);
    built.SetLeft(400);
    built.BeginUpdate();
    AddContent(built);
    change.apply(built);
    built.EndUpdate();
    built.Repaint();
    EXPECT_TRUE(Shot(built) == after);
    TKyCustomItem::SetHotForTests(built, nullptr);
  }
}

}  // namespace
}  // namespace kybar::testing
