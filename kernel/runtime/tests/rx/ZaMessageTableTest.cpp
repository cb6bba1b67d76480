// The host message rows that the audits of records, block references and
// entity filing print, with their texts as the audit reports spell them.
#include <gtest/gtest.h>

#include <string>

#include "runtime/rx/ZaMessages.h"

namespace zatest_ZaMessageTableTest {

struct MessageRow {
  unsigned id;
  const wchar_t* text;
};

// Catches a row left empty (the report then prints nothing where a name or
// a value belongs), a row moved to another number, or a text spelled
// otherwise than the reports expect.
TEST(ZaMessageTable, AuditRowsHaveTheirTexts) {
  const MessageRow rows[] = {
      {549, L"$KV_AUDIT_GENERATED"},
      {563, L"Invalid"},
      {570, L"Set to %ls"},
      {573, L"Set to default Layer \"%ls\""},
      {574, L"Set to default LineType \"%ls\""},
      {578, L"Set to True"},
      {579, L"Set to Null"},
      {581, L"Created"},
      {584, L"Repaired"},
      {595, L"%ls - %g"},
      {597, L"Color value"},
      {598, L"Layer Id %ls"},
      {599, L"LineType Id %ls"},
      {600, L"LineType name \"%ls\""},
      {601, L"PlotStyleName Id %ls"},
      {685, L"Record name is empty"},
      {686, L"Character(s) in record name"},
      {688, L"Duplicate record name \"%ls\""},
      {689, L"Is externally dependent on an Xref, but Xref BlockRecord (%ls)"},
      {690, L"Is not externally dependent on an Xref, but XRefBlockId (%ls) is not Null"},
      {691, L"Is externally dependent on an Xref, but XRefBlockId (%ls)"},
      {692, L"Is not externally dependent on an Xref, but XRefBlockId (%ls) is valid and name has vertical bar"},
      {693, L"Is externally dependent on an Xref, but name (%ls) has no vertical bar"},
      {697, L"Non Xref-dependent record contains vertical bar."},
      {698, L"Removed dependence"},
      {714, L"Ignored"},
      {769, L"BlockTableRecord %ls"},
      {770, L"BlockTableRecord %ls is missing"},
  };
  for (const MessageRow& row : rows) {
    SCOPED_TRACE(row.id);
    const wchar_t* text = zarxMessageText(row.id);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wstring(text), std::wstring(row.text));
  }
}

}  // namespace zatest_ZaMessageTableTest
