// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Saving and restoring the bar's state: the bytes, the round trip, keys that
// come and go, strings that are refused, and the change notification.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kybar_test.h"

namespace kybar::testing {
namespace {

// Four groups A, B, C, D (keys "a", "b", "c"; D none), each with one item 40
// high: open, each takes 32 + 56 + 8 = 96 rows; closed 40. The bar is 150
// high, so the content scrolls.
class PaneStateTest : public KyBarTest {
 protected:
  PaneStateTest() {
    bar = &MakeBar();
    bar->SetWidth(224);
    bar->SetHeight(150);
    bar->BeginUpdate();
    for (const char* caption : {"A", "B", "C", "D"}) {
      TKyGroup* g = bar->Groups().Add(caption, false);
      AddHeightItem(g, 40);
      if (caption[0] != 'D') g->SetKey(std::string(1, static_cast<char>(caption[0] + 32)));
    }
    bar->EndUpdate();
    bar->Repaint();
    bar->SetOnStateChanged([this](kyplat::TObject*) { ++changes; });
    bar->SetOnGroupToggled([this](kyplat::TObject*, TKyGroup* g, bool) { toggled += g->Caption(); });
  }
  TKyGroup* G(int i) const { return bar->Groups().Items(i); }
  std::string Open() const {
    std::string s;
    for (int i = 0; i < bar->Groups().Count(); ++i) s += G(i)->IsOpen() ? 'o' : 'c';
    return s;
  }
  int Scroll() const { return bar->VertScrollBar().Position(); }

  TKyBar* bar = nullptr;
  int changes = 0;
  std::string toggled;
};

// CRC-32 (IEEE), bit by bit.
std::uint32_t ReferenceCrc(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
  }
  return ~crc;
}

std::string WithCheck(std::string body) {
  const std::uint32_t crc = ReferenceCrc(body);
  for (int i = 0; i < 4; ++i) body.push_back(static_cast<char>((crc >> (8 * i)) & 0xFFu));
  return body;
}

TEST_F(PaneStateTest, TheStringHoldsTheKeyedGroupsTheScrollPositionAndTheFocus) {
  bar->SetAnimate(false);
  using namespace std::string_literals;
  EXPECT_EQ(bar->SaveState(), WithCheck("KyPS\1"s + "\3" + "\1a\1" + "\1b\1" + "\1c\1" + "\0"s + "\0"s));
  G(1)->Toggle();
  bar->VertScrollBar().SetPosition(130);
  bar->SetFocusObject(G(2));
  EXPECT_EQ(Scroll(), 130);
  // 130 is 0x82 0x01 in LEB128.
  EXPECT_EQ(bar->SaveState(), WithCheck("KyPS\1"s + "\3" + "\1a\1" + "\1b\0"s + "\1c\1" +
                                        "\x82\x01" + "\1\1c"));
  // A focused item: its group's key and its index; a group without a key
  // leaves the focus out; a second group with the same key is not saved.
  bar->SetFocusObject(G(3));
  G(3)->SetKey("a");
  EXPECT_EQ(bar->SaveState(), WithCheck("KyPS\1"s + "\3" + "\1a\1" + "\1b\0"s + "\1c\1" +
                                        "\x82\x01" + "\0"s));
  G(0)->SetKey("");
  EXPECT_EQ(bar->SaveState(), WithCheck("KyPS\1"s + "\3" + "\1b\0"s + "\1c\1" + "\1a\1" +
                                        "\x82\x01" + "\1\1a"));
}

TEST_F(PaneStateTest, RestoreBringsBackWhatWasSavedAtOnceWithOneNotification) {
  bar->SetAnimate(false);
  G(1)->Toggle();
  G(3)->Toggle();
  bar->VertScrollBar().SetPosition(60);
  bar->SetFocusObject(G(2));
  const std::string saved = bar->SaveState();
  G(1)->Toggle();
  G(0)->Toggle();  // A closed: the content is 40 + 96 + 96 + 40 + 8 high
  bar->SetFocusObject(G(0));
  bar->VertScrollBar().SetPosition(0);
  bar->SetAnimate(true);
  G(2)->Toggle();  // C in motion
  toggled.clear();
  changes = 0;

  bar->RestoreState(saved);
  EXPECT_EQ(Open(), "ococ");  // D keeps its own state
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(G(i)->Timer()->Enabled()) << i;
  EXPECT_EQ(G(2)->State(), gsExpanded);
  EXPECT_EQ(Scroll(), 60);
  EXPECT_EQ(bar->FocusObject(), G(2));
  // C came back to rest open (where it was before the motion): no toggle.
  EXPECT_EQ(toggled, "AB");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(bar->SaveState(), saved);

  // A refusing handler keeps its group; the rest is restored.
  bar->SetAnimate(false);
  G(1)->Toggle();
  bar->SetOnGroupToggling([this](kyplat::TObject*, TKyGroup* g, bool, bool& allow) {
    allow = g != G(1);
  });
  bar->RestoreState(saved);
  EXPECT_EQ(Open(), "oooc");
}

TEST_F(PaneStateTest, KeysThatCameOrWentAndAScrollPositionBeyondTheContent) {
  bar->SetAnimate(false);
  G(0)->Toggle();
  G(2)->Toggle();
  bar->VertScrollBar().SetPosition(1000);
  const int savedScroll = Scroll();
  const std::string saved = bar->SaveState();
  ASSERT_EQ(Open(), "coco");

  bar->Groups().Delete(1);                        // "b" goes
  TKyGroup* e = bar->Groups().Add("E", false);  // "e" comes
  e->SetKey("e");
  AddHeightItem(e, 40);
  bar->ExpandAll();
  bar->VertScrollBar().SetPosition(0);
  bar->RestoreState(saved);
  EXPECT_EQ(Open(), "ccoo");  // A, C closed again; D and E as they were
  EXPECT_EQ(Scroll(), std::min(savedScroll, bar->VertScrollBar().MaxPosition()));

  // A focus whose item is no longer there is not restored.
  using namespace std::string_literals;
  bar->SetFocusObject(G(1));
  bar->RestoreState(WithCheck("KyPS\1"s + "\0"s + "\0"s + "\2\1a\7"));
  EXPECT_EQ(bar->FocusObject(), G(1));
  EXPECT_EQ(Scroll(), 0);
}

TEST_F(PaneStateTest, ForeignDamagedAndNewerStringsAreRefusedAndChangeNothing) {
  bar->SetAnimate(false);
  G(1)->Toggle();
  const std::string good = bar->SaveState();
  G(1)->Toggle();
  bar->SetFocusObject(G(0));
  bar->VertScrollBar().SetPosition(40);
  changes = 0;
  toggled.clear();

  std::string flipped = good;
  flipped[7] = static_cast<char>(flipped[7] ^ 0x20);
  std::string newer = good;
  newer[4] = '\2';
  using namespace std::string_literals;
  struct Row {
    std::string bytes;
    const char* says;
  };
  std::vector<Row> rows = {
      {"", "not a saved pane state"},
      {"hello, world", "not a saved pane state"},
      {"KyPS\1", "damaged: it is too short"},
      {flipped, "damaged: its check does not match"},
      {good + "x", "damaged: its check does not match"},
      {newer, "newer version (2); this one reads up to version 1"},
      {WithCheck("KyPS\0"s), "damaged: version 0"},
      {WithCheck("KyPS\1"s + "\1\1a\1\0\0"s + "x"), "damaged: bytes follow its end"},
      {WithCheck("KyPS\1"s + "\1\5a\1\0\0"s), "damaged: it ends inside a group's key"},
      {WithCheck("KyPS\1"s + "\1\1a\3\0\0"s), "damaged: a group's state is 3"},
      {WithCheck("KyPS\1"s + "\0\0\5"s), "damaged: the focus kind is 5"},
      {WithCheck("KyPS\1"s + "\0\xFF\xFF"s), "damaged: it ends before the scroll position"},
  };
  // Every string cut short, with its check made again.
  for (std::size_t n = 5; n + 4 < good.size(); ++n)
    rows.push_back({WithCheck(good.substr(0, n)), "damaged: it ends"});
  for (const Row& row : rows) {
    try {
      bar->RestoreState(row.bytes);
      ADD_FAILURE() << "accepted: " << row.says;
    } catch (const EKyPaneState& e) {
      EXPECT_NE(std::string(e.what()).find(row.says), std::string::npos) << e.what() << " / " << row.says;
    }
    EXPECT_EQ(Open(), "oooo") << row.says;
    EXPECT_EQ(Scroll(), 40) << row.says;
    EXPECT_EQ(bar->FocusObject(), G(0)) << row.says;
  }
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(toggled, "");
}

TEST_F(PaneStateTest, EveryChangeASavedStateRecordsIsNotified) {
  bar->SetAnimate(false);
  G(0)->Toggle();  // a toggle
  EXPECT_EQ(changes, 1);
  backend.PressKey(kyplat::VK_TAB);  // the focus comes to the first header
  EXPECT_EQ(changes, 2);
  backend.PressKey(kyplat::VK_DOWN);  // B's header, in view
  EXPECT_EQ(changes, 3);
  // C's header slot (with the gap above its band) is rows 136 .. 176: the
  // bar scrolls to 26, and the focus moves.
  backend.PressKey(kyplat::VK_DOWN);
  EXPECT_EQ(Scroll(), 26);
  EXPECT_EQ(changes, 5);
  bar->VertScrollBar().SetPosition(10);  // the scroll position
  EXPECT_EQ(changes, 6);
  bar->SetAnimate(true);
  G(0)->Toggle();  // told when it comes to rest
  EXPECT_EQ(changes, 6);
  backend.Advance(2000);
  EXPECT_EQ(changes, 7);
}

}  // namespace
}  // namespace kybar::testing
