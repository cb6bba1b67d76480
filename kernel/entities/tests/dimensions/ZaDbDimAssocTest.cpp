// The dimension associativity object: its slots, DWG and DXF records (the
// DXF reader's rules on flags and point records), posting to a dimension
// with the reactors it sets and takes back, and its audit.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/object/ZaDbClone.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/objects/ZaDbDictionary.h"
#include "entities/dimensions/ZaDbDimAssoc.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbIdMapping.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace zatest_ZaDbDimAssocTest {

struct AssocFixture : CurveFixture {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimension> dim;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ScopedRxClass<ZaDbPointRef> pointRef;
  ScopedRxClass<ZaDbOsnapPointRef> osnapRef;
  ScopedRxClass<ZaDbDimAssoc> assoc;
  ~AssocFixture() { db = nullptr; }

  ZaDbObjectId addLine(const ZaGePoint3d& a, const ZaGePoint3d& b) {
    ZaSmartPtr<ZaDbLine> line = makeEnt<ZaDbLine>();
    line->setStartPoint(a);
    line->setEndPoint(b);
    return db->append(db->modelSpaceId(), line.detach());
  }
  ZaDbObjectId addDim() { return db->append(db->modelSpaceId(), makeEnt<ZaDbRotatedDimension>().detach()); }
};

/// A reference on the path `ids`; its subentity (an edge) has the marker
/// `marker`, and a non-zero marker makes evaluation take that subentity.
ZaDbOsnapPointRefPtr refOn(std::initializer_list<ZaDbObjectId> ids, ZaDb::OsnapMode mode, double param = 0.0,
                           std::int64_t marker = 7) {
  ZaDbOsnapPointRefPtr ref = ZaDbOsnapPointRef::createObject();
  ZaDbFullSubentPath path;
  for (const ZaDbObjectId& id : ids) path.objectIds().append(id);
  path.subentId() = ZaDbSubentId(ZaDb::kEdgeSubentType, marker);
  ref->setIdPath(path);
  ref->setOsnapType(mode);
  ref->setNearPointParam(param);
  ref->setPoint(ZaGePoint3d(1, 2, 3));
  return ref;
}

/// Whether two objects write the same DXF groups (names the first that differs).
void expectSameGroups(const ZaDbDimAssoc* a, const ZaDbDimAssoc* b) {
  TestDxfFiler x, y;
  ASSERT_EQ(a->dxfOutFields(&x), eOk);
  ASSERT_EQ(b->dxfOutFields(&y), eOk);
  ASSERT_EQ(x.items.size(), y.items.size());
  for (std::size_t i = 0; i < x.items.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "item " << i << " group " << x.items[i]->restype());
    EXPECT_TRUE(zadbCompareRbChains(x.items[i].get(), y.items[i].get()));
  }
}

/// An object with slots 0 and 2: a near point whose previous point has a
/// previous point of its own, and an intersection of two lines.
ZaSmartPtr<ZaDbDimAssoc> filledAssoc(AssocFixture& f) {
  const ZaDbObjectId a = f.addLine({0, 0, 0}, {10, 0, 0}), b = f.addLine({5, -5, 0}, {5, 5, 0});
  ZaSmartPtr<ZaDbDimAssoc> assoc = makeEnt<ZaDbDimAssoc>();
  ZaDbOsnapPointRefPtr near = refOn({a}, ZaDb::kOsModeNear, 0.25);
  ZaDbOsnapPointRefPtr last = refOn({b}, ZaDb::kOsModeEnd);
  last->setLastPointRef(refOn({a, b}, ZaDb::kOsModeStart));
  near->setLastPointRef(last);
  ZaDbOsnapPointRefPtr cross = refOn({a}, ZaDb::kOsModeIntersec);
  ZaDbFullSubentPath other;
  other.objectIds().append(b);
  cross->setIntIdPath(other);
  ZaArray<ZaDbHandle> handles;
  handles.append(ZaDbHandle(L"1F"));
  cross->setXrefIntHandles(handles);
  assoc->setPointRef(0, near);
  assoc->setPointRef(2, cross);
  assoc->setRotatedDimType(ZaDbDimAssoc::kPerpendicular);
  assoc->setTransSpatial(true);
  return assoc;
}

// Catches a record that drops the nested previous points, files the
// intersection path in the wrong modes or loses a slot's position.
TEST(ZaDbDimAssoc, RecordsReadBackTheSame) {
  AssocFixture f;
  ZaSmartPtr<ZaDbDimAssoc> assoc = filledAssoc(f);
  EXPECT_EQ(assoc->assocFlag(), 5);

  TestController ctrl;
  ctrl.db = f.db.get();
  TestDxfFiler dxf;
  dxf.ctrl = &ctrl;
  ASSERT_EQ(assoc->dxfOutFields(&dxf), eOk);
  int intersectionIds = 0;
  for (const auto& rb : dxf.items) intersectionIds += rb->restype() == 332;
  EXPECT_EQ(intersectionIds, 1);  // only the intersection mode files its second path
  ZaSmartPtr<ZaDbDimAssoc> fromDxf = makeEnt<ZaDbDimAssoc>();
  ASSERT_EQ(fromDxf->dxfInFields(&dxf), eOk);
  expectSameGroups(fromDxf.get(), assoc.get());
  ASSERT_TRUE(fromDxf->pointRef(0)->lastPointRef() && fromDxf->pointRef(0)->lastPointRef()->lastPointRef());
  EXPECT_FALSE(fromDxf->pointRef(1));

  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    ZaSmartPtr<ZaDbDimAssoc> fromDwg = makeEnt<ZaDbDimAssoc>();
    streamRoundTrip(assoc.get(), fromDwg.get(), version);
    expectSameGroups(fromDwg.get(), assoc.get());
  }

  ZaSmartPtr<ZaDbDimAssoc> empty = makeEnt<ZaDbDimAssoc>(), back = makeEnt<ZaDbDimAssoc>();
  streamRoundTrip(empty.get(), back.get(), ZaDb::kDHL_1032);
  EXPECT_EQ(back->assocFlag(), 0);
  EXPECT_EQ(back->rotatedDimType(), ZaDbDimAssoc::kParallel);
  EXPECT_TRUE(back->isAllGeomErased());
}

struct DxfRow {
  const char* name;
  std::vector<std::pair<int, int>> groups;  // code, value; 1 is the point record text
  ZaResult result;
  int flag;
};

/// Reads the groups after the subclass marker into a new object.
ZaResult readGroups(const std::vector<std::pair<int, int>>& groups, ZaSmartPtr<ZaDbDimAssoc>& assoc) {
  TestDxfFiler in;
  in.add(100).setString(ZaDbFileLiterals::kDimAssocClassName);
  for (auto [code, value] : groups) {
    if (code == 1) in.add(1).setString(ZaDbFileLiterals::kOsnapPointRefName);
    else if (code == 90) in.add(90).setInt32(value);
    else in.add(code).setInt16(std::int16_t(value));
  }
  assoc = makeEnt<ZaDbDimAssoc>();
  return assoc->dxfInFields(&in);
}

// Catches a reader that fills slots the flag does not name, takes a
// previous-point record for the next slot, or accepts point groups outside
// a point record.
TEST(ZaDbDimAssoc, DxfReaderFollowsTheFlag) {
  AssocFixture f;
  const std::vector<std::pair<int, int>> nestedGroups = {{90, 1}, {1, 0}, {72, 10}, {75, 1}, {1, 0}, {72, 1}, {75, 0}};
  const DxfRow rows[] = {
      {"flag 6 fills slots 1 and 2", {{90, 6}, {1, 0}, {72, 2}, {75, 0}, {1, 0}, {72, 13}, {75, 0}}, eOk, 6},
      {"group 75 nests the next record", nestedGroups, eOk, 1},
      {"record before the flag", {{1, 0}, {90, 1}}, eInvalidInput, 0},
      {"more records than flag bits", {{90, 1}, {1, 0}, {75, 0}, {1, 0}}, eInvalidInput, 1},
      {"point group before a record", {{90, 1}, {72, 2}}, eInvalidInput, 0},
  };
  for (const DxfRow& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimAssoc> assoc;
    EXPECT_EQ(readGroups(row.groups, assoc), row.result);
    EXPECT_EQ(assoc->assocFlag(), row.flag);
  }
  ZaSmartPtr<ZaDbDimAssoc> nested;
  ASSERT_EQ(readGroups(nestedGroups, nested), eOk);
  ASSERT_TRUE(nested->pointRef(0)->lastPointRef());
  EXPECT_EQ(nested->pointRef(0)->osnapType(), ZaDb::kOsModeNear);
  EXPECT_EQ(nested->pointRef(0)->lastPointRef()->osnapType(), ZaDb::kOsModeEnd);
}

TEST(ZaDbDimAssoc, FlagWordFillsAndEmptiesSlots) {
  AssocFixture f;
  ZaSmartPtr<ZaDbDimAssoc> assoc = makeEnt<ZaDbDimAssoc>();
  ZaDbOsnapPointRefPtr kept = refOn({}, ZaDb::kOsModeMid);
  assoc->setPointRef(0, kept);
  assoc->setPointRef(1, refOn({}, ZaDb::kOsModeMid));
  assoc->setAssocFlag(5 | 16);
  EXPECT_EQ(assoc->assocFlag(), 5);
  EXPECT_EQ(assoc->pointRef(0).get(), kept.get());
  EXPECT_EQ(assoc->pointRef(2)->osnapType(), ZaDb::kOsModeEnd);
  EXPECT_THROW(assoc->pointRef(4), ZaError_InvalidIndex);
  EXPECT_THROW(assoc->assocFlag(-1), ZaError_InvalidIndex);
  EXPECT_EQ(assoc->removePointRef(-1), eInvalidIndex);
  EXPECT_EQ(assoc->setPointRefReactor(4, true), eInvalidIndex);
}

// Catches reactors left on geometry another slot still names, and a last
// removal that leaves the object in the dimension's dictionary.
TEST(ZaDbDimAssoc, PostWiresAndRemovalUnwires) {
  AssocFixture f;
  const ZaDbObjectId a = f.addLine({0, 0, 0}, {10, 0, 0}), b = f.addLine({0, 5, 0}, {10, 5, 0});
  const ZaDbObjectId dimId = f.addDim();
  ZaSmartPtr<ZaDbDimAssoc> assoc = makeEnt<ZaDbDimAssoc>();
  assoc->setPointRef(0, refOn({a}, ZaDb::kOsModeStart));
  ZaDbOsnapPointRefPtr cross = refOn({b}, ZaDb::kOsModeIntersec);
  ZaDbFullSubentPath other;
  other.objectIds().append(a);
  cross->setIntIdPath(other);
  assoc->setPointRef(1, cross);
  ZaDbObjectId assocId;
  ASSERT_EQ(assoc->post(dimId, assocId, true), eOk);
  assoc = nullptr;  // the first close wires the geometry

  EXPECT_TRUE(f.read<ZaDbEntity>(dimId)->hasPersistentReactor(assocId));
  EXPECT_TRUE(f.read<ZaDbLine>(a)->hasPersistentReactor(assocId));
  EXPECT_TRUE(f.read<ZaDbLine>(b)->hasPersistentReactor(assocId));
  ZaArray<ZaDbObjectId> geom;
  f.read<ZaDbDimAssoc>(assocId)->getDimAssocGeomIds(geom);
  EXPECT_EQ(geom.length(), 2u);

  EXPECT_EQ(f.write<ZaDbDimAssoc>(assocId)->removePointRef(0), eOk);
  EXPECT_TRUE(f.read<ZaDbLine>(a)->hasPersistentReactor(assocId));  // slot 1 still crosses it
  EXPECT_EQ(f.write<ZaDbDimAssoc>(assocId)->removePointRef(1), eOk);
  EXPECT_FALSE(f.read<ZaDbLine>(a)->hasPersistentReactor(assocId));
  EXPECT_FALSE(f.read<ZaDbLine>(b)->hasPersistentReactor(assocId));
  EXPECT_FALSE(f.read<ZaDbEntity>(dimId)->hasPersistentReactor(assocId));
  EXPECT_TRUE(f.read<ZaDbEntity>(dimId)->extensionDictionary().isNull());
}

TEST(ZaDbDimAssoc, AuditRemovesAnObjectWithoutItsDimension) {
  AssocFixture f;
  const ZaDbObjectId dimId = f.addDim();
  ZaSmartPtr<ZaDbDimAssoc> assoc = makeEnt<ZaDbDimAssoc>();
  ZaDbObjectId assocId;
  ASSERT_EQ(assoc->post(dimId, assocId, true), eOk);
  assoc = nullptr;
  f.write<ZaDbDimAssoc>(assocId)->setDimObjId(ZaDbObjectId());
  ZaAuditInfo info;
  info.setFixErrors(true);
  f.write<ZaDbDimAssoc>(assocId)->audit(&info);
  EXPECT_EQ(info.numErrors(), 1);
  EXPECT_TRUE(assocId.isErased());
}

struct EvalRow {
  const char* name;
  ZaDb::OsnapMode mode;
  bool onArc;  // else the line from (0,0,0) to (10,0,0)
  double param;
  ZaResult result;
  ZaGePoint3d expected;
};

// Catches a near point measured by parameter instead of fraction on a line,
// a clockwise arc evaluated anticlockwise, and unsupported modes that move
// the point. Arc rows: radius 1 about the origin from 0 to pi/2, normal -Z
// (start (-1,0,0), end (0,1,0)); its near point p is taken at pi - p.
TEST(ZaDbDimAssoc, PointReferencesEvaluateOnTheirGeometry) {
  AssocFixture f;
  const ZaDbObjectId line = f.addLine({0, 0, 0}, {10, 0, 0});
  const ZaDbObjectId arc = f.db->append(
      f.db->modelSpaceId(), new ZaDbArc(ZaGePoint3d::kOrigin, ZaGeVector3d(0, 0, -1), 1.0, 0.0, kTestPi / 2));
  const ZaGePoint3d untouched(7, 7, 7);
  const EvalRow rows[] = {
      {"near on line", ZaDb::kOsModeNear, false, 0.25, eOk, {2.5, 0, 0}},
      {"start of line", ZaDb::kOsModeStart, false, 0.0, eOk, {0, 0, 0}},
      {"end of line", ZaDb::kOsModeEnd, false, 0.0, eOk, {10, 0, 0}},
      {"middle of clockwise arc", ZaDb::kOsModeMid, true, 0.0, eOk, {-0.7071067811865476, 0.7071067811865476, 0}},
      {"near on clockwise arc", ZaDb::kOsModeNear, true, 0.5, eOk, {0.8775825618903728, 0.479425538604203, 0}},
      {"mode 0", ZaDb::kOsModeNone, false, 0.0, eNotImplementedYet, untouched},
      {"mode 12", ZaDb::kOsModePar, false, 0.0, eNotImplementedYet, untouched},
  };
  for (const EvalRow& row : rows) {
    SCOPED_TRACE(row.name);
    ZaGePoint3d p = untouched;
    EXPECT_EQ(refOn({row.onArc ? arc : line}, row.mode, row.param, 0)->evalPoint(p), row.result);
    EXPECT_PT_NEAR(p, row.expected, 1e-12);
  }
  ZaGePoint3d p;
  EXPECT_EQ(refOn({}, ZaDb::kOsModeEnd)->evalPoint(p), eWasErased);

  // Through a block reference: the block's line lands at the insertion.
  const ZaDbObjectId block = f.db->addBlock(L"B");
  const ZaDbObjectId inner = f.db->append(block, [] {
    ZaDbLine* l = new ZaDbLine;
    l->setEndPoint(ZaGePoint3d(4, 0, 0));
    return l;
  }());
  ZaSmartPtr<ZaDbBlockReference> ref = makeEnt<ZaDbBlockReference>();
  ref->setBlockTableRecord(block);
  ref->setPosition(ZaGePoint3d(10, 20, 0));
  const ZaDbObjectId refId = f.db->append(f.db->modelSpaceId(), ref.detach());
  ASSERT_EQ(refOn({refId, inner}, ZaDb::kOsModeEnd, 0.0, 0)->evalPoint(p), eOk);
  EXPECT_PT_NEAR(p, ZaGePoint3d(14, 20, 0), 1e-12);
}

}  // namespace zatest_ZaDbDimAssocTest

namespace zatest_ZaDbDimAssocTest {

// A copy of a dimension without the line one slot names loses that slot;
// the slot naming a line copied along stays; the source keeps both. Slots
// are checked when the associativity object is cloned with its dimension,
// so the line is listed first.
TEST(ZaDbDimAssoc, CloneKeepsOnlySlotsOfClonedGeometry) {
  AssocFixture f;
  ScopedRxClass<ZaDbIdMapping> mappingBase;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
  ScopedRxClass<ZaDbDeepCloneFiler> deepFiler;
  const ZaDbObjectId along = f.addLine({0, 0, 0}, {10, 0, 0}), behind = f.addLine({0, 5, 0}, {10, 5, 0});
  const ZaDbObjectId dimId = f.addDim();
  ZaSmartPtr<ZaDbDimAssoc> assoc = makeEnt<ZaDbDimAssoc>();
  assoc->setPointRef(0, refOn({along}, ZaDb::kOsModeStart));
  assoc->setPointRef(1, refOn({behind}, ZaDb::kOsModeEnd));
  ZaDbObjectId assocId;
  ASSERT_EQ(assoc->post(dimId, assocId, true), eOk);
  assoc = nullptr;

  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  mapping->setOrigDb(f.db.get());
  mapping->setDestDb(f.db.get());
  mapping->setDeepCloneContext(ZaDb::kCloneObjects);
  ZaArray<ZaDbObjectId> ids;
  ids.append(along);
  ids.append(dimId);
  ZaDbClone::deepCloneObjects(ids, f.db->modelSpaceId(), *mapping);

  ZaDbIdPair copy(assocId);
  ASSERT_TRUE(mapping->compute(copy));
  ZaDbIdPair lineCopy(along);
  ASSERT_TRUE(mapping->compute(lineCopy));
  ZaSmartPtr<ZaDbDimAssoc> cloned = f.read<ZaDbDimAssoc>(copy.value());
  ASSERT_EQ(cloned->assocFlag(), 1);
  EXPECT_EQ(cloned->pointRef(0)->mainPath().objectIds()[0], lineCopy.value());
  EXPECT_EQ(f.read<ZaDbDimAssoc>(assocId)->assocFlag(), 3);
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(f.read<ZaDbEntity>(dimId)->extensionDictionary().safeOpenObject().get());
  ASSERT_TRUE(dict);
  EXPECT_EQ(dict->getAt(ZaDbFileLiterals::kDimAssocDictKey), assocId);
}

// Catches the association written as itself into R13 and R14 DXF files
// (whose readers do not know it), and proxies made for DWG or later files.
TEST(ZaDbDimAssoc, OlderDxfSavesTakeAProxy) {
  AssocFixture f;
  ScopedIOModule io;
  ScopedRxClass<ZaDbProxyObject> proxyClass;
  ZaSmartPtr<ZaDbDimAssoc> assoc = filledAssoc(f);
  const struct {
    ZaDb::SaveType type;
    ZaDb::DwgVersion version;
    bool proxy;
  } rows[] = {{ZaDb::kDxf, ZaDb::kDHL_1014, true},
              {ZaDb::kDxf, ZaDb::kDHL_1012, true},
              {ZaDb::kDwg, ZaDb::kDHL_1014, false},
              {ZaDb::kDxf, ZaDb::kDHL_1015, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.version) * 10 + int(row.type));
    ZaDbObjectId replaceId;
    bool exchangeXData = false;
    ZaSmartPtr<ZaDbObject> made = assoc->decomposeForSave(row.type, row.version, replaceId, exchangeXData);
    ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::cast(made.get());
    EXPECT_EQ(bool(proxy), row.proxy);
    if (proxy) {
      EXPECT_TRUE(exchangeXData);
      EXPECT_EQ(proxy->originalDxfName(), ZaString(L"DIMASSOC"));
    }
  }
}

}  // namespace zatest_ZaDbDimAssocTest
