/*
 * Keeps the measured elements in one owning list and in one shared frame, from creation through
 * drawing export to file. InputSolid and Load both build an element through CreateSolid and hand
 * it to Append, which owns it from then on; a coordinate system instead goes to ChangeFrame and
 * never enters the list. Matrix carries machine coordinates into the current frame, so Load
 * applies it, Save applies its inverse, and ChangeFrame moves the elements and replaces it
 * together. In matrix products the left factor acts first. List entries may be null, so the loops
 * test for that before using one.
 */
#include "elements/SolidObj.h"

#include <cstring>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "elements/Axis.h"
#include "elements/Factory.h"
#include "foundation/Transform.h"
#include "machine/PointsBuf.h"
#include "machine/PosBuf.h"
#include "platform/binstream.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/textcodec.h"

namespace {

const char *const kInverseError = "Matrix Inverse Error !! ";

TMatrix Identity4() {
  TMatrix m(4, 4);
  m.Identity();
  return m;
}

// The comparison is exact, with no tolerance: a matrix that differs from the identity by rounding
// alone counts as a real transform. Any size other than 4x4 is not an identity either.
bool IsIdentity(const TMatrix &m) {
  if (m.GetRows() != 4 || m.GetCols() != 4) return false;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m[r][c] != (r == c ? 1.0 : 0.0)) return false;
  return true;
}

// A 4x4 transform that can be inverted.
bool IsFrame(const TMatrix &m) {
  if (m.GetRows() != 4 || m.GetCols() != 4) return false;
  // Inverse works in place, so the test runs on a copy and the caller's matrix stays as it was.
  TMatrix copy(m);
  return copy.Inverse();
}

}  // namespace

// --- TSAxisCursor -----------------------------------------------------------

TSAxisCursor::TSAxisCursor() : TSPoint(0.0f, 0.0f, 0.0f), Matrix(Identity4()) {}

TSAxisCursor::~TSAxisCursor() = default;

void TSAxisCursor::Transform(const TMatrix &m) {
  TSPoint::Transform(m);
  Matrix = m;
}

// --- TSolidObj --------------------------------------------------------------

TSolidObj::TSolidObj() : TMapArr<TSolid *>(1000, 0, 1000, 0), Matrix(Identity4()) {
  LengthUnit = unMM;
  DegUnit = 1;
}

TSolidObj::~TSolidObj() { TSolidObj::Clear(); }

int TSolidObj::GetType() const { return stSolidObj; }

// Elements must be deleted while the array still holds their pointers; ReleaseAll then drops the
// dangling entries.
void TSolidObj::Clear() {
  for (int i = 0; i < GetCount(); ++i) delete GetItems()[i];
  ReleaseAll();
}

// The qualified call reaches the array's own Clear. An unqualified one would run the override
// above, which deletes the elements and calls back here.
void TSolidObj::ReleaseAll() { TMapArr<TSolid *>::Clear(); }

int TSolidObj::Delete(int i) {
  if (i < 0 || i >= GetCount()) return -1;
  // The pointer is read before the array closes the gap, because afterwards index i holds the next
  // element or lies past the end.
  TSolid *e = GetItems()[i];
  const int count = TMapArr<TSolid *>::Delete(i);
  delete e;
  return count;
}

// Ownership passes in on every path: after false the pointer is already deleted and must not be
// touched.
bool TSolidObj::Append(TSolid *e) {
  if (TMapArr<TSolid *>::Add(e) != 0) return true;
  delete e;
  return false;
}

TSolid *TSolidObj::GetChild(int i) const {
  if (i < 0 || i >= GetCount()) return nullptr;
  return GetItems()[i];
}

int TSolidObj::Find(const TSolid *e) {
  for (int i = 0; i < GetCount(); ++i) {
    TSolid *child = GetItems()[i];
    if (!child) continue;
    if (child == e) return i;
    const int part = child->FindPart(e);
    // Sub-part 2 of element 5 gives (2 << 16) | 5 = 131077, which PastRead splits again. A part of
    // 0 means not found, so sub-part numbers start at 1, and the index must fit in 16 bits.
    if (part != 0) return static_cast<int>((static_cast<unsigned>(part) << 16) | unsigned(i));
  }
  return -1;
}

int TSolidObj::PastRead(int item) {
  if (item < 0) return -1;
  const int index = item & 0xFFFF;
  const int part = item >> 16;
  // The item is remembered even when its index has no element; a negative item leaves the previous
  // one in place.
  LastItem = item;
  if (TSolid *e = GetChild(index)) e->PastRead(part);
  return item;
}

int TSolidObj::GetItemText(int i, char *buffer, std::size_t size) const {
  if (!buffer || size == 0) return 0;
  const TSolid *e = GetChild(i);
  // Without an element the old text stays and is only measured, never reading beyond size bytes
  // even if no terminator is there.
  if (!e) return static_cast<int>(strnlen(buffer, size));
  // One byte is held back for the terminator, so a buffer of size 1 receives an empty string.
  const std::string text = CutUtf8(GetItemText(i), size - 1);
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return static_cast<int>(text.size());
}

std::string TSolidObj::GetItemText(int i) const {
  const TSolid *e = GetChild(i);
  if (!e) return std::string();
  return std::to_string(i + 1) + "  " + e->GetDescription();
}

// Walks down the elements, subtracting the rows of each one passed. With elements of 2 and 1
// values the blocks are 3 and 2 rows: row 4 leaves 1 after the first block, giving element 1, row
// 1 within it. A null entry still takes one row.
TCode TSolidObj::RowToItem(int row) const {
  if (row < 0) return TCode(-1);
  for (int i = 0; i < GetCount(); ++i) {
    const TSolid *e = GetItems()[i];
    const int rows = (e ? e->GetValueCount() : 0) + 1;
    if (row < rows) return TCode(static_cast<short>(row), static_cast<short>(i));
    row -= rows;
  }
  // Past the last row: the element count and the rows in excess.
  return GetCount() == 0 ? TCode(-1) : TCode(static_cast<short>(row), static_cast<short>(GetCount()));
}

// Reverses RowToItem by adding the blocks before the element: for element 1, row 1 of the example
// there, 3 + 1 = 4. Both must count rows alike. The code -1 has -1 in its low half and so gives
// -1.
int TSolidObj::ItemToRow(const TCode &item) const {
  const int c = item[0];
  if (c < 0 || c >= GetCount()) return -1;
  int row = 0;
  for (int i = 0; i < c; ++i) {
    const TSolid *e = GetItems()[i];
    row += (e ? e->GetValueCount() : 0) + 1;
  }
  return row + item[1];
}

TSolid *TSolidObj::InputSolid(int type, int force) {
  const int needed = InputCountOfType(type);
  const int queued = Points3DBufCount();
  if (force == 0 && queued < needed) return nullptr;
  // The factory is given the number of points queued, not the minimum, so a fit can use more
  // points than it needs.
  TSolid *e = CreateSolid(type, queued);
  if (!e) return nullptr;
  // Only kMeasureNone discards the element; every other status goes on to be applied or appended.
  if (e->Measure() == kMeasureNone) {
    delete e;
    return nullptr;
  }
  if (auto *axis = dynamic_cast<TSAxis *>(e)) {
    // A frame that cannot be inverted would scramble every element later.
    if (!IsFrame(axis->Matrix) || !IsFrame(Matrix)) {
      ShowMessage(kInverseError);
      delete e;
      return nullptr;
    }
    axis->Apply();
    ChangeFrame(axis->Matrix);
    // The axis is returned without being appended, so the group's destructor will not delete it.
    return e;
  }
  e->LengthUnit = LengthUnit;
  e->DegUnit = DegUnit;
  // Append has already deleted e when it fails, so null is the only valid answer then.
  return Append(e) ? e : nullptr;
}

void TSolidObj::SetToleranceAll(const TSolid *source) {
  if (!source) return;
  const int type = source->GetType();
  for (int i = 0; i < GetCount(); ++i) {
    TSolid *e = GetItems()[i];
    if (e && e->GetType() == type) e->EditTolerance(source);
  }
}

bool TSolidObj::ChangeFrame(const TMatrix &m) {
  // Both frames are checked before any element moves, so a refusal leaves the group as it was.
  TMatrix inverse(Matrix);
  if (!inverse.Inverse() || !IsFrame(m)) {
    ShowMessage(kInverseError);
    return false;
  }
  // One combined step: back out of the old frame and into the new one.
  const TMatrix step = inverse * m;
  if (!IsIdentity(step))
    for (int i = 0; i < GetCount(); ++i)
      if (TSolid *e = GetItems()[i]) e->Transform(step);
  Matrix = m;
  AxisCursor.Transform(m);
  return true;
}

void TSolidObj::Transform(const TMatrix &m) { ChangeFrame(m); }

void TSolidObj::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  for (int i = 0; i < GetCount(); ++i)
    if (TSolid *e = GetItems()[i]) e->SetLengthUnit(unit, degUnit);
  // The group's own unit changes through the base class; an unqualified call would recurse without
  // end.
  TSolid::SetLengthUnit(unit, degUnit);
}

TPoint3D TSolidObj::GetMax() const {
  if (GetCount() == 0) return TPoint3D(50.0f, 50.0f, 50.0f);
  // The seeds lie far outside expected coordinates, so the first element replaces all three. Each
  // axis is compared separately, so the result is a box corner and need not belong to one element.
  TPoint3D m(-1e20f, -1e20f, -1e20f);
  for (int i = 0; i < GetCount(); ++i) {
    const TSolid *e = GetItems()[i];
    if (!e) continue;
    const TPoint3D p = e->GetMax();
    if (p.x > m.x) m.x = p.x;
    if (p.y > m.y) m.y = p.y;
    if (p.z > m.z) m.z = p.z;
  }
  return m;
}

TPoint3D TSolidObj::GetMin() const {
  if (GetCount() == 0) return TPoint3D(0.0f, 0.0f, 0.0f);
  TPoint3D m(1e20f, 1e20f, 1e20f);
  for (int i = 0; i < GetCount(); ++i) {
    const TSolid *e = GetItems()[i];
    if (!e) continue;
    const TPoint3D p = e->GetMin();
    if (p.x < m.x) m.x = p.x;
    if (p.y < m.y) m.y = p.y;
    if (p.z < m.z) m.z = p.z;
  }
  return m;
}

namespace {

// A copy of the element made from its own record, turned by m; null when the
// record does not read back.
std::unique_ptr<TSolid> TurnedCopy(TSolid &e, const TMatrix &m) {
  std::stringstream bytes(std::ios::in | std::ios::out | std::ios::binary);
  // Save writes the record without its type code, which WriteSolid adds separately. The code
  // therefore comes from GetType, and Load starts directly at the record.
  TBinWriter w(bytes);
  e.Save(w);
  std::unique_ptr<TSolid> copy(CreateSolid(e.GetType(), 0));
  if (!copy) return nullptr;
  TBinReader r(bytes);
  const TQuietErrors quiet;  // the element said what it had to when it was made
  if (!w.ok() || !copy->Load(r)) return nullptr;
  copy->Transform(m);
  return copy;
}

}  // namespace

// The file holds machine coordinates. In a part frame turned copies are
// written, so saving never moves the elements themselves.
int TSolidObj::Save(TBinWriter &out) {
  const bool moved = !IsIdentity(Matrix);
  TMatrix toMachine(Matrix);
  // The inverse is found before the first write, so a failure here adds nothing to the stream.
  if (moved && !toMachine.Inverse()) {
    ShowMessage(kInverseError);
    return 0;
  }
  out.U16(stSolidObj);
  WriteHeader(out, LengthUnit, DegUnit);
  for (int i = 0; i < GetCount(); ++i) {
    TSolid *e = GetItems()[i];
    if (!moved || !e) {
      WriteSolid(out, e);
      continue;
    }
    if (std::unique_ptr<TSolid> copy = TurnedCopy(*e, toMachine)) {
      WriteSolid(out, copy.get());
    } else {
      // Without a copy the element itself is turned, written and turned back. The write has to
      // stay between the two transforms.
      e->Transform(toMachine);
      WriteSolid(out, e);
      e->Transform(Matrix);
    }
  }
  return out.ok() ? 1 : 0;
}

int TSolidObj::Load(TBinReader &in) {
  LastLoadError = leNone;
  LastLoadType = 0;
  LastLoadIndex = 0;
  const bool moved = !IsIdentity(Matrix);
  while (!in.AtEnd()) {
    // Codes are read as signed 16-bit values, so the word 0xFFFF becomes -1.
    const int type = static_cast<std::int16_t>(in.U16());
    LastLoadType = type;
    if (!in.ok()) {
      LastLoadError = leTruncated;
      return 0;
    }
    // The group code brings a header, not an element. Its unit and flag govern the elements that
    // follow, and it is not counted in LastLoadIndex.
    if (type == stSolidObj) {
      tagUnit unit;
      std::int16_t flag;
      if (!ReadHeader(in, unit, flag)) {
        LastLoadError = leTruncated;
        return 0;
      }
      LengthUnit = unit;
      DegUnit = flag;
      continue;
    }
    // No points are requested, since the record supplies them.
    TSolid *e = CreateSolid(type, 0);
    if (!e) {
      LastLoadError = leUnknownType;
      return 0;
    }
    if (!e->Load(in)) {
      delete e;
      LastLoadError = leTruncated;
      return 0;
    }
    e->SetLengthUnit(LengthUnit, DegUnit);
    // The file is in the machine frame; the group may be in a part frame.
    if (moved) e->Transform(Matrix);
    if (!Append(e)) {
      // Append has already deleted the element, unlike the failed record above, which is deleted
      // here.
      LastLoadError = leNoRoom;
      return 0;
    }
    ++LastLoadIndex;
  }
  return 1;
}

int TSolidObj::WriteDxf(std::ostream &out) const {
  DxfLine(out, "  0");
  DxfLine(out, "SECTION");
  DxfLine(out, "  2");
  DxfLine(out, "ENTITIES");
  for (int i = 0; i < GetCount(); ++i)
    if (const TSolid *e = GetItems()[i]) e->WriteDxf(out);
  DxfLine(out, "  0");
  DxfLine(out, "ENDSEC");
  DxfLine(out, "  0");
  DxfLine(out, "EOF");
  return 1;
}

bool TSolidObj::SaveDxf(const std::string &path) const {
  TSafeFileWriter w(path, false);
  if (!w.IsOpen()) return false;
  // WriteDxf returns 1 in every case, so the outcome is taken from Commit. Leaving before Commit
  // would not replace the file.
  WriteDxf(w.stream());
  return w.Commit();
}

void TSolidObj::SwapElements(TSolidObj &other) {
  // Both pointer lists are copied before either array is emptied. ReleaseAll is used because Clear
  // would delete the elements about to be handed over.
  std::vector<TSolid *> mine(GetItems(), GetItems() + GetCount());
  std::vector<TSolid *> theirs(other.GetItems(), other.GetItems() + other.GetCount());
  ReleaseAll();
  other.ReleaseAll();
  for (TSolid *e : theirs) Append(e);
  for (TSolid *e : mine) other.Append(e);
  std::swap(LengthUnit, other.LengthUnit);
  std::swap(DegUnit, other.DegUnit);
}

int WriteSolid(TBinWriter &out, TSolid *e) {
  // A null entry leaves no trace in the file, so elements after it move up one index when the file
  // is loaded.
  if (!e) return 0;
  out.U16(static_cast<std::uint16_t>(e->GetType()));
  e->Save(out);
  return 1;
}
