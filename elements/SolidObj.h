// TSolidObj: the element group, the body of a measurement document. It is an
// element itself (type code 512) and the ordered list of the measured
// elements, which it owns. New elements come into being here: InputSolid asks
// the factory for an element of a type code, lets it take its points from the
// point queue and appends it, or, for a coordinate system, makes its matrix
// the part transform and moves every element into the new frame.
//
// The elements hold their coordinates in the frame of the group matrix (the
// part transform in force); the file holds them in the machine frame.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "elements/SPoint.h"
#include "foundation/Code.h"
#include "foundation/MapArr.h"
#include "foundation/Matrix.h"

// The symbol of the current part coordinate system, drawn by the group.
class TSAxisCursor : public TSPoint {
public:
  TSAxisCursor();
  TSAxisCursor(const TSAxisCursor &) = default;
  TSAxisCursor &operator=(const TSAxisCursor &) = default;
  ~TSAxisCursor() override;

  // The point through the matrix; the cursor's matrix becomes a copy of m.
  void Transform(const TMatrix &m) override;
  // The grid and axes over the context view's world window; in 3D over the
  // GL window. Both keep the grid step.
  void Draw(TDrawContext &dc) override;
  void DrawGL() override;
  // The origin symbol in pixels; a white cross through the cursor's point;
  // the end of a 3D drawing (nothing).
  virtual void DrawOrigin(TDrawContext &dc);
  virtual void DrawAxes(TDrawContext &dc);
  virtual void EndDraw();

  TMatrix Matrix;              // the group's current transform
  TPoint3D GridStep{0, 0, 0};  // (step, step, 0) of the last grid drawn
  TPoint2D GLOrigin{0, 0};     // world window of the 3D view, set before drawing
  TPoint2D GLSize{0, 0};
};

class TSolidObj : public TSolid, public TMapArr<TSolid *> {
public:
  // Why the last Load stopped early.
  enum tagLoadError {
    leNone,
    leTruncated,    // the stream ended inside a type code or a record
    leUnknownType,  // a type code the factory does not make
    leNoRoom,       // the list could not grow
  };

  TSolidObj();
  ~TSolidObj() override;
  TSolidObj(const TSolidObj &) = delete;
  TSolidObj &operator=(const TSolidObj &) = delete;

  int GetType() const override;

  // --- list operations (the array's own Delete and Clear delete too)
  // Deletes every element and empties the list.
  void Clear() override;
  // Deletes element i; -1 (nothing changed) unless 0 <= i < count, else the
  // new count.
  int Delete(int i) override;
  // Element i, or null outside the list. Owned by the group.
  TSolid *GetChild(int i) const;
  // Index of e, or (sub-part << 16) | index of the element that holds e as a
  // sub-part; -1 when absent.
  int Find(const TSolid *e);
  // Queues the points of an element (low 16 bits) or of one of its sub-parts
  // (high 16 bits) as new input; -1 for a negative item, else the item.
  int PastRead(int item) override;
  // "n  description" of element i into buffer (size bytes with the NUL);
  // the length of the text now in the buffer (unchanged when there is no
  // element i).
  int GetItemText(int i, char *buffer, std::size_t size) const;
  std::string GetItemText(int i) const;
  // Tree rows: every element takes one row and one per value. The code holds
  // the element index in its low half and the row within it in its high half
  // (0 its own row, j its j-th value); -1 for a row outside the tree.
  TCode RowToItem(int row) const;
  // The tree row of a code; -1 for an element index outside the list.
  int ItemToRow(const TCode &item) const;

  // --- element creation
  // Makes an element of the type code from the queued points (unless force is
  // set, only once enough are queued). Returns the appended element, a
  // coordinate system that was applied (the caller owns and deletes it), or
  // null when nothing was made.
  virtual TSolid *InputSolid(int type, int force);

  // --- drawing
  // The axis cursor (while its switch is on), every element with its number
  // (while the number switch is on), then the cursor's origin symbol.
  void Draw(TDrawContext &dc) override;
  // One element with its number: its place in the list when index < 0 (no
  // number when it is not there), else index + 1. A null e does nothing.
  virtual void DrawIndex(TSolid *e, TDrawContext &dc, int index);
  // Every element; the cursor marks nothing.
  void MarkMap(TSolidMap &map) override;
  // The cursor's grid (while its switch is on), then every element.
  void DrawGL() override;

  // --- whole-group operations
  // Every element of the source's type code takes the source's tolerance.
  virtual void SetToleranceAll(const TSolid *source);
  // Moves every element from the frame of the group matrix into the frame of
  // m, which becomes the group matrix; refused (with the inversion notice,
  // nothing changed) when either frame cannot be inverted.
  void Transform(const TMatrix &m) override;
  // Transform that tells whether it was done.
  bool ChangeFrame(const TMatrix &m);
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  // Bounding box of all elements; (50, 50, 50) and (0, 0, 0) when empty.
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  // 512, the group header, then type code and record of every element, in
  // the machine frame. 1 when everything was written.
  int Save(TBinWriter &out) override;
  // Appends the elements of a group stream, carried into the group's frame
  // and unit. 1 at the end of the stream; 0 at an unknown type code or a cut
  // record (the elements before it stay, LastLoadError tells why).
  int Load(TBinReader &in) override;
  // The ENTITIES section of all elements and the end of the file.
  int WriteDxf(std::ostream &out) const override;
  // Writes the DXF into a file by safe replace; false (the old file whole)
  // when it cannot be written.
  bool SaveDxf(const std::string &path) const;

  // Takes over the elements, unit and flag of other, which gets this group's
  // elements; frames and cursors stay where they are.
  void SwapElements(TSolidObj &other);

  // The frame the elements are expressed in; changed only by Transform.
  const TMatrix &GetMatrix() const { return Matrix; }

  int LastItem = 0;  // the item last passed to PastRead
  TSAxisCursor AxisCursor;

  tagLoadError LastLoadError = leNone;
  int LastLoadType = 0;   // the type code Load stopped at
  int LastLoadIndex = 0;  // the number of elements read before it

private:
  // Empties the array without deleting the elements.
  void ReleaseAll();
  // Appends e; when the list cannot grow, e is deleted and false returned.
  bool Append(TSolid *e);

  TMatrix Matrix;
};

// The type code and record of one element; 0 for a null element.
int WriteSolid(TBinWriter &out, TSolid *e);
