// hold-file PATH: opens the file PATH for reading and writing with share
// mode 0, as a program that keeps a file to itself does (the accounting
// application, a backup, another run), says "holding" on standard output
// and keeps the file until its standard input ends. Every other open of the
// file meanwhile fails with the sharing violation, 32.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: hold-file PATH\n", stderr);
    return 2;
  }
  HANDLE file =
      CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold-file: cannot open the file: error %lu\n", GetLastError());
    return 1;
  }
  std::puts("holding");
  std::fflush(stdout);
  // The test ends the hold by closing the pipe; a test that dies closes it too.
  char line[256];
  while (std::fgets(line, static_cast<int>(sizeof line), stdin) != nullptr) {
  }
  CloseHandle(file);
  return 0;
}
