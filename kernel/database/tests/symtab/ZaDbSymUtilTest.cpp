// Symbol names: validation under the current and the pre-extended rules,
// repair with and without the numbered prefix, the standard names, and the
// lookups and standard ids of a new drawing.
#include "database/symtab/ZaDbSymUtil.h"

#include <gtest/gtest.h>

#include <string>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/filing/ZaDbFiler.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbSymUtilTest {
/// Host services whose message 550 has a text of their own.
class PrefixHost : public ZaDbHostAppServices {
 public:
  ZaString formatMessage(unsigned int code, va_list* args = nullptr) override {
    return code == 550 ? ZaString(L"$HOST") : ZaDbHostAppServices::formatMessage(code, args);
  }
};

struct SymUtilRuntime : DrawingRuntimeClasses {
  ScopedRxClass<ZaDbDictionaryIterator> dictIterator;
  ScopedRxClass<ZaDbSymbolTableIterator> iterator;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaDbMlineStyle> mlineStyle;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaStaticRxObject<PrefixHost> prefixHost;
  ~SymUtilRuntime() { preventDbSymUtilMemLeaks(); }
};

std::string symUtilNarrow(const ZaString& s) { return std::string(static_cast<const char*>(s)); }

struct ValidateRow {
  const wchar_t* name;
  bool preExtended, bar;
  ZaResult expected;
};
const ValidateRow kValidateRows[] = {
    {L"", false, false, eInvalidInput},      {L"A B", false, false, eOk},
    {L" AB", false, false, eInvalidInput},   {L"AB ", false, false, eInvalidInput},
    {L"A|B", false, true, eOk},              {L"A|B", false, false, eInvalidInput},
    {L"|AB", false, true, eInvalidInput},    {L"AB|", false, true, eInvalidInput},
    {L"|", false, true, eInvalidInput},      {L"A", false, false, eOk},
    {L"A:B", false, false, eInvalidInput},   {L"A\x7f" L"B", false, false, eInvalidInput},
    {L"\x00e9t\x00e9", false, false, eOk},   {L"Wall-1", true, false, eOk},
    {L"WALL 1", true, false, eInvalidInput}, {L"A.B", true, false, eInvalidInput},
    {L"A#B", true, false, eInvalidInput},    {L"A|B", true, true, eOk},
    {L"$A_b", true, false, eOk},             {L"\x4e2d\x6587", true, false, eOk},
};

struct RepairRow {
  const wchar_t* name;
  bool preExtended, withDb, prefix;
  const wchar_t* expected;
  ZaResult result;
};
// In order: the numbered rows are the first and second numbered repairs of
// one drawing.
const RepairRow kRepairRows[] = {
    {L"A:B", false, true, true, L"$KV_SYMUTILREPAIR_GENERATED(1)_A_B", eOk},
    {L"A:B", false, true, true, L"$KV_SYMUTILREPAIR_GENERATED(2)_A_B", eOk},
    {L"A:B", false, true, false, L"A_B", eOk},
    {L"A:B", false, false, true, L"A_B", eOk},
    {L"Fine name", false, true, true, L"Fine name", eOk},
    {L" A:", false, false, false, L"_A_", eOk},
    {L"", false, true, true, L"", eInvalidInput},
    {L"my:layer", true, false, false, L"MY_LAYER", eOk},
    {L"Wall 1", true, false, false, L"WALL_1", eOk},
    {L"Wall-1", true, false, false, L"Wall-1", eOk},
    {L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD", true, false, false, L"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234",
     eStringTooLong},
    {L"A:B", true, true, true, L"$KV_SYMUTILREPAIR_GENERATED_3__", eOk},
    {L"", true, false, false, L"", eInvalidInput},
};
}  // namespace zatest_ZaDbSymUtilTest
namespace zatest_ZaDbSymUtilTest {

// Catches a wrong place mask (a space or bar accepted at an end, a lone bar
// judged as a middle character) and a rule set mixed up with the other.
TEST(DbSymUtil, ValidatesNamesByPlace) {
  for (const ValidateRow& row : kValidateRows) {
    SCOPED_TRACE(tableRow(kValidateRows, row));
    const ZaResult got = row.preExtended ? ZaDbSymUtil::validatePreExtendedSymbolName(row.name, nullptr, row.bar)
                                         : ZaDbSymUtil::validateSymbolName(row.name, nullptr, row.bar);
    EXPECT_EQ(got, row.expected);
  }
}

// Catches numbering that is not per drawing or not restarted after the
// module unloads, a prefix without a drawing, and a pre-extended repair
// not cut to 31 characters.
TEST(DbSymUtil, RepairsNamesWithAndWithoutPrefix) {
  SymUtilRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  for (const RepairRow& row : kRepairRows) {
    SCOPED_TRACE(tableRow(kRepairRows, row));
    ZaString repaired(L"junk");
    const ZaDbDatabase* target = row.withDb ? db.get() : nullptr;
    const ZaResult got =
        row.preExtended ? ZaDbSymUtil::repairPreExtendedSymbolName(repaired, row.name, target, false, L'_', row.prefix)
                        : ZaDbSymUtil::repairSymbolName(repaired, row.name, target, false, L'_', row.prefix);
    EXPECT_EQ(got, row.result);
    EXPECT_EQ(symUtilNarrow(repaired), symUtilNarrow(row.expected));
  }
  // Another drawing counts on its own; after the unload numbering restarts.
  ZaSmartPtr<ZaDbDatabase> other = rt.prefixHost.createDatabase(true);
  ZaString repaired;
  ZaDbSymUtil::repairSymbolName(repaired, L"A:B", other.get(), false, L'_', true);
  EXPECT_EQ(symUtilNarrow(repaired), "$HOST(1)_A_B");
  preventDbSymUtilMemLeaks();
  ZaDbSymUtil::repairSymbolName(repaired, L"A:B", db.get(), false, L'_', true);
  EXPECT_EQ(symUtilNarrow(repaired), "$KV_SYMUTILREPAIR_GENERATED(1)_A_B");
  // A replacement that is no better than what it replaces ends the repair.
  EXPECT_EQ(ZaDbSymUtil::repairSymbolName(repaired, L"A:B", nullptr, false, L'*', false), eOk);
  EXPECT_TRUE(repaired.isEmpty());
}

// Catches standard names given by the wrong version or measurement, and a
// paper-space test that does not accept the numbered paper spaces.
TEST(DbSymUtil, StandardNames) {
  EXPECT_EQ(symUtilNarrow(ZaDbSymUtil::dimStyleStandardName(1)), "ISO-25");
  EXPECT_EQ(symUtilNarrow(ZaDbSymUtil::dimStyleStandardName(0)), "Standard");
  EXPECT_EQ(symUtilNarrow(ZaDbSymUtil::blockModelSpaceName(ZaDb::kDHL_1009)), "$MODEL_SPACE");
  EXPECT_EQ(symUtilNarrow(ZaDbSymUtil::blockPaperSpaceName(ZaDb::kDHL_1009 + 1)), "*Paper_Space");
  EXPECT_EQ(symUtilNarrow(ZaDbSymUtil::DetailViewStyleStandardName(nullptr)), "Imperial24");
  EXPECT_TRUE(ZaDbSymUtil::isKindOfBlockPaperSpaceName(L"*PAPER_SPACE3", ZaDb::kDHL_1009 + 1));
  EXPECT_FALSE(ZaDbSymUtil::isKindOfBlockPaperSpaceName(L"*Model_Space", ZaDb::kDHL_1009 + 1));
  EXPECT_FALSE(ZaDbSymUtil::isKindOfBlockPaperSpaceName(L"*Paper", ZaDb::kDHL_1009 + 1));
  EXPECT_TRUE(ZaDbSymUtil::isBlockModelSpaceName(L"$model_space", ZaDb::kDHL_1009));
  EXPECT_TRUE(ZaDbSymUtil::isLinetypeByBlockName(L"BYBLOCK"));
  EXPECT_FALSE(ZaDbSymUtil::isLayerZeroName(L"00"));
  int chars = 0, bytes = 0;
  EXPECT_TRUE(ZaDbSymUtil::getMaxSymbolNameLength(chars, bytes, false, false));
  EXPECT_EQ(chars * 10000 + bytes, 31 * 10000 + 249);
  EXPECT_FALSE(ZaDbSymUtil::getMaxSymbolNameLength(chars, bytes, false, true));
  EXPECT_EQ(chars * 10000 + bytes, 255 * 10000 + 2041);
}

// Catches a creating lookup that lets errors out or makes a layer "." and
// standard ids that do not find the records of a new drawing.
TEST(DbSymUtil, LookupsAndStandardIds) {
  SymUtilRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  EXPECT_TRUE(ZaDbSymUtil::getLayerId(L"0", nullptr).isNull());
  const ZaDbObjectId zero = ZaDbSymUtil::getLayerId(L"0", db.get());
  ASSERT_FALSE(zero.isNull());
  EXPECT_EQ(symUtilNarrow(ZaDbSymUtil::getSymbolName(zero)), "0");
  EXPECT_TRUE(ZaDbSymUtil::getSymbolName(db->getLayerTableId()).isEmpty());
  EXPECT_TRUE(ZaDbSymUtil::getLayerId(db.get(), L".").isNull());
  EXPECT_TRUE(ZaDbSymUtil::getLayerId(db.get(), L"A:B").isNull());
  EXPECT_TRUE(ZaDbSymUtil::getLayerId(L"A:B", db.get()).isNull());
  EXPECT_EQ(ZaDbSymUtil::getLayerId(db.get(), L"0"), zero);
  const ZaDbObjectId walls = ZaDbSymUtil::getLayerId(db.get(), L"Walls");
  ASSERT_FALSE(walls.isNull());
  EXPECT_EQ(ZaDbSymUtil::getLayerId(L"WALLS", db.get()), walls);
  EXPECT_FALSE(ZaDbSymUtil::getTextStyleId(L"standard", db.get()).isNull());
  EXPECT_EQ(ZaDbSymUtil::textStyleStandardId(db.get()), ZaDbSymUtil::getTextStyleId(L"Standard", db.get()));
  EXPECT_EQ(ZaDbSymUtil::dimStyleStandardId(db.get()), ZaDbSymUtil::getDimStyleId(L"Standard", db.get()));
  EXPECT_FALSE(ZaDbSymUtil::getLinetypeId(L"continuous", db.get()).isNull());
  EXPECT_FALSE(ZaDbSymUtil::MLineStyleStandardId(db.get()).isNull());
}

// Catches an empty multiline style dictionary answered with a null id.
TEST(DbSymUtil, EmptyMlineStyleDictionaryIsInvalidDrawing) {
  SymUtilRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  {
    ZaSmartPtr<ZaDbDictionary> styles =
        ZaDbDictionary::cast(db->getMLStyleDictionaryId(true).safeOpenObject(ZaDb::kForWrite).get());
    ASSERT_TRUE(styles);
    while (styles->numEntries() > 0) {
      ZaSmartPtr<ZaDbDictionaryIterator> it = styles->newIterator();
      styles->remove(it->name());
    }
  }
  EXPECT_ZA_ERROR(ZaDbSymUtil::MLineStyleStandardId(db.get()), eInvalidDrawing);
}

}  // namespace zatest_ZaDbSymUtilTest
