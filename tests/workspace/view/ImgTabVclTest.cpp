// The calibration-table component: what a new one holds, reference pictures
// from an image control or a file with the keep-or-replace question, the
// pixel-size dialog, units, the settings keys, table files, and a grid
// calibration counted from a synthetic grid picture.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "foundation/Matrix.h"
#include "platform/inifile.h"
#include "tests/video/GridPicture.h"
#include "tests/workspace/view/ViewFixture.h"
#include "video/gui/Image.h"
#include "video/gui/ImageQt.h"
#include "workspace/gui/ResSetDlg.h"

namespace {

// Runs a TImgTabVcl through pictures, dialogs, units, settings and table files, and judges the
// result mostly by how its tables map world points to pixels. Tests put tables in with
// AddPlainTable or ReadImage and read the scale back through PixelSize. Questions and the
// pixel-size dialog block the call that raises them, so host.Answer() and OnPixelDialog() come
// before that call. Each test starts with a fresh, empty component.
class ImgTabVclTest : public ViewTest {
protected:
  // An image control showing a w x h picture.
  static std::unique_ptr<TImage> Control(int w, int h) {
    // The caller owns the control and must keep it alive while ReadImage uses the raw pointer.
    auto image = std::make_unique<TImage>();
    image->SetPicture(toRgbPixels(*Coded(w, h)));
    return image;
  }
  // The world size per pixel that table i maps with (x and y), from two
  // points one unit apart.
  static std::pair<float, float> PixelSize(TImgTabVcl &tab, int i) {
    TImgTab &t = **tab.GetImgTabs()->At(i);
    float u0, v0, u1, v1, u2, v2;
    EXPECT_TRUE(t.Map.Map(1, 1, u0, v0));
    EXPECT_TRUE(t.Map.Map(2, 1, u1, v1));
    EXPECT_TRUE(t.Map.Map(1, 2, u2, v2));
    // Map turns world units into pixels, so the size of a pixel is the reciprocal of the step: at
    // 0.02 units per pixel one unit spans 50 pixels, and 1 / 50 = 0.02. The y difference is taken
    // the other way round because pixel rows count downwards while world y grows upwards.
    return {1 / (u1 - u0), 1 / (v0 - v2)};
  }
  // Answers the pixel-size dialog once it is up.
  static void OnPixelDialog(const std::function<void(TResSetDlg &)> &f) {
    // The callback runs later, inside the modal dialog, so f is copied. What f refers to must
    // still exist then.
    RunOnModal([f](QWidget *w) {
      auto *d = qobject_cast<TResSetDlg *>(w);
      ASSERT_NE(d, nullptr);
      f(*d);
    });
  }
  TImgTabVcl tab;
};

TEST_F(ImgTabVclTest, ANewComponentIsEmptyWithUnitResolutions) {
  EXPECT_EQ(tab.GetItemNo(), 0);
  EXPECT_EQ(tab.ReslutionX, 1.0);
  EXPECT_EQ(tab.ReslutionY, 1.0);
  EXPECT_EQ(tab.GetThreshold(), 100);
  // With no table there is nothing to count, and the call reports 0.
  EXPECT_EQ(tab.CountTable(1.0f, nullptr, 0), 0);
  tab.SetThreshold(200);
  EXPECT_EQ(tab.GetImgTabs()->Threshold, 200);
}

TEST_F(ImgTabVclTest, APictureMakesOnePlainTableOfTheResolutions) {
  // Different values for x and y, so that swapping them would show.
  tab.ReslutionX = 0.02;
  tab.ReslutionY = 0.03;
  // Starts with no table and then with three. In both cases one table must be left and no question
  // asked; the question belongs to the case of exactly one table, tested next.
  for (int before : {0, 3}) {
    for (int i = 0; i < before; ++i) AddPlainTable(tab, Coded(8, 8), 1);
    const auto image = Control(320, 240);
    tab.ReadImage(image.get());
    ASSERT_EQ(tab.GetItemNo(), 1) << before;
    TImgTab &t = **tab.GetImgTabs()->At(0);
    EXPECT_EQ(t.GetImageWidth(), 320);
    const auto [sx, sy] = PixelSize(tab, 0);
    EXPECT_NEAR(sx, 0.02f, 1e-4);
    EXPECT_NEAR(sy, 0.03f, 1e-4);
    EXPECT_TRUE(tab.IsPlainTable(0));
    EXPECT_TRUE(host.boxes.empty()) << "no question without an old calibration";
    // Empties the component so that the next round starts with just the tables it adds.
    tab.Flush();
  }
}

TEST_F(ImgTabVclTest, WithOneTableYesKeepsItsCalibrationAndNoAsksForAPixelSize) {
  AddPlainTable(tab, Coded(320, 240), 0.5f);
  const auto image = Control(200, 100);
  host.Answer(mrYes);
  tab.ReadImage(image.get());
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Use the previous calibration?");
  EXPECT_EQ(host.boxes[0].caption, "Message");
  // Yes swaps the picture, now 200 wide instead of 320, but keeps the old scale of 0.5.
  EXPECT_EQ((**tab.GetImgTabs()->At(0)).GetImageWidth(), 200);
  EXPECT_NEAR(PixelSize(tab, 0).first, 0.5f, 1e-4);

  host.Answer(mrNo);
  int shownWidth = 0;
  // No opens the pixel-size dialog during ReadImage, so its answer is prepared first.
  OnPixelDialog([&](TResSetDlg &d) {
    shownWidth = d.ImgWidth;
    d.edtXRes->setText(QStringLiteral("0.1"));
    d.edtYRes->setText(QStringLiteral("0.2"));
    d.BitBtn1->click();
  });
  tab.ReadImage(image.get());
  EXPECT_EQ(shownWidth, 200);
  const auto [sx, sy] = PixelSize(tab, 0);
  EXPECT_NEAR(sx, 0.1f, 1e-4);
  EXPECT_NEAR(sy, 0.2f, 1e-4);
  // The typed size goes into the table and is also kept as the component's resolution.
  EXPECT_EQ(tab.ReslutionX, 0.1);
}

TEST_F(ImgTabVclTest, PixelDialogShowsEveryFormOfThePixelSize) {
  AddPlainTable(tab, Coded(640, 480), 1);
  // The table maps at 1 unit per pixel but the resolutions say 0.254, so the expected texts show
  // that the dialog is filled from the resolutions.
  tab.ReslutionX = tab.ReslutionY = 0.254;
  std::map<std::string, QString> shown;
  auto take = [&](TResSetDlg &d) {
    // Collects each edit box by its object name, so comparing the whole map also catches a box
    // that is missing or extra.
    for (QLineEdit *e : d.findChildren<QLineEdit *>()) shown[e->objectName().toStdString()] = e->text();
  };
  OnPixelDialog([&](TResSetDlg &d) {
    take(d);
    d.BitBtn2->click();
  });
  EXPECT_EQ(tab.DlgSetUnit(0, 0), QDialog::Rejected);
  // At 0.254 mm per pixel, 640 pixels are 162.56 mm or 6.4 inches, and 25.4 / 0.254 gives 100 dpi.
  const std::map<std::string, QString> expected = {
      {"edtImgWidth", "640"},        {"edtImgHeight", "480"},        {"edtWidth", "162.56000"},
      {"edtHeight", "121.92000"},    {"edtWidthInch", "6.40000"},    {"edtHeightInch", "4.80000"},
      {"edtXDpi", "100.00000"},      {"edtYDpi", "100.00000"},       {"edtXRes", "0.25400"},
      {"edtYRes", "0.25400"}};
  EXPECT_EQ(shown, expected);
  // Cancel changed nothing.
  EXPECT_NEAR(PixelSize(tab, 0).first, 1.0f, 1e-4);

  // Without a table: the usual camera size, every box filled again.
  tab.Flush();
  tab.ReslutionX = tab.ReslutionY = 0.5;
  // Without this, a box left unfilled the second time could pass with its old text.
  shown.clear();
  OnPixelDialog([&](TResSetDlg &d) {
    take(d);
    d.BitBtn1->click();
  });
  EXPECT_EQ(tab.DlgSetUnit(0, 0), QDialog::Accepted);
  EXPECT_EQ(shown["edtImgWidth"], "640");
  EXPECT_EQ(shown["edtImgHeight"], "480");
  EXPECT_EQ(shown["edtWidth"], "320.00000");
  // 480 pixels of 0.5 mm are 240 mm, and 240 / 25.4 = 9.44882 inches.
  EXPECT_EQ(shown["edtHeightInch"], "9.44882");
  // OK without a table does not create one.
  EXPECT_EQ(tab.GetItemNo(), 0);
}

TEST_F(ImgTabVclTest, AnUnreadablePictureFileIsNamedAndChangesNothing) {
  AddPlainTable(tab, Coded(64, 48), 0.5f);
  dir.write("bad.jpg", "not a picture");
  for (const std::string &name : {dir.file("bad.jpg"), dir.file("missing.bmp")}) {
    // Cleared for each file, so the count of one below holds for the damaged file and the missing
    // one separately.
    host.messages.clear();
    EXPECT_FALSE(tab.LoadPictureFile(name));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find(name), std::string::npos);
    EXPECT_EQ((**tab.GetImgTabs()->At(0)).GetImageWidth(), 64);
  }
  // A good one replaces the picture (after the question).
  ASSERT_EQ(Coded(32, 20)->SaveFile(dir.file("good.bmp")), 1);
  host.Answer(mrYes);
  EXPECT_TRUE(tab.LoadPictureFile(dir.file("good.bmp")));
  EXPECT_EQ((**tab.GetImgTabs()->At(0)).GetImageWidth(), 32);
}

TEST_F(ImgTabVclTest, LengthUnitRescalesTheTablesOnce) {
  AddPlainTable(tab, Coded(100, 80), 0.254f);
  EXPECT_EQ(tab.GetLengthUnit(), unMM);
  tab.SetLengthUnit(unINCH);
  EXPECT_EQ(tab.GetLengthUnit(), unINCH);
  // 0.254 mm / 25.4 = 0.01 inch.
  EXPECT_NEAR(PixelSize(tab, 0).first, 0.01f, 1e-4);
  // Setting the same unit again must not divide a second time, which would give about 0.0004.
  tab.SetLengthUnit(unINCH);
  EXPECT_NEAR(PixelSize(tab, 0).first, 0.01f, 1e-4);
  // SetUnitType returns the unit that was in force before the call and scales the table back to
  // millimetres.
  EXPECT_EQ(tab.SetUnitType(unMM), unINCH);
  EXPECT_NEAR(PixelSize(tab, 0).first, 0.254f, 1e-5);
}

TEST_F(ImgTabVclTest, SettingsKeepTheTwoResolutionsInDeskTop) {
  {
    // The inner block ends the writing TIniFile before the same file is opened again for reading.
    TIniFile ini(dir.file("a.ini"));
    tab.ReslutionX = 0.125;
    tab.ReslutionY = 0.25;
    tab.SaveSetupIni(&ini);
  }
  TIniFile back(dir.file("a.ini"));
  EXPECT_DOUBLE_EQ(back.ReadFloat("DeskTop", "ResolutionX", 0), 0.125);
  // Finds the key with the section spelled differently, since section names are matched without
  // regard to case.
  EXPECT_DOUBLE_EQ(back.ReadFloat("Desktop", "ResolutionY", 0), 0.25);
  TImgTabVcl other;
  // A value the file does not hold, so the load is seen to overwrite it.
  other.ReslutionX = 9;
  other.LoadSetupIni(&back);
  EXPECT_EQ(other.ReslutionX, 0.125);
  TIniFile empty(dir.file("none.ini"));
  // Missing keys reset both resolutions to 1.0 instead of leaving the 0.125 and 0.25 loaded
  // before.
  other.LoadSetupIni(&empty);
  EXPECT_EQ(other.ReslutionX, 1.0);
  EXPECT_EQ(other.ReslutionY, 1.0);
}

TEST_F(ImgTabVclTest, AMissingOrDamagedTableFileKeepsTheTablesInUse) {
  AddPlainTable(tab, Coded(64, 48), 0.5f);
  ASSERT_EQ(tab.SaveTable(dir.file("good.tab").c_str()), 1);
  std::string bytes = dir.read("good.tab");
  // Half of a good file starts correctly and then breaks off, so the load fails only after it has
  // begun reading.
  dir.write("cut.tab", bytes.substr(0, bytes.size() / 2));
  // Makes two tables in use while good.tab holds one, so the counts below tell a refused load (2)
  // from a load that replaces the tables (1).
  AddPlainTable(tab, Coded(32, 24), 0.25f);
  for (const std::string &name : {dir.file("missing.tab"), dir.file("cut.tab")}) {
    EXPECT_EQ(tab.LoadTable(name.c_str()), 0) << name;
    EXPECT_FALSE(tab.GetLastError().empty());
    EXPECT_EQ(tab.GetItemNo(), 2);
  }
  EXPECT_EQ(tab.LoadTable(dir.file("good.tab").c_str()), 1);
  EXPECT_EQ(tab.GetItemNo(), 1);
  // A folder that does not exist makes saving return 0.
  EXPECT_EQ(tab.SaveTable((dir.path() + "/no/such/folder/x.tab").c_str()), 0);
}

TEST_F(ImgTabVclTest, AGridPictureCountsATableThatMapsThePitchAndSurvivesTheFile) {
  TGridPicture grid;
  grid.width = 640;
  grid.height = 480;
  // Six by five points 80 pixels apart span 400 x 320 pixels, which leaves room in the 640 x 480
  // picture for the turn of 3 degrees.
  grid.nx = 6;
  grid.ny = 5;
  grid.pitch = 80;
  grid.angleDeg = 3;
  const TImg picture = grid.Draw();
  auto image = std::make_unique<TImage>();
  image->SetPicture(toRgbPixels(const_cast<TImg &>(picture)));
  tab.ReadImage(image.get());
  ASSERT_EQ(tab.GetItemNo(), 1);
  EXPECT_TRUE(tab.IsPlainTable(0));
  tab.SetThreshold(128);
  // Replaces the plain table from ReadImage with one counted from the grid points, which are
  // declared to lie 2 world units apart.
  ASSERT_EQ(tab.CountTable(2.0f, nullptr, 0), 1);
  TImgTab &t = **tab.GetImgTabs()->At(0);
  ASSERT_TRUE(t.IsValid());
  EXPECT_EQ(t.CountX, 6);
  EXPECT_EQ(t.CountY, 5);
  EXPECT_FALSE(tab.IsPlainTable(0));
  // Neighbouring grid points 2 world units apart lie one grid pitch apart in
  // the picture, along the turned lines.
  const mTRect range = tab.GetImgTabs()->GetRange();
  // Measures from the middle of the range, so that a step of 2 units to either neighbour stays
  // inside the grid.
  const float cx = (range.left + range.right) / 2, cy = (range.top + range.bottom) / 2;
  auto pixel = [&](TImgTab &table, float x, float y) {
    float u = 0, v = 0;
    EXPECT_TRUE(table.Map.Map(x, y, u, v));
    return TPoint2D(u, v);
  };
  const TPoint2D a = pixel(t, cx, cy), b = pixel(t, cx + 2, cy), c = pixel(t, cx, cy + 2);
  // The lines are turned, so a step along x moves in both pixel directions, about 79.9 across and
  // 4.2 down. The length is therefore taken with hypot, and the angle of that step must come back
  // as 3 degrees.
  EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 80, 0.5);
  EXPECT_NEAR(std::hypot(c.x - a.x, c.y - a.y), 80, 0.5);
  EXPECT_NEAR(std::atan2(b.y - a.y, b.x - a.x) * 180 / 3.14159265, 3, 0.3);

  ASSERT_EQ(tab.SaveTable(dir.file("grid.tab").c_str()), 1);
  TImgTabVcl loaded;
  ASSERT_EQ(loaded.LoadTable(dir.file("grid.tab").c_str()), 1);
  ASSERT_EQ(loaded.GetItemNo(), 1);
  TImgTab &back = **loaded.GetImgTabs()->At(0);
  // The same world points through the reloaded table must land on the same pixels within a
  // thousandth.
  const TPoint2D a2 = pixel(back, cx, cy), b2 = pixel(back, cx + 2, cy);
  EXPECT_NEAR(a2.x, a.x, 1e-3);
  EXPECT_NEAR(a2.y, a.y, 1e-3);
  EXPECT_NEAR(b2.x, b.x, 1e-3);
  // A new component starts at 100, so 128 shows that the threshold travels in the table file.
  EXPECT_EQ(loaded.GetThreshold(), 128);
  EXPECT_FALSE(loaded.IsPlainTable(0));
}

}  // namespace
