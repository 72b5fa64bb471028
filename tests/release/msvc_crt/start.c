/* The process entry of a snippet built in MSVC mode without a C runtime
 * (lld-link /entry:start): msvcrt.dll's exit flushes stdout, which a plain
 * return from the entry would not. */
int main(void);
void exit(int status);

void start(void) { exit(main()); }
