// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// KyTaskGroup's informative header: the badge, the attention state and the
// action buttons, handed to the model's group (kybar/header_action.h).

#include <QDebug>
#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <memory>

#include "backends/qt/kytaskpane.h"
#include "backends/qt/qt_text.h"
#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/header_action.h"
#include "kybar/scale.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/image_list.h"

namespace kyqt {

namespace {

constexpr int kActionIconSide = 16;

// The icon as the model draws a button's: one image of Scaled(16) square
// device pixels, with a mask (opaque where at least half covered); nullptr
// for a null icon.
std::unique_ptr<kyplat::TImageList> ActionIcon(const QIcon& icon, int units) {
  if (icon.isNull()) return nullptr;
  const int device = kybar::ScaleLength(kActionIconSide, units);
  QImage image =
      icon.pixmap(QSize(kActionIconSide, kActionIconSide), kybar::ScaleFactor(units)).toImage();
  if (image.isNull()) return nullptr;
  // QIcon may hand out a pixmap smaller than asked for, so it is scaled up here. The proportions
  // are kept, which can leave one side short of the square.
  if (image.size() != QSize(device, device))
    image = image.scaled(device, device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  image = image.convertToFormat(QImage::Format_ARGB32);
  // Not square: centred.
  const int ox = (device - image.width()) / 2;
  // For an image 24 wide and 12 high in a square of 24, oy is 6: rows 0 to 5 and 18 to 23 lie
  // outside the image.
  const int oy = (device - image.height()) / 2;
  kyplat::TBitmap picture(device, device);
  kyplat::TBitmap mask(device, device);
  for (int y = 0; y < device; ++y) {
    std::uint8_t* p = picture.ScanLine(y);
    std::uint8_t* m = mask.ScanLine(y);
    for (int x = 0; x < device; ++x) {
      const int sx = x - ox;
      const int sy = y - oy;
      // Outside the image the colour is 0, so its alpha is 0 too and the mask leaves those pixels
      // out.
      const QRgb c = sx >= 0 && sy >= 0 && sx < image.width() && sy < image.height() ? image.pixel(sx, sy) : 0;
      p[3 * x] = static_cast<std::uint8_t>(qBlue(c));
      p[3 * x + 1] = static_cast<std::uint8_t>(qGreen(c));
      p[3 * x + 2] = static_cast<std::uint8_t>(qRed(c));
      // In the mask 0 shows the pixel and 255 hides it: an alpha of 128 is shown in full, 127 not
      // at all.
      const std::uint8_t v = qAlpha(c) >= 128 ? 0 : 255;
      m[3 * x] = m[3 * x + 1] = m[3 * x + 2] = v;
    }
  }
  auto list = std::make_unique<kyplat::TImageList>(device, device);
  list->Add(picture, &mask);
  return list;
}

}  // namespace

// The badge is kept in FBadge also without a model; applyHeader hands it over later.
void KyTaskGroup::setBadge(const QString& badge) {
  FBadge = badge;
  if (FModel != nullptr) FModel->SetBadge(ToKy(badge));
}

void KyTaskGroup::setAttention(bool attention) {
  FAttention = attention;
  if (FModel != nullptr) FModel->SetAttention(attention);
}

bool KyTaskGroup::addAction(const QIcon& icon, const QString& toolTip, int id) {
  if (FActions.size() >= kybar::kMaxHeaderActions) {
    qWarning("KyTaskGroup::addAction: a header holds at most %d buttons; \"%s\" not added",
             kybar::kMaxHeaderActions, qPrintable(toolTip));
    return false;
  }
  FActions.append({icon, toolTip, id, QString()});
  if (FModel != nullptr) {
    kybar::TKyHeaderAction* action = FModel->AddHeaderAction(id, -1, ToKy(toolTip));
    // The image is made for the bar's present scale; applyHeader(true) makes it anew.
    action->SetIcon(ActionIcon(icon, FModel->Bar()->ScaleUnits()));
  }
  return true;
}

void KyTaskGroup::removeAction(int id) {
  // Only the first button with the id goes; a second one with the same id stays, and an unknown id
  // changes nothing.
  for (int i = 0; i < FActions.size(); ++i) {
    if (FActions[i].Id != id) continue;
    FActions.removeAt(i);
    // Buttons are matched by index, so FActions and the model must keep the same order; the count
    // check covers a model with fewer buttons.
    if (FModel != nullptr && i < FModel->HeaderActionCount()) FModel->DeleteHeaderAction(i);
    return;
  }
}

void KyTaskGroup::clearActions() {
  FActions.clear();
  if (FModel != nullptr) FModel->ClearHeaderActions();
}

QList<int> KyTaskGroup::actionIds() const {
  QList<int> ids;
  for (const ActionEntry& a : FActions) ids.append(a.Id);
  return ids;
}

// Brings the stored header to the model: in full, or with iconsOnly just the images at the current
// scale, leaving the model's buttons in place.
void KyTaskGroup::applyHeader(bool iconsOnly) {
  if (FModel == nullptr) return;
  const int units = FModel->Bar()->ScaleUnits();
  if (iconsOnly) {
    // A button taken in from the model without an icon of the face's keeps
    // the model's.
    for (int i = 0; i < FActions.size() && i < FModel->HeaderActionCount(); ++i)
      if (!FActions[i].Icon.isNull()) FModel->HeaderAction(i)->SetIcon(ActionIcon(FActions[i].Icon, units));
    return;
  }
  FModel->SetBadge(ToKy(FBadge));
  FModel->SetAttention(FAttention);
  // Cleared first, or buttons already in the model would appear twice; adding them in the order of
  // FActions keeps the indexes matched.
  FModel->ClearHeaderActions();
  for (const ActionEntry& a : FActions)
    FModel->AddHeaderAction(a.Id, -1, ToKy(a.ToolTip))->SetIcon(ActionIcon(a.Icon, units));
}

}  // namespace kyqt
