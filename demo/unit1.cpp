// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "demo/unit1.h"

#include <string>

#include "demo/content.h"
#include "platform/controls/application.h"
#include "platform/resources.h"

namespace kyres {
const kyplat::TResourceBundle& DemoResources();
}

namespace demo {

using namespace kyplat;

TForm1* Form1 = nullptr;

void RegisterUnit1Resources() { RegisterResourceBundle(kyres::DemoResources()); }

namespace {

// A hidden picture holder of the stored form: automatic sizing on, never
// shown, carrying its picture.
TImage* PictureHolder(TComponent* owner, TWinControl* parent, const char* name, int left, int top,
                      const char* resource) {
  auto* image = Create<TImage>(owner);
  image->SetName(name);
  image->SetParent(parent);
  image->SetLeft(left);
  image->SetTop(top);
  image->SetAutoSize(true);
  image->SetVisible(false);
  image->Picture().LoadFromResourceName(resource);
  return image;
}

// An image list of the stored form: square images cut from a strip, each with
// its mask cut from the mask strip.
TImageListComponent* ImageList(TComponent* owner, const char* name, int size, const char* strip,
                               const char* maskStrip) {
  TBitmap sheet;
  TBitmap mask;
  sheet.LoadFromResourceName(strip);
  mask.LoadFromResourceName(maskStrip);
  auto* list = Create<TImageListComponent>(owner, size, size);
  list->SetName(name);
  for (int i = 0; i + size <= sheet.Width(); i += size) {
    TBitmap image(size, size);
    TBitmap imageMask(size, size);
    image.Canvas().CopyRect(Rect(0, 0, size, size), sheet.Canvas(), Rect(i, 0, i + size, size));
    imageMask.Canvas().CopyRect(Rect(0, 0, size, size), mask.Canvas(), Rect(i, 0, i + size, size));
    list->Add(image, &imageMask);
  }
  return list;
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  RegisterUnit1Resources();
  SetName("Form1");
  SetBounds(326, 180, 595, 469);
  SetCaption("Form1");
  SetColor(clBtnFace);
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetHeight(-11);
  font.SetColor(clWindowText);
  SetFont(font);

  Splitter1 = Create<TSplitter>(this);
  Splitter1->SetName("Splitter1");
  Splitter1->SetParent(this);
  Splitter1->SetBounds(0, 0, 3, 435);
  Splitter1->SetAlign(TAlign::alLeft);
  Splitter1->SetResizeStyle(TResizeStyle::rsUpdate);

  Panel1 = Create<TPanel>(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(this);
  Panel1->SetBounds(3, 0, 584, 435);
  Panel1->SetAlign(TAlign::alClient);
  Panel1->SetTabOrder(0);
  Panel1->SetCaption("");

  // The hidden picture holders come first in the panel, then the visible
  // controls, each in the stored order.
  BlueImg = PictureHolder(this, Panel1, "BlueImg", 5, 200, "BLUEIMG");
  Image2 = PictureHolder(this, Panel1, "Image2", 169, 0, "IMAGE2");
  SilverBgImg = PictureHolder(this, Panel1, "SilverBgImg", 277, 328, "SILVERBGIMG");
  SilverImg = PictureHolder(this, Panel1, "SilverImg", 5, 328, "SILVERIMG");
  OliveImg = PictureHolder(this, Panel1, "OliveImg", 5, 264, "OLIVEIMG");
  OliveBgImg = PictureHolder(this, Panel1, "OliveBgImg", 277, 264, "OLIVEBGIMG");
  BlueBgImg = PictureHolder(this, Panel1, "BlueBgImg", 277, 200, "BLUEBGIMG");

  Icons16 = ImageList(this, "Icons16", 16, "ICONS16", "ICONS16_MASK");
  Icons32 = ImageList(this, "Icons32", 32, "ICONS32", "ICONS32_MASK");

  Label1 = Create<TLabel>(this);
  Label1->SetName("Label1");
  Label1->SetParent(Panel1);
  Label1->SetBounds(8, 80, 27, 13);
  Label1->SetCaption("Skin :");

  Button1 = Create<TButton>(this);
  Button1->SetName("Button1");
  Button1->SetParent(Panel1);
  Button1->SetBounds(8, 8, 97, 25);
  Button1->SetCaption("Show animate");
  Button1->SetTabOrder(0);
  Button1->SetOnClick([this](TObject* sender) { Button1Click(sender); });

  ComboBox1 = Create<TComboBox>(this);
  ComboBox1->SetName("ComboBox1");
  ComboBox1->SetParent(Panel1);
  ComboBox1->SetBounds(8, 96, 121, 21);
  ComboBox1->SetStyle(TComboBoxStyle::csDropDownList);
  ComboBox1->SetItemHeight(13);
  for (const char* item : {"Default (blue)", "Olive green", "Silver", "None"}) {
    ComboBox1->Items().Add(item);
  }
  ComboBox1->SetTabOrder(1);
  ComboBox1->SetOnChange([this](TObject* sender) { ComboBox1Change(sender); });

  CheckBox1 = Create<TCheckBox>(this);
  CheckBox1->SetName("CheckBox1");
  CheckBox1->SetParent(Panel1);
  CheckBox1->SetBounds(8, 48, 97, 17);
  CheckBox1->SetCaption("use animations");
  CheckBox1->SetChecked(true);
  CheckBox1->SetTabOrder(2);
  CheckBox1->SetOnClick([this](TObject* sender) { CheckBox1Click(sender); });

  TrackBar1 = Create<TTrackBar>(this);
  TrackBar1->SetName("TrackBar1");
  TrackBar1->SetParent(Panel1);
  TrackBar1->SetBounds(8, 136, 150, 45);
  TrackBar1->SetMax(100);
  TrackBar1->SetMin(0);
  TrackBar1->SetPosition(0);
  TrackBar1->SetFrequency(5);
  TrackBar1->SetTabOrder(3);
  TrackBar1->SetOnChange([this](TObject* sender) { TrackBar1Change(sender); });

  CheckBox2 = Create<TCheckBox>(this);
  CheckBox2->SetName("CheckBox2");
  CheckBox2->SetParent(Panel1);
  CheckBox2->SetBounds(8, 176, 97, 17);
  CheckBox2->SetCaption("Hide check boxes");
  CheckBox2->SetChecked(false);
  CheckBox2->SetTabOrder(4);
  CheckBox2->SetOnClick([this](TObject* sender) { CheckBox2Click(sender); });

  SetOnCreate([this](TObject* sender) { FormCreate(sender); });
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(TObject* /*Sender*/) {
  Bar = Create<kybar::TKyBar>(this);
  Bar->BeginUpdate();
  Bar->SetSkin(BlueImg->Picture().Graphic());
  Bar->SetGroupIcons(Icons32);
  Bar->SetItemIcons(Icons16);
  Bar->SetParent(this);
  Bar->SetAlign(TAlign::alLeft);
  // First in the window's tab order: the pane reads first, at the left edge.
  Bar->SetTabOrder(0);
  Bar->SetOnMenuItemClick([this](TObject* sender, int id) { ItemClick(sender, id); });
  AddSampleContent(*this);
  Bar->EndUpdate();
  // The first frame at once; the timer's frames unfold the bar while the
  // window is first shown.
  Bar->ShowAnimated();
  // The bar has the focus when the window opens (its first header): the
  // keyboard works on it at once, and Tab goes on to the panel.
  SetActiveControl(Bar);
  // Selecting in code raises no change event: the blue skin is already on.
  ComboBox1->SetItemIndex(0);
}

void TForm1::ItemClick(TObject* /*Sender*/, int Id) {
  Application.MessageBox("you clicked on item nuber " + std::to_string(Id));
}

void TForm1::Button1Click(TObject* /*Sender*/) { Bar->ShowAnimated(); }

// Index i of the combo box is skin i; the bar's icon i was drawn for it.
void TForm1::ComboBox1Change(TObject* /*Sender*/) {
  const int index = ComboBox1->ItemIndex();
  kybar::TKyGroups& groups = Bar->Groups();
  kybar::TKyGroup* first = groups.Count() > 0 ? groups.Items(0) : nullptr;
  const struct {
    TImage* Skin;
    TImage* Background;
  } skins[] = {{BlueImg, BlueBgImg}, {OliveImg, OliveBgImg}, {SilverImg, SilverBgImg}};
  if (index >= 0 && index < 3) {
    Bar->SetSkin(skins[index].Skin->Picture().Graphic());
    if (first) first->SetBackground(skins[index].Background->Picture().Graphic());
  } else if (index == 3) {
    Bar->SetSkin(nullptr);
    if (first) first->SetBackground(nullptr);
  }
  // Setting the icon repaints, showing skin, watermark and icon together. A
  // bar without content still shows the new skin.
  if (first)
    first->SetImageIndex(index);
  else
    Bar->Repaint();
}

void TForm1::CheckBox1Click(TObject* /*Sender*/) { Bar->SetAnimate(CheckBox1->Checked()); }

// Item 6 of the second group is the progress bar. A bar without the sample
// content has nothing to drive.
void TForm1::TrackBar1Change(TObject* /*Sender*/) {
  const kybar::TKyGroups& groups = Bar->Groups();
  if (groups.Count() < 2 || groups.Items(1)->ItemCount() < 7) return;
  As<kybar::TKyProgressBar>(groups.Items(1)->Items()[6].get()).SetPosition(TrackBar1->Position());
}

// Hides or shows the first group's three check boxes; ending the update lays
// the content out again.
void TForm1::CheckBox2Click(TObject* /*Sender*/) {
  const kybar::TKyGroups& groups = Bar->Groups();
  if (groups.Count() < 1) return;
  const kybar::TKyGroup& first = *groups.Items(0);
  Bar->BeginUpdate();
  for (int i = 0; i < 3 && i < first.ItemCount(); ++i)
    As<kybar::TKyCustomItem>(first.Items()[static_cast<std::size_t>(i)].get())
        .SetVisible(!CheckBox2->Checked());
  Bar->EndUpdate();
}

}  // namespace demo
