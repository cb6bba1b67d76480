// The entity test classes and database.
#include "database/testsupport/DbEntityTestSupport.h"

#include "database/testsupport/ZaDbTestDatabase.h"

#include "geometry/basics/ZaGeExtents3d.h"

namespace zatest_DbEntityTestSupport {
// The class definitions below name these functions, so they have to be declared first and be
// visible through the using directive.
ZaRxObjectPtr makeEntTestLine() { return ZaRxObjectPtr(new EntTestLine, kZaRxObjAttach); }
ZaRxObjectPtr makeEntTestAttribute() { return ZaRxObjectPtr(new EntTestAttribute, kZaRxObjAttach); }
ZaRxObjectPtr makeEntTestRecord() { return ZaRxObjectPtr(new EntTestRecord, kZaRxObjAttach); }
}  // namespace zatest_DbEntityTestSupport
using namespace zatest_DbEntityTestSupport;

ZA_DEFINE_MEMBERS_EX(EntTestLine, ZaDbEntity, L"EntTestLine", makeEntTestLine)
ZA_DEFINE_MEMBERS_EX(EntTestAttribute, ZaDbEntity, L"AcDbAttribute", makeEntTestAttribute)
ZA_DEFINE_MEMBERS_EX(EntTestRecord, ZaDbObject, L"EntTestRecord", makeEntTestRecord)

bool EntTestLine::subWorldDraw(ZaGiWorldDraw* wd) const {
  ZaGePoint3d pts[2] = {start, end};
  wd->geometry().polyline(2, pts);
  return true;
}

ZaResult EntTestLine::subTransformBy(const ZaGeMatrix3d& m) {
  // Stands ahead of both assignments, so a line that fails this check keeps its old points.
  assertWriteEnabled();
  start = m * start;
  end = m * end;
  return eOk;
}

void EntTestLine::copyMeFrom(const ZaDbObject* source) {
  ZaDbEntity::copyMeFrom(source);
  // A source of another class gives only what the base class copies; start and end then keep their
  // values.
  if (auto* line = dynamic_cast<const EntTestLine*>(source)) {
    start = line->start;
    end = line->end;
  }
}

ZaResult EntTestLine::subGetGeomExtents(ZaGeExtents3d& extents) const {
  // The points are added to the box passed in, which is not reset here.
  extents.addPoint(start);
  extents.addPoint(end);
  return eOk;
}

bool EntTestAttribute::subWorldDraw(ZaGiWorldDraw* wd) const {
  // The text is placed with fixed Z and X axes, so it ignores any rotation.
  wd->geometry().text(at, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 1.0, 1.0, 0.0, value);
  return true;
}

EntityTestDb::EntityTestDb() {
  // Tests look at erased objects: keep them, as a database with undo does.
  zaTestKeepErasedObjects(this);
  addLayer(L"0");
  for (const wchar_t* lt : {L"ByLayer", L"ByBlock", L"Continuous"}) addLinetype(lt);
  m_model = addBlock(L"*Model_Space");
  m_paper = addBlock(L"*Paper_Space");
}

// The map's keys are case-sensitive but names are not, so this walks the keys instead of using
// map::find: "BYLAYER" finds "ByLayer". Without a match the id is null.
ZaDbObjectId EntityTestDb::find(const Names& names, const ZaString& name) {
  for (const auto& [key, id] : names)
    if (ZaString(key.c_str()).iCompare(name) == 0) return id;
  return ZaDbObjectId();
}

// The database holds the record once it is added, so the creating reference is released and the id
// is used from then on. Adding the same spelling again creates a second record and points the name
// at it; symbolNameOf then no longer finds the first in the map.
ZaDbObjectId EntityTestDb::addRecord(Names& names, const ZaString& name) {
  EntTestRecord* record = new EntTestRecord;
  record->name = name;
  ZaDbObjectId id = addZaDbObject(record);
  record->release();
  names[name.c_str()] = id;
  return id;
}

ZaDbObjectId EntityTestDb::addLayer(const ZaString& name) { return addRecord(m_layers, name); }
ZaDbObjectId EntityTestDb::addLinetype(const ZaString& name) { return addRecord(m_linetypes, name); }

// Blocks need a real block table record, since append() opens them as one, so they don't go
// through addRecord().
ZaDbObjectId EntityTestDb::addBlock(const ZaString& name, const ZaGePoint3d& origin) {
  ZaDbBlockTableRecord* block = new ZaDbBlockTableRecord;
  block->setName(name);
  block->setOrigin(origin);
  ZaDbObjectId id = addZaDbObject(block);
  block->release();
  m_blocks[name.c_str()] = id;
  return id;
}

ZaDbObjectId EntityTestDb::append(const ZaDbObjectId& block, ZaDbEntity* entity) {
  ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(block.safeOpenObject(ZaDb::kForWrite).get());
  ZaDbObjectId id = record->appendZaDbEntity(entity);
  // Gives up the caller's reference: pass a newly created entity and reach it by the returned id
  // afterwards.
  entity->release();
  return id;
}

// Searches the maps backwards, from id to name, and returns the spelling used when adding. Ids in
// none of them go to the base class.
ZaString EntityTestDb::symbolNameOf(const ZaDbObjectId& id) {
  for (const Names* names : {&m_layers, &m_linetypes, &m_blocks, &m_regApps})
    for (const auto& [key, value] : *names)
      if (value == id) return ZaString(key.c_str());
  return ZaDbDatabase::symbolNameOf(id);
}

std::string EntityTestDb::nameOf(ZaDbStub* id) {
  ZaString name = symbolNameOf(id);
  std::string out;
  // Each character is narrowed to a char, so only ASCII names come out unchanged. An empty name is
  // logged as "?".
  for (int i = 0; i < name.getLength(); ++i) out += char(name[i]);
  return out.empty() ? "?" : out;
}
