// The built-in arrowheads: one row per head with its block name and the
// entities that make it, all colour and linetype ByBlock.
#include "entities/dimensions/ZaDbArrowHead.h"

#include <iterator>

#include "entities/curves/ZaDbArc.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/curves/ZaDbCircle.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "entities/curves/ZaDbTrace.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbArrowHeadDetail {
// The heads give arc angles in degrees, while ZaDbArc is handed radians.
constexpr double kDeg = 3.141592653589793 / 180.0;

/// Builds one head into a new block of the database, open while it lives.
class ArrowHeadCreator {
 public:
  // The ByBlock linetype is looked up once for the whole head; if the id is null, add() leaves the
  // linetype of the entities alone.
  explicit ArrowHeadCreator(ZaDbDatabase* db) : m_db(db), m_byBlock(db->linetypeIdOf(L"ByBlock")) {}

  // Must run before any drawing method, because add() appends to the record that is created here.
  ZaDbObjectId createBlock(const wchar_t* name) {
    ZaSmartPtr<ZaDbSymbolTable> table =
        ZaDbSymbolTable::cast(m_db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
    if (!table) throw ZaError(eMissingSymbolTable);
    m_block = ZaSmartPtr<ZaDbBlockTableRecord>(new ZaDbBlockTableRecord, kZaRxObjAttach);
    m_block->setName(name);
    return table->add(m_block.get());
  }
  // Takes over the new entity, so callers pass the result of `new` and do not release it.
  // Polylines and solids pass false and keep their default line weight.
  void add(ZaDbEntity* entity, bool byBlockWeight) {
    ZaSmartPtr<ZaDbEntity> held(entity, kZaRxObjAttach);
    if (byBlockWeight) entity->setLineWeight(ZaDb::kLnWtByBlock);
    if (!m_byBlock.isNull()) entity->setLinetype(m_byBlock);
    // Colour index 0 is ByBlock.
    entity->setColorIndex(0);
    m_block->appendZaDbEntity(entity);
  }
  void line(double x1, double y1, double x2, double y2) {
    add(new ZaDbLine(ZaGePoint3d(x1, y1, 0), ZaGePoint3d(x2, y2, 0)), true);
  }
  void circle(double r) { add(new ZaDbCircle(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, r), true); }
  void arc(double cx, double cy, double r, double start, double end) {
    add(new ZaDbArc(ZaGePoint3d(cx, cy, 0), ZaGeVector3d::kZAxis, r, start * kDeg, end * kDeg), true);
  }
  // Both vertices get the same bulge. A bulge of 1 is a half circle, so a closed pair with bulge 1
  // runs round a full circle.
  void pline(double width, double x0, double y0, double x1, double y1, double bulge, bool closed) {
    ZaDbPolyline* p = new ZaDbPolyline;
    p->setConstantWidth(width);
    p->addVertexAt(0, ZaGePoint2d(x0, y0), bulge, -1.0, -1.0);
    p->addVertexAt(1, ZaGePoint2d(x1, y1), bulge, -1.0, -1.0);
    p->setClosed(closed);
    add(p, false);
  }
  // Corners go in the order of a SOLID, where the third lies opposite the first and not next to
  // the second: upper left, upper right, lower left, lower right for a box.
  void solid(const ZaGePoint3d (&corners)[4]) {
    ZaDbSolid* s = new ZaDbSolid;
    for (int i = 0; i < 4; ++i) s->setPointAt(i, corners[i]);
    add(s, false);
  }

 private:
  ZaDbDatabase* m_db;
  ZaDbObjectId m_byBlock;
  ZaSmartPtr<ZaDbBlockTableRecord> m_block;
};

using C = ArrowHeadCreator;
// The heads are drawn at unit size around the origin, with the tail towards negative X. This one
// is 1 long and 2 * 0.166667 = 0.333333 wide at its back.
void closedBlank(C& c) {
  c.line(-1, 0.166667, 0, 0);
  c.line(0, 0, -1, -0.166667);
  c.line(-1, 0.166667, -1, -0.166667);
}
void closed(C& c) {
  closedBlank(c);
  c.line(0, 0, -1, 0);
}
void open(C& c) {
  c.line(-1, 0.166667, 0, 0);
  c.line(-1, -0.166667, 0, 0);
  c.line(0, 0, -1, 0);
}
// Each arm rises 0.5 over 0.5, which is 45 degrees, so the arms enclose 90.
void open90(C& c) {
  c.line(-0.5, 0.5, 0, 0);
  c.line(0, 0, -0.5, -0.5);
  c.line(0, 0, -1, 0);
}
// 0.267949 is the tangent of 15 degrees, so the arms enclose 30.
void open30(C& c) {
  c.line(-1, 0.267949, 0, 0);
  c.line(0, 0, -1, -0.267949);
  c.line(0, 0, -1, 0);
}
void dot(C& c) {
  // The path has radius 0.25 and width 0.5, so the stroke reaches from the centre out to 0.5 and
  // fills the disc.
  c.pline(0.5, -0.25, 0, 0.25, 0, 1.0, true);
  c.line(-0.5, 0, -1, 0);
}
void dotBlank(C& c) {
  c.circle(0.5);
  c.line(-0.5, 0, -1, 0);
}
// The tail starts at the centre, while that of dotBlank starts on the circle.
void origin(C& c) {
  c.circle(0.5);
  c.line(0, 0, -1, 0);
}
void origin2(C& c) {
  c.circle(0.5);
  c.circle(0.25);
  c.line(-0.5, 0, -1, 0);
}
void boxFilled(C& c) {
  c.solid({{-0.5, 0.5, 0}, {0.5, 0.5, 0}, {-0.5, -0.5, 0}, {0.5, -0.5, 0}});
  c.line(-0.5, 0, -1, 0);
}
void boxBlank(C& c) {
  c.line(-0.5, -0.5, 0.5, -0.5);
  c.line(0.5, -0.5, 0.5, 0.5);
  c.line(0.5, 0.5, -0.5, 0.5);
  c.line(-0.5, 0.5, -0.5, -0.5);
  c.line(-0.5, 0, -1, 0);
}
// 0.57735 is the tangent of 30 degrees: with a height of 1 the triangle is equilateral, its sides
// about 1.1547 long.
void datumBlank(C& c) {
  c.line(0, 0.57735, -1, 0);
  c.line(-1, 0, 0, -0.57735);
  c.line(0, -0.57735, 0, 0.57735);
}
// The second arc is the first one turned by 180 degrees about the origin: its centre is negated
// and its angles grow from 102 and 168 to 282 and 348.
void integral(C& c) {
  c.arc(0.444888, -0.091335, 0.45416667, 102, 168);
  c.arc(-0.444888, 0.091335, 0.45416667, 282, 348);
}

struct Head {
  // Must begin with an underscore, since the look-up skips the first character to accept the short
  // name.
  const wchar_t* blockName;
  void (*make)(C&);
};
// `_None` draws nothing but still yields a block, so its id differs from the null id of an unknown
// name.
const Head kHeads[] = {
    {L"_None", [](C&) {}},
    {L"_Closed", closed},
    {L"_Dot", dot},
    {L"_ClosedBlank", closedBlank},
    {L"_Oblique", [](C& c) { c.line(-0.5, -0.5, 0.5, 0.5); }},
    {L"_ArchTick", [](C& c) { c.pline(0.15, -0.5, -0.5, 0.5, 0.5, 0.0, false); }},
    {L"_Open", open},
    {L"_Origin", origin},
    {L"_Origin2", origin2},
    {L"_Open90", open90},
    {L"_Open30", open30},
    {L"_DotBlank", dotBlank},
    {L"_DotSmall", [](C& c) { c.pline(0.5, -0.0625, 0, 0.0625, 0, 1.0, true); }},
    {L"_BoxFilled", boxFilled},
    {L"_BoxBlank", boxBlank},
    {L"_DatumFilled", [](C& c) { c.solid({{0, 0.57735, 0}, {-1, 0, 0}, {0, -0.57735, 0}, {0, -0.57735, 0}}); }},
    {L"_DatumBlank", datumBlank},
    {L"_Integral", integral},
    {L"_Small", [](C& c) { c.circle(0.25); }},
};
}  // namespace ZaDbArrowHeadDetail

// Returns the id of the new block, or a null id, with nothing created, when the name is not in the
// table.
ZaDbObjectId zaDbCreateArrowHead(ZaDbDatabase* db, const ZaString& name) {
  using namespace ZaDbArrowHeadDetail;
  if (!db) throw ZaError(eNoDatabase);
  for (const Head& head : kHeads) {
    // Accepts the name with or without its underscore: `_Dot` and `Dot` find the same row. The
    // block gets the spelling of the table, not that of the caller.
    if (name.iCompare(head.blockName) != 0 && name.iCompare(head.blockName + 1) != 0) continue;
    ArrowHeadCreator creator(db);
    // The block has to exist before `make` runs, as the drawing methods append to it.
    const ZaDbObjectId id = creator.createBlock(head.blockName);
    head.make(creator);
    return id;
  }
  return ZaDbObjectId();
}
