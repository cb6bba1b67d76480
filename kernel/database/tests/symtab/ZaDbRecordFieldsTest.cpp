// The records whose fields are declared once, each field given a value of
// its own (not its default) through the declaration, then filed by each DWG
// version, the DXF form and the R12 form and read back into a new record:
// every declared field the form carries comes back, so a field declared but
// left out by a filer, or read into another one, fails here.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbRecordFieldsTest {
struct FieldsRuntime : CoreRuntime {
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbUCSTableRecord> ucs;
  ScopedRxClass<ZaDbVXTableRecord> vx;
  ScopedRxClass<ZaDbRegAppTableRecord> regApp;
  ScopedRxClass<ZaDbAbstractViewTableRecord> abstractView;
  ScopedRxClass<ZaDbViewTableRecord> view;
  ScopedRxClass<ZaDbViewportTableRecord> viewport;
  ScopedRxClass<ZaDbLinetypeTableRecord> linetype;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbBlockTableRecord> block;
};

/// Gives each field of `version` a value of its own: numbers count up from
/// 3, flags and bits are turned over, colours become true colours (indexes
/// before R2004); ids and hooks are left as they are.
struct Filler {
  ZaDb::DwgVersion version;
  int next = 3;
  /// The fields given a value.
  std::set<std::string>* names = nullptr;
  bool in(const ZaDbFieldDecl& f) {
    if (!f.in(version)) return false;
    if (names) names->insert(f.name);
    return ++next;
  }
  void boolean(const ZaDbFieldDecl& f, bool& v) { if (in(f)) v = !v; }
  void u8(const ZaDbFieldDecl& f, std::uint8_t& v) { if (in(f)) v = std::uint8_t(next % 6 + 1); }
  void ubyte(const ZaDbFieldDecl& f, std::uint8_t& v) { u8(f, v); }
  void i16(const ZaDbFieldDecl& f, std::int16_t& v) { if (in(f)) v = std::int16_t(next); }
  void i16Wide(const ZaDbFieldDecl& f, std::int32_t& v) { if (in(f)) v = next % 6 + 1; }
  void u16(const ZaDbFieldDecl& f, std::uint16_t& v) { if (in(f)) v = std::uint16_t(next); }
  ZaDb::DwgVersion filedVersion() const { return version; }
  void i32(const ZaDbFieldDecl& f, std::int32_t& v) { if (in(f)) v = next; }
  void real(const ZaDbFieldDecl& f, double& v) { if (in(f)) v = next + 0.25; }
  void angle(const ZaDbFieldDecl& f, double& v) { if (in(f)) v = next / 16.0; }
  void point(const ZaDbFieldDecl& f, ZaGePoint3d& v) { if (in(f)) v = ZaGePoint3d(next, 0.5, -2.0); }
  void optionalPoint(const ZaDbFieldDecl& f, ZaGePoint3d& v) { point(f, v); }
  void point2d(const ZaDbFieldDecl& f, ZaGePoint2d& v) { if (in(f)) v = ZaGePoint2d(next, 1.5); }
  void vector(const ZaDbFieldDecl& f, ZaGeVector3d& v) { if (in(f)) v = ZaGeVector3d(0.0, 1.0, double(next)); }
  void optionalVector(const ZaDbFieldDecl& f, ZaGeVector3d& v) { vector(f, v); }
  void bit(const ZaDbFieldDecl& f, std::uint8_t& flags, std::uint8_t mask) { if (in(f)) flags ^= mask; }
  void flag1(const ZaDbFieldDecl& f, bool& v) { boolean(f, v); }
  // Files before R2004 carry colour indexes alone.
  void color(const ZaDbFieldDecl& f, ZaCmColor& v) {
    if (!in(f)) return;
    if (version < ZaDb::kDHL_1800a) v.setColorIndex(std::int16_t(next % 250 + 1));
    else v.setRGB(std::uint8_t(next), 20, 30);
  }
  void string(const ZaDbFieldDecl& f, ZaString& v) { if (in(f)) v = L"s" + ZaString(std::to_wstring(next).c_str()); }
  void hardPointer(const ZaDbFieldDecl&, ZaDbObjectId&) {}
  void softPointer(const ZaDbFieldDecl&, ZaDbObjectId&) {}
  void hardOwnership(const ZaDbFieldDecl&, ZaDbObjectId&) {}
  void hook(const ZaDbFieldDecl&) {}
};

/// How one record class states its fields for this test.
template <class R>
struct Declared;
template <>
struct Declared<ZaDbUCSTableRecord> {
  template <class S, class V> static void dwg(S& r, V& v) { ZaDbUCSTableRecord::dwgFields(r, v); }
  template <class S, class V> static void dxf(S& r, V& v) { ZaDbUCSTableRecord::dxfFields(r, v); }
};
template <>
struct Declared<ZaDbVXTableRecord> {
  template <class S, class V> static void dwg(S& r, V& v) { ZaDbVXTableRecord::fields(r, v); }
  // DXF readers take the name alone.
  template <class S, class V> static void dxf(S&, V&) {}
};
template <>
struct Declared<ZaDbRegAppTableRecord> {
  template <class S, class V> static void dwg(S& r, V& v) { ZaDbRegAppTableRecord::fields(r, v); }
  // DXF writers leave the byte out.
  template <class S, class V> static void dxf(S&, V&) {}
};
template <>
struct Declared<ZaDbViewTableRecord> {
  template <class S, class V> static void dwg(S& r, V& v) {
    ZaDbAbstractViewTableRecord::dwgFields(r, v);
    ZaDbViewTableRecord::dwgFields(r, v);
  }
  template <class S, class V> static void dxf(S& r, V& v) { ZaDbViewTableRecord::dxfFields(r, v); }
};

template <>
struct Declared<ZaDbLinetypeTableRecord> {
  template <class S, class V> static void dwg(S& r, V& v) { ZaDbLinetypeTableRecord::dwgFields(r, v); }
  template <class S, class V> static void dxf(S& r, V& v) { ZaDbLinetypeTableRecord::dxfFields(r, v); }
};
template <>
struct Declared<ZaDbDimStyleTableRecord> {
  template <class S, class V> static void dwg(S& r, V& v) { ZaDbDimStyleTableRecord::dwgFields(r, v); }
  // R12 files carry the groups of the older form.
  template <class S, class V> static void dxf(S& r, V& v) {
    if (v.filedVersion() <= ZaDb::kDHL_1009) ZaDbDimStyleTableRecord::dxfFieldsR14(r, v);
    else ZaDbDimStyleTableRecord::dxfFields(r, v);
  }
};
template <>
struct Declared<ZaDbBlockTableRecord> {
  template <class S, class V> static void dwg(S& r, V& v) { ZaDbBlockTableRecord::dwgFields(r, v); }
  template <class S, class V> static void dxf(S& r, V& v) { ZaDbBlockTableRecord::dxfFields(r, v); }
};
template <>
struct Declared<ZaDbViewportTableRecord> {
  template <class S, class V> static void dwg(S& r, V& v) {
    ZaDbAbstractViewTableRecord::dwgFields(r, v);
    ZaDbViewportTableRecord::dwgFields(r, v);
  }
  template <class S, class V> static void dxf(S& r, V& v) { ZaDbViewportTableRecord::dxfFields(r, v); }
};

/// The dump lines of the fields named in `names`.
template <class R, class Fields>
std::string dumpOf(const R& record, Fields fields, const std::set<std::string>& names) {
  ZaDbFieldDumper d;
  fields(record, d);
  std::string out;
  for (const std::string& line : d.lines)
    if (names.count(line.substr(0, line.find(" = ")))) out += line + "\n";
  return out;
}

/// A record of class R named "Rec" with every field of `version` set,
/// (a view saves its UCS: the flag comes before the UCS fields).
template <class R>
ZaSmartPtr<R> filled(ZaDb::DwgVersion version, bool dxf, std::set<std::string>* names = nullptr) {
  ZaSmartPtr<R> r = R::createObject();
  r->setName(L"Rec");
  Filler f{version};
  f.names = names;
  if (dxf) Declared<R>::dxf(*r.get(), f);
  else Declared<R>::dwg(*r.get(), f);
  if constexpr (std::is_same_v<R, ZaDbViewportTableRecord>) {
    // Corners outside the unit square are repaired on reading.
    r->vportImpl()->m_lowerLeft = ZaGePoint2d(0.25, 0.25);
    r->vportImpl()->m_upperRight = ZaGePoint2d(0.75, 0.5);
  }
  return r;
}

template <class R>
void dwgRoundTrips(ZaDb::DwgVersion version) {
  SCOPED_TRACE(int(version));
  std::set<std::string> names;
  ZaSmartPtr<R> record = filled<R>(version, false, &names);
  TestController ctrl;
  ctrl.version = version;
  TestDwgFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(record->dwgOutFields(&out), eOk);
  TestDwgFiler in;
  in.ctrl = &ctrl;
  in.bytes = out.bytes;
  ZaSmartPtr<R> back = R::createObject();
  ASSERT_EQ(back->dwgInFields(&in), eOk);
  EXPECT_EQ(in.pos, out.bytes.size());
  auto dwg = [](auto& r, auto& v) { Declared<R>::dwg(r, v); };
  EXPECT_EQ(dumpOf(*back.get(), dwg, names), dumpOf(*record.get(), dwg, names));
}

template <class R>
void dxfRoundTrips(bool r12) {
  SCOPED_TRACE(r12 ? "R12" : "DXF");
  std::set<std::string> names;
  ZaSmartPtr<R> record = filled<R>(r12 ? ZaDb::kDHL_1009 : ZaDb::kDHL_CURRENT, true, &names);
  TestDxfFiler out;
  TestDxfFiler in;
  ZaSmartPtr<R> back = R::createObject();
  if (r12) {
    record->dxfOutFields_R12(&out);
    in.items = out.items;
    ASSERT_EQ(back->dxfInFields_R12(&in), eOk);
  } else {
    ASSERT_EQ(record->dxfOutFields(&out), eOk);
    in.items = out.items;
    ASSERT_EQ(back->dxfInFields(&in), eOk);
  }
  auto dxf = [](auto& r, auto& v) { Declared<R>::dxf(r, v); };
  EXPECT_EQ(dumpOf(*back.get(), dxf, names), dumpOf(*record.get(), dxf, names));
}

template <class R>
void everyFormRoundTrips() {
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1012, ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1021,
                             ZaDb::kDHL_1024, ZaDb::kDHL_1027, ZaDb::kDHL_1032})
    dwgRoundTrips<R>(v);
  dxfRoundTrips<R>(false);
  dxfRoundTrips<R>(true);
}

// Catches a declared field that some filer of the record leaves out, files
// out of order or reads into another field.
TEST(ZaDbRecordFields, EveryDeclaredFieldSurvivesEveryForm) {
  FieldsRuntime rt;
  {
    SCOPED_TRACE("UCS");
    everyFormRoundTrips<ZaDbUCSTableRecord>();
  }
  {
    SCOPED_TRACE("VX");
    everyFormRoundTrips<ZaDbVXTableRecord>();
  }
  {
    SCOPED_TRACE("APPID");
    everyFormRoundTrips<ZaDbRegAppTableRecord>();
  }
  {
    SCOPED_TRACE("VIEW");
    everyFormRoundTrips<ZaDbViewTableRecord>();
  }
  {
    SCOPED_TRACE("LTYPE");
    everyFormRoundTrips<ZaDbLinetypeTableRecord>();
  }
  {
    SCOPED_TRACE("VPORT");
    everyFormRoundTrips<ZaDbViewportTableRecord>();
  }
  {
    SCOPED_TRACE("DIMSTYLE");
    everyFormRoundTrips<ZaDbDimStyleTableRecord>();
  }
  {
    SCOPED_TRACE("BLOCK_RECORD");
    everyFormRoundTrips<ZaDbBlockTableRecord>();
  }
}

// Catches a declared group of the older DXF forms moved out of the order
// R12 to R14 files give them, or one they always carry left out (DIMADEC
// is written by R13 and R14 only when it is set).
TEST(ZaDbRecordFields, DimStyleOlderDxfFormsKeepTheirGroupOrder) {
  FieldsRuntime rt;
  const std::vector<int> r12 = {3,   4,   5,   6,   7,   40,  41,  42,  43,  44,  45,  46,  47,  48,
                                140, 141, 142, 143, 144, 145, 146, 147, 71,  72,  73,  74,  75,  76,
                                77,  78,  170, 171, 172, 173, 174, 175, 176, 177, 178};
  std::vector<int> r14 = {100, 100, 2, 70};
  r14.insert(r14.end(), r12.begin(), r12.end());
  for (int code : {270, 271, 272, 273, 274, 340, 275, 280, 281, 282, 283, 284, 285, 286, 287, 288}) r14.push_back(code);
  ZaSmartPtr<ZaDbDimStyleTableRecord> record = ZaDbDimStyleTableRecord::createObject();
  record->setName(L"Rec");
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1014;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(record->dxfOutFields(&out), eOk);
  EXPECT_EQ(out.codes(), r14);
  TestDxfFiler old;
  record->dxfOutFields_R12(&old);
  std::vector<int> r12Form = {2, 70};
  r12Form.insert(r12Form.end(), r12.begin(), r12.end());
  EXPECT_EQ(old.codes(), r12Form);
}

/// Field name to value of a dump.
std::map<std::string, std::string> valuesOf(const std::vector<std::string>& lines) {
  std::map<std::string, std::string> out;
  for (const std::string& line : lines) {
    const std::size_t eq = line.find(" = ");
    out[line.substr(0, eq)] = line.substr(eq + 3);
  }
  return out;
}

// The filled record differs from a new one in every declared field but
// the ids, so the round trips above compare something.
TEST(ZaDbRecordFields, FillerSetsEveryField) {
  FieldsRuntime rt;
  auto dwg = [](auto& r, auto& v) { Declared<ZaDbViewTableRecord>::dwg(r, v); };
  ZaDbFieldDumper fresh, full;
  dwg(*ZaDbViewTableRecord::createObject().get(), fresh);
  dwg(*filled<ZaDbViewTableRecord>(ZaDb::kDHL_CURRENT, false).get(), full);
  const std::map<std::string, std::string> before = valuesOf(fresh.lines);
  std::vector<std::string> unchanged;
  for (const auto& [name, value] : valuesOf(full.lines))
    if (value != "null" && before.count(name) && before.at(name) == value) unchanged.push_back(name);
  EXPECT_EQ(unchanged, std::vector<std::string>{});
  EXPECT_GT(full.lines.size(), fresh.lines.size());  // the saved UCS
}
}  // namespace zatest_ZaDbRecordFieldsTest
