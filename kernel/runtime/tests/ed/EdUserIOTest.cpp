#include "runtime/ed/EdUserIO.h"

#include <gtest/gtest.h>

#include "runtime/ed/EdException.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_EdUserIOTest {

namespace eduserio_test {
/// Answers every string request with `answer` and keeps the prompt.
class ScriptedIO : public ZaEdUserIO {
 public:
  int requestKeyword(const ZaString&, const ZaString&, int, int, ZaEdInputTracker*) override { return 0; }
  int requestInt(const ZaString&, int, int, const ZaString&, ZaEdIntegerTracker*) override { return 0; }
  double requestReal(const ZaString&, int, double, const ZaString&, ZaEdRealTracker*) override { return 0.0; }
  // The default value is ignored rather than substituted, so a returned path can only come from
  // the scripted answer.
  ZaString requestString(const ZaString& prompt, int options, const ZaString&, const ZaString&,
                         ZaEdStringTracker*) override {
    asked = prompt;
    askedOptions = options;
    return answer;
  }
  void writeText(const ZaString& text) override { written = text; }
  ZaSharedPtr<ZaCmColorBase> getCmColor(const ZaString&, int, const ZaCmColorBase*, const ZaString&,
                                        ZaEdColorTracker*) override {
    return ZaSharedPtr<ZaCmColorBase>();
  }

  ZaString answer, asked, written;
  // Starts at a value no test expects, so a request that never arrives cannot pass the options
  // check.
  int askedOptions = -1;
};
}  // namespace eduserio_test
using namespace eduserio_test;

// Catches a wrong built prompt, an extension added to a name that has one,
// or a given prompt that is rewritten.
TEST(EdUserIO, GetFilePathPromptsAndAddsTheExtension) {
  struct Case {
    const wchar_t* prompt;
    // Value 1 selects the save wording, while 0 and 2 both give the open wording; the row with 2
    // catches a plain nonzero test.
    int flags;
    const wchar_t* ext;
    const wchar_t* name;
    const wchar_t* answer;
    const wchar_t* expectedPrompt;
    const wchar_t* expectedPath;
  };
  // In the second row the name "out" and extension "dwg" give "<out.dwg>" in the prompt, and the
  // reply "drawing" becomes "drawing.dwg". In the third, an empty name drops the brackets and
  // "drawing.old" keeps its own extension.
  const Case cases[] = {
      {L"", 1, L"", L"out", L"drawing", L"Enter name of file to save<out>:", L"drawing"},
      {L"", 1, L"dwg", L"out", L"drawing", L"Enter name of file to save<out.dwg>:", L"drawing.dwg"},
      {L"", 0, L"dwg", L"", L"drawing.old", L"Enter name of file to open:", L"drawing.old"},
      {L"", 2, L"pdf", L"plot", L"plot", L"Enter name of file to open<plot.pdf>:", L"plot.pdf"},
      {L"Which file?", 1, L"", L"out", L"x", L"Which file?", L"x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    // A new object for each row keeps a prompt recorded earlier from satisfying a later check.
    ZaStaticRxObject<ScriptedIO> io;
    io.answer = c.answer;
    EXPECT_EQ(io.getFilePath(c.prompt, c.flags, L"caption", c.ext, c.name, L"*.*", L"", nullptr),
              ZaString(c.expectedPath));
    EXPECT_EQ(io.asked, ZaString(c.expectedPrompt));
    EXPECT_EQ(io.askedOptions, 1);
  }
}

// Catches exceptions with the wrong base (a keyword caught as a cancel),
// code or description.
TEST(EdUserIO, InputExceptionsDescribeThemselves) {
  StaticRecordingServices services;
  zarxInitialize(&services);
  const ZaEdKeyword keyword(2, L"Last");
  EXPECT_EQ(keyword.keywordIndex(), 2);
  EXPECT_EQ(keyword.keyword(), ZaString(L"Last"));
  EXPECT_EQ(keyword.description(), ZaString(L"Exception: ZaEdKeyword(Last)"));
  EXPECT_EQ(keyword.code(), eExtendedError);
  EXPECT_EQ(ZaEdCancel().description(), ZaString(L"Command canceled."));
  EXPECT_EQ(ZaEdEmptyInput().description(), ZaString(L"Exception: ZaEdEmptyInput()"));
  EXPECT_EQ(ZaEdOtherInput(L"abc").string(), ZaString(L"abc"));
  EXPECT_EQ(ZaEdOtherInput(L"abc").description(), ZaString(L"Exception: ZaEdOtherInput(abc)"));
  // Passes only because other input derives from cancel, so a cancel handler also receives it.
  EXPECT_THROW(throw ZaEdOtherInput(L"x"), ZaEdCancel);
  bool caughtAsCancel = false;
  // The cancel handler comes first, so a keyword derived from cancel would set the flag; otherwise
  // the broader handler absorbs it.
  try {
    throw ZaEdKeyword(0, L"A");
  } catch (const ZaEdCancel&) {
    caughtAsCancel = true;
  } catch (const ZaEdException&) {
  }
  EXPECT_FALSE(caughtAsCancel);
  // Runs while the services object handed to initialization is still in scope.
  zarxUninitialize();
  zaInitCodepageMapper();
}

// Catches a base context that accepts a reset, and a string tracker that
// forgets its cursor flag.
TEST(EdUserIO, BaseDefaults) {
  struct Context : ZaEdCommandContext {
    ZaEdBaseUserIO* commandUserIO() override { return nullptr; }
    ZaEdFunctionIO* functionIO() override { return nullptr; }
    ZaRxObject* commandDatabase() override { return nullptr; }
    void setNamedValue(const ZaString&, ZaRxObject*) override {}
    ZaRxObjectPtr namedValue(const ZaString&) override { return ZaRxObjectPtr(); }
  };
  ZaStaticRxObject<Context> context;
  // Context overrides neither reset nor cloneObject, so both answers come from the base.
  EXPECT_ZA_ERROR(context.reset(nullptr, nullptr), eNotImplementedYet);
  EXPECT_TRUE(context.cloneObject(nullptr, nullptr).isNull());
  struct Tracker : ZaEdStringTracker {
    void setValue(const ZaString&) override {}
  };
  ZaStaticRxObject<Tracker> tracker;
  // Both values are tried because a constant result would satisfy one of them.
  EXPECT_TRUE(tracker.setCursor(true));
  EXPECT_FALSE(tracker.setCursor(false));
  ZaStaticRxObject<ScriptedIO> io;
  // ScriptedIO does not override putError, so the text must reach it through writeText.
  io.putError(L"bad");
  EXPECT_EQ(io.written, ZaString(L"bad"));
}

// Catches selection classes registered under the wrong parent.
TEST(ZaSelectionSet, ClassesDeriveFromTheirParents) {
  ScopedRxRuntime runtime;
  EXPECT_TRUE(ZaDbVisualSelection::desc()->isDerivedFrom(ZaDbSelectionMethod::desc()));
  EXPECT_TRUE(ZaSSetTracker::desc()->isDerivedFrom(ZaEdInputTracker::desc()));
  EXPECT_TRUE(ZaEdPointDefTracker::desc()->isDerivedFrom(ZaEdPointTracker::desc()));
  EXPECT_TRUE(ZaEdBaseUserIO::desc()->isDerivedFrom(ZaEdUserIO::desc()));
  EXPECT_EQ(ZaEdFunctionIO::desc(), nullptr);  // declared, not registered at start-up
}

}  // namespace zatest_EdUserIOTest
