// The Word and Excel reports of the element document, through the office
// automation facade.
#include <QString>
#include <QStringList>

#include "elements/MeaFile.h"
#include "elements/Solid.h"
#include "elements/SolidObj.h"
#include "platform/qt/QtText.h"
#include "workspace/document/SolidObjVcl.h"

namespace {

// Turns a null field into an empty string, because a std::string must not be built from a null
// pointer.
std::string Field(TMeaFile *f, int i) {
  const char *text = f->GetField(i);
  return text ? text : "";
}

}  // namespace

// Needs WordParagraphs to be set, which WordOut does before its first call. The new paragraph
// stays in WordParagraph so that the caller can set its alignment afterwards.
void TSolidObjVcl::AddWordText(const std::string &text, int size) {
  WordParagraphs.OleProcedure("Add");
  // Word collections count from 1, so the count after Add is also the index of the last paragraph.
  const int k = WordParagraphs.OlePropertyGet("Count").AsInt();
  WordParagraph = WordParagraphs.OleFunction("Item", k);
  WordRange = WordParagraph.OlePropertyGet("Range");
  WordRange.OlePropertyGet("Font").OlePropertySet("Size", size);
  WordRange.OlePropertySet("Text", text);
}

TOleVariant TSolidObjVcl::WordOut(TImgVcl *view) {
  const int w = GetBmpWidth();
  if (w == -1) return WordApp;
  TMeaFile *f = GetFile();
  const int n = f->GetFieldCount();
  // The picture goes to the clipboard before Word is started and is pasted further down, so
  // nothing in between may use the clipboard. With w 0 the clipboard is left untouched.
  const bool picture = w != 0 && ReportPictureToClipboard(view, w);

  WordApp = CreateOleObject("Word.Application");
  if (WordApp.IsEmpty()) return WordApp;
  WordApp.OlePropertySet("Visible", true);
  WordDoc = WordApp.OlePropertyGet("Documents");
  WordDoc.OleProcedure("Add");
  // WordDoc held the Documents collection for the Add call; from here on it is the new document,
  // which Word made the active one.
  WordDoc = WordApp.OlePropertyGet("ActiveDocument");
  WordParagraphs = WordDoc.OlePropertyGet("Paragraphs");

  AddWordText(Field(f, 0), 16);
  WordParagraph.OlePropertySet("Alignment", 1);
  // Field 0 is the title; the rest go two to a line. Nine fields give the pairs 1-2, 3-4, 5-6 and
  // 7-8, and the test on i + 1 keeps the second of a pair inside the range.
  for (int i = 1; i + 1 < n; i += 2) {
    AddWordText(f->GetCaption(i) + ":\t" + Field(f, i) + "\t\t\t" + f->GetCaption(i + 1) + ":\t" + Field(f, i + 1), 12);
    WordParagraph.OlePropertySet("Alignment", 0);
  }
  if (picture) {
    WordParagraphs.OleProcedure("Add");
    const int k = WordParagraphs.OlePropertyGet("Count").AsInt();
    WordParagraph = WordParagraphs.OleFunction("Item", k);
    WordRange = WordParagraph.OlePropertyGet("Range");
    WordRange.OleProcedure("Paste");
    WordParagraph.OlePropertySet("Alignment", 1);
  }
  TSolidObj *obj = GetObj();
  for (int i = 0; i < obj->GetCount(); ++i) {
    AddWordText(obj->GetItemText(i), 10);
    WordParagraph.OlePropertySet("Alignment", 0);
  }
  return WordApp;
}

TOleVariant TSolidObjVcl::ExcelOut(TImgVcl *view) {
  const int w = GetBmpWidth();
  if (w == -1) return ExcelApp;
  ExcelApp = CreateOleObject("Excel.Application");
  if (ExcelApp.IsEmpty()) return ExcelApp;
  ExcelApp.OlePropertySet("Visible", true);
  ExcelWorkbooks = ExcelApp.OlePropertyGet("Workbooks");
  ExcelWorkbooks.OleProcedure("Add", -4167);
  const TOleVariant book = ExcelWorkbooks.OlePropertyGet("Item", 1);
  ExcelSheet = book.OlePropertyGet("Worksheets").OlePropertyGet("Item", 1);
  ExcelSheet.OlePropertySet("Name", "Veltrix");
  ExcelCells = ExcelSheet.OlePropertyGet("Cells");

  TMeaFile *f = GetFile();
  const int n = f->GetFieldCount();
  ExcelCells.OlePropertySet("_Default", 1, 2, f->GetCaption(0));
  ExcelCells.OlePropertySet("_Default", 1, 3, Field(f, 0));
  for (int i = 1; i + 1 < n; i += 2) {
    // Pairs fill the rows from 2 on: i = 1 gives row 2 and i = 7 gives row 5, so nine fields end
    // just above the value names in row 6.
    const int row = 2 + (i - 1) / 2;
    ExcelCells.OlePropertySet("_Default", row, 2, f->GetCaption(i));
    ExcelCells.OlePropertySet("_Default", row, 3, Field(f, i));
    ExcelCells.OlePropertySet("_Default", row, 6, f->GetCaption(i + 1));
    ExcelCells.OlePropertySet("_Default", row, 7, Field(f, i + 1));
  }

  // Every value name once, in the order of first occurrence, letter case ignored.
  TSolidObj *obj = GetObj();
  QStringList names;
  // Returns the zero-based column of a name and appends the name when it is new: "X", "R", "x"
  // give 0, 1, 0.
  auto column = [&](const std::string &name) {
    const QString q = QStr(name);
    for (int k = 0; k < names.size(); ++k)
      if (names[k].compare(q, Qt::CaseInsensitive) == 0) return k;
    names << q;
    return static_cast<int>(names.size() - 1);
  };
  // This first pass collects the names so that the heading row can be written; the second pass
  // then finds each one already listed.
  for (int i = 0; i < obj->GetCount(); ++i)
    if (const TSolid *e = obj->GetChild(i))
      for (int j = 0; j < e->GetValueCount(); ++j) column(e->GetValueName(j));
  for (int k = 0; k < names.size(); ++k) ExcelCells.OlePropertySet("_Default", 6, 3 + k, StdStr(names[k]));

  // The row follows the element index, not a running count, so a null child leaves its row blank
  // and the numbers in column 1 still match the document.
  for (int i = 0; i < obj->GetCount(); ++i) {
    const TSolid *e = obj->GetChild(i);
    if (!e) continue;
    ExcelCells.OlePropertySet("_Default", 7 + i, 1, i + 1);
    ExcelCells.OlePropertySet("_Default", 7 + i, 2, e->GetKindName());
    for (int j = 0; j < e->GetValueCount(); ++j)
      ExcelCells.OlePropertySet("_Default", 7 + i, 3 + column(e->GetValueName(j)), static_cast<float>(e->GetValue(j)));
  }

  if (w != 0 && ReportPictureToClipboard(view, w)) ExcelSheet.OleProcedure("Paste");
  return ExcelApp;
}
