#include "runtime/rx/ZaError.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/rx/ZaMessages.h"

namespace zatest_ZaErrorTest {

// Catches a code-only error that stores a wrong code or message.
TEST(ZaError, CodeAndUserErrors) {
  ZaError ok(eOk);
  EXPECT_EQ(ok.code(), eOk);
  EXPECT_EQ(ok.description(), ZaString(L"No error"));
  ZaError user(ZaString(L"x"));
  EXPECT_EQ(user.code(), eExtendedError);
  EXPECT_EQ(user.description(), ZaString(L"x"));
  EXPECT_EQ(ZaError(eDuplicateKey).description(), ZaString(L"Duplicate key"));
  EXPECT_EQ(ZaError(eEndOfFile).description(), ZaString(L"Unexpected end of file"));
  EXPECT_EQ(ZaError_InvalidVariantType().code(), eInvalidResBuf);
  EXPECT_EQ(ZaError_InvalidIndex().description(), ZaString(L"Invalid index"));
  EXPECT_EQ(ZaError_InvalidKey().code(), eInvalidKey);
}

// Catches user text used as a printf format.
TEST(ZaError, UserTextIsNeverAFormat) {
  ZaError user(ZaString(L"100%s %n done"));
  EXPECT_EQ(user.description(), ZaString(L"100%s %n done"));
  ZaError_CantOpenFile file(ZaString(L"%s%n.dwg"));
  EXPECT_EQ(file.description(), ZaString(L"Can't open file: \"%s%n.dwg\". "));
  EXPECT_EQ(ZaErrorByCodeAndMessage(eInvalidInput, "50%d").description(),
            ZaString(L"50%d\n Previous error: Invalid input"));
}

// Catches a chain that is cut short or joined with the wrong separator.
TEST(ZaError, ChainsOfPreviousErrors) {
  ZaError a(ZaString(L"a"));
  a.attachPreviousError(ZaError(eInvalidInput));
  ZaError b(ZaString(L"b"), a);
  EXPECT_EQ(b.code(), eExtendedError);
  EXPECT_EQ(b.description(), ZaString(L"b\n Previous error: a\n Previous error: Invalid input"));
}

// Catches copies that do not share the context, and self-assignment that frees it.
TEST(ZaError, CopiesShareOneContext) {
  ZaError e(ZaString(L"top"));
  ZaError copy = e;
  EXPECT_EQ(copy.context(), e.context());
  e.attachPreviousError(ZaError(eKeyNotFound));
  EXPECT_EQ(copy.description(), ZaString(L"top\n Previous error: Key not found"));
  ZaError& alias = copy;
  copy = alias;
  EXPECT_EQ(copy.description(), e.description());
  EXPECT_EQ(e.context()->numRefs(), 2);
  ZaError other(eOk);
  other.setContext(e.context());
  EXPECT_EQ(e.context()->numRefs(), 3);
}

// Catches a chain that is allowed to loop back to itself.
TEST(ZaError, CyclicChainsAreRefused) {
  ZaError a(ZaString(L"a"));
  ZaError b(ZaString(L"b"), a);
  EXPECT_THROW(a.attachPreviousError(b), ZaError);
  EXPECT_THROW(a.attachPreviousError(a), ZaError);
  EXPECT_EQ(a.description(), ZaString(L"a"));
}

// Catches file errors with wrong codes, names or description layout.
TEST(ZaError, FileErrors) {
  ZaError_CantOpenFile cant(ZaString(L"a.dwg"));
  EXPECT_EQ(cant.code(), eCantOpenFile);
  EXPECT_EQ(cant.description(), ZaString(L"Can't open file: \"a.dwg\". "));
  ZaError_FileNotFound missing(ZaString(L"f"));
  EXPECT_EQ(missing.code(), eFileNotFound);
  EXPECT_EQ(missing.getFileName(), ZaString(L"f"));
  ZaError_FileWriteError write(ZaString(L"w"));
  EXPECT_EQ(write.code(), eFileWriteError);
  ZaError_FileException extra(eFileAccessErr, ZaString(L"g"), ZaString(L"denied"));
  EXPECT_EQ(extra.description(), ZaString(L"File access error: \"g\". denied"));
  ZaError index = ZaError_InvalidIndex();
  ZaError_FileException around(index.context());
  EXPECT_TRUE(around.getFileName().isEmpty());
  EXPECT_EQ(around.code(), eInvalidIndex);
}

// Catches a cast error that swaps the class names or loses the message text.
TEST(ZaError, NotThatKindOfClassByName) {
  ZaError_NotThatKindOfClass e(ZaString(L"ZaDbLine"), ZaString(L"ZaDbCircle"));
  EXPECT_EQ(e.code(), eNotThatKindOfClass);
  EXPECT_EQ(e.fromClassName(), ZaString(L"ZaDbLine"));
  EXPECT_EQ(e.toClassName(), ZaString(L"ZaDbCircle"));
  EXPECT_EQ(e.description(), ZaString(L"Object of class ZaDbLine can't be cast to ZaDbCircle."));
  ZaString none(ZaError_NotThatKindOfClass::kUninitializedClass);
  ZaError_NotThatKindOfClass nulls(none, none);
  EXPECT_EQ(nulls.description(),
            ZaString(L"Object of class uninitialized class can't be cast to uninitialized class."));
}

// Catches a code-and-message error that reports the given code as its own.
TEST(ZaError, ErrorByCodeAndMessage) {
  ZaError e = ZaErrorByCodeAndMessage(eInvalidInput, "bad value");
  EXPECT_EQ(e.code(), eExtendedError);
  EXPECT_EQ(e.description(), ZaString(L"bad value\n Previous error: Invalid input"));
  ZaError f = ZaErrorByCodeAndMessageFormat(eGeneralModelingFailure, "V%d, %s", 7, "edge");
  EXPECT_EQ(f.description(), ZaString(L"V7, edge\n Previous error: General modeling failure"));
}

// Catches a message table with shifted rows or a lookup past its end.
TEST(ZaMessages, TableAndLookup) {
  EXPECT_STREQ(zarxMessageText(0), L"No error");
  EXPECT_STREQ(zarxMessageText(513), L"Input point is too close to input curves");
  EXPECT_STREQ(zarxMessageText(452), L"");
  EXPECT_STREQ(zarxMessageText(949), L"");
  EXPECT_EQ(zarxMessageText(950), nullptr);
  EXPECT_EQ(zarxFormatMessage(950, nullptr), ZaString(L"Unknown message (code: 950)"));
  EXPECT_EQ(zarxFormatMessage(26, nullptr), ZaString(L"Key not found"));
  EXPECT_EQ(zarxFormatMsg(514, 3), ZaString(L"Layout3"));
  EXPECT_EQ(zarxFormatMessage(514, nullptr), ZaString(L"Layout%d"));
  EXPECT_EQ(zarxFormatMsg(455, L"P"),
            ZaString(L"The cryptography service provider \"P\" used to protect this drawing is not installed on this computer"));
}

// Catches a name table with a wrong row, a row for 452 or a missing end marker.
TEST(ZaMessages, ResultNameTable) {
  int rows = 0;
  for (const ZaResultNameEntry* e = ET_Result; e->name; ++e, ++rows) EXPECT_NE(e->value, 452);
  EXPECT_EQ(rows, 513);
  EXPECT_EQ(ET_Result[0].value, 0);
  EXPECT_STREQ(ET_Result[0].name, "eOk");
  EXPECT_EQ(ET_Result[451].value, 451);
  EXPECT_STREQ(ET_Result[451].name, "eHiddenLayerNotAllowed");
  EXPECT_EQ(ET_Result[452].value, 453);
  EXPECT_STREQ(ET_Result[512].name, "ePointIsOnCurve");
  EXPECT_EQ(ET_Result[513].value, 0);
}

}  // namespace zatest_ZaErrorTest
