// A hatch rebuilt from the block reference that stands for it in files of
// R13 and older: the hatch definition kept in the reference's extended data.
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/hatch/ZaDbHatchEdges.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "entities/hatch/ZaDbHatchXDataFiler.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"
#include "database/object/ZaResBuf.h"

namespace ZaDbHatchFromBlockDetail {
/// Walks the extended data; a missing or mistyped item is eInvalidResBuf.
struct Items {
  ZaSmartPtr<ZaResBuf> cur;
  ZaResBuf& next() {
    // Steps before it looks, so the item cur rests on is not handed back: a caller that stopped on
    // a marker gets the item after it. Running off the end throws, which prepareFromBlkRef turns
    // into false.
    if (!cur || !(cur = cur->next())) throw ZaError(eInvalidResBuf);
    return *cur;
  }
  ZaResBuf& next(int code) {
    ZaResBuf& rb = next();
    if (rb.restype() != code) throw ZaError(eInvalidResBuf);
    return rb;
  }
  bool is(int code, const wchar_t* text) const { return cur && cur->restype() == code && cur->getString() == text; }
};

/// Moves to "HATCH" at depth 0 (pattern) or "R14_HATCH_DATA" at depth 1
/// (solid); false when neither comes.
bool findStart(Items& in, bool& pattern) {
  // Tests the current item before moving on and leaves cur on the marker it finds. Braces change
  // the depth first, so in the sequence "{", "R14_HATCH_DATA" the marker is met at depth 1.
  int depth = 0;
  for (; in.cur; in.cur = in.cur->next()) {
    if (in.is(1002, L"{")) ++depth;
    if (in.is(1002, L"}")) --depth;
    if (depth == 0 && in.is(1000, L"HATCH")) return pattern = true, true;
    if (depth == 1 && in.is(1000, L"R14_HATCH_DATA")) return pattern = false, true;
  }
  return false;
}

/// The pattern header after "HATCH": scale and angle, up to "R14_HATCH_DATA".
bool patternHeader(Items& in, ZaDbHatchImpl& h) {
  if (in.next().restype() != 1002 || in.cur->getString() != L"{") return false;
  // Without a 1070 after the brace there is no scale and angle to read. cur stays on the item just
  // read, and the caller goes on only if that is "R14_HATCH_DATA".
  if (in.next().restype() != 1070) return true;
  in.next();
  h.m_patternScale = in.next(1040).getDouble();
  h.m_patternAngle = in.next(1040).getDouble();
  while (in.cur && !in.is(1000, L"R14_HATCH_DATA")) in.cur = in.cur->next();
  // cur is null here when the list ended before the marker came.
  return bool(in.cur);
}

// Takes the style from what follows the comma: "X,_O" gives kOuter, "X,_I" gives kIgnore, and no
// comma or another ending gives kNormal.
int styleOfName(const ZaString& name) {
  const int comma = name.find(L',');
  if (comma < 0) return ZaDbHatch::kNormal;
  const ZaString tail = name.mid(comma + 1);
  return tail == L"_O" ? ZaDbHatch::kOuter : tail == L"_I" ? ZaDbHatch::kIgnore : ZaDbHatch::kNormal;
}

/// The edges of an edge loop, each through the extended-data filer.
void readEdges(Items& in, ZaDbHatchImpl::Loop& loop, ZaDbDatabase* db) {
  const std::int32_t n = in.next(1071).getInt32();
  ZaArray<ZaGeCurve2d*>& edges = loop.segments();
  for (std::int32_t i = 0; i < n; ++i) {
    const int type = in.next(1070).getInt16();
    std::unique_ptr<ZaGeCurve2d> edge(ZaDbHatchEdges::newEdge(type));
    if (!edge) continue;
    // The filer starts at the item cur rests on, and cur then takes over the filer's position.
    // Without that the next read would begin again inside this edge's data.
    ZaStaticRxObject<HatchXDataFiler> filer(in.cur, db);
    ZaDbHatchEdges::dwgInEdge(&filer, *edge);
    in.cur = filer.getResBuf();
    // The segment array takes the pointer only once the edge is read; until then unique_ptr frees
    // the edge if the filer throws.
    edges.append(edge.release());
  }
}

/// The loop's sources; false when one of them is gone.
bool readSources(Items& in, ZaDbHatchImpl& h, ZaDbHatchImpl::Loop& loop, ZaDbDatabase* db, ZaDbBlockReference* ref) {
  const std::int32_t n = in.next(1071).getInt32();
  if (n != 0) h.m_associative = true;
  bool all = true;
  for (std::int32_t i = 0; i < n; ++i) {
    const ZaDbHandle handle = in.next(1005).getHandle();
    // Without a database the id stays null, so each handle counts as a missing source.
    const ZaDbObjectId id = db ? db->getZaDbObjectId(handle, false) : ZaDbObjectId();
    ZaSmartPtr<ZaDbObject> source;
    if (id.isNull() || id.openObject(source, ZaDb::kForRead) != eOk) {
      // Goes on instead of returning, because the remaining handles must still be consumed for the
      // items after them to line up.
      all = false;
      continue;
    }
    loop.m_sourceIds.append(id);
    if (!h.m_solidFill) continue;
    source->upgradeOpen();
    source->addPersistentReactor(ref->objectId());
  }
  return all;
}

bool readLoops(Items& in, ZaDbHatchImpl& h, ZaDbDatabase* db, ZaDbBlockReference* ref, bool& derived) {
  const std::int32_t count = in.next(1071).getInt32();
  if (count <= 0) return false;
  bool allSources = true;
  for (std::int32_t i = 0; i < count; ++i) {
    ZaDbHatchImpl::Loop loop(in.next(1071).getInt32());
    // Stays true once one loop is derived; prepareFromBlkRef then expects a pixel size after the
    // pattern data.
    derived = derived || loop.isDerived();
    if (loop.isPolyline()) {
      auto chain = std::make_unique<ZaGeSegmentChain2d>();
      ZaStaticRxObject<HatchXDataFiler> filer(in.cur, db);
      ZaDbHatchEdges::dwgIn(&filer, *chain);
      in.cur = filer.getResBuf();
      loop.setChain(std::move(chain));
    } else {
      readEdges(in, loop, db);
    }
    // readSources stands on the left of && so that it runs for each loop. The other way round, one
    // missing source would leave the handles of later loops unread.
    allSources = readSources(in, h, loop, db, ref) && allSources;
    h.m_loops.append(loop);
  }
  // One missing source ends the association of the whole hatch, so the ids gathered for the other
  // loops are dropped too.
  if (h.m_associative && !allSources) {
    h.m_associative = false;
    for (ZaDbHatchImpl::Loop& loop : h.m_loops) loop.m_sourceIds.clear();
  }
  return true;
}

// The angle comes before the scale here, the reverse of patternHeader, and both replace the values
// read there.
void readPatternLines(Items& in, ZaDbHatchImpl& h) {
  h.m_patternAngle = in.next(1040).getDouble();
  h.m_patternScale = in.next(1040).getDouble();
  h.m_patternDouble = in.next(1070).getInt16() != 0;
  const int n = in.next(1070).getInt16();
  for (int i = 0; i < n; ++i) {
    ZaHatchPatternLine line;
    line.m_dLineAngle = in.next(1040).getDouble();
    // The declarators of one declaration are evaluated from left to right, so x is read before y.
    // Two next() calls as function arguments would have no such fixed order.
    const double bx = in.next(1040).getDouble(), by = in.next(1040).getDouble();
    const double ox = in.next(1040).getDouble(), oy = in.next(1040).getDouble();
    line.m_basePoint = {bx, by};
    line.m_patternOffset = {ox, oy};
    const int dashes = in.next(1070).getInt16();
    for (int d = 0; d < dashes; ++d) line.m_dashes.append(in.next(1040).getDouble());
    h.m_patternLines.append(line);
  }
}

bool blockHasGeometry(const ZaDbBlockReference* ref) {
  ZaSmartPtr<ZaDbObject> obj;
  if (ref->blockTableRecord().openObject(obj, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(obj.get());
  return block && !block->newIterator(true, true)->done();
}
}  // namespace ZaDbHatchFromBlockDetail

// Members are filled as the items come, so a false result can leave the hatch partly changed. The
// order of the reads is the layout of the data: next(code) throws on an item out of place.
bool ZaDbHatchImpl::prepareFromBlkRef(ZaDbHatch* hatch, const ZaSmartPtr<ZaResBuf>& xdata, ZaDbBlockReference* ref) {
  using namespace ZaDbHatchFromBlockDetail;
  if (!ref || !blockHasGeometry(ref)) return false;
  setPropertiesFrom(static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(ref)), true);
  ZaDbDatabase* db = ref->database();
  try {
    Items in{xdata};
    bool pattern = false;
    if (!findStart(in, pattern)) return false;
    m_associative = false;
    // Provisional, judged by the marker found; the flag stored after the pattern name replaces it
    // before readLoops and readPatternLines depend on it.
    m_solidFill = !pattern;
    if (pattern && !patternHeader(in, *this)) return false;
    if (!in.is(1000, L"R14_HATCH_DATA")) return false;
    for (int i = 0; i < 4; ++i) in.next();
    m_elevation = in.next(1040).getDouble();
    m_normal = in.next(1010).getPoint3d().asVector();
    m_patternName = in.next(1000).getString();
    // Holds only until the stored style is read after the loops.
    m_hatchStyle = styleOfName(m_patternName);
    m_solidFill = in.next(1070).getInt16() != 0;
    const int kind = in.next(1070).getInt16();
    if (kind < 0 || kind > 2) throw ZaError(eInvalidResBuf);
    m_patternType = kind;
    bool derived = false;
    if (!readLoops(in, *this, db, ref, derived)) return false;
    m_hatchStyle = in.next(1070).getInt16();
    m_patternType = in.next(1070).getInt16();
    if (!m_solidFill) readPatternLines(in, *this);
    if (derived) m_pixelSize = in.next(1040).getDouble();
    const std::int32_t seeds = in.next(1071).getInt32();
    for (std::int32_t i = 0; i < seeds; ++i) {
      const double x = in.next(1040).getDouble(), y = in.next(1040).getDouble();
      m_seedPoints.append(ZaGePoint2d(x, y));
      // Each seed has a third number, which is stepped over because seeds are kept as 2D points.
      in.next(1040);
    }
    // Comes last, so that the transform meets the hatch with its loops, pattern and seeds in
    // place.
    const ZaGeMatrix3d m = ref->blockTransform();
    if (!m.isEqualTo(ZaGeMatrix3d::kIdentity)) hatch->transformBy(m);
    return true;
  } catch (const ZaError&) {
    return false;
  }
}
