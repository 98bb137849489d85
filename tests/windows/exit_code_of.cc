// exit-code-of PROGRAM: starts PROGRAM without arguments as a Windows parent
// does (CreateProcessW, its standard handles inherited), waits for it, and
// prints its exit code as GetExitCodeProcess gives it: all 32 bits, in
// decimal. A parent on Linux sees only the low 8 of them.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: exit-code-of PROGRAM\n", stderr);
    return 2;
  }
  std::wstring command_line = L"\"" + std::wstring(argv[1]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[1], command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "exit-code-of: cannot start the program: error %lu\n", GetLastError());
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  const bool read = GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (!read) {
    std::fprintf(stderr, "exit-code-of: cannot read the exit code: error %lu\n", GetLastError());
    return 1;
  }
  std::printf("%lu\n", code);
  return 0;
}
