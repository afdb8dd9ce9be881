/*
 * Gives checked access to the items of a program step, appends steps to a program and renders a
 * step as text. An item can be read as two 16-bit halves, an integer or a float; the command
 * decides which reading PrgCodeText uses.
 */
#include "workspace/PrgCode.h"

#include "elements/Solid.h"
#include "platform/numtext.h"
#include "platform/strtable.h"

TPrgCode::TPrgCode(int word0) : TMapArr<TCode>(2, 0, 2, 0), Word0(static_cast<std::int16_t>(word0)) {}

// An index out of range reads as 0 here and is ignored by the setters, so callers may ask for
// items a short step does not have.
int TPrgCode::GetLow(int i) const { return i >= 0 && i < GetCount() ? (*At(i))[0] : 0; }
int TPrgCode::GetHigh(int i) const { return i >= 0 && i < GetCount() ? (*At(i))[1] : 0; }
int TPrgCode::GetValue(int i) const { return i >= 0 && i < GetCount() ? At(i)->GetCode() : 0; }
float TPrgCode::GetFloat(int i) const { return i >= 0 && i < GetCount() ? At(i)->GetFloat() : 0.0f; }

void TPrgCode::SetLow(int i, int v) {
  // Only the low 16 bits are kept: 65537 is stored as 1.
  if (i >= 0 && i < GetCount()) (*At(i))[0] = static_cast<std::int16_t>(v);
}

void TPrgCode::SetHigh(int i, int v) {
  if (i >= 0 && i < GetCount()) (*At(i))[1] = static_cast<std::int16_t>(v);
}

void TPrgCode::SetValue(int i, const TCode &code) {
  if (i >= 0 && i < GetCount()) *At(i) = code;
}

bool TPrgCode::operator==(const TPrgCode &other) const {
  if (Word0 != other.Word0 || LeastNo != other.LeastNo || Word2 != other.Word2 || Word3 != other.Word3 ||
      GetCount() != other.GetCount())
    return false;
  for (int i = 0; i < GetCount(); ++i)
    if (!(*At(i) == *other.At(i))) return false;
  return true;
}

bool TProgram::AppendAll(const TPrgCodes &steps) {
  const int n = steps.GetCount();
  if (n == 0) return true;
  // One block for all, so a long program is not copied at every growth step.
  if (GetSize() - GetCount() < n) {
    // The steps move to a larger block first. The program is replaced only after that block is
    // allocated and filled, so a failed allocation leaves it as it was.
    TPrgCodes bigger;
    bigger.ReInitArr(GetCount() + n, GetBase(), GetStep(), 0);
    if (!bigger.GetData()) return false;
    // At counts from GetBase(), so the base is added to each index.
    for (int i = 0; i < GetCount(); ++i) bigger.Add(*At(GetBase() + i));
    TMapArr<TPrgCode>::operator=(bigger);
    if (!GetData()) return false;
  }
  for (int i = 0; i < n; ++i)
    if (!Add(*steps.At(steps.GetBase() + i))) return false;
  return true;
}

std::string PrgCodeName(const TPrgCode &step) {
  // A step without items reads as 0 and a negative code is taken as 0, so both get the first name
  // of the table.
  const int low = step.GetLow(0);
  return LoadStr(sidPrgCodeName + (low > 0 ? low : 0));
}

namespace {
bool IsWindowCommand(int command) {
  switch (command) {
    case pcRectangle:
    case pcCircle:
    case pcRectangle1:
    case pcCircle1:
    case pcBSpline:
    case pcLeastLine:
    case pcSetWorld: return true;
    default: return false;
  }
}
}  // namespace

std::string PrgCodeText(const TPrgCode &step) {
  std::string text = PrgCodeName(step);
  const int command = step.Command();
  // Item 0 is already spent on the name.
  for (int i = 1; i < step.GetCount(); ++i) {
    // Items 1 to 4 of these commands are floats, shown with three decimals; later ones print as
    // integers.
    if (IsWindowCommand(command) && i <= 4) {
      text += FloatToStrF(step.GetFloat(i), ffFixed, 10, 3);
    } else if (command == pcInputData && i == 1) {
      const int type = step.GetValue(1);
      text += MethodNameOfType(type);
      // Only these types show the step's own least point count after the method name.
      if (type == 5 || type == 10 || type == 14) text += IntToStr(step.LeastNo) + LoadStr(sidPointUnit);
    } else if (command == pcInputData && i == 2) {
      text += step.GetValue(2) == 0 ? "[H]" : "[V]";
    } else {
      text += IntToStr(step.GetValue(i));
    }
    text += ' ';
  }
  return text;
}
