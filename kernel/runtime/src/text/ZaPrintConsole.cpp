// Console print functions: format, then hook or UTF-8 output.
#include "runtime/text/ZaPrintConsole.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/text/ZaString.h"

namespace {

// Formats a wide message and hands it to an installed hook or, without one, writes it as UTF-8 to
// stdout or stderr. Both variadic functions go through printMessage; the hook is shared by all
// threads through this atomic.
std::atomic<ZaPrintConsoleFunc> g_printHook{nullptr};

// printf-style formatting of wide text into a ZaString.
ZaString formatMessage(const wchar_t* format, va_list args) {
  ZaString text;
  text.formatV(format, args);
  return text;
}

void printMessage(const wchar_t* format, va_list args, bool toError) {
  const ZaString text = formatMessage(format, args);
  // Loaded once, so a hook cleared meanwhile by another thread cannot turn null between test and
  // call.
  if (ZaPrintConsoleFunc hook = g_printHook.load(std::memory_order_acquire)) {
    // The finished text goes as an argument, so a '%' in it is not taken for a conversion.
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
