// Length units: lengths of elements are kept in one of these; the factors per
// inch are 1, 25.4, 1000 and 25400. unMax marks the end of the range.
#pragma once

enum tagUnit { unINCH, unMM, unMIL, unUM, unMax };
