// The calibration-table component: owns the set of calibration tables
// through which camera pixels become world lengths, the nominal pixel size
// of a plain table, the edge threshold and the tables' length unit. It
// loads and saves the table file, counts the tables from a grid picture,
// moves them into a part-coordinate system, takes a new reference picture
// from a canvas, an image control or a picture file, and offers the
// pixel-size dialog.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Unit.h"

class TCanvas;
class TDibImage;
class TImage;
class TImgPic;
class TImgTab;
class TImgTabs;
class TIniFile;
class TMatrix;

class TImgTabVcl : public QObject {
  Q_OBJECT
public:
  explicit TImgTabVcl(QObject *owner = nullptr);
  ~TImgTabVcl() override;

  TImgTabs *GetImgTabs() const { return tabs_.get(); }
  int GetItemNo() const;
  void Flush();
  void SetResolution(double x, double y);
  int LoadTable(const char *fileName);
  int SaveTable(const char *fileName);
  // Why the last LoadTable or SaveTable failed.
  const std::string &GetLastError() const;
  // Grid calibration of every table from its reference picture; display
  // shows the steps (may be null), n non-zero takes dark lines on a bright
  // ground. 0 without a table.
  int CountTable(float pitch, TDibImage *display, int n);
  void SetAxis(const TMatrix &m);
  int SetUnitType(int unit);
  int SetUnitScale(float fx, float fy);
  void SetLengthUnit(tagUnit u);
  tagUnit GetLengthUnit();
  int GetThreshold() const;
  void SetThreshold(int v);

  // A new reference picture (see the rules of ReadWith).
  void ReadImage(TCanvas *canvas);
  void ReadImage(TImage *image);
  // A .jpg/.jpeg or .bmp file; one that cannot be read gives a message
  // naming it and leaves the tables as they were (false).
  bool LoadPictureFile(const std::string &fileName);
  // The pixel-size dialog for a picture of w x h pixels (0: table 0's
  // picture, 640 x 480 without one); OK makes table 0 a plain grid of the
  // typed pixel size. The modal result.
  int DlgSetUnit(int w, int h);

  void SaveSetupIni(TIniFile *ini);
  void LoadSetupIni(TIniFile *ini);

  // True when table i is missing, not fitted, or the plain scale table of
  // its own pixel size (nothing of a counted calibration would be lost).
  bool IsPlainTable(int i) const;

  double ReslutionX = 1.0;
  double ReslutionY = 1.0;

private:
  void ReadWith(const std::function<int(TImgTab *)> &take);
  std::unique_ptr<TImgTabs> tabs_;
  tagUnit unit_ = unINCH;
};
