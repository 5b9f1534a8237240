// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/image.h"

#include "platform/graphics/canvas.h"

namespace kyplat {

// ---- TPicture ----

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// The reference outlives Assign, which copies into the same object, but not Clear or
// LoadFromResourceName, which destroy it.
TBitmap& TPicture::Bitmap() {
  if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
  return *FBitmap;
}

void TPicture::Assign(const TBitmap& bitmap) {
  // Given its own bitmap, the picture skips the copy but still notifies.
  if (&bitmap != FBitmap.get()) Bitmap().Assign(bitmap);
  Changed();
}

void TPicture::LoadFromResourceName(std::string_view name) {
  // Loads into a separate bitmap first: if that throws, FBitmap is untouched and Changed is not
  // reached.
  auto loaded = std::make_unique<TBitmap>();
  loaded->LoadFromResourceName(name);
  FBitmap = std::move(loaded);
  Changed();
}

void TPicture::Clear() {
  FBitmap.reset();
  Changed();
}

void TPicture::Changed() {
  // Runs a copy, so a handler that calls SetOnChange does not destroy the function being executed.
  std::function<void()> handler = FOnChange;
  if (handler) handler();
}

// ---- TImage ----

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  FPicture.SetOnChange([this] { PictureChanged(); });
  SetBounds(0, 0, 105, 105);
}

TImage::~TImage() { FPicture.SetOnChange(nullptr); }

void TImage::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  // Passes the current size only to have SetBounds replace it with the picture's.
  if (value) SetBounds(Left(), Top(), Width(), Height());
}

void TImage::SetStretch(bool value) {
  if (value == FStretch) return;
  FStretch = value;
  Invalidate();
}

void TImage::SetBounds(int left, int top, int width, int height) {
  // With alTop, a 40 x 30 picture asked to be 200 x 50 becomes 200 x 30; other alignments, such as
  // alClient, keep both requested sides.
  if (FAutoSize && FPicture.Width() > 0 && FPicture.Height() > 0) {
    if (Align() == alNone || Align() == alLeft || Align() == alRight) width = FPicture.Width();
    if (Align() == alNone || Align() == alTop || Align() == alBottom) height = FPicture.Height();
  }
  TGraphicControl::SetBounds(left, top, width, height);
}

void TImage::PictureChanged() {
  Invalidate();
  if (FAutoSize) SetBounds(Left(), Top(), Width(), Height());
}

void TImage::Paint() {
  const TBitmap* picture = FPicture.Graphic();
  if (!picture || picture->Empty()) return;
  TCanvas& canvas = Canvas();
  if (FStretch)
    canvas.StretchDraw(ClientRect(), *picture);
  else
    canvas.Draw(0, 0, *picture);
}

}  // namespace kyplat
