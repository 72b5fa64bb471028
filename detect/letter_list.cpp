#include "letter_list.h"

#include "VornQX.h"

namespace vornqx {

void BuildLetterList(DriveMask mask, char *out) {
  constexpr int kLetterCount = 24;  // C to Z: bits 2 to 25
  *out = '\0';
  for (int i = 0; i < kLetterCount; ++i) {
    if ((mask & (DriveMask{1} << (i + 2))) != 0) {
      *out++ = static_cast<char>('C' + i);
      *out = '\0';
    }
  }
}

}  // namespace vornqx
