// The graphical console window on the Windows desktop.
#include "console_window.h"

#include <windows.h>

#include <future>
#include <mutex>
#include <utility>
#include <vector>

#include "cell_grid.h"
#include "corner_pixel.h"
#include "shown_text.h"

namespace corvane::graphical {

// The cells, shared by the program's thread that writes them and the
// window's thread that draws them.
struct DesktopConsoleWindow::Screen {
  explicit Screen(const ConsoleWindowRequest& request)
      : cells(request.rows, request.columns), cell_width(request.cell_width), cell_height(request.cell_height) {}
  std::mutex mutex;
  CellGrid cells;  // under the mutex
  const int cell_width;
  const int cell_height;
  HFONT font = nullptr;   // the window's thread's alone
  HWND window = nullptr;  // set before Open returns, cleared by nobody
};

namespace {

using Screen = DesktopConsoleWindow::Screen;

// Asks the window's thread to destroy the window and so end its loop.
constexpr UINT kCloseMessage = WM_APP + 1;

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr COLORREF kInk = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kPaper = RGB(0, 0, 0);

Screen* ScreenOf(HWND window) { return reinterpret_cast<Screen*>(::GetWindowLongPtrW(window, GWLP_USERDATA)); }

// Drawn from a copy: the program's thread never waits on a paint.
void Paint(HWND window, Screen* screen) {
  std::vector<std::string> cells;
  int rows = 0;
  int columns = 0;
  {
    const std::lock_guard lock(screen->mutex);
    cells = screen->cells.cells();
    rows = screen->cells.rows();
    columns = screen->cells.columns();
  }
  PAINTSTRUCT paint{};
  HDC context = ::BeginPaint(window, &paint);
  HGDIOBJ previous_font = ::SelectObject(context, screen->font);
  ::SetTextColor(context, kInk);
  ::SetBkColor(context, kPaper);
  ::SetBkMode(context, OPAQUE);
  HBRUSH paper = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const RECT cell{column * screen->cell_width, row * screen->cell_height, (column + 1) * screen->cell_width,
                      (row + 1) * screen->cell_height};
      const std::wstring text =
          ShownText(cells[static_cast<std::size_t>(row * columns + column)], LineBreaks::kReplaced);
      // Clipped to its cell: a wider stand-in font never spills into the next.
      ::ExtTextOutW(context, cell.left, cell.top, ETO_OPAQUE | ETO_CLIPPED, &cell, text.c_str(),
                    static_cast<UINT>(text.size()), nullptr);
      if (text.empty()) ::FillRect(context, &cell, paper);
    }
  }
  ::SelectObject(context, previous_font);
  ::EndPaint(window, &paint);
}

LRESULT CALLBACK ConsoleWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
      break;
    }
    case WM_PAINT:
      if (Screen* screen = ScreenOf(window)) {
        Paint(window, screen);
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      return 1;  // every cell is painted opaque
    case WM_CLOSE:
      return 0;
    case kCloseMessage:
      ::DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

HINSTANCE PluginModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ConsoleWindowProcedure), &module);
  return module;
}

bool RegisterWindowClass(const std::wstring& window_class, DWORD* error) {
  WNDCLASSEXW description{};
  description.cbSize = sizeof description;
  description.lpfnWndProc = ConsoleWindowProcedure;
  description.hInstance = PluginModule();
  description.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  description.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  description.lpszClassName = window_class.c_str();
  if (::RegisterClassExW(&description) != 0) return true;
  *error = ::GetLastError();
  return *error == ERROR_CLASS_ALREADY_EXISTS;
}

// The face asked for; where it is not installed, the system's mapper gives
// a monospaced face of the same cell size.
HFONT CellFont(const ConsoleWindowRequest& request) {
  LOGFONTW font{};
  font.lfHeight = request.cell_height;
  font.lfWidth = request.cell_width;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_TT_PRECIS;  // an outline face draws more of Unicode than a raster one
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  const std::wstring face = ShownText(request.font_name, LineBreaks::kReplaced).substr(0, LF_FACESIZE - 1);
  face.copy(font.lfFaceName, face.size());
  return ::CreateFontIndirectW(&font);
}

struct Opened {
  HWND window = nullptr;
  DWORD error = 0;
};

// The window's thread: makes the font and the window, reports either, and
// runs the loop until the window is destroyed.
void RunWindow(std::wstring window_class, ConsoleWindowRequest request, Screen* screen, std::promise<Opened> opened) {
  DWORD error = 0;
  if (!RegisterWindowClass(window_class, &error)) {
    opened.set_value({nullptr, error});
    return;
  }
  screen->font = CellFont(request);
  RECT outer{0, 0, request.columns * request.cell_width, request.rows * request.cell_height};
  ::AdjustWindowRectEx(&outer, kWindowStyle, FALSE, 0);
  const std::wstring title = ShownText(request.title, LineBreaks::kReplaced);
  // Placed as asked, partly off the desktop too.
  HWND window = ::CreateWindowExW(0, window_class.c_str(), title.c_str(), kWindowStyle, CornerPixel(request.x),
                                  CornerPixel(request.y), outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                  nullptr, PluginModule(), screen);
  if (window == nullptr) {
    error = ::GetLastError();
    if (screen->font != nullptr) ::DeleteObject(screen->font);
    opened.set_value({nullptr, error});
    return;
  }
  ::ShowWindow(window, SW_SHOWNORMAL);
  ::UpdateWindow(window);
  opened.set_value({window, 0});
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  if (screen->font != nullptr) ::DeleteObject(screen->font);
}

}  // namespace

std::unique_ptr<DesktopConsoleWindow> DesktopConsoleWindow::Open(const std::wstring& window_class,
                                                                 const ConsoleWindowRequest& request,
                                                                 std::string* why_not) {
  auto screen = std::make_unique<Screen>(request);
  std::promise<Opened> promise;
  std::future<Opened> future = promise.get_future();
  std::thread loop(RunWindow, window_class, request, screen.get(), std::move(promise));
  const Opened opened = future.get();
  if (opened.window == nullptr) {
    loop.join();
    *why_not = "the console window cannot be made (error " + std::to_string(opened.error) + ")";
    return nullptr;
  }
  screen->window = opened.window;
  return std::unique_ptr<DesktopConsoleWindow>(new DesktopConsoleWindow(std::move(screen), std::move(loop)));
}

DesktopConsoleWindow::DesktopConsoleWindow(std::unique_ptr<Screen> screen, std::thread loop)
    : screen_(std::move(screen)), loop_(std::move(loop)) {}

DesktopConsoleWindow::~DesktopConsoleWindow() {
  ::PostMessageW(screen_->window, kCloseMessage, 0, 0);
  loop_.join();
}

void DesktopConsoleWindow::Write(std::string_view text) {
  {
    const std::lock_guard lock(screen_->mutex);
    screen_->cells.Write(text);
  }
  // Only marks the window: the paint comes on the window's thread.
  ::InvalidateRect(screen_->window, nullptr, FALSE);
}

}  // namespace corvane::graphical
