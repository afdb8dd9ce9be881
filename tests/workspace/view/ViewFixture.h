// Set-up of the view tests: one QApplication, a recorder host answering the
// questions, the document fixture's element state, and helpers that build
// calibration tables over test pictures.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "platform/strtable.h"
#include "tests/elements/DocumentFixture.h"
#include "tests/machine/dialogs/DialogFixture.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "video/Bmp24.h"
#include "video/ImgTab.h"
#include "workspace/gui/ImgTabVcl.h"

class ViewTest : public DocumentTest {
protected:
  ViewTest() { DialogApp(); }  // before the widgets of the derived fixtures
  void SetUp() override {
    DialogApp();
    DocumentTest::SetUp();
    SetLanguage(lgEnglish);
  }

  // A picture whose every pixel tells where it is: red = x mod 256, green =
  // y mod 256, blue = (x / 256) * 64 + y / 256.
  static std::unique_ptr<TBmp24> Coded(int w, int h) {
    auto p = std::make_unique<TBmp24>(w, h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        p->SetPixelRGB(x, y, TRGBPixel(x % 256, y % 256, (x / 256) * 64 + y / 256));
    return p;
  }
  // Appends a plain table of the picture at the pixel size.
  static TImgTab *AddPlainTable(TImgTabVcl &tab, std::unique_ptr<TImgPic> picture, float size) {
    auto *t = new TImgTab;
    t->Picture = std::move(picture);
    TImgTabs &set = *tab.GetImgTabs();
    set.Add(t);
    EXPECT_TRUE(set.MakeGridTable(size, size, set.GetCount() - 1));
    return t;
  }
  // The picture pixel that the table maps the world point onto.
  static mTPoint TablePixel(TImgTab &t, float x, float y) {
    float u = 0, v = 0;
    EXPECT_TRUE(t.Map.Map(x, y, u, v));
    return mTPoint(static_cast<int>(std::lround(u)), static_cast<int>(std::lround(v)));
  }

  TRecorderHost host;
  TTempDir dir;
};
