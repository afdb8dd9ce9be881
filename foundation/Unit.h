// Length units: lengths of elements are kept in one of these; the factors per
// inch are 1, 25.4, 1000 and 25400.
#pragma once

enum tagUnit { unINCH, unMM, unMIL, unUM };
