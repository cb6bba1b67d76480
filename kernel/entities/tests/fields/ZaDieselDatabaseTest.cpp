// System variables read by the string-expression evaluator from a drawing:
// the variable dictionary's getter, the drawing's units for values that
// are not text, and a host's own formatter from the set-variable dictionary.
#include <gtest/gtest.h>

#include <string>

#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "entities/fields/ZaDiesel.h"

namespace zatest_ZaDieselDatabaseTest {
using zatest_sysvar_support::SysVarRuntime;

std::wstring eval(const wchar_t* text, ZaDbDatabase* db) {
  wchar_t out[256] = {};
  ZaDieselEvaluate(text, out, db);
  return out;
}

ZaString hostFormat(ZaDbDatabase*, const ZaResBuf* value) {
  return ZaString().format(L"<%g>", value->getDouble());
}

TEST(ZaDieselDatabase, VariablesShowInTheDrawingsUnits) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  db->setSysVar(L"LUPREC", zatest_sysvar_support::rbInt16(5003, 2).get());
  db->setSysVar(L"DIMSCALE", zatest_sysvar_support::rbReal(5001, 2.5).get());
  // A real in decimal units at LUPREC 2, an integer as it is, a switch as
  // ON/OFF, a text unchanged; an unknown name fails with its marker.
  const struct {
    const wchar_t* text;
    const wchar_t* expected;
  } cases[] = {
      {L"$(getvar,DIMSCALE)", L"2.50"},
      {L"$(getvar,luprec)", L"2"},
      {L"$(getvar,CLAYER)", L"0"},
      {L"$(getvar,NOVAR)", L" $(GETVAR,?" L"?) "},
  };
  for (const auto& c : cases) EXPECT_EQ(eval(c.text, db.get()), c.expected) << std::wstring(c.text).size();
}

TEST(ZaDieselDatabase, HostFormatterOfTheSetVariableDictionaryWins) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaRxObjectPtr formats = zarxSysRegistry()->getAt(L"ZADB_SETVARDICT");
  ASSERT_FALSE(formats.isNull());
  auto* dict = static_cast<ZaRxDictionary*>(formats.get());
  ZaSmartPtr<ZaSetVarInfo> info = ZaRxObjectImpl<ZaSetVarInfo>::createObject();
  info->format = &hostFormat;
  dict->putAt(L"DIMSCALE", info.get());
  EXPECT_EQ(eval(L"$(getvar,DIMSCALE)", db.get()), L"<1>");
  dict->remove(L"DIMSCALE");
  EXPECT_EQ(eval(L"$(getvar,DIMSCALE)", db.get()), L"1.0000");
}

TEST(ZaDieselDatabase, AnEntryOfAnotherClassInPlaceOfTheDictionaryThrows) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaRxObjectPtr held = zarxSysRegistry()->getAt(L"ZADB_SYSVARDICT");
  zarxSysRegistry()->putAt(L"ZADB_SYSVARDICT", ZaResBuf::newRb(5005).get());
  ZaDbDieselServiceImpl service(db.get());
  ZaString value;
  EXPECT_THROW(service.getSystemVariable(L"CLAYER", value), ZaError);
  zarxSysRegistry()->putAt(L"ZADB_SYSVARDICT", held.get());
}
}  // namespace zatest_ZaDieselDatabaseTest
