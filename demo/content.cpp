// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "demo/content.h"

#include <string>

#include "demo/unit1.h"

namespace demo {

using namespace kyplat;

namespace {

// Fills the form's bar with four groups, one helper per group, called in a fixed sequence by
// AddSampleContent. The helpers read the bar and the pictures through the form's public pointers,
// so the form's constructor must have made the pictures and FormCreate the bar before they run.
// Click ids run on from 1 to 16 across the first three groups, and a click hands its id to
// TForm1::ItemClick.
const char* const kCheckBoxHint =
    "This is a test of TKyCheckBox. TKyCheckBox supporting Flat style, Checked and Enabled "
    "property";

// One 12-byte word without a space: in a narrow bar it is cut with an
// ellipsis, never wrapped.
const std::string kLongWord = "\xED\xD3\xD4\xED\xD3\xD4\xED\x81\x81\x81\x81\x81";

void AddPictureTasks(TForm1& form) {
  kybar::TKyGroup* group = form.Bar->Groups().Add("Picture Tasks", true);
  // Icon 0 and the blue background match entry 0 of the combo box. FormCreate selects that entry
  // without raising a change event, so ComboBox1Change does not set them at the start.
  group->SetImageIndex(0);
  group->SetBackground(form.BlueBgImg->Picture().Graphic());
  group->AddCheckBox(kLongWord + " #1", kCheckBoxHint, 1, false, true, false);
  group->AddCheckBox("Test OF check Box #2", kCheckBoxHint, 2, true, true, true);
  group->AddCheckBox("Test OF check Box #3", kCheckBoxHint, 3, true, false, true);
  // In each AddItem call here and in the next two groups the last number is the id less 4, as in 4
  // and 0 or 16 and 12, because the three check boxes use up ids 1 to 3.
  group->AddItem("View as a slide show", "Arrange all the picture in this folder into a slide show",
                 4, 0);
  group->AddItem("Order prints online", "Start the Online Print Ordering Wizard", 5, 1);
  group->AddItem("Print this picture", "Start the Photo Printing Wizard", 6, 2);
  group->AddItem("Set as desktop background",
                 "Uses the selected picture, pattern, or HTML documents as the background for "
                 "your computer screen",
                 7, 3);
}

// The six items take positions 0 to 5, which puts the progress bar at 6, where TrackBar1Change
// casts the entry to TKyProgressBar. An entry added before it would shift it away from that
// position.
void AddFileAndFolderTasks(TForm1& form) {
  kybar::TKyGroup* group = form.Bar->Groups().Add("File and Folder Tasks", false);
  group->AddItem("Rename this file", "Gives this file or folder a new label that you type for it",
                 8, 4);
  group->AddItem("Move this file", "Moves the selected items to a place you choose", 9, 5);
  group->AddItem("Copy this file", "Copies the selected items to a place you choose", 10, 6);
  group->AddItem("Publish this file on the web",
                 "Transfers copies of the selected items to a public Web Page", 11, 7);
  group->AddItem("E-mail this file", "Send an E-mail message with copies of the selected items",
                 12, 8);
  group->AddItem("Delete this file", "Moves the selected items to the Recycled Bin", 13, 9);
  // Item 6: the progress bar that the track bar drives.
  group->AddProgressBar(0, 100, 50, 20, cl3DDkShadow, clBtnShadow);
}

void AddOtherPlaces(TForm1& form) {
  kybar::TKyGroup* group = form.Bar->Groups().Add("Other Places", false);
  group->AddItem("My Pictures", "", 14, 10);
  group->AddItem("My Computer", "", 15, 11);
  group->AddItem("My Network Places", "", 16, 12);
}

void AddDetails(TForm1& form) {
  kybar::TKyGroup* group = form.Bar->Groups().Add("Details", false);
  group->AddPicture(form.Image2->Picture().Graphic());
  // Only the file name is bold; the lines below it pass an empty style set.
  group->AddLine("dress_to_kill.jpg", clBtnText, {fsBold}, true);
  group->AddLine("ACDSee JPG Image", clBtnText, {}, true);
  group->AddLine("Dimensions: 713 x 488", clBtnText, {}, true);
  group->AddLine("Size: 83,8 KB", clBtnText, {}, true);
  group->AddLine("Date Modified: saturday 29 september 2001, 12:57", clBtnText, {}, true);
}

}  // namespace

void AddSampleContent(TForm1& form) {
  // A group's position is its place in this call order: the handlers look up groups 0 and 1, but
  // not the last two.
  AddPictureTasks(form);
  AddFileAndFolderTasks(form);
  AddOtherPlaces(form);
  AddDetails(form);
}

}  // namespace demo
