// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Saving and restoring the bar's state (pane_state.h).

#include "kybar/pane_state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/item.h"
#include "platform/controls/component.h"

namespace kybar {

namespace {

// Turns the bar's group states, scroll position and focus into a checksummed byte string and
// applies such a string again. SaveState appends the fields in a fixed order and seals them with
// Crc32; Parse reads them back in that same order, so the two must change together. Parse fills a
// TSavedState before RestoreState touches the bar, which is why a damaged string throws with
// nothing changed. GroupByKey serves both directions, so a key is written just for the group that
// a lookup would find.
constexpr std::string_view kMark = "KyPS";

// Works a byte at a time from a table of 256 remainders, built once at the first call. The bytes
// "123456789" give 0xCBF43926.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Writes seven bits at a time, low ones first, with the high bit set while more follow: 300
// becomes 0xAC 0x02. The test comes last so that zero still writes one byte.
void PutNumber(std::string& out, std::uint64_t n) {
  do {
    const auto low = static_cast<unsigned char>(n & 0x7Fu);
    n >>= 7;
    out.push_back(static_cast<char>(n != 0 ? low | 0x80u : low));
  } while (n != 0);
}

void PutText(std::string& out, const std::string& text) {
  PutNumber(out, text.size());
  out += text;
}

// Reads the parts of a string in order; every read checks what is left.
class TReader {
 public:
  explicit TReader(std::string_view bytes) : FBytes(bytes) {}

  // Takes at most ten bytes, enough for 64 bits; if the tenth still announces another, it throws.
  std::uint64_t Number(const char* what) {
    std::uint64_t n = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const unsigned char b = Byte(what);
      n |= std::uint64_t{b & 0x7Fu} << shift;
      if ((b & 0x80u) == 0) return n;
    }
    Fail(std::string(what) + " is not a number");
  }
  unsigned char Byte(const char* what) {
    if (FAt >= FBytes.size()) Fail(std::string("it ends before ") + what);
    return static_cast<unsigned char>(FBytes[FAt++]);
  }
  std::string Text(const char* what) {
    const std::uint64_t length = Number(what);
    // Compared with what is left rather than by adding to FAt, since a huge length would wrap the
    // sum. Past this test the length also fits std::size_t.
    if (length > FBytes.size() - FAt) Fail(std::string("it ends inside ") + what);
    std::string text(FBytes.substr(FAt, static_cast<std::size_t>(length)));
    FAt += static_cast<std::size_t>(length);
    return text;
  }
  bool AtEnd() const { return FAt == FBytes.size(); }
  // Static so that Parse can raise the same error before it has a reader.
  [[noreturn]] static void Fail(const std::string& why) {
    throw EKyPaneState("TKyBar::RestoreState: the saved state is damaged: " + why);
  }

 private:
  std::string_view FBytes;
  std::size_t FAt = 0;
};

// FocusKey is filled for kinds 1 and 2 and FocusItem for kind 2 alone; otherwise they keep their
// defaults.
struct TSavedState {
  std::vector<std::pair<std::string, bool>> Groups;
  int ScrollPosition = 0;
  int FocusKind = 0;
  std::string FocusKey;
  std::uint64_t FocusItem = 0;
};

TSavedState Parse(std::string_view bytes) {
  if (bytes.size() < kMark.size() || bytes.substr(0, kMark.size()) != kMark)
    throw EKyPaneState("TKyBar::RestoreState: not a saved pane state");
  // Mark, version and check take 9 bytes; with fewer, the check would overlap the fields before
  // it.
  if (bytes.size() < kMark.size() + 1 + 4) TReader::Fail("it is too short");
  const int version = static_cast<unsigned char>(bytes[kMark.size()]);
  // Tested ahead of the check, so a newer string is reported as newer even if its layout or check
  // differs.
  if (version > kPaneStateVersion) {
    throw EKyPaneState("TKyBar::RestoreState: the state was saved by a newer version (" +
                       std::to_string(version) + "); this one reads up to version " +
                       std::to_string(kPaneStateVersion));
  }
  if (version == 0) TReader::Fail("version 0 does not exist");
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  std::uint32_t check = 0;
  for (int i = 3; i >= 0; --i)
    check = (check << 8) | static_cast<unsigned char>(bytes[bytes.size() - 4 + static_cast<std::size_t>(i)]);
  if (Crc32(body) != check) TReader::Fail("its check does not match");

  // The reader sees neither mark, version nor check, so a wrong length cannot run into the check
  // bytes.
  TReader in(body.substr(kMark.size() + 1));
  TSavedState state;
  const std::uint64_t count = in.Number("the group count");
  // Nothing is reserved from the count: a false, huge one simply runs out of bytes and throws.
  for (std::uint64_t i = 0; i < count; ++i) {
    std::string key = in.Text("a group's key");
    const unsigned char open = in.Byte("a group's state");
    if (open > 1) TReader::Fail("a group's state is " + std::to_string(open));
    state.Groups.emplace_back(std::move(key), open == 1);
  }
  const std::uint64_t scroll = in.Number("the scroll position");
  // Held at the int limit before the cast: 3000000000 becomes 2147483647.
  state.ScrollPosition = scroll > INT32_MAX ? INT32_MAX : static_cast<int>(scroll);
  state.FocusKind = in.Byte("the focus");
  if (state.FocusKind > 2) TReader::Fail("the focus kind is " + std::to_string(state.FocusKind));
  if (state.FocusKind >= 1) state.FocusKey = in.Text("the focused group's key");
  if (state.FocusKind == 2) state.FocusItem = in.Number("the focused item");
  if (!in.AtEnd()) TReader::Fail("bytes follow its end");
  return state;
}

// The first group with the key wins, and an empty key finds none.
TKyGroup* GroupByKey(const TKyGroups& groups, const std::string& key) {
  if (key.empty()) return nullptr;
  for (int i = 0; i < groups.Count(); ++i)
    if (groups.Items(i)->Key() == key) return groups.Items(i);
  return nullptr;
}

}  // namespace

std::string TKyBar::SaveState() const {
  std::string out(kMark);
  out.push_back(static_cast<char>(kPaneStateVersion));
  std::vector<const TKyGroup*> keyed;
  for (int i = 0; FGroups != nullptr && i < FGroups->Count(); ++i) {
    const TKyGroup* g = FGroups->Items(i);
    if (!g->Key().empty() && GroupByKey(*FGroups, g->Key()) == g) keyed.push_back(g);
  }
  PutNumber(out, keyed.size());
  for (const TKyGroup* g : keyed) {
    PutText(out, g->Key());
    // Under a filter, the state the group goes back to.
    bool open = g->IsOpen();
    // The result can be ignored, because open keeps the group's present state when no saved one is
    // found.
    FilterSavedOpen(*g, open);
    out.push_back(open ? '\1' : '\0');
  }
  PutNumber(out, static_cast<std::uint64_t>(std::max(0, VertScrollBar().Position())));
  // An action button's focus is saved as its header's.
  const auto* focusAction = dynamic_cast<const TKyHeaderAction*>(FFocus);
  const auto* focusGroup =
      focusAction != nullptr ? focusAction->Group() : dynamic_cast<const TKyGroup*>(FFocus);
  const auto* focusItem = dynamic_cast<const TKyCustomItem*>(FFocus);
  const TKyGroup* owner = focusItem != nullptr ? focusItem->Group() : focusGroup;
  // A focus in a group that its key does not lead back to is saved as none; otherwise a restore
  // would focus another group.
  if (owner == nullptr || owner->Key().empty() || GroupByKey(*FGroups, owner->Key()) != owner) {
    out.push_back('\0');
  } else if (focusGroup != nullptr) {
    out.push_back('\1');
    PutText(out, owner->Key());
  } else {
    out.push_back('\2');
    PutText(out, owner->Key());
    PutNumber(out, static_cast<std::uint64_t>(std::max(0, owner->IndexOfItem(focusItem))));
  }
  const std::uint32_t check = Crc32(out);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((check >> (8 * i)) & 0xFFu));
  return out;
}

// Toggle may run handlers that destroy the bar or a group, so barAlive and the group's life token
// are tested after such calls, before either is used again.
void TKyBar::RestoreState(const std::string& state) {
  const TSavedState saved = Parse(state);
  if (FGroups == nullptr) return;
  const kyplat::TLifeGuard barAlive(this);
  const bool wasInstant = FInstantMotion;
  const bool wasRestoring = FRestoring;
  FInstantMotion = true;
  FRestoring = true;
  FStateChangedPending = false;
  for (const auto& [key, open] : saved.Groups) {
    TKyGroup* g = GroupByKey(*FGroups, key);
    if (g == nullptr) continue;
    const std::shared_ptr<const bool> alive = g->LifeToken();
    // A group in motion the other way turns first (as a click would), then
    // comes to rest where it is heading.
    if ((g->State() == gsExpanding || g->State() == gsCollapsing) && g->IsOpen() != open) {
      FInstantMotion = false;
      g->Toggle();
      if (!barAlive) return;
      FInstantMotion = true;
    }
    if (*alive) g->Settle();
    // Compared afresh, since the turn above may have done the work: a collapsing group saved as
    // open turns, settles open and is not toggled twice.
    if (barAlive && *alive && g->IsOpen() != open) g->Toggle();
    if (!barAlive) return;
  }
  FInstantMotion = wasInstant;
  // The layout has to follow the restored groups first, as the scroll position is clamped to the
  // content.
  UpdateLayout();
  VertScrollBar().SetPosition(saved.ScrollPosition);
  if (saved.FocusKind != 0) {
    // Looked up by key again, as handlers may have changed the groups meanwhile. A missing group,
    // an index past the end or a target outside the focus order leaves the focus as it is.
    if (TKyGroup* g = GroupByKey(*FGroups, saved.FocusKey)) {
      TKyBarObject* target = g;
      if (saved.FocusKind == 2)
        target = saved.FocusItem < static_cast<std::uint64_t>(g->ItemCount())
                     ? g->Items()[static_cast<std::size_t>(saved.FocusItem)].get()
                     : nullptr;
      const std::vector<TKyBarObject*> order = FocusOrder();
      if (target != nullptr && std::find(order.begin(), order.end(), target) != order.end()) {
        FFocus = target;
        FReportedFocus = target;
      }
    }
  }
  Repaint();
  if (!barAlive) return;
  FRestoring = wasRestoring;
  // Cleared after the toggles so that the one call below stands for the whole restore.
  FStateChangedPending = false;
  StateChanged();
}

}  // namespace kybar
