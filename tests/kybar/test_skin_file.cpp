// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Skins from files: LoadSkin and TKyBar::LoadSkinFromFile read a PNG or BMP
// strip and check its size; wrong sizes and unreadable files are reported
// and leave the bar as it was.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kybar_test.h"

namespace kybar::testing {
namespace {

using kyplat::EInvalidGraphic;

// Turns the outcome of an action into a string, so that success and failure can be compared with
// the same EXPECT_EQ. Only EInvalidGraphic is caught; an exception of another type passes through
// and fails the test.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EInvalidGraphic& e) {
    return e.what();
  }
  return "(no error)";
}

class SkinFileTest : public KyBarTest {
 protected:
  SkinFileTest() {
    // The process id and the test's name keep tests that run at the same time in separate
    // processes out of each other's files.
    FDir = std::filesystem::temp_directory_path() /
           ("kybar_skin_file_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(FDir);
  }
  ~SkinFileTest() override { std::filesystem::remove_all(FDir); }
  std::string Path(const std::string& name) const { return (FDir / name).string(); }

  std::filesystem::path FDir;
};

TEST_F(SkinFileTest, AStripInAPngOrBmpFileGivesItsSwatches) {
  const auto strip = SkinStrip(kOlive);
  for (const char* name : {"olive.png", "olive.bmp"}) {
    SCOPED_TRACE(name);
    strip->SaveToFile(Path(name));
    const auto loaded = LoadSkin(Path(name));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), 268);
    EXPECT_EQ(loaded->Height(), 49);
    // The fifth swatch, whole: x 1 to 5 and y 25 to 29, as the right and bottom edges are
    // exclusive. An empty string means that no pixel has another colour.
    EXPECT_EQ(FirstOther(*loaded, kyplat::Rect(1, 25, 6, 30), kyplat::FromHex(kOlive[4])), "");

    TKyBar& bar = MakeBar();
    bar.LoadSkinFromFile(Path(name));
    ASSERT_NE(bar.Skin(), nullptr);
    EXPECT_EQ(bar.BackColor(), kyplat::FromHex(kOlive[0]));
    EXPECT_EQ(bar.SpecialHotTextColor(), kyplat::FromHex(kOlive[6]));
    EXPECT_EQ(bar.Color(), kyplat::FromHex(kOlive[0]));
  }
}

// A picture of another size names its size; a file that cannot be read or
// decoded gives the loader's message. Either way a skinned bar keeps its
// skin and colours.
TEST_F(SkinFileTest, WrongSizesAndUnreadableFilesAreReportedAndChangeNothing) {
  Filled(300, 40, kyplat::clRed)->SaveToFile(Path("wide.png"));
  Filled(268, 48, kyplat::clRed)->SaveToFile(Path("short.bmp"));
  Filled(1, 1, kyplat::clRed)->SaveToFile(Path("dot.png"));
  std::ofstream(Path("broken.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n not really";
  std::ofstream(Path("text.png"), std::ios::binary) << "hello";
  // The signature and the header of a 6000 x 6000 picture, and nothing of
  // its pixels: refused by the size its header declares, before decoding
  // (which would fail on the missing data).
  {
    std::vector<std::uint8_t> png = Filled(1, 1, kyplat::clRed)->SaveToPngMemory();
    png.resize(33);
    for (const int at : {16, 20}) {
      png[static_cast<std::size_t>(at + 2)] = 6000 >> 8;
      png[static_cast<std::size_t>(at + 3)] = 6000 & 0xFF;
    }
    std::ofstream(Path("huge.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  struct TCase {
    const char* file;
    std::string expect;  // the whole message, or its start for the loader's
    bool exact;
  };
  const TCase cases[] = {
      {"wide.png", "skin strip \"" + Path("wide.png") + "\" must be 268x49 pixels, got 300x40", true},
      {"short.bmp", "skin strip \"" + Path("short.bmp") + "\" must be 268x49 pixels, got 268x48",
       true},
      {"dot.png", "skin strip \"" + Path("dot.png") + "\" must be 268x49 pixels, got 1x1", true},
      {"huge.png", "skin strip \"" + Path("huge.png") + "\" must be 268x49 pixels, got 6000x6000",
       true},
      {"missing.png", "cannot open picture file \"" + Path("missing.png") + "\": ", false},
      {"broken.png", "picture file \"" + Path("broken.png") + "\": ", false},
      {"text.png", "picture file \"" + Path("text.png") + "\": unknown picture format", false},
  };
  TKyBar& bar = MakeBar();
  const auto blue = SkinStrip(kBlue);
  bar.SetSkin(blue.get());
  const kyplat::TBitmap* skin = bar.Skin();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string fromLoad = ErrorOf([&] { LoadSkin(Path(c.file)); });
    const std::string fromBar = ErrorOf([&] { bar.LoadSkinFromFile(Path(c.file)); });
    if (c.exact) {
      EXPECT_EQ(fromLoad, c.expect);
    } else {
      EXPECT_EQ(fromLoad.rfind(c.expect, 0), 0u) << fromLoad;
      EXPECT_GT(fromLoad.size(), c.expect.size()) << "the loader's reason follows";
    }
    EXPECT_EQ(fromBar, fromLoad);
    EXPECT_EQ(bar.Skin(), skin);
    EXPECT_EQ(bar.Skin()->Width(), 268);
    EXPECT_EQ(bar.BackColor(), kyplat::FromHex(kBlue[0]));
    EXPECT_EQ(bar.Color(), kyplat::FromHex(kBlue[0]));
  }
}

TEST_F(SkinFileTest, CheckSkinAcceptsOnly268By49AndSetSkinStaysUnchecked) {
  struct TCase {
    int width, height;
    const char* expect;
  };
  // One pixel off in either direction, the two sides swapped, and an empty picture.
  const TCase cases[] = {
      {268, 49, "(no error)"},
      {267, 49, "skin strip must be 268x49 pixels, got 267x49"},
      {268, 50, "skin strip must be 268x49 pixels, got 268x50"},
      {49, 268, "skin strip must be 268x49 pixels, got 49x268"},
      {0, 0, "skin strip must be 268x49 pixels, got 0x0"},
  };
  for (const TCase& c : cases) {
    const auto picture = Filled(c.width, c.height, kyplat::clRed);
    EXPECT_EQ(ErrorOf([&] { CheckSkin(*picture); }), c.expect) << c.width << "x" << c.height;
  }
  // SetSkin takes any picture as it is.
  TKyBar& bar = MakeBar();
  // The size refused above as wide.png. One colour fills it, so the back colour read from it must
  // be that colour.
  const auto wide = Filled(300, 40, kyplat::FromHex(0x123456));
  bar.SetSkin(wide.get());
  EXPECT_EQ(bar.Skin()->Width(), 300);
  EXPECT_EQ(bar.BackColor(), kyplat::FromHex(0x123456));
}

}  // namespace
}  // namespace kybar::testing
