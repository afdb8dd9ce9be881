/*
 * Wraps a set of calibration tables for the window, turning its results into 1 or 0 and adding the
 * dialogs and messages. New pictures, from a canvas, a control or a file, all pass through
 * ReadWith, which decides whether the existing calibration survives. The nominal pixel size is
 * held here in ReslutionX and ReslutionY; it reaches the tables only when MakeGridTable is called,
 * so assigning the fields or loading the settings alone does not change a table.
 */
#include "workspace/gui/ImgTabVcl.h"

#include <cmath>

#include <QLineEdit>

#include "foundation/Matrix.h"
#include "platform/host.h"
#include "platform/inifile.h"
#include "platform/numtext.h"
#include "platform/qt/FormKit.h"
#include "platform/strtable.h"
#include "video/Bmp24.h"
#include "video/ImgTab.h"
#include "video/gui/Image.h"
#include "video/gui/ImageQt.h"
#include "workspace/gui/ResSetDlg.h"

namespace {
constexpr int kMessageCaption = 9785, kKeepCalibration = 9786, kPictureUnreadable = 9850;
constexpr char kSection[] = "DeskTop";
}  // namespace

TImgTabVcl::TImgTabVcl(QObject *owner) : QObject(owner), tabs_(std::make_unique<TImgTabs>()) {}

// Defined here because the header only declares TImgTabs, and the unique_ptr needs the full type
// to delete it.
TImgTabVcl::~TImgTabVcl() { tabs_->Clear(); }

int TImgTabVcl::GetItemNo() const { return tabs_->GetCount(); }

void TImgTabVcl::Flush() { tabs_->Clear(); }

void TImgTabVcl::SetResolution(double x, double y) {
  ReslutionX = x;
  ReslutionY = y;
  tabs_->MakeGridTable(static_cast<float>(x), static_cast<float>(y), 0);
}

int TImgTabVcl::LoadTable(const char *fileName) { return tabs_->LoadFile(fileName ? fileName : "") ? 1 : 0; }

int TImgTabVcl::SaveTable(const char *fileName) { return tabs_->SaveFile(fileName ? fileName : "") ? 1 : 0; }

const std::string &TImgTabVcl::GetLastError() const { return tabs_->GetLastError(); }

int TImgTabVcl::CountTable(float pitch, TDibImage *display, int n) {
  // The pitch reaches the count only through this field, so it must be set before the call.
  tabs_->GridPitch = pitch;
  return tabs_->CountTable(display, n != 0) ? 1 : 0;
}

void TImgTabVcl::SetAxis(const TMatrix &m) { tabs_->SetAxis(m); }

int TImgTabVcl::SetUnitType(int unit) { return tabs_->SetUnitType(static_cast<tagUnit>(unit)); }

int TImgTabVcl::SetUnitScale(float fx, float fy) { return tabs_->SetUnitScale(fx, fy) ? 1 : 0; }

void TImgTabVcl::SetLengthUnit(tagUnit u) {
  unit_ = u;
  tabs_->SetUnitType(u);
}

tagUnit TImgTabVcl::GetLengthUnit() {
  // SetUnitType changes the unit of the tables without touching unit_, so the copy is refreshed
  // from them on each read.
  unit_ = static_cast<tagUnit>(tabs_->Unit);
  return unit_;
}

int TImgTabVcl::GetThreshold() const { return tabs_->Threshold; }
// Stored as a short, so the value has to fit into 16 bits.
void TImgTabVcl::SetThreshold(int v) { tabs_->Threshold = static_cast<short>(v); }

// More than one table: all go. None: a new plain table of the component's
// resolutions. One: it keeps its calibration with the new picture unless
// the operator answers No, which opens the pixel-size dialog.
void TImgTabVcl::ReadWith(const std::function<int(TImgTab *)> &take) {
  if (tabs_->GetCount() > 1) tabs_->Clear();
  if (tabs_->GetCount() == 0) {
    auto *t = new TImgTab;
    // The new table joins the set only after take has filled it; on failure it is still owned
    // here, is deleted, and the set stays empty.
    if (!take(t)) {
      delete t;
      return;
    }
    tabs_->Add(t);
    tabs_->MakeGridTable(static_cast<float>(ReslutionX), static_cast<float>(ReslutionY), 0);
    return;
  }
  if (!take(*tabs_->At(0))) return;
  tabs_->GetRange();
  // Cancelling the pixel-size dialog also keeps the calibration, since the tables are rebuilt only
  // after OK.
  if (!AskYesNo(LoadStr(kKeepCalibration), LoadStr(kMessageCaption))) DlgSetUnit(0, 0);
}

void TImgTabVcl::ReadImage(TCanvas *canvas) {
  if (!canvas) return;
  ReadWith([canvas](TImgTab *t) { return t->ReadCanvas(canvas); });
}

void TImgTabVcl::ReadImage(TImage *image) {
  // Tested before ReadWith, because that may clear several tables before it asks for the picture.
  if (!image || image->Empty()) return;
  ReadWith([image](TImgTab *t) {
    auto picture = std::make_unique<TBmp24>();
    if (!fromRgbPixels(*picture, image->Picture())) return 0;
    t->Picture = std::move(picture);
    return 1;
  });
}

bool TImgTabVcl::LoadPictureFile(const std::string &fileName) {
  // The file is decoded before ReadWith is entered, so an unreadable one cannot clear any table. A
  // zero result, an exception and an empty picture all count as unreadable.
  TBmp24 picture;
  bool ok = false;
  try {
    ok = picture.LoadFile(fileName) != 0 && picture.GetWidth() > 0 && picture.GetHeight() > 0;
  } catch (const EPictureError &) {
    ok = false;
  }
  if (!ok) {
    ShowMessage(LoadMessage(kPictureUnreadable, {fileName}));
    return false;
  }
  ReadWith([&picture](TImgTab *t) {
    t->Picture = std::make_unique<TBmp24>(picture);
    return 1;
  });
  return true;
}

int TImgTabVcl::DlgSetUnit(int w, int h) {
  if (!ResSetDlg) ResSetDlg = new TResSetDlg(OwnerWidget(this));
  // Without a table the dialog computes with the usual camera size.
  const TImgTab *t0 = tabs_->GetCount() > 0 ? *tabs_->At(0) : nullptr;
  const int tw = t0 && t0->GetImageWidth() > 0 ? t0->GetImageWidth() : 640;
  const int th = t0 && t0->GetImageHeight() > 0 ? t0->GetImageHeight() : 480;
  TResSetDlg &d = *ResSetDlg;
  // A size given by the caller wins over that of the table.
  d.ImgWidth = w ? w : tw;
  d.ImgHeight = h ? h : th;
  const double rx = ReslutionX, ry = ReslutionY;
  d.edtImgWidth->setText(QString::number(d.ImgWidth));
  d.edtImgHeight->setText(QString::number(d.ImgHeight));
  d.edtWidth->setText(ResText(d.ImgWidth * rx));
  d.edtHeight->setText(ResText(d.ImgHeight * ry));
  // 25.4 is the number of millimetres in an inch. With 640 pixels of 0.05 the boxes show a width
  // of 32, about 1.26 inches, and 25.4 / 0.05 = 508 dots per inch.
  d.edtWidthInch->setText(ResText(d.ImgWidth * rx / 25.4));
  d.edtHeightInch->setText(ResText(d.ImgHeight * ry / 25.4));
  d.edtXDpi->setText(ResText(rx > 0 ? 25.4 / rx : 0));
  d.edtYDpi->setText(ResText(ry > 0 ? 25.4 / ry : 0));
  d.edtXRes->setText(ResText(rx));
  d.edtYRes->setText(ResText(ry));
  const int result = d.exec();
  if (result != QDialog::Accepted) return result;
  double x = 0, y = 0;
  // Both boxes are parsed before either field is assigned. When one is not a number the tables
  // stay as they were, yet the result is still Accepted, so Accepted alone does not prove a
  // change.
  if (!FieldToFloat(d.edtXRes->text(), x) || !FieldToFloat(d.edtYRes->text(), y)) return result;
  ReslutionX = x;
  ReslutionY = y;
  tabs_->MakeGridTable(static_cast<float>(x), static_cast<float>(y), 0);
  return result;
}

void TImgTabVcl::SaveSetupIni(TIniFile *ini) {
  if (!ini) return;
  ini->WriteFloat(kSection, "ResolutionX", ReslutionX);
  ini->WriteFloat(kSection, "ResolutionY", ReslutionY);
}

void TImgTabVcl::LoadSetupIni(TIniFile *ini) {
  if (!ini) return;
  // A missing key gives 1.0. Only the fields are set; existing tables keep their scale.
  ReslutionX = ini->ReadFloat(kSection, "ResolutionX", 1.0);
  ReslutionY = ini->ReadFloat(kSection, "ResolutionY", 1.0);
}

// A plain table pairs picture points (px, py) with world points
// (px * a, (h - 1 - py) * b): no offset, no turn, no distortion.
bool TImgTabVcl::IsPlainTable(int i) const {
  if (i < 0 || i >= tabs_->GetCount()) return true;
  const TImgTab *t = *tabs_->At(i);
  if (!t || !t->IsValid()) return true;
  const TMatrix &world = t->Map.GetSource();
  const TMatrix &pixels = t->Map.GetDestination();
  const int n = world.GetRows(), h = t->GetImageHeight();
  // Without points to compare nothing can be proved, so the answer is the cautious one: not plain.
  if (n == 0 || pixels.GetRows() != n || h <= 0) return false;
  double a = 0, b = 0;
  for (int k = 0; k < n; ++k) {
    // Picture rows run downwards and world Y upwards, so the row is flipped: with h = 480, row 479
    // becomes 0 and row 0 becomes 479. Each scale comes from the first point more than half a
    // pixel off its axis, which avoids dividing by almost zero.
    const double px = pixels[k][0], qy = h - 1 - pixels[k][1];
    if (a == 0 && std::fabs(px) > 0.5) a = world[k][0] / px;
    if (b == 0 && std::fabs(qy) > 0.5) b = world[k][1] / qy;
  }
  if (a == 0 || b == 0) return false;
  for (int k = 0; k < n; ++k) {
    const double ex = pixels[k][0] * a, ey = (h - 1 - pixels[k][1]) * b;
    // The tolerance grows with the column and the picture height. For a = b = 0.05, column 100 and
    // h = 480 it is 0.0001 * 0.1 * 581 = 0.0058, about an eighth of a pixel.
    const double tol = 1e-4 * (std::fabs(a) + std::fabs(b)) * (1 + std::fabs(pixels[k][0]) + h);
    if (std::fabs(world[k][0] - ex) > tol || std::fabs(world[k][1] - ey) > tol) return false;
  }
  return true;
}
