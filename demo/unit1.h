// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Unit1: the demonstration's main window. TForm1 holds the controls of its
// stored form, built from the data in unit1.cpp, and the bar that FormCreate
// adds at the window's left edge, fills with the sample content (content.cpp)
// and unfolds.

#include "kybar/kybar.h"
#include "platform/controls/button.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/form.h"
#include "platform/controls/image.h"
#include "platform/controls/image_list_component.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/controls/splitter.h"
#include "platform/controls/trackbar.h"

namespace demo {

class TForm1 : public kyplat::TForm {
 public:
  explicit TForm1(kyplat::TComponent* owner);
  ~TForm1() override;

  // The components of the stored form, in its order, then the bar.
  kyplat::TSplitter* Splitter1 = nullptr;
  kyplat::TPanel* Panel1 = nullptr;
  kyplat::TImage* BlueImg = nullptr;
  kyplat::TImage* Image2 = nullptr;
  kyplat::TImage* SilverBgImg = nullptr;
  kyplat::TImageListComponent* Icons16 = nullptr;
  kyplat::TImageListComponent* Icons32 = nullptr;
  kyplat::TButton* Button1 = nullptr;
  kyplat::TImage* SilverImg = nullptr;
  kyplat::TImage* OliveImg = nullptr;
  kyplat::TImage* OliveBgImg = nullptr;
  kyplat::TImage* BlueBgImg = nullptr;
  kyplat::TComboBox* ComboBox1 = nullptr;
  kyplat::TLabel* Label1 = nullptr;
  kyplat::TCheckBox* CheckBox1 = nullptr;
  kyplat::TTrackBar* TrackBar1 = nullptr;
  kyplat::TCheckBox* CheckBox2 = nullptr;
  kybar::TKyBar* Bar = nullptr;

  void ItemClick(kyplat::TObject* Sender, int Id);
  void FormCreate(kyplat::TObject* Sender);
  void Button1Click(kyplat::TObject* Sender);
  void ComboBox1Change(kyplat::TObject* Sender);
  void CheckBox1Click(kyplat::TObject* Sender);
  void TrackBar1Change(kyplat::TObject* Sender);
  void CheckBox2Click(kyplat::TObject* Sender);
};

extern TForm1* Form1;

// Registers the window's embedded pictures (the stored form's resources).
void RegisterUnit1Resources();

}  // namespace demo
