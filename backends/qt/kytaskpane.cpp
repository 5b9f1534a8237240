// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// KyTaskPane, KyTaskGroup, KyTaskItem: the Qt face over the model.
//
// Index
//   [SECTION] Pictures: QIcon / QPixmap to the model's bitmaps
//   [SECTION] KyTaskPanePrivate: handles, model hooks, the state watch
//   [SECTION] KyTaskItem
//   [SECTION] KyTaskGroup
//   [SECTION] KyTaskPane
//
// The handles hold every property; the model's objects are made from them.
// The model's items keep most of what they are made with for life (caption,
// hint, number, icon), so a change of one of those puts a new model item in
// the old one's place (KyTaskItem::rebuild); a check box's state, a progress
// bar's position and an item's visibility change in place.
//
// States the model changes by itself (a group opened by the pointer, a key
// or an assistive technology; a check box clicked) are read back by the
// state watch (KyTaskPanePrivate::watch): after each of the model's click
// reports at once, and after each of its layout passes when control is back
// in Qt's event loop. The handle remembers the state it last reported, so a
// change is reported once whichever way it is seen first.

#include "backends/qt/kytaskpane.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <typeinfo>
#include <unordered_map>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QHelpEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>
#include <QWhatsThis>

#include "backends/qt/qt_convert_p.h"
#include "backends/qt/qt_text.h"
#include "kybar/check_box.h"
#include "kybar/line_item.h"
#include "kybar/menu_item.h"
#include "kybar/metrics_p.h"
#include "kybar/picture_item.h"
#include "kybar/progress_item.h"
#include "kybar/scale.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/image_list.h"

namespace kyqt {

using kyplat::TBitmap;
using kyplat::TColor;

// ---------------------------------------------------------------------------
// [SECTION] Pictures
// ---------------------------------------------------------------------------

namespace {

// An image as a 24-bit bitmap, each pixel composed over the background by
// its alpha.
std::unique_ptr<TBitmap> ToBitmap(const QImage& source, const QColor& background) {
  if (source.isNull()) return nullptr;
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  auto bitmap = std::make_unique<TBitmap>(image.width(), image.height());
  const int br = background.red(), bg = background.green(), bb = background.blue();
  for (int y = 0; y < image.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    std::uint8_t* out = bitmap->ScanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = in[x];
      const int a = qAlpha(p);
      const auto mix = [a](int c, int under) { return (c * a + under * (255 - a) + 127) / 255; };
      out[3 * x] = static_cast<std::uint8_t>(mix(qBlue(p), bb));
      out[3 * x + 1] = static_cast<std::uint8_t>(mix(qGreen(p), bg));
      out[3 * x + 2] = static_cast<std::uint8_t>(mix(qRed(p), br));
    }
  }
  return bitmap;
}

// The icon's picture for a side of `side` device-independent pixels at a
// scale of `units` (kybar::kScaleOne is 1): the icon's own size for that many device pixels
// where it has one, else the nearest it has, brought to exactly
// ScaleLength(side) pixels.
QImage IconImage(const QIcon& icon, int side, int units, QIcon::Mode mode) {
  if (icon.isNull()) return {};
  const int device = kybar::ScaleLength(side, units);
  QPixmap pixmap = icon.pixmap(QSize(side, side), kybar::ScaleFactor(units), mode);
  QImage image = pixmap.toImage();
  if (image.isNull()) return {};
  if (image.size() != QSize(device, device))
    image = image.scaled(device, device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  if (image.size() != QSize(device, device)) {
    // Not square: centred on a transparent square.
    QImage square(device, device, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        square.setPixel(x + (device - image.width()) / 2, y + (device - image.height()) / 2,
                        image.pixel(x, y));
    image = square;
  }
  return image.convertToFormat(QImage::Format_ARGB32);
}

// The image and its mask (black where at least half opaque) for an image list.
void AddToList(kyplat::TImageList& list, const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  TBitmap picture(list.Width(), list.Height());
  TBitmap mask(list.Width(), list.Height());
  for (int y = 0; y < list.Height(); ++y) {
    std::uint8_t* p = picture.ScanLine(y);
    std::uint8_t* m = mask.ScanLine(y);
    for (int x = 0; x < list.Width(); ++x) {
      const QRgb c = x < argb.width() && y < argb.height() ? argb.pixel(x, y) : 0;
      p[3 * x] = static_cast<std::uint8_t>(qBlue(c));
      p[3 * x + 1] = static_cast<std::uint8_t>(qGreen(c));
      p[3 * x + 2] = static_cast<std::uint8_t>(qRed(c));
      const std::uint8_t v = qAlpha(c) >= 128 ? 0 : 255;
      m[3 * x] = m[3 * x + 1] = m[3 * x + 2] = v;
    }
  }
  list.Add(picture, &mask);
}

// A bitmap of any form as an image (24-bit, opaque).
QImage ToQImage(const TBitmap& source) {
  if (source.Width() <= 0 || source.Height() <= 0) return {};
  TBitmap rgb;
  rgb.Assign(source);
  rgb.SetPixelFormat(kyplat::TPixelFormat::pf24bit);
  QImage image(rgb.Width(), rgb.Height(), QImage::Format_RGB32);
  for (int y = 0; y < rgb.Height(); ++y) {
    const std::uint8_t* in = rgb.ScanLine(y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < rgb.Width(); ++x) out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
  }
  return image;
}

// One picture of an image list, transparent where the list's mask leaves
// the background: drawn over two backgrounds, the pixels that differ are
// not the picture's.
QImage FromList(const kyplat::TImageList& list, int index) {
  if (index < 0 || index >= list.Count()) return {};
  TBitmap black(list.Width(), list.Height());
  TBitmap white(list.Width(), list.Height());
  black.Canvas().Brush().SetColor(kyplat::clBlack);
  black.Canvas().FillRect(kyplat::TRect{0, 0, list.Width(), list.Height()});
  white.Canvas().Brush().SetColor(kyplat::clWhite);
  white.Canvas().FillRect(kyplat::TRect{0, 0, list.Width(), list.Height()});
  list.Draw(black.Canvas(), 0, 0, index);
  list.Draw(white.Canvas(), 0, 0, index);
  QImage image(list.Width(), list.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < list.Height(); ++y) {
    const std::uint8_t* b = black.ScanLine(y);
    const std::uint8_t* w = white.ScanLine(y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < list.Width(); ++x) {
      const bool same = b[3 * x] == w[3 * x] && b[3 * x + 1] == w[3 * x + 1] && b[3 * x + 2] == w[3 * x + 2];
      out[x] = same ? qRgb(b[3 * x + 2], b[3 * x + 1], b[3 * x]) : qRgba(0, 0, 0, 0);
    }
  }
  return image;
}

TColor ToTColor(const QColor& color) {
  return kyplat::RGB(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                     static_cast<std::uint8_t>(color.blue()));
}

// A picture given at a device pixel ratio (a QPixmap's own) measured in
// device-independent pixels, as the model lays pictures out.
QSize LogicalSize(const QPixmap& picture) {
  return (QSizeF(picture.size()) / picture.devicePixelRatio()).toSize();
}

// The picture for a bar at a scale of `units`: exactly ScaleLength of its
// device-independent size, from the pixels the picture has (a picture made
// for the screen's ratio is taken as it is, so it stays crisp).
QImage PictureForScale(const QPixmap& picture, int units) {
  const QSize logical = LogicalSize(picture);
  const QSize device(kybar::ScaleLength(logical.width(), units),
                     kybar::ScaleLength(logical.height(), units));
  QImage image = picture.toImage();
  if (!image.isNull() && image.size() != device)
    image = image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return image;
}

// A link that cannot be clicked: never hot (no hover look, no hand), no
// focus, nothing reported, and disabled to assistive technology; its icon
// is drawn in the disabled look.
class TDisabledLink final : public kybar::TKyMenuItem {
 public:
  using TKyMenuItem::TKyMenuItem;
  std::optional<kyplat::TCursor> HotCursor() const override { return std::nullopt; }
  bool CanBeHot() const override { return false; }
  bool CanFocus() const override { return false; }
  kybar::TKyActivation Activate() override { return {}; }
  kybar::TKyAccessibleState AccessibleState() const override {
    kybar::TKyAccessibleState state = TKyMenuItem::AccessibleState();
    state.Focusable = false;
    state.Disabled = true;
    return state;
  }
};

// The model's group item as it is made for a handle.
constexpr int kItemIconSide = 16;
constexpr int kGroupIconSide = 32;

// A text compared as QAbstractItemModel::match compares.
bool Matches(const QString& value, const QString& text, Qt::MatchFlags flags) {
  const Qt::CaseSensitivity cs =
      flags.testFlag(Qt::MatchCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
  switch (flags.toInt() & Qt::MatchTypeMask) {
    case Qt::MatchContains:
      return value.contains(text, cs);
    case Qt::MatchStartsWith:
      return value.startsWith(text, cs);
    case Qt::MatchEndsWith:
      return value.endsWith(text, cs);
    case Qt::MatchFixedString:
      return value.compare(text, cs) == 0;
    case Qt::MatchRegularExpression:
    case Qt::MatchWildcard: {
      const QRegularExpression::PatternOptions options =
          cs == Qt::CaseSensitive ? QRegularExpression::NoPatternOption
                                  : QRegularExpression::CaseInsensitiveOption;
      const QString pattern = (flags.toInt() & Qt::MatchTypeMask) == Qt::MatchWildcard
                                  ? QRegularExpression::wildcardToRegularExpression(text)
                                  : text;
      const QRegularExpression rx(pattern, options);
      return rx.isValid() && rx.match(value).hasMatch();
    }
    default:  // Qt::MatchExactly
      return value == text;
  }
}

// The handles of a list in the model's order: `model` is the model's list,
// `handleFor` gives (or makes) each object's handle; a handle of `face`
// that has no model object (one the model refused) keeps its place after
// the handle it followed.
template <class H, class M, class HasModel, class F>
QList<H*> Merged(const QList<H*>& face, const std::vector<M*>& model, HasModel hasModel, F handleFor) {
  QList<H*> out;
  std::vector<std::pair<H*, H*>> loose;  // (handle, the handle before it)
  H* before = nullptr;
  for (H* h : face) {
    if (!hasModel(h)) loose.emplace_back(h, before);
    else before = h;
  }
  const auto after = [&](H* h) {
    for (const auto& [l, b] : loose)
      if (b == h) out << l;
  };
  after(nullptr);
  for (M* m : model) {
    H* h = handleFor(m);
    out << h;
    after(h);
  }
  // Loose handles whose predecessor left the model go at the end.
  for (const auto& [l, b] : loose)
    if (!out.contains(l)) out << l;
  return out;
}

}  // namespace

// What an item made through the model's API had that has no property of the
// handle: kept for the model item made again (KyTaskItem::rebuild).
struct KyTaskItemOrigin {
  int ImageIndex = -1;                   // a link's icon in the bar's ItemIcons
  std::unique_ptr<TBitmap> Glyph;        // a link's own glyph
  std::optional<TColor> LineColor;       // a text line's colour (system colours too)
  kyplat::TFontStyles LineStyle;         // a text line's styles but bold
  TColor FrameColor = kyplat::cl3DDkShadow;
  TColor BarColor = kyplat::clBtnShadow;
};

// ---------------------------------------------------------------------------
// [SECTION] KyTaskPanePrivate
// ---------------------------------------------------------------------------

class KyTaskPanePrivate {
 public:
  explicit KyTaskPanePrivate(KyTaskPane* pane) : q(pane) {}

  kybar::TKyBar& bar() const { return q->Bar(); }

  // False once the QApplication went before the pane (TKyBarWidget).
  bool hasModel() const { return q->HasModel(); }

  // Runs changes of the model as one: inside an update of the program's
  // own they wait for its end; else the bar lays out and repaints once.
  // No slot of the program runs in between (see changing). While the pane
  // is hidden (content built before its window shows) the update stays
  // open until something needs the layout (settle): the size hints, a
  // rectangle, the saved state, showing, or the next turn of the event
  // loop; so that building n items lays out once, not n times.
  template <class F>
  void batch(F&& body) {
    if (!hasModel()) {
      body();  // the handles' lists alone
      return;
    }
    const TCount inside(changing);
    kybar::TKyBar& b = bar();
    // The face's own changes keep every model object with its handle: when
    // nothing was left to take in before, nothing is after (no walk of the
    // lists at the next look).
    const bool adoptedAll = adoptedAt == b.ListChanges();
    const bool own = !b.Updating();
    if (own) b.BeginUpdate();
    body();
    if (adoptedAll) adoptedAt = b.ListChanges();
    if (!own) return;
    if (!q->isVisible() && hasModel()) {
      deferred = true;
      if (!settlePending) {
        settlePending = true;
        QTimer::singleShot(0, q, [this] {
          settlePending = false;
          settle();
        });
      }
      return;
    }
    b.EndUpdate();
    b.Repaint();
  }
  // The update a hidden pane's changes left open, ended: the bar lays out
  // and repaints.
  void settle() {
    if (!deferred) return;
    deferred = false;
    if (!hasModel()) return;
    kybar::TKyBar& b = bar();
    if (!b.Updating()) return;  // the program ended it meanwhile
    const TCount inside(changing);
    b.EndUpdate();
    b.Repaint();
  }

  // A counter up for as long as the object lives.
  struct TCount {
    explicit TCount(int& count) : Count(count) { ++Count; }
    ~TCount() { --Count; }
    TCount(const TCount&) = delete;
    TCount& operator=(const TCount&) = delete;
    int& Count;
  };
  // Up while the face builds a handle's model group: a group added closed
  // is closed at once, and that is no toggle of the program's (nothing is
  // asked or reported).
  int building = 0;
  // Up while the face is inside a change of its own (batch): a program's
  // slot run from there could delete what the face is still working on, so
  // what the model reports meanwhile waits for the event loop.
  int changing = 0;
  bool statePending = false;
  bool deferred = false;       // batch left the bar's update open
  bool settlePending = false;  // and asked the event loop to end it

  // ---- Handles ----
  void attachGroup(KyTaskGroup* group, int index);
  void detachGroup(KyTaskGroup* group, bool freeModel);
  void attachItem(KyTaskItem* item, int index);
  void detachItem(KyTaskItem* item, bool freeModel);
  // Where a handle at face index `index` goes in the model's list: before
  // the model object of the handle now at that index, else at the end.
  int modelGroupIndex(int index) const;
  static int modelItemIndex(const KyTaskGroup* group, int index);
  // A model object freed behind the face's back.
  void objectFreed(const kyplat::TObject* object);
  // Handles for what the model holds that has none (content made through
  // the model's API), and the lists in the model's order; nothing to do
  // unless the model's lists changed since the last look.
  void adopt();
  KyTaskGroup* adoptGroup(kybar::TKyGroup* model);
  KyTaskItem* adoptItem(KyTaskGroup* group, kybar::TKyCustomItem* model);

  KyTaskItem* itemOf(const kyplat::TObject* object) const {
    auto found = handles.find(object);
    return found == handles.end() ? nullptr : qobject_cast<KyTaskItem*>(found->second);
  }
  KyTaskGroup* groupOf(const kyplat::TObject* object) const {
    auto found = handles.find(object);
    return found == handles.end() ? nullptr : qobject_cast<KyTaskGroup*>(found->second);
  }

  // ---- Pictures ----
  // The group icons as image lists (base 32 x 32 and one at the scale),
  // each group's index set again.
  void refreshGroupIcons();
  std::unique_ptr<TBitmap> itemGlyph(const KyTaskItem& item) const;
  std::unique_ptr<TBitmap> watermarkFor(const KyTaskGroup& group) const;
  // The group's watermark (its own or the pane's) to its model group: the
  // picture at its device-independent size, and for the bar's scale.
  void applyWatermark(const KyTaskGroup& group) const;
  // The skin strip for the bar's scale (none at 1).
  void applySkinSizes() const;
  // Everything drawn at the scale made again for a new one.
  void scaleChanged();
  QColor bodyColor() const { return ToQColor(bar().BodyColor()); }

  // ---- States ----
  // Reports what the model changed by itself (see the file's head). Stops
  // when a handler deletes the pane.
  void watch();
  void watchSoon();
  // One check box's state read back; false when the pane went meanwhile.
  bool watchItem(KyTaskItem* item);
  // The handle's own signal, then the pane's (unless a slot deleted the
  // handle); false when the pane went meanwhile.
  bool reportToggled(KyTaskItem* item, bool checked);
  bool reportClicked(KyTaskItem* item);
  bool reportExpanded(KyTaskGroup* group, bool expanded);
  void clicked(int id);
  void laidOut();
  // The widget's font as the bar's: at the default (no font set on the
  // widget or a parent) the model's own face and height.
  void applyFont();

  KyTaskPane* q;
  std::unordered_map<const kyplat::TObject*, QObject*> handles;
  std::unique_ptr<kyplat::TImageList> groupIcons;
  std::unique_ptr<kyplat::TImageList> groupIconsScaled;
  int madeUnits = kybar::kScaleOne;  // the scale the pictures were made for
  bool watchPending = false;
  bool scalePending = false;
  bool adopting = false;
  std::uint64_t adoptedAt = std::numeric_limits<std::uint64_t>::max();
  kyplat::TNotifyEvent baseResize;
};

int KyTaskPanePrivate::modelGroupIndex(int index) const {
  const kybar::TKyGroups& groups = bar().Groups();
  for (int i = index; i < q->FGroups.size(); ++i) {
    const KyTaskGroup* g = q->FGroups[i];
    if (g->FModel != nullptr) return groups.IndexOf(g->FModel);
  }
  return groups.Count();
}

int KyTaskPanePrivate::modelItemIndex(const KyTaskGroup* group, int index) {
  for (int i = index; i < group->FItems.size(); ++i) {
    const KyTaskItem* item = group->FItems[i];
    if (item->FModel != nullptr) return group->FModel->IndexOfItem(item->FModel);
  }
  return group->FModel->ItemCount();
}

void KyTaskPanePrivate::attachGroup(KyTaskGroup* group, int index) {
  if (!hasModel()) return;
  kybar::TKyBar& b = bar();
  kybar::TKyGroup* model = b.Groups().Insert(modelGroupIndex(index), ToKy(group->FTitle), group->FSpecial);
  group->FModel = model;
  model->SetKey(ToKy(group->FKey));
  handles[model] = group;
  group->applyHeader();
  if (!group->FExpanded) {
    // Closed at once, without the animation and without a report.
    const TCount quiet(building);
    const bool animate = b.Animate();
    b.SetAnimate(false);
    model->Toggle();
    b.SetAnimate(animate);
  }
  applyWatermark(*group);
  for (int i = 0; i < group->FItems.size(); ++i) attachItem(group->FItems[i], i);
}

void KyTaskPanePrivate::detachGroup(KyTaskGroup* group, bool freeModel) {
  for (KyTaskItem* item : group->FItems) detachItem(item, false);
  if (group->FModel == nullptr) return;
  kybar::TKyGroup* model = group->FModel;
  handles.erase(model);
  group->FModel = nullptr;
  if (freeModel) {
    const int at = bar().Groups().IndexOf(model);
    if (at >= 0) bar().Groups().Delete(at);
  }
}

void KyTaskPanePrivate::attachItem(KyTaskItem* item, int index) {
  KyTaskGroup* group = item->FGroup;
  kybar::TKyGroup* g = group->FModel;
  if (g == nullptr) return;
  kybar::TKyBar& b = bar();
  const int at = modelItemIndex(group, index + 1);
  const std::string text = ToKy(item->FText);
  const std::string hint = ToKy(item->FToolTip);
  kybar::TKyCustomItem* made = nullptr;
  switch (item->FKind) {
    case KyTaskItem::Link: {
      // Menu items need an item image list (of any icons); the widget
      // gives the bar an empty one.
      if (b.ItemIcons() == nullptr) return;
      const KyTaskItemOrigin* origin = item->FIcon.isNull() ? item->FOrigin.get() : nullptr;
      const int image = origin != nullptr ? origin->ImageIndex : -1;
      kybar::TKyMenuItem* link = nullptr;
      if (item->FEnabled) {
        link = g->InsertItem(at, text, hint, item->FId, image);
      } else {
        auto disabled = std::make_unique<TDisabledLink>(g, text, hint, item->FId, image);
        link = disabled.get();
        g->InsertCustomItem(at, std::move(disabled));
      }
      if (link != nullptr && origin != nullptr && origin->Glyph != nullptr) {
        auto glyph = std::make_unique<TBitmap>();
        glyph->Assign(*origin->Glyph);
        link->SetGlyph(std::move(glyph));
      } else if (link != nullptr) {
        link->SetGlyph(itemGlyph(*item));
      }
      made = link;
      break;
    }
    case KyTaskItem::CheckBox:
      made = g->InsertCheckBox(at, text, hint, item->FId, item->FChecked, item->FEnabled, item->FFlat);
      break;
    case KyTaskItem::TextLine: {
      const KyTaskItemOrigin* origin = item->FOrigin.get();
      kyplat::TFontStyles style = origin != nullptr ? origin->LineStyle : kyplat::TFontStyles{};
      if (item->FBold) style.Include(kyplat::fsBold);
      TColor colour = item->FColor.isValid() ? ToTColor(item->FColor) : kyplat::clBtnText;
      if (origin != nullptr && origin->LineColor) colour = *origin->LineColor;
      made = g->InsertLine(at, text, colour, style, item->FWordWrap);
      break;
    }
    case KyTaskItem::Picture: {
      auto picture = ToBitmap(item->FPicture.toImage(), bodyColor());
      made = g->InsertPicture(at, picture.get());
      break;
    }
    case KyTaskItem::ProgressBar: {
      const KyTaskItemOrigin* origin = item->FOrigin.get();
      made = g->InsertProgressBar(at, item->FMinimum, item->FMaximum, item->FValue, item->FBarHeight,
                                  origin != nullptr ? origin->FrameColor : kyplat::cl3DDkShadow,
                                  origin != nullptr ? origin->BarColor : kyplat::clBtnShadow);
      break;
    }
    case KyTaskItem::Custom:
      // Made by the program through the model: the face cannot make it again.
      return;
  }
  if (made == nullptr) return;
  item->FModel = made;
  handles[made] = item;
  if (!item->FVisible) made->SetVisible(false);
}

void KyTaskPanePrivate::detachItem(KyTaskItem* item, bool freeModel) {
  if (item->FModel == nullptr) return;
  kybar::TKyCustomItem* model = item->FModel;
  handles.erase(model);
  item->FModel = nullptr;
  if (freeModel) {
    kybar::TKyGroup* g = model->Group();
    const int at = g->IndexOfItem(model);
    if (at >= 0) g->DeleteItem(at);
  }
}

void KyTaskPanePrivate::objectFreed(const kyplat::TObject* object) {
  auto found = handles.find(object);
  if (found == handles.end()) return;
  QObject* handle = found->second;
  handles.erase(found);
  if (auto* item = qobject_cast<KyTaskItem*>(handle)) {
    item->FModel = nullptr;
    if (item->FGroup != nullptr) item->FGroup->FItems.removeOne(item);
    item->FGroup = nullptr;
    item->setParent(nullptr);
    item->deleteLater();
  } else if (auto* group = qobject_cast<KyTaskGroup*>(handle)) {
    group->FModel = nullptr;
    for (KyTaskItem* i : group->FItems) {
      if (i->FModel != nullptr) handles.erase(i->FModel);
      i->FModel = nullptr;
    }
    q->FGroups.removeOne(group);
    group->FPane = nullptr;
    group->setParent(nullptr);
    group->deleteLater();
  }
}

void KyTaskPanePrivate::adopt() {
  if (!hasModel() || adopting) return;
  kybar::TKyBar& b = bar();
  if (b.ListChanges() == adoptedAt) return;
  adopting = true;
  const kybar::TKyGroups& groups = b.Groups();
  std::vector<kybar::TKyGroup*> modelGroups;
  modelGroups.reserve(static_cast<std::size_t>(groups.Count()));
  for (int i = 0; i < groups.Count(); ++i) modelGroups.push_back(groups.Items(i));
  q->FGroups = Merged(q->FGroups, modelGroups, [](const KyTaskGroup* g) { return g->FModel != nullptr; },
                      [&](kybar::TKyGroup* m) {
    KyTaskGroup* g = groupOf(m);
    return g != nullptr ? g : adoptGroup(m);
  });
  for (KyTaskGroup* g : q->FGroups) {
    if (g->FModel == nullptr) continue;
    std::vector<kybar::TKyCustomItem*> modelItems;
    modelItems.reserve(g->FModel->Items().size());
    for (const auto& item : g->FModel->Items()) modelItems.push_back(item.get());
    g->FItems = Merged(g->FItems, modelItems, [](const KyTaskItem* i) { return i->FModel != nullptr; },
                       [&](kybar::TKyCustomItem* m) {
      KyTaskItem* item = itemOf(m);
      return item != nullptr ? item : adoptItem(g, m);
    });
  }
  adoptedAt = b.ListChanges();
  adopting = false;
}

KyTaskGroup* KyTaskPanePrivate::adoptGroup(kybar::TKyGroup* model) {
  auto* g = new KyTaskGroup(ToQt(model->Caption()));
  g->FSpecial = model->Special();
  g->FExpanded = model->IsOpen();
  g->FKey = ToQt(model->Key());
  g->FBadge = ToQt(model->Badge());
  g->FAttention = model->Attention();
  // The buttons by their hints and numbers; their icons stay the model's.
  for (int k = 0; k < model->HeaderActionCount(); ++k) {
    const kybar::TKyHeaderAction* action = model->HeaderAction(k);
    g->FActions.append({QIcon(), ToQt(action->Hint()), action->Id(), QString()});
  }
  if (const TBitmap* background = model->Background()) g->FWatermark = QPixmap::fromImage(ToQImage(*background));
  g->FPane = q;
  g->FModel = model;
  g->setParent(q);
  handles[model] = g;
  return g;
}

KyTaskItem* KyTaskPanePrivate::adoptItem(KyTaskGroup* group, kybar::TKyCustomItem* model) {
  // By the exact class: a kind of the program's own (derived from one of
  // the library's or not) is made again by nobody but the program.
  const std::type_info& type = typeid(*model);
  KyTaskItem::Kind kind = KyTaskItem::Custom;
  if (type == typeid(kybar::TKyMenuItem)) kind = KyTaskItem::Link;
  else if (type == typeid(kybar::TKyCheckBox)) kind = KyTaskItem::CheckBox;
  else if (type == typeid(kybar::TKyLine)) kind = KyTaskItem::TextLine;
  else if (type == typeid(kybar::TKyBmp)) kind = KyTaskItem::Picture;
  else if (type == typeid(kybar::TKyProgressBar)) kind = KyTaskItem::ProgressBar;
  auto* item = new KyTaskItem(kind);
  auto origin = std::make_unique<KyTaskItemOrigin>();
  switch (kind) {
    case KyTaskItem::Link:
    case KyTaskItem::CheckBox: {
      const auto* link = static_cast<const kybar::TKyMenuItem*>(model);
      item->FText = ToQt(link->Caption());
      item->FToolTip = ToQt(link->Hint());
      item->FId = link->Id();
      origin->ImageIndex = link->ImageIndex();
      if (link->Glyph() != nullptr) {
        origin->Glyph = std::make_unique<TBitmap>();
        origin->Glyph->Assign(*link->Glyph());
      }
      if (kind == KyTaskItem::CheckBox) {
        const auto* box = static_cast<const kybar::TKyCheckBox*>(model);
        item->FChecked = box->Checked();
        item->FEnabled = box->Enabled();
        item->FFlat = box->Flat();
      }
      break;
    }
    case KyTaskItem::TextLine: {
      const auto* line = static_cast<const kybar::TKyLine*>(model);
      item->FText = ToQt(line->Text());
      item->FBold = line->FontStyle().Contains(kyplat::fsBold);
      item->FWordWrap = line->WordWrap();
      origin->LineStyle = line->FontStyle() - kyplat::fsBold;
      if (line->Color() != kyplat::clBtnText) {
        origin->LineColor = line->Color();
        item->FColor = ToQColor(line->Color());
      }
      break;
    }
    case KyTaskItem::Picture:
      if (const TBitmap* picture = static_cast<const kybar::TKyBmp*>(model)->Bitmap())
        item->FPicture = QPixmap::fromImage(ToQImage(*picture));
      break;
    case KyTaskItem::ProgressBar: {
      const auto* progress = static_cast<const kybar::TKyProgressBar*>(model);
      item->FMinimum = progress->Min();
      item->FMaximum = progress->Max();
      item->FValue = progress->Position();
      item->FBarHeight = progress->BarHeight();
      origin->FrameColor = progress->FrameColor();
      origin->BarColor = progress->BarColor();
      break;
    }
    case KyTaskItem::Custom:
      item->FText = ToQt(model->AccessibleName());
      break;
  }
  item->FVisible = model->VisibleSet();
  item->FOrigin = std::move(origin);
  item->FGroup = group;
  item->FModel = model;
  item->setParent(group);
  handles[model] = item;
  return item;
}

std::unique_ptr<TBitmap> KyTaskPanePrivate::itemGlyph(const KyTaskItem& item) const {
  const QIcon::Mode mode = item.FEnabled ? QIcon::Normal : QIcon::Disabled;
  const QImage image = IconImage(item.FIcon, kItemIconSide, bar().ScaleUnits(), mode);
  return ToBitmap(image, bodyColor());
}

std::unique_ptr<TBitmap> KyTaskPanePrivate::watermarkFor(const KyTaskGroup& group) const {
  const QPixmap& picture = group.FWatermark.isNull() ? q->FWatermark : group.FWatermark;
  if (picture.isNull()) return nullptr;
  // The model lays the watermark out in the window's pixels: the picture at
  // its device-independent size.
  return ToBitmap(PictureForScale(picture, kybar::kScaleOne), bodyColor());
}

void KyTaskPanePrivate::applyWatermark(const KyTaskGroup& group) const {
  if (group.FModel == nullptr) return;
  group.FModel->SetBackground(watermarkFor(group).get());
  // At a scale the picture's own pixels, not the 1x picture enlarged.
  const QPixmap& picture = group.FWatermark.isNull() ? q->FWatermark : group.FWatermark;
  const int units = bar().ScaleUnits();
  if (picture.isNull() || units == kybar::kScaleOne) return;
  const auto scaled = ToBitmap(PictureForScale(picture, units), bodyColor());
  if (scaled) group.FModel->SetBackgroundSizes({scaled.get()});
}

void KyTaskPanePrivate::applySkinSizes() const {
  kybar::TKyBar& b = bar();
  const int units = b.ScaleUnits();
  if (q->FSkin.isNull() || units == kybar::kScaleOne) {
    b.SetSkinSizes({});
    return;
  }
  const auto strip = ToBitmap(PictureForScale(q->FSkin, units), Qt::white);
  if (strip) b.SetSkinSizes({strip.get()});
}

void KyTaskPanePrivate::refreshGroupIcons() {
  if (!hasModel()) return;
  kybar::TKyBar& b = bar();
  const int units = b.ScaleUnits();
  const bool any = std::any_of(q->FGroups.begin(), q->FGroups.end(),
                               [](const KyTaskGroup* g) { return !g->FIcon.isNull(); });
  if (!any && groupIcons == nullptr) return;
  // Groups made through the model with an icon of the program's own list
  // keep it as an icon of theirs: the list is about to be the face's.
  const kyplat::TImageList* current = b.GroupIcons();
  if (current != nullptr && current != groupIcons.get()) {
    for (KyTaskGroup* g : q->FGroups)
      if (g->FModel != nullptr && g->FIcon.isNull() && g->FModel->ImageIndex() >= 0) {
        const QImage image = FromList(*current, g->FModel->ImageIndex());
        if (!image.isNull()) g->FIcon = QIcon(QPixmap::fromImage(image));
      }
  }
  auto base = std::make_unique<kyplat::TImageList>(kGroupIconSide, kGroupIconSide);
  std::unique_ptr<kyplat::TImageList> scaled;
  const int side = kybar::ScaleLength(kGroupIconSide, units);
  if (units != kybar::kScaleOne) scaled = std::make_unique<kyplat::TImageList>(side, side);
  for (KyTaskGroup* g : q->FGroups) {
    if (g->FModel == nullptr) continue;
    if (g->FIcon.isNull()) {
      g->FModel->SetImageIndex(-1);
      continue;
    }
    g->FModel->SetImageIndex(base->Count());
    AddToList(*base, IconImage(g->FIcon, kGroupIconSide, kybar::kScaleOne, QIcon::Normal));
    if (scaled) AddToList(*scaled, IconImage(g->FIcon, kGroupIconSide, units, QIcon::Normal));
  }
  // The lists are handed over before the old ones go.
  std::vector<kyplat::TImageList*> sizes;
  if (scaled) sizes.push_back(scaled.get());
  b.SetGroupIcons(base.get());
  b.SetGroupIconSizes(sizes);
  groupIcons = std::move(base);
  groupIconsScaled = std::move(scaled);
}

void KyTaskPanePrivate::scaleChanged() {
  scalePending = false;
  if (!hasModel()) return;
  kybar::TKyBar& b = bar();
  if (b.ScaleUnits() == madeUnits) return;
  madeUnits = b.ScaleUnits();
  batch([&] {
    refreshGroupIcons();
    for (KyTaskGroup* g : q->FGroups) g->applyHeader(true);
    // Watermarks and the skin from their own pixels at the new scale.
    for (KyTaskGroup* g : q->FGroups) applyWatermark(*g);
    applySkinSizes();
    for (KyTaskGroup* g : q->FGroups)
      for (KyTaskItem* item : g->FItems)
        if (item->FKind == KyTaskItem::Link && item->FModel != nullptr && !item->FIcon.isNull())
          static_cast<kybar::TKyMenuItem*>(item->FModel)->SetGlyph(itemGlyph(*item));
  });
}

bool KyTaskPanePrivate::watchItem(KyTaskItem* item) {
  auto* box = dynamic_cast<kybar::TKyCheckBox*>(item->FModel);
  if (box == nullptr || box->Checked() == item->FChecked) return true;
  item->FChecked = box->Checked();
  return reportToggled(item, item->FChecked);
}

bool KyTaskPanePrivate::reportToggled(KyTaskItem* item, bool checked) {
  const QPointer<KyTaskPane> alive(q);
  const QPointer<KyTaskItem> handle(item);
  Q_EMIT item->toggled(checked);
  if (alive && handle) Q_EMIT q->itemToggled(item, checked);
  return !alive.isNull();
}

bool KyTaskPanePrivate::reportClicked(KyTaskItem* item) {
  const QPointer<KyTaskPane> alive(q);
  const QPointer<KyTaskItem> handle(item);
  Q_EMIT item->clicked();
  if (alive && handle) Q_EMIT q->itemClicked(item);
  return !alive.isNull();
}

bool KyTaskPanePrivate::reportExpanded(KyTaskGroup* group, bool expanded) {
  const QPointer<KyTaskPane> alive(q);
  const QPointer<KyTaskGroup> handle(group);
  Q_EMIT group->expandedChanged(expanded);
  if (alive && handle) Q_EMIT q->groupExpandedChanged(group, expanded);
  return !alive.isNull();
}

void KyTaskPanePrivate::watch() {
  watchPending = false;
  if (!hasModel()) return;
  adopt();
  const QPointer<KyTaskPane> alive(q);
  const QList<QPointer<KyTaskGroup>> groups(q->FGroups.begin(), q->FGroups.end());
  for (const QPointer<KyTaskGroup>& g : groups) {
    if (!alive) return;
    if (g.isNull() || g->FModel == nullptr || g->FPane != q) continue;
    const bool open = g->FModel->IsOpen();
    if (open != g->FExpanded) {
      g->FExpanded = open;
      if (!reportExpanded(g, open)) return;
    }
    if (g.isNull()) continue;
    const QList<QPointer<KyTaskItem>> items(g->FItems.begin(), g->FItems.end());
    for (const QPointer<KyTaskItem>& item : items)
      if (!item.isNull() && item->FGroup == g && !watchItem(item)) return;
  }
}

void KyTaskPanePrivate::watchSoon() {
  if (watchPending) return;
  watchPending = true;
  QTimer::singleShot(0, q, [this] { watch(); });
}

void KyTaskPanePrivate::clicked(int id) {
  const QPointer<KyTaskPane> alive(q);
  // An item made through the model and clicked before anything asked for
  // its handle: a check box's state read now is already the new one.
  const bool known = itemOf(bar().Activating()) != nullptr;
  adopt();
  QPointer<KyTaskItem> item = itemOf(bar().Activating());
  if (item != nullptr && !known && item->FKind == KyTaskItem::CheckBox &&
      !reportToggled(item, item->FChecked))
    return;
  if (item != nullptr && !watchItem(item)) return;
  if (item != nullptr && !reportClicked(item)) return;
  Q_EMIT q->idClicked(id);
}

void KyTaskPanePrivate::laidOut() {
  // A group toggled by the pointer, a key or an assistive technology (and
  // every animation frame) ends in a layout pass.
  watchSoon();
  if (bar().ScaleUnits() != madeUnits && !scalePending) {
    scalePending = true;
    QTimer::singleShot(0, q, [this] { scaleChanged(); });
  }
}

void KyTaskPanePrivate::applyFont() {
  if (!hasModel()) return;
  kybar::TKyBar& b = bar();
  kybar::TFlickerFreePaintBox* box = b.PaintBox();
  if (box == nullptr) return;
  const QFont font = q->font();
  if (font.resolveMask() == 0 && !q->testAttribute(Qt::WA_SetFont)) {
    box->ResetBufferFont();
  } else {
    const int pixels = std::max(1, QFontInfo(font).pixelSize());
    box->SetBufferFont(font.family().toStdString(), -pixels);
  }
  if (!b.Updating()) {
    b.UpdateLayout();
    b.Repaint();
  }
}

// ---------------------------------------------------------------------------
// [SECTION] KyTaskItem
// ---------------------------------------------------------------------------

KyTaskItem::KyTaskItem(Kind kind, const QString& text, QObject* parent)
    : QObject(parent), FKind(kind), FText(text) {}

KyTaskItem::~KyTaskItem() {
  if (FGroup == nullptr) return;
  KyTaskGroup* group = FGroup;
  group->FItems.removeOne(this);
  FGroup = nullptr;
  if (FModel != nullptr && group->FPane != nullptr) {
    KyTaskPanePrivate& d = *group->FPane->d;
    d.batch([&] { d.detachItem(this, true); });
  }
}

KyTaskPane* KyTaskItem::pane() const { return FGroup != nullptr ? FGroup->FPane : nullptr; }

int KyTaskItem::index() const { return FGroup != nullptr ? FGroup->indexOf(this) : -1; }

void KyTaskItem::rebuild() {
  KyTaskPane* p = pane();
  if (p == nullptr || FModel == nullptr || FKind == Custom) return;
  KyTaskPanePrivate& d = *p->d;
  kybar::TKyBar& bar = d.bar();
  const bool focused = bar.FocusObject() == FModel;
  const int at = index();
  d.batch([&] {
    d.detachItem(this, true);
    d.attachItem(this, at);
  });
  if (focused && FModel != nullptr && FModel->CanFocus()) bar.SetFocusObject(FModel);
}

void KyTaskItem::setText(const QString& text) {
  if (text == FText) return;
  FText = text;
  rebuild();
}

void KyTaskItem::setToolTip(const QString& toolTip) {
  if (toolTip == FToolTip) return;
  FToolTip = toolTip;
  rebuild();
}

void KyTaskItem::setWhatsThis(const QString& whatsThis) { FWhatsThis = whatsThis; }

void KyTaskItem::setIcon(const QIcon& icon) {
  FIcon = icon;
  if (FKind != Link) return;
  if (FOrigin != nullptr) {
    // The icon set replaces the model's.
    FOrigin->ImageIndex = -1;
    FOrigin->Glyph.reset();
  }
  rebuild();
}

void KyTaskItem::setId(int id) {
  if (id == FId) return;
  FId = id;
  rebuild();
}

void KyTaskItem::setEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  rebuild();
}

void KyTaskItem::setChecked(bool checked) {
  if (FKind != CheckBox || checked == FChecked) return;
  FChecked = checked;
  if (auto* box = dynamic_cast<kybar::TKyCheckBox*>(FModel)) {
    pane()->Bar();  // the change reaches the screen at the next turn
    if (box->Checked() != checked) box->SetChecked(checked);
  }
  if (KyTaskPane* p = pane()) p->d->reportToggled(this, checked);
  else Q_EMIT toggled(checked);
}

void KyTaskItem::setVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  KyTaskPane* p = pane();
  if (p == nullptr || FModel == nullptr) return;
  KyTaskPanePrivate& d = *p->d;
  d.batch([&] {
    FModel->SetVisible(visible);
    FModel->Group()->ForgetGeometry();
  });
}

void KyTaskItem::setFlat(bool flat) {
  if (flat == FFlat) return;
  FFlat = flat;
  if (FKind == CheckBox) rebuild();
}

void KyTaskItem::setBold(bool bold) {
  if (bold == FBold) return;
  FBold = bold;
  if (FKind == TextLine) rebuild();
}

void KyTaskItem::setWordWrap(bool wrap) {
  if (wrap == FWordWrap) return;
  FWordWrap = wrap;
  if (FKind == TextLine) rebuild();
}

void KyTaskItem::setColor(const QColor& color) {
  if (color == FColor && !(FOrigin != nullptr && FOrigin->LineColor)) return;
  FColor = color;
  if (FOrigin != nullptr) FOrigin->LineColor.reset();
  if (FKind == TextLine) rebuild();
}

void KyTaskItem::setPicture(const QPixmap& picture) {
  FPicture = picture;
  if (FKind == Picture) rebuild();
}

void KyTaskItem::setRange(int minimum, int maximum) {
  if (maximum < minimum) maximum = minimum;
  if (minimum == FMinimum && maximum == FMaximum) return;
  FMinimum = minimum;
  FMaximum = maximum;
  FValue = std::clamp(FValue, FMinimum, FMaximum);
  if (FKind == ProgressBar) rebuild();
}

void KyTaskItem::setValue(int value) {
  value = std::clamp(value, FMinimum, FMaximum);
  if (value == FValue) return;
  FValue = value;
  if (auto* bar = dynamic_cast<kybar::TKyProgressBar*>(FModel)) {
    pane()->Bar();  // the change reaches the screen at the next turn
    bar->SetPosition(value);
  }
}

void KyTaskItem::setBarHeight(int height) {
  height = std::max(height, 0);
  if (height == FBarHeight) return;
  FBarHeight = height;
  if (FKind == ProgressBar) rebuild();
}

// ---------------------------------------------------------------------------
// [SECTION] KyTaskGroup
// ---------------------------------------------------------------------------

KyTaskGroup::KyTaskGroup(const QString& title, QObject* parent) : QObject(parent), FTitle(title) {}

KyTaskGroup::~KyTaskGroup() {
  // The items' handles go as this object's children; they have no group.
  KyTaskPane* pane = FPane;
  if (pane != nullptr) {
    pane->FGroups.removeOne(this);
    FPane = nullptr;
    KyTaskPanePrivate& d = *pane->d;
    if (FModel != nullptr) d.batch([&] { d.detachGroup(this, true); });
  }
  for (KyTaskItem* item : FItems) {
    item->FGroup = nullptr;
    item->FModel = nullptr;
  }
  FItems.clear();
}

int KyTaskGroup::index() const { return FPane != nullptr ? FPane->indexOf(this) : -1; }

void KyTaskGroup::setTitle(const QString& title) {
  if (title == FTitle) return;
  FTitle = title;
  if (FModel != nullptr) {
    FPane->Bar();  // the change reaches the screen at the next turn
    FModel->SetCaption(ToKy(title));
  }
}

void KyTaskGroup::setIcon(const QIcon& icon) {
  FIcon = icon;
  if (FModel == nullptr) return;
  KyTaskPanePrivate& d = *FPane->d;
  d.batch([&] { d.refreshGroupIcons(); });
}

void KyTaskGroup::setExpanded(bool expanded) {
  if (expanded == FExpanded) return;
  if (FModel == nullptr) {
    FExpanded = expanded;
    return;
  }
  KyTaskPane* pane = FPane;
  pane->Bar();
  const QPointer<KyTaskGroup> alive(this);
  if (FModel->IsOpen() != expanded) FModel->Toggle();
  // A slot of groupToggling may have refused, or removed the group.
  if (!alive || FModel == nullptr || FModel->IsOpen() != expanded) return;
  FExpanded = expanded;
  if (pane->isExclusive()) {
    // The groups the policy closed follow at once (before this one, as the
    // model closed them first).
    const QPointer<KyTaskPane> paneAlive(pane);
    pane->d->watch();
    if (!paneAlive || !alive || FPane != pane) return;
  } else {
    pane->d->watchSoon();
  }
  pane->d->reportExpanded(this, expanded);
}

void KyTaskGroup::setKey(const QString& key) {
  FKey = key;
  if (FModel != nullptr) FModel->SetKey(ToKy(key));
}

void KyTaskGroup::setSpecial(bool special) {
  if (special == FSpecial) return;
  FSpecial = special;
  if (FModel != nullptr) {
    KyTaskPane* pane = FPane;
    pane->Bar();
    FModel->SetSpecial(special);
    Q_EMIT pane->specialGroupChanged(pane->specialGroup());
  }
}

void KyTaskGroup::setWatermark(const QPixmap& picture) {
  FWatermark = picture;
  if (FModel == nullptr) return;
  KyTaskPanePrivate& d = *FPane->d;
  d.batch([&] { d.applyWatermark(*this); });
}

KyTaskItem* KyTaskGroup::insertNew(int index, KyTaskItem* item) {
  if (index < 0 || index > count()) {
    qWarning("KyTaskGroup: no item position %d (the group has %d items)", index, count());
    delete item;
    return nullptr;
  }
  return insertItem(index, item);
}

KyTaskItem* KyTaskGroup::addItem(const QString& text, int id) { return insertItem(count(), text, id); }

KyTaskItem* KyTaskGroup::addItem(const QIcon& icon, const QString& text, int id) {
  return insertItem(count(), icon, text, id);
}

KyTaskItem* KyTaskGroup::addCheckBox(const QString& text, bool checked, int id) {
  return insertCheckBox(count(), text, checked, id);
}

KyTaskItem* KyTaskGroup::addTextLine(const QString& text, bool bold) {
  return insertTextLine(count(), text, bold);
}

KyTaskItem* KyTaskGroup::addPicture(const QPixmap& picture) { return insertPicture(count(), picture); }

KyTaskItem* KyTaskGroup::addProgressBar(int minimum, int maximum, int value) {
  return insertProgressBar(count(), minimum, maximum, value);
}

KyTaskItem* KyTaskGroup::insertItem(int index, const QString& text, int id) {
  return insertItem(index, QIcon(), text, id);
}

KyTaskItem* KyTaskGroup::insertItem(int index, const QIcon& icon, const QString& text, int id) {
  auto* item = new KyTaskItem(KyTaskItem::Link, text);
  item->FIcon = icon;
  item->FId = id;
  return insertNew(index, item);
}

KyTaskItem* KyTaskGroup::insertCheckBox(int index, const QString& text, bool checked, int id) {
  auto* item = new KyTaskItem(KyTaskItem::CheckBox, text);
  item->FChecked = checked;
  item->FId = id;
  return insertNew(index, item);
}

KyTaskItem* KyTaskGroup::insertTextLine(int index, const QString& text, bool bold) {
  auto* item = new KyTaskItem(KyTaskItem::TextLine, text);
  item->FBold = bold;
  return insertNew(index, item);
}

KyTaskItem* KyTaskGroup::insertPicture(int index, const QPixmap& picture) {
  auto* item = new KyTaskItem(KyTaskItem::Picture);
  item->FPicture = picture;
  return insertNew(index, item);
}

KyTaskItem* KyTaskGroup::insertProgressBar(int index, int minimum, int maximum, int value) {
  auto* item = new KyTaskItem(KyTaskItem::ProgressBar);
  item->FMinimum = minimum;
  item->FMaximum = std::max(minimum, maximum);
  item->FValue = std::clamp(value, item->FMinimum, item->FMaximum);
  return insertNew(index, item);
}

KyTaskItem* KyTaskGroup::addItem(KyTaskItem* item) { return insertItem(count(), item); }

KyTaskItem* KyTaskGroup::insertItem(int index, KyTaskItem* item) {
  if (item == nullptr) return nullptr;
  if (item->FGroup != nullptr) {
    qWarning("KyTaskGroup::insertItem: the item is in a group already (take it first)");
    return nullptr;
  }
  if (index < 0 || index > count()) {
    qWarning("KyTaskGroup::insertItem: no item position %d (the group has %d items)", index, count());
    return nullptr;
  }
  item->setParent(this);
  item->FGroup = this;
  FItems.insert(index, item);
  if (FModel != nullptr) {
    KyTaskPanePrivate& d = *FPane->d;
    d.batch([&] { d.attachItem(item, index); });
  }
  return item;
}

int KyTaskGroup::count() const {
  if (FPane != nullptr) FPane->d->adopt();
  return static_cast<int>(FItems.size());
}

QList<KyTaskItem*> KyTaskGroup::items() const {
  if (FPane != nullptr) FPane->d->adopt();
  return FItems;
}

int KyTaskGroup::indexOf(const KyTaskItem* item) const {
  if (FPane != nullptr) FPane->d->adopt();
  return static_cast<int>(FItems.indexOf(item));
}

KyTaskItem* KyTaskGroup::itemAt(int index) const {
  return index >= 0 && index < count() ? FItems[index] : nullptr;
}

KyTaskItem* KyTaskGroup::takeItem(int index) {
  KyTaskItem* item = itemAt(index);
  if (item == nullptr) return nullptr;
  if (item->FKind == KyTaskItem::Custom && item->FModel != nullptr) {
    qWarning("KyTaskGroup::takeItem: an item of the program's own kind stays in its group");
    return nullptr;
  }
  if (FModel != nullptr && item->FModel != nullptr) {
    KyTaskPanePrivate& d = *FPane->d;
    d.batch([&] { d.detachItem(item, true); });
  }
  FItems.removeOne(item);
  item->FGroup = nullptr;
  item->setParent(nullptr);
  return item;
}

void KyTaskGroup::removeItem(KyTaskItem* item) {
  if (item == nullptr || item->FGroup != this) return;
  delete item;  // its destructor takes it out
}

void KyTaskGroup::clear() {
  if (FPane != nullptr) FPane->d->adopt();
  if (FItems.isEmpty()) return;
  const QList<KyTaskItem*> items = FItems;
  auto drop = [&] {
    for (KyTaskItem* item : items) {
      item->FGroup = nullptr;
      if (FPane != nullptr) FPane->d->detachItem(item, true);
    }
  };
  if (FPane != nullptr && FModel != nullptr) FPane->d->batch(drop);
  else drop();
  FItems.clear();
  qDeleteAll(items);
}

// ---------------------------------------------------------------------------
// [SECTION] KyTaskPane
// ---------------------------------------------------------------------------

KyTaskPane::KyTaskPane(QWidget* parent) : TKyBarWidget(parent), d(std::make_unique<KyTaskPanePrivate>(this)) {
  kybar::TKyBar& bar = Bar();
  d->madeUnits = bar.ScaleUnits();
  bar.SetOnMenuItemClick([this](kyplat::TObject*, int id) { d->clicked(id); });
  bar.SetOnObjectFreed([this](const kyplat::TObject* object) { d->objectFreed(object); });
  installPolicyHandlers();
  d->baseResize = bar.OnResize();
  bar.SetOnResize([this](kyplat::TObject* sender) {
    const QPointer<KyTaskPane> alive(this);
    if (d->baseResize) d->baseResize(sender);
    if (alive) d->laidOut();
  });
  d->applyFont();
}

KyTaskPane::~KyTaskPane() {
  ModelGoing();
  const QList<KyTaskGroup*> groups = FGroups;
  FGroups.clear();
  for (KyTaskGroup* g : groups) g->FPane = nullptr;
  qDeleteAll(groups);
}

void KyTaskPane::ModelGoing() {
  // The model (which may outlive this widget for a moment, hidden, or go
  // before it) reaches nothing of the face any more; its content stays its
  // own, and the handles stand for nothing.
  if (HasModel()) {
    kybar::TKyBar& bar = Bar();
    bar.SetOnObjectFreed(nullptr);
    bar.SetOnMenuItemClick(nullptr);
    removePolicyHandlers();
    bar.SetOnResize(d->baseResize);
    if (d->groupIcons) {
      bar.SetGroupIconSizes({});
      bar.SetGroupIcons(nullptr);
    }
  }
  for (KyTaskGroup* g : FGroups) {
    for (KyTaskItem* item : g->FItems) item->FModel = nullptr;
    g->FModel = nullptr;
  }
  d->handles.clear();
}

KyTaskGroup* KyTaskPane::addGroup(const QString& title, bool special) {
  return insertGroup(count(), title, special);
}

KyTaskGroup* KyTaskPane::insertGroup(int index, const QString& title, bool special) {
  if (index < 0 || index > count()) {
    qWarning("KyTaskPane::insertGroup: no group position %d (the pane has %d groups)", index, count());
    return nullptr;
  }
  auto* group = new KyTaskGroup(title);
  group->FSpecial = special;
  return insertGroup(index, group);
}

KyTaskGroup* KyTaskPane::addGroup(KyTaskGroup* group) { return insertGroup(count(), group); }

KyTaskGroup* KyTaskPane::addGroup(const QIcon& icon, const QString& title, bool special) {
  return insertGroup(count(), icon, title, special);
}

KyTaskGroup* KyTaskPane::insertGroup(int index, const QIcon& icon, const QString& title, bool special) {
  if (index < 0 || index > count()) {
    qWarning("KyTaskPane::insertGroup: no group position %d (the pane has %d groups)", index, count());
    return nullptr;
  }
  auto* group = new KyTaskGroup(title);
  group->FSpecial = special;
  group->FIcon = icon;
  return insertGroup(index, group);
}

KyTaskGroup* KyTaskPane::insertGroup(int index, KyTaskGroup* group) {
  if (group == nullptr) return nullptr;
  if (group->FPane != nullptr) {
    qWarning("KyTaskPane::insertGroup: the group is in a pane already (take it first)");
    return nullptr;
  }
  if (index < 0 || index > count()) {
    qWarning("KyTaskPane::insertGroup: no group position %d (the pane has %d groups)", index, count());
    return nullptr;
  }
  const int special = specialGroup();
  // At most one group open in an exclusive pane: a group added open while
  // another is open comes in closed.
  if (group->FExpanded && isExclusive() &&
      std::any_of(FGroups.begin(), FGroups.end(), [](const KyTaskGroup* g) { return g->FExpanded; }))
    group->FExpanded = false;
  group->setParent(this);
  group->FPane = this;
  FGroups.insert(index, group);
  d->batch([&] {
    d->attachGroup(group, index);
    if (!group->FIcon.isNull()) d->refreshGroupIcons();
  });
  if (specialGroup() != special) Q_EMIT specialGroupChanged(specialGroup());
  return group;
}

int KyTaskPane::count() const {
  d->adopt();
  return static_cast<int>(FGroups.size());
}

QList<KyTaskGroup*> KyTaskPane::groups() const {
  d->adopt();
  return FGroups;
}

int KyTaskPane::indexOf(const KyTaskGroup* group) const {
  d->adopt();
  return static_cast<int>(FGroups.indexOf(group));
}

KyTaskGroup* KyTaskPane::groupAt(int index) const {
  return index >= 0 && index < count() ? FGroups[index] : nullptr;
}

int KyTaskPane::indexOf(const KyTaskItem* item) const {
  return item != nullptr && item->pane() == this ? item->index() : -1;
}

KyTaskGroup* KyTaskPane::takeGroup(int index) {
  KyTaskGroup* group = groupAt(index);
  if (group == nullptr) return nullptr;
  const int special = specialGroup();
  d->batch([&] {
    d->detachGroup(group, true);
    FGroups.removeOne(group);
    group->FPane = nullptr;
    if (!group->FIcon.isNull()) d->refreshGroupIcons();
  });
  group->setParent(nullptr);
  if (specialGroup() != special) Q_EMIT specialGroupChanged(specialGroup());
  return group;
}

void KyTaskPane::removeGroup(KyTaskGroup* group) {
  if (group == nullptr || group->FPane != this) return;
  delete takeGroup(indexOf(group));
}

KyTaskItem* KyTaskPane::takeItem(KyTaskItem* item) {
  if (item == nullptr || item->pane() != this) return nullptr;
  return item->FGroup->takeItem(item);
}

void KyTaskPane::removeItem(KyTaskItem* item) {
  if (item == nullptr || item->pane() != this) return;
  delete item;
}

void KyTaskPane::clear() {
  d->adopt();
  if (FGroups.isEmpty()) return;
  const int special = specialGroup();
  const QList<KyTaskGroup*> groups = FGroups;
  d->batch([&] {
    for (KyTaskGroup* g : groups) {
      d->detachGroup(g, true);
      g->FPane = nullptr;
    }
    FGroups.clear();
    d->refreshGroupIcons();
  });
  qDeleteAll(groups);
  if (special != -1) Q_EMIT specialGroupChanged(-1);
}

KyTaskItem* KyTaskPane::findItem(int id) const {
  d->adopt();
  for (const KyTaskGroup* g : FGroups)
    for (KyTaskItem* item : g->FItems)
      if (item->FId == id && (item->FKind == KyTaskItem::Link || item->FKind == KyTaskItem::CheckBox))
        return item;
  return nullptr;
}

QList<KyTaskGroup*> KyTaskPane::findGroups(const QString& text, Qt::MatchFlags flags) const {
  QList<KyTaskGroup*> found;
  for (KyTaskGroup* g : groups())
    if (Matches(g->FTitle, text, flags)) found << g;
  return found;
}

QList<KyTaskItem*> KyTaskPane::findItems(const QString& text, Qt::MatchFlags flags) const {
  QList<KyTaskItem*> found;
  for (const KyTaskGroup* g : groups())
    for (KyTaskItem* item : g->FItems)
      if (Matches(item->FText, text, flags)) found << item;
  return found;
}

KyTaskGroup* KyTaskPane::groupForKey(const QString& key) const {
  if (key.isEmpty()) return nullptr;
  for (KyTaskGroup* g : groups())
    if (g->FKey == key) return g;
  return nullptr;
}

namespace {
// A rectangle of the bar's buffer in the widget's coordinates (the bar
// scrolls; its paint box moves inside it).
QRect ToWidget(const kybar::TKyBar& bar, const kyplat::TRect& layout) {
  if (layout.Right <= layout.Left || layout.Bottom <= layout.Top) return {};
  // Where it shows: mirrored in a right-to-left pane.
  const kyplat::TRect r = bar.VisualRect(layout);
  const int q = bar.ScaleUnits();
  const kybar::TFlickerFreePaintBox* box = bar.PaintBox();
  const int left = kybar::LogicalWithin(r.Left, q);
  const int top = kybar::LogicalWithin(r.Top, q);
  const int right = kybar::LogicalCover(r.Right, q);
  const int bottom = kybar::LogicalCover(r.Bottom, q);
  return QRect(QPoint(left + box->Left() + bar.Left(), top + box->Top() + bar.Top()),
               QPoint(right - 1 + box->Left() + bar.Left(), bottom - 1 + box->Top() + bar.Top()));
}
}  // namespace

void KyTaskPane::settle() const { d->settle(); }

QSize KyTaskPane::sizeHint() const {
  settle();
  return TKyBarWidget::sizeHint();
}

QSize KyTaskPane::minimumSizeHint() const {
  settle();
  return TKyBarWidget::minimumSizeHint();
}

void KyTaskPane::showEvent(QShowEvent* event) {
  settle();
  TKyBarWidget::showEvent(event);
}

QRect KyTaskPane::visualRect(const KyTaskGroup* group) const {
  settle();
  if (group == nullptr || group->FModel == nullptr) return {};
  return ToWidget(Bar(), group->FModel->HeaderRect()).translated(0, BarTop());
}

QRect KyTaskPane::visualRect(const KyTaskItem* item) const {
  settle();
  if (item == nullptr || item->FModel == nullptr || !item->FVisible) return {};
  if (!item->FGroup->FExpanded) return {};
  if (auto* link = dynamic_cast<const kybar::TKyMenuItem*>(item->FModel))
    return ToWidget(Bar(), link->ItemRect()).translated(0, BarTop());
  return ToWidget(Bar(), item->FModel->PaintedRect()).translated(0, BarTop());
}

KyTaskGroup* KyTaskPane::groupAt(const QPoint& pos) const {
  d->adopt();
  for (KyTaskGroup* g : FGroups)
    if (visualRect(g).contains(pos)) return g;
  return nullptr;
}

KyTaskItem* KyTaskPane::itemAt(const QPoint& pos) const {
  d->adopt();
  for (const KyTaskGroup* g : FGroups)
    for (KyTaskItem* item : g->FItems)
      if (visualRect(item).contains(pos)) return item;
  return nullptr;
}

// ---- Properties ----

bool KyTaskPane::isAnimated() const { return HasModel() ? Bar().Animate() : true; }

void KyTaskPane::setAnimated(bool animated) {
  if (!HasModel() || animated == isAnimated()) return;
  Bar().SetAnimate(animated);
  Q_EMIT animatedChanged(animated);
}

bool KyTaskPane::reducedMotion() const { return HasModel() && Bar().ReducedMotion(); }

void KyTaskPane::setReducedMotion(bool reduced) {
  if (!HasModel()) return;
  const bool before = reducedMotion();
  Bar().SetReducedMotion(reduced);
  if (reducedMotion() != before) Q_EMIT reducedMotionChanged(reducedMotion());
}

void KyTaskPane::resetReducedMotion() {
  if (!HasModel()) return;
  const bool before = reducedMotion();
  Bar().FollowApplicationReducedMotion();
  if (reducedMotion() != before) Q_EMIT reducedMotionChanged(reducedMotion());
}

int KyTaskPane::specialGroup() const {
  for (int i = 0; i < count(); ++i)
    if (FGroups[i]->FSpecial) return i;
  return -1;
}

void KyTaskPane::setSpecialGroup(int index) {
  const int before = specialGroup();
  d->batch([&] {
    for (int i = 0; i < count(); ++i) {
      KyTaskGroup* g = FGroups[i];
      const bool special = i == index;
      if (g->FSpecial == special) continue;
      g->FSpecial = special;
      if (g->FModel != nullptr) g->FModel->SetSpecial(special);
    }
  });
  if (specialGroup() != before) Q_EMIT specialGroupChanged(specialGroup());
}

void KyTaskPane::setSkin(const QPixmap& skin) {
  if (!HasModel() || (skin.isNull() ? FSkin.isNull() : skin.cacheKey() == FSkin.cacheKey())) return;
  kybar::TKyBar& bar = Bar();
  if (skin.isNull()) {
    FSkin = QPixmap();
    d->batch([&] {
      bar.SetSkin(nullptr);
      d->applySkinSizes();
    });
  } else {
    const QSize logical = LogicalSize(skin);
    if (logical != QSize(268, 49)) {
      qWarning("KyTaskPane::setSkin: a skin strip is 268 x 49, not %d x %d", logical.width(),
               logical.height());
      return;
    }
    // The strip at 1 (whose swatches give the colours), and a strip made at
    // a device pixel ratio taken as it is at that scale.
    const auto strip = ToBitmap(PictureForScale(skin, kybar::kScaleOne), Qt::white);
    FSkin = skin;
    d->batch([&] {
      bar.SetSkin(strip.get());
      d->applySkinSizes();
    });
  }
  Q_EMIT skinChanged();
}

bool KyTaskPane::loadSkin(const QString& fileName) {
  QImage image;
  if (!image.load(fileName)) {
    qWarning("KyTaskPane::loadSkin: cannot read %s", qPrintable(fileName));
    return false;
  }
  const QPixmap strip = QPixmap::fromImage(image);  // keeps a "@2x" name's ratio
  if (LogicalSize(strip) != QSize(268, 49)) {
    qWarning("KyTaskPane::loadSkin: %s is %d x %d, not a 268 x 49 skin strip", qPrintable(fileName),
             image.width(), image.height());
    return false;
  }
  setSkin(strip);
  return true;
}

void KyTaskPane::setWatermark(const QPixmap& picture) {
  if (picture.isNull() ? FWatermark.isNull() : picture.cacheKey() == FWatermark.cacheKey()) return;
  FWatermark = picture;
  d->batch([&] {
    for (KyTaskGroup* g : FGroups)
      if (g->FModel != nullptr && g->FWatermark.isNull()) d->applyWatermark(*g);
  });
  Q_EMIT watermarkChanged();
}

void KyTaskPane::setPlainBackground(const QColor& color) {
  if (!HasModel() || color == FPlainBackground) return;
  FPlainBackground = color;
  kybar::TKyBar& bar = Bar();
  d->batch([&] { bar.SetPlainBackColor(color.isValid() ? ToTColor(color) : kyplat::clWindow); });
  Q_EMIT plainBackgroundChanged(color);
}

void KyTaskPane::setScalePolicy(ScalePolicy policy) {
  if (policy == FScalePolicy) return;
  FScalePolicy = policy;
  if (!HasModel()) return;
  if (policy == FollowScreen) Bar().FollowScreenScale();
  else Bar().SetScale(Bar().Scale());
  Q_EMIT scalePolicyChanged();
}

qreal KyTaskPane::scaleFactor() const { return HasModel() ? Bar().Scale() : 1.0; }

void KyTaskPane::setScaleFactor(qreal factor) {
  if (!HasModel()) return;
  const bool changed = FScalePolicy != FixedScale || kybar::ScaleUnitsOf(factor) != Bar().ScaleUnits();
  FScalePolicy = FixedScale;
  Bar().SetScale(factor);
  d->scaleChanged();
  if (changed) Q_EMIT scalePolicyChanged();
}

// ---- Size ----

int KyTaskPane::heightForWidth(int width) const {
  settle();
  if (!HasModel()) return BarTop() + kybar::kBarHeight;
  auto& bar = const_cast<kybar::TKyBar&>(Bar());
  const int content = kybar::LogicalCover(bar.ContentHeightFor(width), bar.ScaleUnits());
  // As the size hint: an empty bar asks for its own height.
  return BarTop() + (content > kybar::kContentTop ? content : kybar::kBarHeight);
}

// ---- Slots ----

void KyTaskPane::expandAll() {
  if (isExclusive()) return;  // it would open more than one
  const QList<QPointer<KyTaskGroup>> groups(FGroups.begin(), FGroups.end());
  for (const QPointer<KyTaskGroup>& g : groups)
    if (g) g->setExpanded(true);
}

void KyTaskPane::collapseAll() {
  const QList<QPointer<KyTaskGroup>> groups(FGroups.begin(), FGroups.end());
  for (const QPointer<KyTaskGroup>& g : groups)
    if (g) g->setExpanded(false);
}

bool KyTaskPane::modelReportsNothing() const { return d->building > 0; }

bool KyTaskPane::modelReportsLater() const { return d->changing > 0; }

void KyTaskPane::stateChangedSoon() {
  if (d->statePending) return;
  d->statePending = true;
  QTimer::singleShot(0, this, [this] {
    d->statePending = false;
    Q_EMIT stateChanged();
  });
}

void KyTaskPane::followModel(bool now) {
  if (now)
    d->watch();
  else
    d->watchSoon();
}

void KyTaskPane::collapseOthers(KyTaskGroup* group) {
  const QList<QPointer<KyTaskGroup>> groups(FGroups.begin(), FGroups.end());
  for (const QPointer<KyTaskGroup>& g : groups)
    if (g && g != group) g->setExpanded(false);
}

void KyTaskPane::showAnimated() {
  if (HasModel()) Bar().ShowAnimated();
}

// ---- Events ----

bool KyTaskPane::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ContextMenu: {
      // Over a header with the header menu on, the bar opens its own menu
      // (with the button's release); elsewhere the widget's context menu
      // policy (customContextMenuRequested, actions, contextMenuEvent).
      auto* menu = static_cast<QContextMenuEvent*>(event);
      if (menu->reason() == QContextMenuEvent::Mouse && hasHeaderMenu() && groupAt(menu->pos()) != nullptr) {
        event->accept();
        return true;
      }
      break;
    }
    case QEvent::ToolTip:
    case QEvent::QueryWhatsThis:
    case QEvent::WhatsThis: {
      auto* help = static_cast<QHelpEvent*>(event);
      QString text;
      if (KyTaskItem* item = itemAt(help->pos()))
        text = event->type() == QEvent::ToolTip ? item->toolTip() : item->whatsThis();
      else if (KyTaskGroup* g = groupAt(help->pos()))
        text = event->type() == QEvent::ToolTip ? g->toolTip() : g->whatsThis();
      if (text.isEmpty()) break;  // the widget's own, if any
      if (event->type() == QEvent::ToolTip) QToolTip::showText(help->globalPos(), text, this);
      else if (event->type() == QEvent::WhatsThis) QWhatsThis::showText(help->globalPos(), text, this);
      event->accept();
      return true;
    }
    default:
      break;
  }
  return TKyBarWidget::event(event);
}

void KyTaskPane::changeEvent(QEvent* event) {
  TKyBarWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    d->applyFont();
    placeFindField();  // the field's height follows the font
  }
}

}  // namespace kyqt
