/* Links against the installed import library and checks the QX drives.
 * usage: consumer EXPECTED-LETTERS */
#include <VornQX.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char **argv) {
  char list[VORNQX_LIST_SIZE];
  DriveMask known = 0;
  char first;

  if (argc != 2) {
    fprintf(stderr, "usage: consumer EXPECTED-LETTERS\n");
    return 2;
  }
  GetQXList(list);
  first = FindNewQX(&known);
  printf("GetQXList: \"%s\", FindNewQX: %c\n", list, first ? first : '0');
  return strcmp(list, argv[1]) == 0 && first == argv[1][0] ? 0 : 1;
}
