#ifndef VORNQX_LETTER_LIST_H
#define VORNQX_LETTER_LIST_H

#include "VornQX.h"

namespace vornqx {

// Writes the letters C to Z of `mask`, ascending, then NUL, into `out`:
// exactly one byte more than the number of letters, at most 25. Bits 0, 1
// and 26 to 31 have no letter.
void BuildLetterList(DriveMask mask, char *out);

}  // namespace vornqx

#endif
