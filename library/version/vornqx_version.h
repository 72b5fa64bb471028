/* The version, from the public header, and the version record's string
 * block: language neutral (0000), Unicode (code page 04b0, 1200), as its
 * Translation entry says. */
#include "VornQX.h"

#define VORNQX_VERSION_BLOCK "000004b0"
