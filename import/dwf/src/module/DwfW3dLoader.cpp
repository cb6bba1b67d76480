// The W3D sink over the database: a block per segment (found again by its
// name), a reference per use, and lines, arcs, circles, ellipses, splines,
// polylines, polygons and texts in their segment's block.
#include "DwfW3dLoader.h"

#include "DwfW3dShells.h"
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <map>
#include <memory>
#include <set>

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaCmColor.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "dwf/package/DwfLiterals.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbSpline.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/text/ZaDbText.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace KV_DWF_IMPORT {
namespace dwfw3dloader {

constexpr std::uint32_t kFaces = 0x01, kLines = 0x04, kText = 0x10;
constexpr double kTwoPi = 6.283185307179586;
// Bounds of one model, far above the real ones (82 segments, 3,100
// curves): past them the model is cut, so a small input cannot grow the
// database without bound.
constexpr std::size_t kMaxSegments = 100000;
constexpr std::uint64_t kMaxEntities = 2000000;
// Each matrix after geometry moves the segment's geometry again: a bound
// on those moves keeps many matrices after much geometry from taking hours.
constexpr std::uint64_t kMaxMoves = 5000000;
// The steps one cycle check may take, and the uses one block may hold
// before a check through it gives up (the real models have 82 segments).
constexpr std::size_t kMaxReachWalk = 1024;

template <class T>
ZaSmartPtr<T> openForWrite(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForWrite) != eOk) return ZaSmartPtr<T>();
  return ZaSmartPtr<T>(dynamic_cast<T*>(object.get()));
}

ZaGePoint3d pt(const W3dPoint& p) { return ZaGePoint3d(p.x, p.y, p.z); }
ZaGeVector3d vec(const W3dPoint& p) { return ZaGeVector3d(p.x, p.y, p.z); }

/// True when the three points span a circle (they are not collinear).
bool circleThrough(const W3dPoint& s, const W3dPoint& m, const W3dPoint& e) {
  const ZaGeVector3d a = vec(s) - vec(e), b = vec(m) - vec(e);
  const ZaGeVector3d n = a.crossProduct(b);
  return n.dotProduct(n) > 1e-20 * std::max(1.0, a.dotProduct(a) * b.dotProduct(b));
}

/// The attribute record of one segment.
struct Segment {
  Segment* parent = nullptr;
  ZaGeMatrix3d transform;
  std::uint8_t r = 0, g = 0, b = 0;
  std::uint32_t colourMask = 0, visibilityMask = 0, visibilityValue = 0xFFFFFFFF;
  double textHeight = 0.0;          // set by Text_Font; 0 while unset
  ZaGiMaterialTraitsData material;  // built by Color opcodes
  ZaDbObjectId materialId;          // the material of those traits, once found
  std::vector<ZaDbObjectId> entityIds;  // this segment's own entities
  ZaDbObjectId blockId;
  std::string name;
};

}  // namespace dwfw3dloader

struct DwfW3dSession::Segments {
  // Every record lives to the end: a segment opened again under its name
  // replaces the name's entry, while records of open segments still point
  // to the one it replaced.
  std::vector<std::unique_ptr<dwfw3dloader::Segment>> records;
  std::map<std::string, dwfw3dloader::Segment*> byName;
  // Which blocks each block references: a reference that would close a
  // cycle (a block drawn inside itself) is never made.
  std::map<ZaDbObjectId, std::set<ZaDbObjectId>> refs;
};

DwfW3dSession::DwfW3dSession() : segments(std::make_unique<Segments>()) {}
DwfW3dSession::~DwfW3dSession() = default;

namespace dwfw3dloader {

const ZaGiMaterialTraitsData& defaultTraits() {
  static const ZaGiMaterialTraitsData traits;
  return traits;
}

/// Fills the database.
class ModelSink : public W3dSink {
 public:
  ModelSink(ZaDbDatabase* db, const ZaGeMatrix3d& global, DwfW3dSession& session)
      : m_db(db), m_global(global), m_materials(session.materials), m_records(session.segments->records),
        m_segments(session.segments->byName), m_refs(session.segments->refs) {}
  void openSegment(const std::string& name) override;
  void closeSegment() override { m_current = m_current ? m_current->parent : nullptr; }
  void includeSegment(const std::string& name) override;
  void modellingMatrix(const std::array<double, 16>& f) override;
  void colourRgb(std::uint32_t mask, std::uint8_t r, std::uint8_t g, std::uint8_t b) override;
  void visibility(std::uint32_t mask, std::uint32_t value) override;
  void line(const W3dPoint& a, const W3dPoint& b) override;
  void circle(bool arc, const W3dPoint& s, const W3dPoint& m, const W3dPoint& e) override;
  void ellipse(bool arc, const W3dPoint& c, const W3dPoint& major, const W3dPoint& minor, double l0,
               double l1) override;
  /// Chords and wedges are not drawn; three points that span no circle are
  /// a line from the first to the last, as for circles.
  void circleSection(const W3dPoint& s, const W3dPoint& m, const W3dPoint& e) override {
    if (!circleThrough(s, m, e)) line(s, e);
  }
  void nurbsCurve(int degree, const std::vector<W3dPoint>& points, const std::vector<double>& weights,
                  const std::vector<double>& knots) override;
  void colour(const W3dColour& colour) override {
    if (m_current) m_materials.applyColour(m_current->material, colour);
  }
  void view(const W3dPoint& position, const W3dPoint& target, const W3dPoint& up, double width, double height,
            int projection) override;
  void camera(const W3dPoint& position, const W3dPoint& target, const W3dPoint& up, double width, double height,
              int projection) override;
  void shell(const std::vector<W3dPoint>& points, const std::vector<W3dTriangle>& faces) override;
  void polypoint(bool polygon, const std::vector<W3dPoint>& points) override;
  void text(const W3dPoint& at, const std::string& bytes, int encoding) override;
  void textFont(const W3dFont& font) override;

  DwfModelStats stats;

 private:
  ZaDbObjectId blockNamed(const std::string& name);
  bool reaches(const ZaDbObjectId& from, const ZaDbObjectId& to) const;
  bool refer(const ZaDbObjectId& owner, const ZaDbObjectId& block);
  /// Places a new entity in the current segment; `transform` false for
  /// one made from geometry that is placed already.
  ZaResult add3dObject(ZaDbEntity* e, std::uint32_t kind, bool transform = true);
  void fillEllipse(const ZaDbEllipse& outline);
  ZaDbObjectId checkMaterialId();
  void colourEntity(ZaDbEntity& e, std::uint32_t kind);
  ZaResult placeBy(ZaDbEntity& e);
  void addExplodedTransformed(ZaDbBlockTableRecord& block, ZaDbEntity& e, const ZaGeMatrix3d& m, int depth);
  void fillPolygon(const std::vector<W3dPoint>& points);
  struct Camera {
    ZaGePoint3d position, target;
    ZaGeVector3d up, direction;
    double width, height;
    bool perspective;
  };
  bool placeCamera(Camera& c) const;
  static void setView(ZaDbObject& record, const Camera& c);
  ZaDbObjectId styleFor(const std::wstring& face, bool bold, bool italic);
  void countParts(std::uint64_t parts);

  ZaDbDatabase* m_db;
  ZaGeMatrix3d m_global;
  DwfW3dMaterials& m_materials;
  std::vector<std::unique_ptr<Segment>>& m_records;
  std::map<std::string, Segment*>& m_segments;
  std::map<ZaDbObjectId, std::set<ZaDbObjectId>>& m_refs;
  Segment* m_current = nullptr;
  std::uint64_t m_moves = 0;
  // The font of the texts that follow, for the whole model.
  ZaDbObjectId m_textStyle;
  double m_textRotation = 0.0, m_textWidth = 1.0, m_textOblique = 0.0;
};

ZaDbObjectId ModelSink::blockNamed(const std::string& segment) {
  std::wstring name;
  for (unsigned char c : segment) name.push_back(c == '/' || c == '\\' || c == '?' ? L'_' : wchar_t(c));
  auto table = openForWrite<ZaDbSymbolTable>(m_db->getBlockTableId());
  if (!table) return ZaDbObjectId();
  if (!name.empty()) {
    const ZaDbObjectId existing = table->getAt(ZaString(name.c_str()));
    if (!existing.isNull()) return existing;
  }
  // A name the block table refuses gives the segment no block: its
  // geometry is left out, and its nesting stays.
  try {
    ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
    block->setName(ZaString(name.empty() ? L"*U" : name.c_str()));
    const ZaDbObjectId id = table->add(block.get());
    ++stats.blocks;
    return id;
  } catch (const ZaError&) {
    ++stats.refused;
    return ZaDbObjectId();
  }
}

/// True when `to` is drawn inside `from`, or when finding out would take
/// more than kMaxReachWalk steps (a model of that many uses below one block
/// is no real one; the reference is then left out).
bool ModelSink::reaches(const ZaDbObjectId& from, const ZaDbObjectId& to) const {
  std::vector<ZaDbObjectId> todo{from};
  std::set<ZaDbObjectId> seen;
  for (std::size_t steps = 0; !todo.empty(); ++steps) {
    if (steps > kMaxReachWalk) return true;
    const ZaDbObjectId b = todo.back();
    todo.pop_back();
    if (b == to) return true;
    if (!seen.insert(b).second) continue;
    auto it = m_refs.find(b);
    if (it == m_refs.end()) continue;
    if (it->second.size() > kMaxReachWalk) return true;
    todo.insert(todo.end(), it->second.begin(), it->second.end());
  }
  return false;
}

/// Records that `owner` references `block`; false, recording nothing, when
/// that would draw a block inside itself.
bool ModelSink::refer(const ZaDbObjectId& owner, const ZaDbObjectId& block) {
  if (block.isNull() || reaches(block, owner)) return false;
  m_refs[owner].insert(block);
  return true;
}

void ModelSink::openSegment(const std::string& name) {
  if (m_records.size() >= kMaxSegments) throw W3dError("W3D stream: more than 100,000 segments");
  auto record = std::make_unique<Segment>();
  if (m_current) {
    record->transform = m_current->transform;
    record->textHeight = m_current->textHeight;
    record->r = m_current->r, record->g = m_current->g, record->b = m_current->b;
    record->colourMask = m_current->colourMask;
    record->material = m_current->material, record->materialId = m_current->materialId;
    record->visibilityMask = m_current->visibilityMask, record->visibilityValue = m_current->visibilityValue;
  }
  record->parent = m_current;
  record->name = name;
  record->blockId = blockNamed(name);
  Segment* raw = record.get();
  m_records.push_back(std::move(record));
  // An unnamed segment is kept under a name no segment of the stream has.
  m_segments[name.empty() ? "\x01" + std::to_string(m_records.size()) : name] = raw;
  m_current = raw;
  if (name.rfind("?Include Library", 0) == 0 || name.rfind("?Style Library", 0) == 0) return;
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  ref->setDatabaseDefaults(m_db);
  ref->setBlockTableRecord(raw->blockId);
  const ZaDbObjectId owner = raw->parent ? raw->parent->blockId : m_db->modelSpaceId();
  if (!refer(owner, raw->blockId)) return;
  if (!raw->parent) ref->setBlockTransform(m_global);
  if (auto block = openForWrite<ZaDbBlockTableRecord>(owner)) block->appendZaDbEntity(ref.get());
}

void ModelSink::includeSegment(const std::string& name) {
  auto it = m_segments.find(name);
  if (it == m_segments.end() || !m_current || !refer(m_current->blockId, it->second->blockId)) return;
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  ref->setDatabaseDefaults(m_db);
  ref->setBlockTableRecord(it->second->blockId);
  // A transform a reference cannot take (a rotation whose axes the
  // stream's floats leave slightly unequal) is applied to its pieces.
  if (add3dObject(ref.get(), 0) == eOk) return;
  if (auto block = openForWrite<ZaDbBlockTableRecord>(m_current->blockId))
    addExplodedTransformed(*block, *ref, m_current->transform, 0);
}

void ModelSink::addExplodedTransformed(ZaDbBlockTableRecord& block, ZaDbEntity& e, const ZaGeMatrix3d& m, int depth) {
  auto* ref = dynamic_cast<ZaDbBlockReference*>(&e);
  ZaArray<ZaDbObjectId> pieces;
  if (depth > 64 || !ref || ref->explodeToBlock(&block, &pieces) != eOk) return;
  for (const ZaDbObjectId& id : pieces) {
    auto piece = openForWrite<ZaDbEntity>(id);
    if (!piece) continue;
    if (m_current) m_current->entityIds.push_back(id);
    if (piece->transformBy(m) != eOk) addExplodedTransformed(block, *piece, m, depth + 1);
  }
  e.erase();
}

void ModelSink::modellingMatrix(const std::array<double, 16>& f) {
  if (!m_current) return;
  ZaGeMatrix3d m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[unsigned(r)][unsigned(c)] = f[std::size_t(4 * c + r)];
  const ZaGeMatrix3d before = m_current->transform;
  m_current->transform = before * m;
  // Geometry already placed moves by the change alone.
  ZaGeMatrix3d undo;
  if (m_current->entityIds.empty() || !before.inverse(undo, 1e-12)) return;
  m_moves += m_current->entityIds.size();
  if (m_moves > kMaxMoves) throw W3dError("W3D stream: more than 5,000,000 moves of placed geometry");
  const ZaGeMatrix3d step = m_current->transform * undo;
  for (const ZaDbObjectId& id : m_current->entityIds)
    if (auto e = openForWrite<ZaDbEntity>(id)) e->transformBy(step);
}

void ModelSink::colourRgb(std::uint32_t mask, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  if (!m_current) return;
  // The kinds of earlier colours keep their bits: the newest colour
  // colours them all.
  m_current->colourMask |= mask;
  m_current->r = r, m_current->g = g, m_current->b = b;
}

void ModelSink::visibility(std::uint32_t mask, std::uint32_t value) {
  if (!m_current) return;
  m_current->visibilityMask = mask, m_current->visibilityValue = value;
}

ZaResult ModelSink::add3dObject(ZaDbEntity* e, std::uint32_t kind, bool transform) {
  // Geometry outside every segment goes to model space as it stands.
  const ZaDbObjectId owner = m_current ? m_current->blockId : m_db->modelSpaceId();
  if (stats.entities >= kMaxEntities) throw W3dError("W3D stream: more than 2,000,000 entities");
  e->setDatabaseDefaults(m_db);
  auto block = openForWrite<ZaDbBlockTableRecord>(owner);
  if (!block) return eNullObjectId;
  const ZaDbObjectId id = block->appendZaDbEntity(e);
  ++stats.entities;
  if (!m_current) return transform ? e->transformBy(m_global) : eOk;
  m_current->entityIds.push_back(id);
  const ZaDbObjectId material = checkMaterialId();
  if (!material.isNull()) e->setMaterial(material);
  colourEntity(*e, kind);
  if (kind & m_current->visibilityMask)
    e->setVisibility((kind & m_current->visibilityValue) ? ZaDb::kVisible : ZaDb::kInvisible);
  return transform ? placeBy(*e) : eOk;
}

/// A full ellipse is filled: a solid hatch in its plane whose one loop is
/// the ellipse, made once the ellipse is placed, so it needs no transform
/// of its own.
void ModelSink::fillEllipse(const ZaDbEllipse& outline) {
  if (outline.objectId().isNull()) return;
  ZaSmartPtr<ZaDbHatch> hatch(new ZaDbHatch, kZaRxObjAttach);
  hatch->setDatabaseDefaults(m_db);
  const ZaGeVector3d n = outline.normal();
  hatch->setNormal(n);
  hatch->setElevation(n.dotProduct(outline.center() - ZaGePoint3d(0, 0, 0)));
  hatch->setPattern(ZaDbHatch::kPreDefined, ZaString(L"SOLID"));
  hatch->setAssociative(true);
  ZaArray<ZaDbObjectId> ids;
  ids.push_back(outline.objectId());
  hatch->appendLoop(ZaDbHatch::kOutermost, ids);
  if (hatch->numLoops() == 1) add3dObject(hatch.get(), kFaces, false);
}

/// The material of the current segment's traits, found or made once per
/// segment; none while the traits are the default ones.
ZaDbObjectId ModelSink::checkMaterialId() {
  Segment& r = *m_current;
  if (!r.materialId.isNull() || r.material == defaultTraits()) return r.materialId;
  std::wstring label;
  const Segment* named = &r;
  while (named && named->name.empty()) named = named->parent;
  if (named) label = (named == &r ? L"Seg_" : L"Prnt_") + std::wstring(named->name.begin(), named->name.end());
  const int before = m_materials.created();
  r.materialId = m_materials.resolve(m_db, r.material, label);
  stats.materials += std::uint64_t(m_materials.created() - before);
  return r.materialId;
}

/// The kinds' own colour, else the material's diffuse colour when it is a
/// plain colour; pure white stays by layer so that it plots against a
/// white page.
void ModelSink::colourEntity(ZaDbEntity& e, std::uint32_t kind) {
  const Segment& r = *m_current;
  ZaCmEntityColor c(ZaCmEntityColor::kByLayer);
  if (kind & r.colourMask) {
    c = ZaCmEntityColor(r.r, r.g, r.b);
  } else if (!r.materialId.isNull() && r.material.diffuse.method() == 1 &&
             r.material.diffuse.color().colorMethod() == ZaCmEntityColor::kByColor) {
    c = r.material.diffuse.color();
  }
  if (c.colorMethod() != ZaCmEntityColor::kByColor) return;
  if (c.red() == 255 && c.green() == 255 && c.blue() == 255) return;
  ZaCmColor colour;
  colour.setRGB(c.red(), c.green(), c.blue());
  e.setColor(colour);
}

/// The segment's transform on the entity. A transform the entity refuses
/// as not uniform is, when its axes are perpendicular and of equal length
/// to the precision of the stream's floats (1e-6), made exactly uniform
/// (the axes squared up at their mean length, kept for the segment's later
/// geometry) and applied again.
ZaResult ModelSink::placeBy(ZaDbEntity& e) {
  const ZaResult result = e.transformBy(m_current->transform);
  if (result != eCannotScaleNonUniformly) return result;
  ZaGePoint3d origin;
  ZaGeVector3d x, y, z;
  m_current->transform.getCoordSystem(origin, x, y, z);
  const double lx = x.length(), ly = y.length(), lz = z.length();
  const double mean = (lx + ly + lz) / 3.0;
  constexpr double kFloat = 1e-6;
  if (mean <= 0 || std::fabs(lx - mean) > kFloat * mean || std::fabs(ly - mean) > kFloat * mean ||
      std::fabs(lz - mean) > kFloat * mean || std::fabs(x.dotProduct(y)) > kFloat * mean * mean ||
      std::fabs(y.dotProduct(z)) > kFloat * mean * mean || std::fabs(x.dotProduct(z)) > kFloat * mean * mean)
    return result;
  const ZaGeVector3d ux = x / lx;
  ZaGeVector3d uy = y - ux * ux.dotProduct(y);
  uy = uy / uy.length();
  const double handed = ux.crossProduct(uy).dotProduct(z) < 0 ? -1.0 : 1.0;
  m_current->transform.setCoordSystem(origin, ux * mean, uy * mean, ux.crossProduct(uy) * (handed * mean));
  return e.transformBy(m_current->transform);
}

void ModelSink::line(const W3dPoint& a, const W3dPoint& b) {
  ZaSmartPtr<ZaDbLine> l(new ZaDbLine, kZaRxObjAttach);
  l->setStartPoint(pt(a));
  l->setEndPoint(pt(b));
  add3dObject(l.get(), kLines);
}

void ModelSink::circle(bool arc, const W3dPoint& s, const W3dPoint& m, const W3dPoint& e) {
  // The circle through three points: its centre in the plane they span.
  if (!circleThrough(s, m, e)) return line(s, e);
  const ZaGeVector3d a = vec(s) - vec(e), b = vec(m) - vec(e);
  const ZaGeVector3d n = a.crossProduct(b);
  const double nn = n.dotProduct(n);
  const ZaGeVector3d c = (b * a.dotProduct(a) - a * b.dotProduct(b)).crossProduct(n) / (2.0 * nn);
  const ZaGePoint3d centre = pt(e) + c;
  const ZaGeVector3d normal = n / std::sqrt(nn);
  const double radius = c.length();
  if (!arc) {
    ZaSmartPtr<ZaDbCircle> ci(new ZaDbCircle(centre, normal, radius), kZaRxObjAttach);
    add3dObject(ci.get(), kLines);
    return;
  }
  // Angles in the plane of the normal, counter-clockwise about it; the arc
  // runs from the start through the middle to the end.
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(normal);
  const auto angle = [&](const W3dPoint& p) {
    const ZaGeVector3d v = (pt(p) - centre).transformBy(toPlane);
    return std::atan2(v.y, v.x);
  };
  const double a0 = angle(s), a2 = angle(e);
  ZaSmartPtr<ZaDbArc> ar(new ZaDbArc(centre, normal, radius, a0, a2), kZaRxObjAttach);
  add3dObject(ar.get(), kLines);
}

void ModelSink::ellipse(bool arc, const W3dPoint& c, const W3dPoint& majorPoint, const W3dPoint& minorPoint,
                        double l0, double l1) {
  // The stream gives the ends of the two axes as points on the ellipse.
  const ZaGeVector3d major = pt(majorPoint) - pt(c), minor = pt(minorPoint) - pt(c);
  ZaGeVector3d n = major.crossProduct(minor);
  const double lm = major.length(), ln = minor.length();
  if (n.length() <= 1e-12 || lm <= 1e-12) return;
  n = n / n.length();
  const double ratio = std::min(1.0, ln / lm);
  ZaSmartPtr<ZaDbEllipse> el(new ZaDbEllipse, kZaRxObjAttach);
  el->set(pt(c), n, major, ratio, arc ? l0 * kTwoPi : 0.0, arc ? l1 * kTwoPi : kTwoPi);
  if (add3dObject(el.get(), kLines) == eOk && !arc) fillEllipse(*el);
}

void ModelSink::nurbsCurve(int degree, const std::vector<W3dPoint>& points, const std::vector<double>& weights,
                           const std::vector<double>& knots) {
  const int n = int(points.size());
  if (degree < 1 || n <= degree) return;
  ZaGePoint3dArray controls;
  for (const W3dPoint& p : points) controls.push_back(pt(p));
  // Without knots of its own the curve is clamped and uniform.
  ZaGeKnotVector kv(1e-9);
  kv.setLogicalLength(degree + n + 1);
  for (int i = 0; i < degree + n + 1; ++i)
    kv[i] = std::size_t(i) < knots.size() ? knots[std::size_t(i)]
                                          : double(std::clamp(i - degree, 0, n - degree)) / double(n - degree);
  ZaGeDoubleArray w;
  for (double x : weights) w.push_back(x);
  ZaSmartPtr<ZaDbSpline> sp(new ZaDbSpline, kZaRxObjAttach);
  sp->setNurbsData(degree, !weights.empty(), false, false, controls, kv, w, 1e-10);
  add3dObject(sp.get(), kLines);
}

/// A camera of the model in the drawing: turned z-up like the model, its
/// direction and up vector of unit length; false for a camera without a
/// direction or up vector.
bool ModelSink::placeCamera(Camera& c) const {
  c.position = c.position.transformBy(m_global), c.target = c.target.transformBy(m_global);
  c.up = c.up.transformBy(m_global), c.direction = c.position - c.target;
  if (!(c.up.length() > 1e-12) || !(c.direction.length() > 1e-12)) return false;
  c.up = c.up / c.up.length(), c.direction = c.direction / c.direction.length();
  const double s = m_global.scale();
  c.width *= s, c.height *= s;
  return true;
}

void ModelSink::setView(ZaDbObject& record, const Camera& c) {
  ZaSmartPtr<ZaAbstractViewPE> pe = ZaAbstractViewPE::cast(&record);
  if (pe) pe->setView(&record, c.target, c.direction, c.up, c.width, c.height, c.perspective, ZaGeVector2d(0, 0));
}

/// The View camera becomes the active viewport's view; a square field is
/// widened to the page's usual shape.
void ModelSink::view(const W3dPoint& position, const W3dPoint& target, const W3dPoint& up, double width,
                     double height, int projection) {
  if (std::fabs(width - height) <= 1e-5) width *= 1.8;
  Camera c{pt(position), pt(target), vec(up), ZaGeVector3d(), width, height, projection == 1};
  if (!placeCamera(c)) return;
  auto table = openForWrite<ZaDbViewportTable>(m_db->getViewportTableId());
  if (!table) return;
  if (auto record = openForWrite<ZaDbObject>(table->getActiveViewportId())) setView(*record, c);
}

/// A Camera opcode becomes the named view "Camera", made on first use; it
/// is turned z-up like the model, so that it looks at the model from where
/// the stream puts it.
void ModelSink::camera(const W3dPoint& position, const W3dPoint& target, const W3dPoint& up, double width,
                       double height, int projection) {
  Camera c{pt(position), pt(target), vec(up), ZaGeVector3d(), width, height, projection == 1};
  if (!placeCamera(c)) return;
  auto table = openForWrite<ZaDbSymbolTable>(m_db->getViewTableId());
  if (!table) return;
  const ZaString name(DwfLiterals::kW3dCameraView);
  if (auto record = openForWrite<ZaDbObject>(table->getAt(name))) return setView(*record, c);
  ZaSmartPtr<ZaDbViewTableRecord> record(new ZaDbViewTableRecord, kZaRxObjAttach);
  record->setName(name);
  setView(*record, c);
  table->add(record.get());
}

void ModelSink::shell(const std::vector<W3dPoint>& points, const std::vector<W3dTriangle>& faces) {
  if (faces.empty()) return;
  // A mesh's vertices and faces are objects of the database too: they
  // count towards the model's bound.
  countParts(points.size() + faces.size());
  std::vector<ZaGePoint3d> vertices;
  for (const W3dPoint& p : points) vertices.push_back(pt(p));
  EdgeDataCollector_ collector(vertices);
  for (const W3dTriangle& t : faces)
    if (!collector.addFace(3, t.data())) return;
  // TODO-INTEGRATION: waits for the sub-division mesh (ZaDbSubDMesh); until
  // it exists, a shell that asks for one is placed as a polyface mesh with
  // its creases shown, so that smooth shells are not lost.
  if (dwfShellKind(collector, vertices.size()) == DwfShellKind::kSubDMesh) ++stats.subDStandIns;
  const bool creases = !collector.edgeFlags().empty();
  ZaSmartPtr<ZaDbPolyFaceMesh> mesh = toZaDbPolyFaceMesh(vertices, faces, creases ? &collector : nullptr);
  if (mesh.isNull()) {
    ++stats.shellsLeftOut;
    return;
  }
  add3dObject(mesh.get(), kFaces);
  ++stats.shells;
}

/// Counts objects an entity brings along (a mesh's faces, a polyline's
/// vertices) towards the model's bound.
void ModelSink::countParts(std::uint64_t parts) {
  if (stats.entities + parts >= kMaxEntities) throw W3dError("W3D stream: more than 2,000,000 entities");
  stats.entities += parts;
}

/// A polyline, or a polygon's closed outline; a polygon of three or four
/// points is filled as well.
void ModelSink::polypoint(bool polygon, const std::vector<W3dPoint>& points) {
  if (points.size() < 2) return;
  countParts(points.size());
  ZaSmartPtr<ZaDb3dPolyline> pl(new ZaDb3dPolyline, kZaRxObjAttach);
  for (const W3dPoint& p : points) {
    ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(pt(p)), kZaRxObjAttach);
    pl->appendVertex(v.get());
  }
  if (polygon) pl->makeClosed();
  add3dObject(pl.get(), kLines);
  if (polygon && points.size() >= 3 && points.size() <= 4) fillPolygon(points);
}

/// A solid over a triangle or quadrilateral, in its plane. A solid joins
/// its corners 0, 1, 3, 2, so a quadrilateral's last two points swap; a
/// triangle repeats its last point.
void ModelSink::fillPolygon(const std::vector<W3dPoint>& points) {
  ZaGeVector3d n(0, 0, 0);  // Newell's normal
  for (std::size_t i = 0; i < points.size(); ++i) {
    const W3dPoint& a = points[i];
    const W3dPoint& b = points[(i + 1) % points.size()];
    n += ZaGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  if (!(n.length() > 1e-12)) return;
  ZaSmartPtr<ZaDbSolid> solid(new ZaDbSolid, kZaRxObjAttach);
  solid->setNormal(n / n.length());
  const std::size_t order[4] = {0, 1, points.size() - 1, 2};
  for (int i = 0; i < 4; ++i) solid->setPointAt(i, pt(points[order[i]]));
  add3dObject(solid.get(), kFaces);
}

/// The text's characters: 16-bit ones for encodings 4 to 6 (32-bit ones
/// when the first or the second unit is zero), else 8-bit ones of the
/// system code page; each up to its first zero.
std::wstring textOf(const std::string& bytes, int encoding) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  if (encoding < 4 || encoding > 6) {
    const std::string narrow(bytes.c_str());
    return ZaString(narrow.c_str(), CP_CNT).c_str();
  }
  const std::size_t units = bytes.size() / 2;
  const auto unit = [&](std::size_t i) { return std::uint32_t(b[2 * i] | b[2 * i + 1] << 8); };
  std::wstring out;
  if (units >= 2 && (unit(0) == 0 || unit(1) == 0)) {
    for (std::size_t i = 0; i + 1 < units; i += 2) {
      const std::uint32_t c = unit(i) | unit(i + 1) << 16;
      if (c == 0) break;
      out.push_back(c <= 0x10FFFF ? wchar_t(c) : L'?');
    }
    return out;
  }
  for (std::size_t i = 0; i < units; ++i) {
    std::uint32_t c = unit(i);
    if (c == 0) break;
    // A surrogate pair is one character.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(++i) - 0xDC00);
    out.push_back(wchar_t(c));
  }
  return out;
}

void ModelSink::text(const W3dPoint& at, const std::string& bytes, int encoding) {
  const std::wstring chars = textOf(bytes, encoding);
  if (chars.empty()) return;
  ZaSmartPtr<ZaDbText> t(new ZaDbText, kZaRxObjAttach);
  t->setDatabaseDefaults(m_db);
  if (!m_textStyle.isNull()) t->setTextStyle(m_textStyle);
  if (m_current && m_current->textHeight > 0) t->setHeight(m_current->textHeight);
  t->setPosition(pt(at));
  t->setRotation(m_textRotation);
  t->setWidthFactor(m_textWidth);
  if (m_textOblique != 0.0) t->setOblique(m_textOblique);
  t->setTextString(ZaString(chars.c_str()));
  add3dObject(t.get(), kText);
}

/// A text style name for the face: the characters no symbol name may hold
/// become '_'.
std::wstring styleName(std::wstring name) {
  for (wchar_t& c : name)
    if (c < 0x20 || std::wcschr(L"<>/\\\":;?*|,=`", c)) c = L'_';
  return name;
}

ZaDbObjectId ModelSink::styleFor(const std::wstring& face, bool bold, bool italic) {
  const std::wstring key = styleName(face) + (bold ? L" Bold" : L"") + (italic ? L" Italic" : L"");
  auto table = openForWrite<ZaDbSymbolTable>(m_db->getTextStyleTableId());
  if (!table) return ZaDbObjectId();
  const ZaDbObjectId existing = table->getAt(ZaString(key.c_str()));
  if (!existing.isNull()) return existing;
  ZaSmartPtr<ZaDbTextStyleTableRecord> style(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
  style->setName(ZaString(key.c_str()));
  style->setFont(ZaString(face.c_str()), bold, italic, 0, 34);
  return table->add(style.get());
}

/// The face is the first of the font's names (the stream's generic names
/// kept as they are, for the font resolver to match), "Arial" without
/// names; angles come in degrees, the height only when the font sets a
/// size.
void ModelSink::textFont(const W3dFont& font) {
  constexpr double kDegree = kTwoPi / 360.0;
  if (font.mask & (0x01 | 0x40000 | 0x80000)) {
    std::string first = font.names.substr(0, font.names.find(','));
    const auto strip = [](char c) { return c == ' ' || c == '"' || c == '\''; };
    while (!first.empty() && strip(first.back())) first.pop_back();
    while (!first.empty() && strip(first.front())) first.erase(0, 1);
    const std::wstring face = first.empty() ? L"Arial" : ZaString(first.c_str(), CP_CNT).c_str();
    m_textStyle = styleFor(face, font.sets(0x40000), font.sets(0x80000));
  }
  if (font.sets(0x10) && std::isfinite(font.rotation)) m_textRotation = std::fmod(font.rotation, 360.0) * kDegree;
  if (font.sets(0x20) && std::fabs(font.slant) < 85.0) m_textOblique = font.slant * kDegree;
  if (font.sets(0x40) && font.widthScale > 0.01 && font.widthScale < 100.0) m_textWidth = font.widthScale;
  if (m_current && font.sets(0x02) && font.size > 0 && std::isfinite(font.size)) m_current->textHeight = font.size;
}

/// Hands every opcode to the model sink; one whose numbers the drawing
/// refuses (a NaN or an overflow in a stream's floats, say) is left out
/// and counted, and the walk goes on.
class GuardedSink : public W3dSink {
 public:
  explicit GuardedSink(ModelSink& inner) : m_inner(inner) {}
  void openSegment(const std::string& name) override { run([&] { m_inner.openSegment(name); }); }
  void closeSegment() override { m_inner.closeSegment(); }
  void includeSegment(const std::string& name) override { run([&] { m_inner.includeSegment(name); }); }
  void modellingMatrix(const std::array<double, 16>& m) override { run([&] { m_inner.modellingMatrix(m); }); }
  void colourRgb(std::uint32_t mask, std::uint8_t r, std::uint8_t g, std::uint8_t b) override {
    m_inner.colourRgb(mask, r, g, b);
  }
  void visibility(std::uint32_t mask, std::uint32_t value) override { m_inner.visibility(mask, value); }
  void line(const W3dPoint& a, const W3dPoint& b) override { run([&] { m_inner.line(a, b); }); }
  void circle(bool arc, const W3dPoint& s, const W3dPoint& m, const W3dPoint& e) override {
    run([&] { m_inner.circle(arc, s, m, e); });
  }
  void circleSection(const W3dPoint& s, const W3dPoint& m, const W3dPoint& e) override {
    run([&] { m_inner.circleSection(s, m, e); });
  }
  void ellipse(bool arc, const W3dPoint& c, const W3dPoint& major, const W3dPoint& minor, double l0,
               double l1) override {
    run([&] { m_inner.ellipse(arc, c, major, minor, l0, l1); });
  }
  void nurbsCurve(int degree, const std::vector<W3dPoint>& points, const std::vector<double>& weights,
                  const std::vector<double>& knots) override {
    run([&] { m_inner.nurbsCurve(degree, points, weights, knots); });
  }
  void shell(const std::vector<W3dPoint>& points, const std::vector<W3dTriangle>& faces) override {
    run([&] { m_inner.shell(points, faces); });
  }
  void polypoint(bool polygon, const std::vector<W3dPoint>& points) override {
    run([&] { m_inner.polypoint(polygon, points); });
  }
  void text(const W3dPoint& at, const std::string& bytes, int encoding) override {
    run([&] { m_inner.text(at, bytes, encoding); });
  }
  void textFont(const W3dFont& font) override { run([&] { m_inner.textFont(font); }); }
  void colour(const W3dColour& colour) override { m_inner.colour(colour); }
  void view(const W3dPoint& p, const W3dPoint& t, const W3dPoint& u, double w, double h, int projection) override {
    run([&] { m_inner.view(p, t, u, w, h, projection); });
  }
  void camera(const W3dPoint& p, const W3dPoint& t, const W3dPoint& u, double w, double h, int projection) override {
    run([&] { m_inner.camera(p, t, u, w, h, projection); });
  }

 private:
  template <class F>
  void run(F&& f) {
    try {
      f();
    } catch (const ZaError&) {
      ++m_inner.stats.refused;
    }
  }
  ModelSink& m_inner;
};

/// INSUNITS by the first letters of the units text, lower-cased.
void setUnits(ZaDbDatabase* db, const std::string& units) {
  std::string u;
  for (char c : units) u.push_back(char(std::tolower(static_cast<unsigned char>(c))));
  const struct {
    const char* prefix;
    ZaDb::UnitsValue value;
  } rules[] = {{"in", ZaDb::kUnitsInches}, {"ft", ZaDb::kUnitsFeet}, {"ml", ZaDb::kUnitsMiles},
               {"mm", ZaDb::kUnitsMillimeters}, {"cm", ZaDb::kUnitsCentimeters}};
  for (const auto& r : rules)
    if (u.rfind(r.prefix, 0) == 0) return db->setINSUNITS(r.value);
  if (u == "m") db->setINSUNITS(ZaDb::kUnitsMeters);
}

}  // namespace dwfw3dloader

DwfModelStats loadW3dIntoModel(ZaDbDatabase* db, const std::uint8_t* data, std::size_t size,
                               const std::string& units, const std::array<double, 16>& transform,
                               DwfW3dSession* session) {
  dwfw3dloader::setUnits(db, units);
  // W3D models are y-up: (x, y, z) becomes (x, -z, y), after the stream's
  // own transform (row r, column c from element 4r + c).
  ZaGeMatrix3d global;
  global.setCoordSystem(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 0, 1), ZaGeVector3d(0, -1, 0));
  ZaGeMatrix3d stream;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) stream[unsigned(r)][unsigned(c)] = transform[std::size_t(4 * r + c)];
  DwfW3dSession own;
  dwfw3dloader::ModelSink sink(db, global * stream, session ? *session : own);
  dwfw3dloader::GuardedSink guarded(sink);
  sink.stats.stream = decodeW3d(data, size, guarded);
  return sink.stats;
}

}  // namespace KV_DWF_IMPORT
