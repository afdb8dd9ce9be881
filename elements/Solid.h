// TSolid: the base of every measured element. An element has a type code, a
// length unit, an angle display mode (the degree-unit flag), a selection flag
// and a tolerance band, and one fixed set of virtual operations through which
// the group, the tree, the drawing, the recorder, SPC and the files handle any
// element without knowing its class.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "foundation/Matrix.h"
#include "foundation/Point3D.h"
#include "foundation/Unit.h"

class TBinReader;
class TBinWriter;
class TDrawContext;
class TSolidMap;

// Type codes of the element kinds. Codes whose high byte is 1 are coordinate
// systems.
enum tagSolidType {
  stSolid = 0,
  stPoint = 1,
  stMidPP = 2,
  stMidPLin = 3,
  stCircle = 4,
  stLeastCircle = 5,
  stCirCir = 6,
  stLine = 7,
  stLinLin = 8,
  stLinCir = 9,
  stArc = 10,
  stSum = 11,
  stRectangle = 12,
  stCirCirL = 13,
  stBSpline = 14,
  stCircleP3 = 15,
  stLeastLine = 16,
  stSphere = 17,
  stPlane = 18,
  stEllipse = 19,
  stPointCir = 20,
  stLinCir1 = 21,
  stIILine = 22,
  stLinLinMid = 23,
  stAxisTriXY = 257,
  stAxisTriOrg = 258,
  stAxisMidPP = 259,
  stAxisLinLin = 260,
  stAxisTranslate = 261,
  stAxisRotate = 262,
  stAxisOringe = 263,
  stSolidObj = 512,
};

// Measure results.
inline constexpr int kMeasureDone = 1;
inline constexpr int kMeasureNone = 2;

// String ids of the element texts.
enum tagSolidStr {
  sidPass = 9420,
  sidFail = 9421,
  sidKindName = 9550,    // + type code 0 .. 23
  sidMethodName = 9580,  // + low byte of the type code
  sidSamePoints = 9610,
  sidNoLineCross = 9611,
  sidNoTangent = 9612,
  sidNoLineCircle = 9613,
  sidNoCircleCross = 9614,
  sidAxisName = 9620,  // + low byte of a coordinate-system code
};

// Least point counts of circles, arcs, curves and multi-point lines, spheres
// and planes; the main window sets them from its settings.
extern int MinInputNoCircle;
extern int MinInputNoArc;
extern int MinInputNoLine;
extern int MinInputNoSphere;
extern int MinInputNoPlane;

// The multiplier that turns a length in unit from into unit to: factor[to] /
// factor[from] over 1, 25.4, 1000 and 25400 per inch; 1.0 when the units are
// equal or either lies outside unINCH .. unUM.
double LengthUnitFactor(int from, int to);
// Sets the unit that new elements take; returns the previous one.
tagUnit SetDefaultUnit(tagUnit unit);
tagUnit GetDefaultUnit();

// The format of every length-like value ("%.3f" at start), and the setter the
// main window calls with the number of decimals (kept within 0 .. 10).
extern char ValueFormat[20];
int SetValueDecimals(int n);

// Stop-icon error box of the element computations.
void ShowError(const std::string &caption, const std::string &text);
// While one lives (main thread), ShowError shows nothing: for elements the
// program rebuilds for itself, such as the turned copies a save writes.
class TQuietErrors {
public:
  TQuietErrors();
  ~TQuietErrors();
  TQuietErrors(const TQuietErrors &) = delete;
  TQuietErrors &operator=(const TQuietErrors &) = delete;
};
// Asks the text-input hook for a number (prompt "輸入數字:"); on 1 the text is
// read back into value. Returns the hook's answer.
int InputNumber(float *value, const std::string &caption);

class TSolid {
public:
  TSolid();
  TSolid(const TSolid &) = default;
  TSolid &operator=(const TSolid &) = default;
  virtual ~TSolid();

  virtual int GetType() const;
  virtual std::string GetKindName() const;
  virtual std::string GetMethodName() const;
  // 1 when the element is complete, 2 when there is none (queue empty, or the
  // computation failed after its error box).
  virtual int Measure();
  virtual int GetInputCount() const;
  // All value texts, each followed by one blank. The text lives until the
  // next call on any element.
  virtual const char *GetAllText() const;
  // "name value" of value i; null when i is not below the value count. The
  // text lives until the next value-text call on any element.
  virtual const char *GetValueText(int i) const;
  virtual std::string GetValueName(int i) const;
  virtual const char *GetValueFormat(int i) const;
  virtual double GetValue(int i) const;
  virtual int GetValueCount() const;
  virtual void Draw(TDrawContext &dc);
  virtual void MarkMap(TSolidMap &map);
  virtual void DrawGL();
  virtual TSolid *Clone() const;
  // Records of the measurement file. Load answers 1, or 0 for a short or
  // damaged record, in which case the element is left as it was.
  virtual int Save(TBinWriter &out);
  virtual int Load(TBinReader &in);
  virtual void Transform(const TMatrix &m);
  virtual void SetLengthUnit(tagUnit unit, std::int16_t degUnit);
  virtual int WriteDxf(std::ostream &out) const;
  virtual TPoint3D GetMax() const;
  virtual TPoint3D GetMin() const;
  virtual int EditTolerance(const TSolid *source);
  virtual std::int16_t SetSelected(std::int16_t flag);
  virtual int PastRead(int part);
  virtual int FindPart(const TSolid *part);
  virtual int GetPartCount() const;

  // "kind all-values"; lives until the next call.
  const char *GetDescription() const;
  // Switches the angle display between decimal degrees and D-M-S.
  int ChangeDegUnit();
  bool InTolerance(double v) const { return LowerLimit <= v && v <= UpperLimit; }

  tagUnit LengthUnit;
  std::int16_t DegUnit = 1;
  std::int16_t Selected = 0;
  float UpperLimit = 0.0f;
  float LowerLimit = 0.0f;
  float Nominal = 0.0f;

  // The 4-byte record header: int16 unit (sign-extended), int16 flag.
  static void WriteHeader(TBinWriter &out, tagUnit unit, std::int16_t degUnit);
  // False on a short read or a unit outside unINCH .. unUM.
  static bool ReadHeader(TBinReader &in, tagUnit &unit, std::int16_t &degUnit);

protected:
  // Helpers of the value texts.
  // "name value" with the value's own format.
  std::string GenericValueText(int i) const;
  // The name followed by the angle in the element's angle mode.
  std::string AngleValueText(int i, float radians) const;
  // True when value i carries the pass/fail verdict: a nominal is set and i
  // is the last value of the element's class.
  bool HasVerdict(int i) const;
  // "合格" or "不合格" for a quantity against the band.
  std::string VerdictText(double quantity) const;
  // Stores a text in the shared value-text buffer and returns it.
  static const char *ValueTextResult(const std::string &text);
};

// Kind and method names by type code; the method name is that of an element
// made by the factory, "" for a code without a class (elements/Factory.cpp).
std::string KindNameOfType(int type);
std::string MethodNameOfType(int type);

// DXF helpers: a group code line and a number line in the default float
// format (6 significant digits, C locale).
void DxfLine(std::ostream &out, const char *text);
void DxfNumber(std::ostream &out, double v);
