// The list for a table of masks: the letters in order and one NUL, and not
// a byte written past them.
#include "letter_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ios>
#include <ostream>

#include "VornQX.h"

namespace {

struct ListCase {
  DriveMask mask;
  const char *letters;
};

void PrintTo(const ListCase &c, std::ostream *os) {
  *os << std::hex << "0x" << c.mask << " \"" << c.letters << '"';
}

class LetterListTest : public ::testing::TestWithParam<ListCase> {};

// Exactly letters + 1 bytes are written; the rest of the buffer is untouched.
TEST_P(LetterListTest, WritesTheLettersAndOneNulOnly) {
  char buffer[64];
  std::memset(buffer, 0x7F, sizeof buffer);
  const char sentinel = 0x7F;

  vornqx::BuildLetterList(GetParam().mask, buffer);

  const size_t written = std::strlen(GetParam().letters) + 1;
  EXPECT_EQ(0, std::memcmp(buffer, GetParam().letters, written));
  for (size_t i = written; i < sizeof buffer; ++i) {
    ASSERT_EQ(buffer[i], sentinel) << "byte " << i << " was written";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Masks, LetterListTest,
    ::testing::Values(ListCase{0, ""}, ListCase{0x3, ""},
                      ListCase{0xFC000000u, ""}, ListCase{0x24, "CF"},
                      ListCase{0x4, "C"}, ListCase{1u << 25, "Z"},
                      ListCase{0x028, "DF"},
                      ListCase{0x03FFFFFCu, "CDEFGHIJKLMNOPQRSTUVWXYZ"},
                      ListCase{0xFFFFFFFFu, "CDEFGHIJKLMNOPQRSTUVWXYZ"},
                      ListCase{0xAAAAAAAAu, "DFHJLNPRTVXZ"}));

}  // namespace
