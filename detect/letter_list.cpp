#include "letter_list.h"

namespace vornqx {

void BuildLetterList(DriveMask mask, char *out) {
  *out = '\0';
  for (int i = 0; i < 24; ++i) {
    if ((mask & (DriveMask{1} << (i + 2))) != 0) {
      *out++ = static_cast<char>('C' + i);
      *out = '\0';
    }
  }
}

}  // namespace vornqx
