// The kernel's one way of writing a message to the console: printf-style wide
// messages go to a host's print hook when one is installed, else as UTF-8 to
// standard output or standard error.
#pragma once

// A host's print hook. It receives the format "%ls" and the finished message;
// its return value is not used.
using ZaPrintConsoleFunc = int (*)(const wchar_t* format, ...);

// Installs the hook used by both print functions; null removes it. The hook
// is process-wide: install it before other threads print.
void zaExSetPrintConsoleInsideFunc(ZaPrintConsoleFunc hook);
// The installed hook, or null.
ZaPrintConsoleFunc zaExGetPrintConsoleInsideFunc();

// Formats the message (wide printf format and arguments) and hands it to the
// hook, or writes it as UTF-8 to standard output. Nothing is appended and
// nothing is flushed. Throws ZaError(eOutOfMemory) when the text buffer
// cannot be allocated.
void zaPrintConsoleString(const wchar_t* format, ...);
// As zaPrintConsoleString, but without a hook the text goes to standard error.
void zaPrintErrorString(const wchar_t* format, ...);
