// Calibration tables. A table ties one reference picture of the camera to
// world coordinates through a fitted polynomial map from world (x, y) to
// picture (x, y). It is made either as a plain scale table (a lattice of
// picture points paired with the same points scaled by a resolution) or by
// grid calibration (the crossings of a calibration grid found in the
// picture, paired with a nominal grid of the known pitch).
//
// TImgTabs is the set of tables: it owns them, changes their unit and
// part-coordinate transform, tells the world rectangle they cover, renders
// any world rectangle into an RGB picture by sampling the reference
// pictures, and is stored as the calibration-table file (.tab, and .scn for
// the current set). File form, little-endian:
//   int16 count, int16 threshold, float32 grid pitch,
//   count table records, int16 unit, and in the file the unit once more.
// Table record: the picture stream (int16 width, negative for 24 bits,
// int16 height, rows), uint8 fitted, when fitted the world points and the
// picture points as matrices (int32 rows, int32 columns 2, float64 values),
// then float32 nominal origin x and y.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/MapArr.h"
#include "foundation/Unit.h"
#include "video/Bmp24.h"
#include "video/FunTable.h"

class TCanvas;
class TDibImage;
class TDibPicture;

struct _GridImgInfo {
  int CountX = 0;    // grid columns (vertical lines)
  int CountY = 0;    // grid rows (horizontal lines)
  float PitchX = 0;  // pixels from the first point to the first of the next column
  float PitchY = 0;  // pixels from the first point to the next of its column
  float FirstX = 0;  // picture position of the first grid point
  float FirstY = 0;
};

class TImgTab : public _GridImgInfo {
public:
  TImgTab();
  virtual ~TImgTab();
  TImgTab(const TImgTab &) = delete;
  TImgTab &operator=(const TImgTab &) = delete;

  // The picture (a new TBmp24 when there is none) takes the picture or the
  // canvas; what the picture interface returns.
  virtual int ReadPicture(TDibPicture *picture);
  virtual int ReadCanvas(TCanvas *canvas);
  virtual int GetImageWidth() const;
  virtual int GetImageHeight() const;
  // Plain scale table of rx, ry world units per pixel: a 6 x 6 lattice (for
  // pictures of at least 6 x 6 pixels), world y growing upwards.
  virtual bool MakeGridTable(float rx, float ry);
  virtual bool SetUnitScale(float sx, float sy);
  // False when not fitted.
  virtual bool SetAxis(const TMatrix &m);

  // Grid calibration with the grid pitch in world units and the
  // binarisation level. False, with the grid information and the map as
  // they were, without picture, when fewer than 2 lines are found in either
  // direction, when a crossing is missing or when the fit fails. The
  // reference is not used.
  bool CountTable(float pitch, int level, TDibImage *display, _GridImgInfo *reference,
                  bool invert);
  // Fitted, and (x, y) within the map's range.
  bool Contains(float x, float y) const;
  bool IsValid() const { return Map.IsValid(); }
  const _GridImgInfo &GridInfo() const { return *this; }

  static std::ostream &WriteStream(std::ostream &out, const TImgTab &tab);
  // One record. A stream that has failed is left alone; a damaged record
  // sets the failbit and leaves the table as it was.
  static std::istream &ReadStream(std::istream &in, TImgTab &tab);

  std::unique_ptr<TImgPic> Picture;  // TBmp24 or TImg
  TFunTable Map;                     // world (x, y) to picture (x, y)
  float NominalOriginX = 0, NominalOriginY = 0;
  float GridOriginX = 0, GridOriginY = 0;
  float ResolutionX = 1.0f, ResolutionY = 1.0f;
};

class TImgTabs : public TMapArr<TImgTab *> {
public:
  TImgTabs();
  // Destroys the tables that are still in the set.
  ~TImgTabs() override;
  TImgTabs(const TImgTabs &) = delete;
  TImgTabs &operator=(const TImgTabs &) = delete;

  // Destroys and removes table i; the new count, or -1 for no such table.
  int Delete(int i) override;
  // The set owns its tables: clearing destroys them (as Flush).
  void Clear() override;

  virtual bool Flush();
  virtual bool SetAxis(const TMatrix &m);
  virtual bool MakeGridTable(float rx, float ry, int i);
  virtual bool SetUnitScale(float sx, float sy);
  // The unit before; a different unit rescales every table.
  virtual tagUnit SetUnitType(tagUnit unit);

  mTRect GetRange();
  bool CountTable(TDibImage *display, bool invert);
  // The colour of a world point: the last answering table first, black
  // when none answers.
  TRGBPixel SamplePixel(float x, float y);
  // A new w x h picture of the world window from (x0, y0), size world units
  // per pixel, world y upwards; null for an empty or too large size.
  std::unique_ptr<TBmp24> RenderWorld(float x0, float y0, float size, int w, int h,
                                      bool withPicture);
  // The rectangle fitted into w x h pixels (either may be < 1: taken from
  // the proportions) and re-centred in place; null, rectangle unchanged, when
  // both are below 1 or the pixel size is zero or not finite.
  std::unique_ptr<TBmp24> RenderRect(mTRect &rect, int w, int h, bool withPicture,
                                     float *sizeOut);
  // The rectangle at a given pixel size (at least 1 x 1 pixels); null for a
  // zero or non-finite size.
  std::unique_ptr<TBmp24> RenderRectAt(const mTRect &rect, float size, bool withPicture);

  // The set stream, always written at the identity axis (the tables are not
  // changed). A save cancelled through the progress hook writes nothing
  // and sets the badbit.
  static std::ostream &WriteStream(std::ostream &out, TImgTabs &set);
  // Appends the stream's tables. A damaged or short stream, or a cancelled
  // read, sets the failbit and changes nothing.
  static std::istream &ReadStream(std::istream &in, TImgTabs &set);
  // Safe replace; false when the file cannot be written.
  bool SaveFile(const std::string &fileName);
  // Replaces the tables by the file's only when the whole file is good;
  // false (the set as it was, GetLastError tells why) otherwise.
  bool LoadFile(const std::string &fileName);
  const std::string &GetLastError() const { return lastError; }

  mTRect Range{-1, -1, 1, 1};
  float GridPitch = 1.0f;
  short Threshold = 100;
  _GridImgInfo Current;
  unsigned char Unit = unMM;
  unsigned char Background = 255;

private:
  void ReleaseAll();  // empties the array without destroying the tables

  // The table answering for a world point and the pixel it samples there
  // (false: none); the search of SamplePixel, which it follows.
  bool LocateSample(float x, float y, int &table, int &px, int &py);
  // The key of what decides where the pixels of a window sample: the window,
  // the unit, the table asked first, and each table's map and picture size.
  // Empty when the window cannot be kept as a map.
  std::vector<std::uint64_t> SampleKey(float x0, float y0, float size, int w, int h);

  int lastSample = 0;  // the table that answered the last SamplePixel
  std::string lastError;
  // Where each pixel of the last window rendered samples, rebuilt when its
  // key changes: table (0xFF none) and pixel (y << 16 | x), row by row in the
  // order sampled, and the table that answered last.
  struct TSampleMap {
    std::vector<std::uint64_t> key;
    std::vector<std::uint8_t> table;
    std::vector<std::uint32_t> at;
    int lastSample = 0;
  };
  TSampleMap sampleMap_;
};
