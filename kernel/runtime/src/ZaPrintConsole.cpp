// Console print functions: format, then hook or UTF-8 output.
#include "ZaPrintConsole.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "ZaArray.h"
#include "ZaCharMapper.h"
#include "ZaString.h"

namespace {

std::atomic<ZaPrintConsoleFunc> g_printHook{nullptr};

// Longest message the formatter tries to build; vswprintf cannot tell a
// short buffer from a conversion error, so growth has to stop somewhere.
constexpr std::size_t kMaxMessageChars = std::size_t(1) << 20;

// printf-style formatting of wide text into a ZaString. A message that
// cannot be formatted (a narrow argument that does not convert, or a text
// past the limit) comes out empty.
// TODO-INTEGRATION: use ZaString::formatV once the full string offers it.
ZaString formatMessage(const wchar_t* format, va_list args) {
  std::vector<wchar_t> buffer(256);
  while (buffer.size() <= kMaxMessageChars) {
    va_list attempt;
    va_copy(attempt, args);
    const int n = std::vswprintf(buffer.data(), buffer.size(), format, attempt);
    va_end(attempt);
    if (n >= 0) {
      return ZaString(buffer.data(), n);
    }
    buffer.resize(buffer.size() * 2);
  }
  return ZaString();
}

void printMessage(const wchar_t* format, va_list args, bool toError) {
  const ZaString text = formatMessage(format, args);
  if (ZaPrintConsoleFunc hook = g_printHook.load(std::memory_order_acquire)) {
    hook(L"%ls", text.c_str());
    return;
  }
  ZaArray<char> utf8;
  ZaCharMapper::unicodeToUtf8(text.c_str(), text.getLength(), utf8);
  if (toError) {
    std::fputs(utf8.asArrayPtr(), stderr);
  } else {
    std::printf("%s", utf8.asArrayPtr());
  }
}

}  // namespace

void zaExSetPrintConsoleInsideFunc(ZaPrintConsoleFunc hook) { g_printHook.store(hook, std::memory_order_release); }

ZaPrintConsoleFunc zaExGetPrintConsoleInsideFunc() { return g_printHook.load(std::memory_order_acquire); }

void zaPrintConsoleString(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  printMessage(format, args, false);
  va_end(args);
}

void zaPrintErrorString(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  printMessage(format, args, true);
  va_end(args);
}
