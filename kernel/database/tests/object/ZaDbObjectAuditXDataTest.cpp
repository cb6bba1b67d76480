// The audit's extended-data pass and the entity's reference checks:
// reports, counts and repairs on a drawing with real tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/root/ZaAuditInfo.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/objects/ZaDbColor.h"
#include "database/entity/ZaDbEntity.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/objects/ZaDbXrecord.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "database/object/ZaResBuf.h"
#include "database/object/ZaXData.h"

namespace zatest_ZaDbObjectAuditXDataTest {
using namespace zatest_sysvar_support;

struct AuditRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbXrecord> xrecordClass;
  ScopedRxClass<ZaDbBlockReference> blockReference;
  ScopedRxClass<ZaDbColor> colorClass;
  ScopedRxClass<ZaDbMaterial> materialClass;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaDbEntity> entity;
  AuditRuntime() {
    db->addRegApp(L"ACAD");
    ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
    db->addZaDbObject(ref.get());
    entity = ref;
  }
  ZaDbEntityImpl* impl() const { return static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(entity.get())); }
  ZaDbObjectId anyObject() {
    ZaSmartPtr<ZaDbXrecord> xrec(new ZaDbXrecord, kZaRxObjAttach);
    return db->addZaDbObject(xrec.get());
  }
  /// The "ACAD" block made of `chain`'s values, then `tail` bytes as raw
  /// items (a code byte of a code with no kind, say).
  void setAcad(const ZaSmartPtr<ZaResBuf>& values, const std::vector<std::uint8_t>& tail = {}) {
    ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
    head->setString(L"ACAD");
    head->setNext(values.get());
    entity->setXData(head.get());
    if (tail.empty()) return;
    ZaXData* holder = impl()->xDataHolder();
    unsigned pos = ZaXData::firstItemPos();
    ZaXData::Item item;
    ASSERT_TRUE(holder->nextItem(pos, item));
    std::vector<std::uint8_t> bytes(item.data(), item.data() + item.dataSize());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    ZaXData::Item again;
    again.setAppId(item.getAppId(db.get()));
    again.setData(bytes.data(), std::uint16_t(bytes.size()));
    pos = ZaXData::firstItemPos();
    holder->setNextItem(pos, again, db.get());
  }
  /// The "ACAD" values as code=value texts.
  std::vector<std::string> acad() const {
    std::vector<std::string> out;
    ZaSmartPtr<ZaResBuf> head = entity->xData(L"ACAD");
    for (ZaSmartPtr<ZaResBuf> rb = head ? head->next() : nullptr; rb; rb = rb->next()) {
      const int code = rb->restype();
      std::string value;
      if (code == 1000 || code == 1002) value = narrow(rb->getString());
      else if (code == 1010) value = std::to_string(int(rb->getPoint3d().x)) + "," + std::to_string(int(rb->getPoint3d().y));
      else if (code == 1040) value = std::to_string(int(rb->getDouble()));
      else if (code == 1005) value = rb->getHandle().isNull() ? "null" : "h";
      else if (code == 1070) value = std::to_string(rb->getInt16());
      out.push_back(std::to_string(code) + "=" + value);
    }
    return out;
  }
};

ZaSmartPtr<ZaResBuf> chain(std::initializer_list<ZaSmartPtr<ZaResBuf>> items) {
  ZaSmartPtr<ZaResBuf> head, last;
  for (const ZaSmartPtr<ZaResBuf>& item : items) {
    if (last) last->setNext(item.get());
    else head = item;
    last = item;
  }
  return head;
}

ZaSmartPtr<ZaResBuf> text(int code, const wchar_t* value) {
  return rbOf(code, [&](ZaResBuf& rb) { rb.setString(value); });
}

}  // namespace zatest_ZaDbObjectAuditXDataTest
namespace zatest_ZaDbObjectAuditXDataTest {

// Each broken block with the errors it gives and what fixing leaves of it.
// Catches unpaired braces kept, a whole block dropped for one bad code
// (or the values after it kept), huge values missed at exactly 1e100,
// dangling handles kept, and repairs made without the fix flag.
TEST(ZaDbObjectAuditXData, BlocksReportedAndRepaired) {
  struct Row {
    const char* name;
    std::function<ZaSmartPtr<ZaResBuf>()> values;
    std::vector<std::uint8_t> tail;
    int errors;
    std::vector<std::string> fixed;
  };
  const std::vector<Row> rows = {
      {"braces", [] { return chain({text(1002, L"{"), text(1002, L"{"), text(1002, L"}")}); }, {}, 1, {}},
      {"invalid code",
       [] { return chain({text(1000, L"ok")}); },
       {9, 0x46, 5, 0},  // a code with no kind, then 1070 = 5
       1,
       {"1000=ok"}},
      {"huge point",
       [] { return chain({rbOf(1010, [](ZaResBuf& rb) { rb.setPoint3d(ZaGePoint3d(1e100, 2, 3)); })}); },
       {},
       1,
       {"1010=0,2"}},
      {"huge real", [] { return chain({rbOf(1040, [](ZaResBuf& rb) { rb.setDouble(-1e100); })}); }, {}, 1, {"1040=0"}},
      {"dangling handle",
       [] { return chain({rbOf(1005, [](ZaResBuf& rb) { rb.setHandle(ZaDbHandle(0xFFFF0)); })}); },
       {},
       1,
       {"1005=null"}},
      {"sound", [] { return chain({text(1002, L"{"), text(1000, L"x"), text(1002, L"}")}); }, {}, 0,
       {"1002={", "1000=x", "1002=}"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AuditRuntime rt;
    rt.setAcad(row.values(), row.tail);
    const std::vector<std::string> before = rt.acad();
    ZaAuditInfo check;
    rt.impl()->auditXData(&check);
    EXPECT_EQ(check.numErrors(), row.errors);
    EXPECT_EQ(rt.acad(), before);
    ZaAuditInfo fix;
    fix.setFixErrors(true);
    rt.impl()->auditXData(&fix);
    EXPECT_EQ(fix.numFixes(), row.errors);
    EXPECT_EQ(rt.acad(), row.fixed);
    ZaAuditInfo again;
    rt.impl()->auditXData(&again);
    EXPECT_EQ(again.numErrors(), 0);
  }
}

// A block whose registered application is gone is reported and, when
// fixing, keyed to a registered application again; the named-objects dictionary as an
// extension dictionary is refused. Catches data of unregistered
// applications kept silently and the drawing's root dictionary hung off
// an object.
TEST(ZaDbObjectAuditXData, ApplicationsAndExtensionDictionary) {
  AuditRuntime rt;
  const ZaDbObjectId app = rt.db->addRegApp(L"GONEAPP");
  ZaSmartPtr<ZaResBuf> head = text(1001, L"GONEAPP");
  head->setNext(text(1000, L"v").get());
  rt.entity->setXData(head.get());
  ZaSmartPtr<ZaDbObject> record = app.openObject(ZaDb::kForWrite);
  record->erase(true);
  record = nullptr;
  ZaSmartPtr<ZaDbObject> owner = rt.entity;
  ZaDbSystemInternals::getImpl(owner.get())->setExtDictionaryId(rt.db->getNamedObjectsDictionaryId());

  ZaAuditInfo fix;
  fix.setFixErrors(true);
  rt.impl()->ZaDbObjectImpl::audit(&fix);
  EXPECT_EQ(fix.numErrors(), 2);
  EXPECT_EQ(fix.numFixes(), 2);
  // The erased record is gone for good: the block moves to a registered
  // application of a generated name.
  ZaXData* holder = rt.impl()->xDataHolder();
  unsigned pos = ZaXData::firstItemPos();
  ZaXData::Item item;
  ASSERT_TRUE(holder->nextItem(pos, item));
  const ZaDbObjectId registered = item.getAppId(rt.db.get());
  EXPECT_NE(registered, app);
  EXPECT_TRUE(ZaDbRegAppTableRecord::cast(registered.openObject(ZaDb::kForRead).get()));
  EXPECT_GT(item.dataSize(), 0u);  // the value stays
  EXPECT_TRUE(rt.entity->extensionDictionary().isNull());
  ZaAuditInfo again;
  rt.impl()->ZaDbObjectImpl::audit(&again);
  EXPECT_EQ(again.numErrors(), 0);
}

// References of an entity to objects of the wrong kind: a layer that is
// no layer, a linetype that is a layer, a material that is no material, a
// plot style outside the plot style dictionary. Each is one error, and
// fixing gives layer "0", by layer, the by-layer material and a by-layer
// plot style. Catches references accepted because they merely open.
TEST(ZaDbObjectAuditXData, EntityReferencesOfTheWrongKind) {
  AuditRuntime rt;
  ZaDbEntityImpl* r = rt.impl();
  // The entity part alone (a block reference without block adds its own).
  ZaAuditInfo clean;
  r->ZaDbEntityImpl::audit(&clean);
  EXPECT_EQ(clean.numErrors(), 0);

  const ZaDbObjectId stray = rt.anyObject();
  r->m_layerId = stray;
  r->m_linetypeId = rt.db->layerIdOf(L"0");
  r->m_materialId = stray;
  r->setMaterialFlags(3);
  r->setPlotStyleNameType(ZaDb::kPlotStyleNameById);
  r->m_plotStyleId = stray;
  ZaAuditInfo fix;
  fix.setFixErrors(true);
  r->ZaDbEntityImpl::audit(&fix);
  EXPECT_EQ(fix.numErrors(), 4);
  EXPECT_EQ(fix.numFixes(), 4);
  EXPECT_EQ(r->m_layerId, rt.db->layerIdOf(L"0"));
  EXPECT_EQ(r->m_linetypeId, rt.db->linetypeIdOf(L"ByLayer"));
  EXPECT_EQ(r->m_materialId, rt.db->byLayerMaterialId());
  EXPECT_EQ(r->plotStyleNameType(), ZaDb::kPlotStyleNameByLayer);
  ZaAuditInfo again;
  r->ZaDbEntityImpl::audit(&again);
  EXPECT_EQ(again.numErrors(), 0);
}

}  // namespace zatest_ZaDbObjectAuditXDataTest
