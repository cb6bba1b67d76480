#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/text/ZaPrintConsole.h"

namespace zatest_ZaPrintConsoleTest {

struct HookCall {
  std::wstring format;
  std::wstring text;
};

std::vector<HookCall> g_calls;

int recordingHook(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const wchar_t* text = va_arg(args, const wchar_t*);
  va_end(args);
  g_calls.push_back({format, text});
  return 0;
}

// Removes any hook a test installed, also when it fails.
struct HookReset {
  ~HookReset() { zaExSetPrintConsoleInsideFunc(nullptr); }
};

// "Grüße € 😀-42" in UTF-8, from python.
const char kGreetingUtf8[] = "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x98\x80-42";

// Catches wrong UTF-8 (also outside the BMP), an appended line break or
// messages landing on the wrong stream.
TEST(ZaPrintConsole, WritesUtf8WithoutHook) {
  ASSERT_EQ(zaExGetPrintConsoleInsideFunc(), nullptr);
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  zaPrintConsoleString(L"%ls-%d", L"Gr\u00fc\u00dfe \u20ac \U0001F600", 42);
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, kGreetingUtf8);
  EXPECT_EQ(err, "");

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  zaPrintErrorString(L"%ls-%d", L"Gr\u00fc\u00dfe \u20ac \U0001F600", 42);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), kGreetingUtf8);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Catches a message longer than the first formatting buffer being cut.
TEST(ZaPrintConsole, LongMessageComplete) {
  const std::wstring longText(5000, L'x');
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  zaPrintConsoleString(L"<%ls>\n", longText.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "<" + std::string(5000, 'x') + ">\n");
}

// Catches a hook that is bypassed, gets the raw format, or is missed by the
// error variant; and null not restoring the default output.
TEST(ZaPrintConsole, HookTakesBothFunctions) {
  HookReset reset;
  g_calls.clear();
  zaExSetPrintConsoleInsideFunc(&recordingHook);
  EXPECT_EQ(zaExGetPrintConsoleInsideFunc(), &recordingHook);
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  zaPrintConsoleString(L"%ls-%d", L"\u00fc", 7);
  zaPrintErrorString(L"error %d%%", 5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].format, L"%ls");
  EXPECT_EQ(g_calls[0].text, L"\u00fc-7");
  EXPECT_EQ(g_calls[1].format, L"%ls");
  EXPECT_EQ(g_calls[1].text, L"error 5%");

  zaExSetPrintConsoleInsideFunc(nullptr);
  EXPECT_EQ(zaExGetPrintConsoleInsideFunc(), nullptr);
  testing::internal::CaptureStdout();
  zaPrintConsoleString(L"back");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "back");
  EXPECT_EQ(g_calls.size(), 2u);
}

}  // namespace zatest_ZaPrintConsoleTest
