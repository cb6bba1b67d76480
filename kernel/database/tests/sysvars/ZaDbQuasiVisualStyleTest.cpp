// The visual-style variables: reads of the current viewport's style with
// the "2dWireframe" fall-back, writes into one private anonymous copy,
// range and colour checks that change nothing, and the coupled pairs.
#include <gtest/gtest.h>

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/sysvars/ZaDbSysVarErrors.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbQuasiVisualStyleTest {
using namespace zatest_sysvar_support;

// Checks that the visual-style variables read the style of the current viewport and that writing
// them changes a private copy, never the named style. Tests set and read variables by name through
// the database, then look beneath that at the "*Active" viewport record and the visual style
// dictionary to see which objects changed. Each test declares the runtime before its database, so
// the class registrations outlast the database pointer. Within a test the order of writes matters,
// because the first accepted one creates the copy that later ones reuse.
struct VsRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaDbUCSTableRecord> ucs;
  ScopedRxClass<ZaDbUCSTable> ucsTable;
  ScopedRxClass<ZaDbAbstractViewTable> abstractTable;
  ScopedRxClass<ZaDbViewTableRecord> view;
  ScopedRxClass<ZaDbViewTable> viewTable;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbVisualStyle> visualStyle;
  // Members are constructed before this body runs, so the view protocol is registered again at a
  // point where the view and layout classes above are already in place.
  VsRuntime() {
    zaDbUnregisterViewRecordViewPE();
    zaDbRegisterViewRecordViewPE();
  }
};

// Looks the record up again on each call, so the result shows the style in use at that moment. The
// tests use it only as a temporary and so hold no open record across a write.
ZaSmartPtr<ZaDbViewportTableRecord> active(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getViewportTableId().safeOpenObject().get());
  return ZaDbViewportTableRecord::cast(table->getAt(L"*Active").safeOpenObject().get());
}

// These four helpers take the by-name path, so range checks, colour parsing and aliases all apply,
// and a refused value reaches the test as an exception.
int readInt(ZaDbDatabase* db, const wchar_t* name) { return db->getSysVar(name)->getInt16(); }
ZaString readText(ZaDbDatabase* db, const wchar_t* name) { return db->getSysVar(name)->getString(); }
void setInt(ZaDbDatabase* db, const wchar_t* name, int v) { db->setSysVar(name, rbInt16(5003, v).get()); }
void setText(ZaDbDatabase* db, const wchar_t* name, const wchar_t* v) { db->setSysVar(name, rbText(v).get()); }

// The tests detect copying through this count: a private copy adds one entry, and a refused write
// must add none.
std::uint32_t entryCount(ZaDbDatabase* db) {
  return ZaDbDictionary::cast(db->getVisualStyleDictionaryId(false).safeOpenObject().get())->numEntries();
}

/// The named "2dWireframe" style a new drawing's "*Active" takes.
ZaDbObjectId wireframeId(ZaDbDatabase* db) {
  return ZaDbDictionary::cast(db->getVisualStyleDictionaryId(false).safeOpenObject().get())->getAt(L"2dWireframe");
}

}  // namespace zatest_ZaDbQuasiVisualStyleTest
namespace zatest_ZaDbQuasiVisualStyleTest {

// The first write gives the viewport an anonymous copy of type custom; the
// named style stays as it was; later writes reuse the copy.
TEST(ZaDbQuasiVisualStyle, WritesGoToOnePrivateCopy) {
  VsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  // Fixes the starting point: the viewport still refers to the named style, so a different id
  // later proves that a copy was made.
  EXPECT_EQ(active(db.get())->visualStyle(), wireframeId(db.get()));
  // Both readings are taken before the first write. The edge mode must reappear in the copy, and
  // the opacity must still be found in the named style.
  const int edges = readInt(db.get(), L"VSEDGES");
  const int namedOpacity = readInt(db.get(), L"VSFACEOPACITY");
  const std::uint32_t before = entryCount(db.get());
  setInt(db.get(), L"VSFACEOPACITY", -60);
  EXPECT_EQ(readInt(db.get(), L"VSFACEOPACITY"), -60);
  setInt(db.get(), L"VSFACEOPACITY", 40);
  EXPECT_EQ(readInt(db.get(), L"VSFACEOPACITY"), 40);
  // Two writes were made but only one entry was added, so the second went into the existing copy.
  EXPECT_EQ(entryCount(db.get()), before + 1);
  const ZaDbObjectId copyId = active(db.get())->visualStyle();
  ZaSmartPtr<ZaDbVisualStyle> copy = ZaDbVisualStyle::cast(copyId.safeOpenObject().get());
  ZaString name;
  copy->name(name);
  EXPECT_EQ(name, ZaString(L"*A1"));
  EXPECT_EQ(copy->type(), ZaGiVisualStyle::kCustom);
  EXPECT_EQ(copy->description(), ZaString(L"*"));
  // Neither write touched VSEDGES, so an equal value shows that it was carried over from the named
  // style.
  EXPECT_EQ(readInt(db.get(), L"VSEDGES"), edges);
  // The copy of the wireframe gets its lighting, edge colour switch and
  // silhouette width.
  EXPECT_EQ(readInt(db.get(), L"VSFACESTYLE"), 1);
  EXPECT_EQ(readInt(db.get(), L"VSSILHWIDTH"), 5);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(db->getVisualStyleDictionaryId(false).safeOpenObject().get());
  ZaSmartPtr<ZaDbVisualStyle> named = ZaDbVisualStyle::cast(dict->getAt(L"2dWireframe").safeOpenObject().get());
  EXPECT_EQ(named->type(), ZaGiVisualStyle::k2DWireframe);
  // The variable now reads the copy, so the named style's value is rebuilt from its object: the
  // flag gives the sign and the level is a fraction. A level of 0.6 with the flag clear gives -60;
  // adding 0.5 rounds, since the cast to int only truncates.
  const bool namedOn = named->faceStyle().isFaceModifierFlagSet(ZaGiFaceStyle::kOpacity);
  EXPECT_EQ((namedOn ? 1 : -1) * int(named->faceStyle().opacityLevel() * 100 + 0.5), namedOpacity);
  EXPECT_TRUE(doesVisualStyleHaveReferences(db.get(), copyId));
  // Contrast case: "Realistic" is in the dictionary too, but being listed there does not count as
  // a reference.
  EXPECT_FALSE(doesVisualStyleHaveReferences(db.get(), dict->getAt(L"Realistic")));
}

// Values, signed amounts, mapped codes and aliases read back as written.
TEST(ZaDbQuasiVisualStyle, ValuesReadBack) {
  VsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  // The name written and the name read are separate columns so that a row can cross aliases, as
  // VSEDGELEX and VSEDGEOVERHANG do in both directions.
  const struct {
    const wchar_t* set;
    int value;
    const wchar_t* read;
    int expected;
  } rows[] = {
      {L"VSEDGEJITTER", -2, L"VSEDGEJITTER", -2}, {L"VSEDGEJITTER", 3, L"VSEDGEJITTER", 3},
      {L"VSEDGELEX", 7, L"VSEDGEOVERHANG", 7},    {L"VSEDGEOVERHANG", -9, L"VSEDGELEX", -9},
      {L"VSHALOGAP", 0, L"VSHALOGAP", 0},         {L"VSHALOGAP", 12, L"VSHALOGAP", 12},
      {L"VSFACECOLORMODE", 2, L"VSFACECOLORMODE", 2}, {L"VSLIGHTINGQUALITY", 0, L"VSLIGHTINGQUALITY", 0},
      {L"VSMATERIALMODE", 2, L"VSMATERIALMODE", 2}, {L"VSMATERIALMODE", 1, L"VSMATERIALMODE", 1},
      {L"VSOBSCUREDLTYPE", 4, L"VSOCCLUDEDLTYPE", 4}, {L"VSISOONTOP", 1, L"VSISOONTOP", 1},
      {L"VSEDGESMOOTH", 33, L"VSEDGESMOOTH", 33},  {L"VSFACEHIGHLIGHT", -25, L"VSFACEHIGHLIGHT", -25},
      {L"VSSHADOWS", 2, L"VSSHADOWS", 2},          {L"VSBACKGROUNDS", 0, L"VSBACKGROUNDS", 0},
  };
  // The rows share one style, so each runs on top of what the earlier ones left; jitter goes from
  // -2 to 3 this way.
  for (const auto& row : rows) {
    SCOPED_TRACE(ZaString(row.set).c_str());
    setInt(db.get(), row.set, row.value);
    EXPECT_EQ(readInt(db.get(), row.read), row.expected);
  }
  setText(db.get(), L"VSEDGECOLOR", L"RGB:10,20,30");
  EXPECT_EQ(readText(db.get(), L"VSEDGECOLOR"), ZaString(L"RGB:10,20,30"));
  // The quotes are part of the value. They are stripped and the keyword comes back in upper case.
  setText(db.get(), L"VSEDGECOLOR", L"\"byentity\"");
  EXPECT_EQ(readText(db.get(), L"VSEDGECOLOR"), ZaString(L"BYENTITY"));
  // A colour name is read back as its index, here through the other spelling of the variable;
  // below, index 256 goes the opposite way and reads as a keyword.
  setText(db.get(), L"VSOCCLUDEDCOLOR", L"RED");
  EXPECT_EQ(readText(db.get(), L"VSOBSCUREDCOLOR"), ZaString(L"1"));
  setText(db.get(), L"VSMONOCOLOR", L"256");
  EXPECT_EQ(readText(db.get(), L"VSMONOCOLOR"), ZaString(L"BYLAYER"));
}

// Refused values change nothing and make no copy; the face style and the
// edge model cannot change while the other reads 0.
TEST(ZaDbQuasiVisualStyle, RefusalsChangeNothing) {
  VsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const std::uint32_t before = entryCount(db.get());
  // The refusals must come before any accepted write. Once a copy exists, the entry count could no
  // longer show that a refused value had triggered copying.
  EXPECT_THROW(setInt(db.get(), L"VSSILHWIDTH", 26), ZaError_InvalidSysvarValue);
  EXPECT_THROW(setInt(db.get(), L"VSEDGEJITTER", 4), ZaError_InvalidSysvarValue);
  EXPECT_THROW(setText(db.get(), L"VSEDGECOLOR", L"NONE"), ZaError_InvalidSysvarValue);
  // A keyword followed by extra characters is refused as a whole; it is not accepted for its
  // BYLAYER prefix.
  EXPECT_THROW(setText(db.get(), L"VSMONOCOLOR", L"BYLAYER7"), ZaError_InvalidSysvarValue);
  EXPECT_EQ(entryCount(db.get()), before);
  EXPECT_EQ(active(db.get())->visualStyle(), wireframeId(db.get()));

  // With faces at 1, edges may go to 0, and then even the move from face style 1 to 2 is refused.
  // Edges at 2 free the faces to go to 0, which in turn blocks edges from going to 1, so they
  // still read 2 at the end.
  setInt(db.get(), L"VSFACESTYLE", 1);
  setInt(db.get(), L"VSEDGES", 0);
  EXPECT_THROW(setInt(db.get(), L"VSFACESTYLE", 2), ZaError_InvalidSysvarValue);
  setInt(db.get(), L"VSEDGES", 2);
  setInt(db.get(), L"VSFACESTYLE", 0);
  EXPECT_THROW(setInt(db.get(), L"VSEDGES", 1), ZaError_InvalidSysvarValue);
  EXPECT_EQ(readInt(db.get(), L"VSEDGES"), 2);
}

}  // namespace zatest_ZaDbQuasiVisualStyleTest
