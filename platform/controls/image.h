// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TPicture and TImage: a control that shows a bitmap.
//
// TPicture holds at most one bitmap (its graphic). Bitmap() gives the bitmap,
// creating an empty one if there is none; Assign copies another bitmap in
// (a deep copy: the source stays the caller's). Whoever edits the bitmap in
// place through Bitmap() calls Changed() afterwards, so that the image that
// shows the picture follows (size and repaint); Assign and
// LoadFromResourceName do that themselves.
//
// TImage draws its picture at its top-left corner (or scaled to its client
// area with Stretch); the rest shows its colour, which is the parent's by
// default. With AutoSize the image takes the picture's size whenever the
// picture changes and keeps it whatever size it is given (an aligned image
// gives up the side its alignment sets); an empty picture leaves the size as
// it is. Defaults: 105 x 105, AutoSize and Stretch off.

#include <functional>
#include <memory>
#include <string_view>

#include "graphiccontrol.h"
#include "../graphics/bitmap.h"
#include "kybar_export.h"

namespace kyplat {

class KYBAR_EXPORT TPicture {
 public:
  TPicture();
  ~TPicture();
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // The bitmap, created empty on first use.
  TBitmap& Bitmap();
  // nullptr while the picture holds nothing.
  const TBitmap* Graphic() const { return FBitmap.get(); }
  int Width() const { return FBitmap ? FBitmap->Width() : 0; }
  int Height() const { return FBitmap ? FBitmap->Height() : 0; }

  // A deep copy of the bitmap becomes the picture.
  void Assign(const TBitmap& bitmap);
  // Loads an embedded bitmap resource (see TBitmap::LoadFromResourceName);
  // on failure raises EInvalidGraphic and the picture stays as it was.
  void LoadFromResourceName(std::string_view name);
  // Drops the bitmap.
  void Clear();
  // Tells the holder that the bitmap changed.
  void Changed();

  void SetOnChange(std::function<void()> handler) { FOnChange = std::move(handler); }

 private:
  std::unique_ptr<TBitmap> FBitmap;
  std::function<void()> FOnChange;
};

class KYBAR_EXPORT TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;

  TPicture& Picture() { return FPicture; }
  const TPicture& Picture() const { return FPicture; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);

  void SetBounds(int left, int top, int width, int height) override;
  TPeerKind PeerKind() const override { return TPeerKind::Image; }

 protected:
  void Paint() override;

 private:
  void PictureChanged();

  TPicture FPicture;
  bool FAutoSize = false;
  bool FStretch = false;
};

}  // namespace kyplat
