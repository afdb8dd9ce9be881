// The element document component: the one owner of the measurement document
// of the workspace, a measurement file (TMeaFile) with its element group and
// report header. The controller, the object tree, the views, the 3D view, the
// printing and the SPC component reach the elements through it and hold only
// a pointer to it. It opens and saves .mea files, changes the length unit and
// the angle format of all elements, writes DXF, shows the curve settings, the
// report header and the report picture dialogs, and makes the report picture.
#pragma once

#include <QImage>
#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Unit.h"
#include "platform/qt/Automation.h"

class TFormData;
class TMeaFile;
class TSolid;
class TSolidObj;
class TImgVcl;

class TSolidObjVcl : public QObject {
  Q_OBJECT
public:
  explicit TSolidObjVcl(QObject *owner = nullptr);
  ~TSolidObjVcl() override;

  // Form loading: between BeginLoad and Loaded setting FileName only stores
  // the name; Loaded then opens it like SetFileName.
  void BeginLoad() { loading_ = true; }
  void Loaded();
  bool Loading() const { return loading_; }

  // ---- document access (none shows a message)
  TSolidObj *GetObj();
  TMeaFile *GetFile();
  TFormData *GetFormData();
  // Number of elements (property ItemNo).
  int GetItemNo();
  // The next element built from the queued input points (type code data),
  // or null; force builds from what is queued.
  TSolid *InputSolid(int data, int force);
  // The element's index, or (sub-part << 16) | index of the element holding
  // it; -1 when it is not in the document.
  int FindIndex(TSolid *e);
  // The element's PastRead with that part; -1 for an index outside the
  // document.
  int PastRead(int index, int part);
  // Deletes all elements.
  void Flush();
  // Removes element index from the document and deletes it.
  virtual void Detach(long index);
  // Toggles the angle format of the document and every element.
  void ChangedegUnit();

  // ---- files
  // Stores the name, deletes all elements, and opens the file when one of
  // exactly that name exists.
  void SetFileName(const std::string &name);
  std::string GetFileName() const { return FileName; }
  // Stores the name (a null name is not stored) and reads the file with its
  // extension made ".mea": non-zero when read whole; 0 (after the file's
  // message, the document as it was) otherwise.
  int Open(const char *name);
  // Writes the document under the name with its extension made ".mea" by
  // safe replace; FileName stays. Non-zero when written.
  int SaveAs(const char *name);
  // Writes the document as DXF into the file of exactly that name; 0 when it
  // cannot be written (an old file stays whole).
  int DxfOut(const char *name);

  // ---- units
  // When the unit differs from the held unit: holds it and converts the
  // document and every element; else nothing.
  void SetLengthUnit(tagUnit unit);
  // The unit of the document, which becomes the held unit.
  tagUnit GetLengthUnit();

  // ---- dialogs (created on first use with the owner's widget as parent, kept)
  // Curve settings; its modal result.
  int SetupBSpline();
  // Report header of the file; its modal result.
  int ShowHeadDataDlg();
  // Report picture options: -1 when cancelled, 0 without picture, else the
  // picture width in pixels.
  int GetBmpWidth();

  // ---- report picture
  // The picture of the measurement w pixels wide: through the image view
  // when one is given (ViewPictureHook), else the document drawn top view
  // onto exactly w x w pixels inside a black frame on white.
  QImage ReportPicture(TImgVcl *view, int w);
  // ReportPicture on the system clipboard; false when w <= 0 or no picture.
  bool ReportPictureToClipboard(TImgVcl *view, int w);
  // Renders an image view's whole world range w pixels wide (height -1 when
  // the view shows its background, else w). Set by the image view's code.
  static std::function<QImage(TImgVcl *view, int w)> ViewPictureHook;

  // ---- reports (SolidObjVclOffice.cpp)
  // The measurement as a new Word document: the report header, the picture
  // when one is chosen, one line per element. Returns the Word application
  // (empty when cancelled before Word was started and no earlier report made
  // one). A failed automation call raises EOleError.
  TOleVariant WordOut(TImgVcl *view);
  // Appends a paragraph of the text in the font size; it becomes the current
  // paragraph and its range the current range.
  void AddWordText(const std::string &text, int size);
  // The measurement as a new Excel workbook: sheet "Veltrix" with the header,
  // one row per element under its value names, and the picture.
  TOleVariant ExcelOut(TImgVcl *view);
  // Automation fields of the reports.
  TOleVariant WordApp, WordDoc, WordParagraphs, WordRange, WordParagraph;
  TOleVariant ExcelApp, ExcelWorkbooks, ExcelSheet, ExcelCells;

private:
  std::unique_ptr<TMeaFile> file_;
  tagUnit heldUnit_ = unMM;
  std::string FileName;
  bool loading_ = false;
};
