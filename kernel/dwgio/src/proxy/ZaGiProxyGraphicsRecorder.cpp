// The proxy graphics recorder: geometry calls and trait changes written as
// proxy graphics records.
#include "dwgio/proxy/ZaGiProxyGraphicsRecorder.h"
#include "dwgio/proxy/ZaGiProxyGraphicsTransformer.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"

#include <cmath>
#include <cstring>

#include "gi/clip/GiClipBoundary.h"
#include "runtime/gi/GiImageBGRA32.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/text/ZaAnsiString.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntity.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbStub.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "dwgio/proxy/ZaGiProxyGraphics.h"
#include "proxy/ZaGiProxyGraphicsPlayerImpl.h"
#include "gi/simplifier/GiPolyline.h"
#include "dwgio/proxy/ZaProxyConversion.h"

using namespace ZaGiProxyGraphics;

namespace zagi_proxy_recorder {
constexpr std::int32_t kByLayerLinetypeIndex = 32767;
constexpr std::int32_t kByBlockLinetypeIndex = 32766;
/// Up to this version lightweight polylines are recorded as their pieces.
constexpr int kLastPieceWisePline = 23;

/// The position of a record in its table; -1 when it is not there.
std::int32_t positionIn(const ZaDbObjectId& tableId, ZaDbStub* record) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForRead).get());
  if (!table || !record) return -1;
  std::int32_t position = 0;
  for (auto it = table->newIterator(); !it->done(); it->step(), ++position)
    if (it->getRecordId() == ZaDbObjectId(record)) return position;
  return -1;
}

/// The position of an entry in a dictionary, in the order its iterator
/// gives; 0 when it is not there.
std::int32_t positionInDictionary(const ZaDbObjectId& dictId, ZaDbStub* entry) {
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.openObject(ZaDb::kForRead).get());
  if (!dict || !entry) return 0;
  std::int32_t position = 0;
  for (auto it = dict->newIterator(); !it->done(); it->next(), ++position)
    if (it->objectId() == ZaDbObjectId(entry)) return position;
  return 0;
}

/// Doubles compare as changed when they differ or either is NaN.
bool changed(double a, double b) { return !(a == b); }

/// The name of the record an id leads to, upper case; empty for none.
ZaString recordName(ZaDbStub* id) {
  ZaSmartPtr<ZaDbSymbolTableRecord> record =
      ZaDbSymbolTableRecord::cast(ZaDbObjectId(id).openObject(ZaDb::kForRead).get());
  if (!record) return ZaString();
  ZaString name = record->getName();
  name.makeUpper();
  return name;
}
}  // namespace zagi_proxy_recorder

ZaGrDataSaver::ZaGrDataSaver() { m_bytes.reserve(2048); }
ZaGrDataSaver::~ZaGrDataSaver() = default;

void ZaGrDataSaver::init(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  m_db = db;
  m_version = version;
  takeWrittenTraits();
}

void ZaGrDataSaver::takeWrittenTraits() {
  m_written = effectiveTraits();
  const ZaGiMapper* mapper = m_written.mapper();
  m_writtenMapper = mapper ? std::optional<ZaGiMapper>(*mapper) : std::nullopt;
  m_written.setMapper(nullptr);
}

void ZaGrDataSaver::saveGraphics(const ZaDbEntity* entity) {
  setAttributes(entity);
  takeWrittenTraits();
  entity->saveAs(this, m_version);
}

std::vector<std::uint8_t> ZaGrDataSaver::stream() const {
  std::vector<std::uint8_t> out(kHeaderSize);
  const std::uint32_t total = std::uint32_t(kHeaderSize + m_bytes.size());
  for (int i = 0; i < 4; ++i) {
    out[std::size_t(i)] = std::uint8_t(total >> (8 * i));
    out[std::size_t(4 + i)] = std::uint8_t(m_count >> (8 * i));
  }
  out.insert(out.end(), m_bytes.begin(), m_bytes.end());
  return out;
}

// ----- Writing -----

void ZaGrDataSaver::head(std::int32_t opcode, std::size_t payload) {
  wrInt32(std::int32_t(payload + kRecordHeadSize));
  wrInt32(opcode);
  ++m_count;
}

void ZaGrDataSaver::wrInt32(std::int32_t v) {
  for (int i = 0; i < 4; ++i) m_bytes.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
}

void ZaGrDataSaver::wrDouble(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) m_bytes.push_back(std::uint8_t(bits >> (8 * i)));
}

void ZaGrDataSaver::wrPoint(const ZaGePoint3d& p) {
  wrDouble(p.x);
  wrDouble(p.y);
  wrDouble(p.z);
}

void ZaGrDataSaver::wrVector(const ZaGeVector3d& v) {
  wrDouble(v.x);
  wrDouble(v.y);
  wrDouble(v.z);
}

void ZaGrDataSaver::wrPoints(std::int32_t n, const ZaGePoint3d* points) {
  for (std::int32_t i = 0; i < n; ++i) wrPoint(points[i]);
}

std::vector<std::uint8_t> ZaGrDataSaver::encode(const ZaString& s) const {
  std::vector<std::uint8_t> out;
  if (m_version <= ZaDb::kDHL_1800) {
    const ZaAnsiString narrow(s, m_db ? m_db->dwgCodePage() : CP_UNDEFINED);
    out.assign(narrow.c_str(), narrow.c_str() + narrow.getLength());
    out.resize(out.size() + 4 - out.size() % 4, 0);
    return out;
  }
  for (int i = 0; i < s.getLength(); ++i) {
    const std::uint16_t unit = std::uint16_t(s[i]);
    out.push_back(std::uint8_t(unit));
    out.push_back(std::uint8_t(unit >> 8));
  }
  out.resize(out.size() + (s.getLength() % 2 ? 2 : 4), 0);
  return out;
}

// ----- Traits -----

void ZaGrDataSaver::onTraitsModified() {
  ZaGiBaseVectorizer::onTraitsModified();
  const ZaGiSubEntityTraitsData& t = effectiveTraits();
  syncColor(t);
  syncTables(t);
  syncScalars(t);
  syncStyles(t);
}

void ZaGrDataSaver::syncColor(const ZaGiSubEntityTraitsData& t) {
  ZaCmEntityColor written = m_written.trueColor();
  const std::int16_t index = t.trueColor().colorIndex();
  if (index != written.colorIndex()) {
    written.setColorIndex(index);
    m_written.setTrueColor(written);
    head(kSubentColor, 4);
    wrInt32(std::uint16_t(index));
  }
  if (t.trueColor().color() != m_written.trueColor().color()) {
    m_written.setTrueColor(t.trueColor());
    head(kSubentTruecolor, 4);
    wrInt32(std::int32_t(t.trueColor().color()));
  }
}

void ZaGrDataSaver::syncTables(const ZaGiSubEntityTraitsData& t) {
  using namespace zagi_proxy_recorder;
  if (t.layer() != m_written.layer()) {
    m_written.setLayer(t.layer());
    const std::int32_t index = m_db && t.layer() ? positionIn(m_db->getLayerTableId(), t.layer()) : -1;
    if (index >= 0) head(kSubentLayer, 4), wrInt32(index);
  }
  if (t.lineType() != m_written.lineType()) {
    m_written.setLineType(t.lineType());
    const ZaString name = recordName(t.lineType());
    std::int32_t index = kByLayerLinetypeIndex;
    if (name == L"BYBLOCK") index = kByBlockLinetypeIndex;
    else if (t.lineType() && name != L"BYLAYER" && m_db) index = positionIn(m_db->getLinetypeTableId(), t.lineType());
    if (index >= 0) head(kSubentLinetype, 4), wrInt32(index);
  }
}

void ZaGrDataSaver::syncScalars(const ZaGiSubEntityTraitsData& t) {
  using zagi_proxy_recorder::changed;
  if (t.fillType() != m_written.fillType()) {
    m_written.setFillType(t.fillType());
    head(kSubentFillon, 4), wrInt32(t.fillType());
  }
  if (t.lineWeight() != m_written.lineWeight()) {
    m_written.setLineWeight(t.lineWeight());
    head(kSubentLnweight, 4), wrInt32(t.lineWeight());
  }
  if (changed(t.lineTypeScale(), m_written.lineTypeScale())) {
    m_written.setLineTypeScale(t.lineTypeScale());
    head(kSubentLtscale, 8), wrDouble(t.lineTypeScale());
  }
  if (changed(t.thickness(), m_written.thickness())) {
    m_written.setThickness(t.thickness());
    head(kSubentThickness, 8), wrDouble(t.thickness());
  }
}

void ZaGrDataSaver::syncStyles(const ZaGiSubEntityTraitsData& t) {
  if (t.plotStyleNameType() != m_written.plotStyleNameType() || t.plotStyleNameId() != m_written.plotStyleNameId()) {
    m_written.setPlotStyleName(t.plotStyleNameType(), t.plotStyleNameId());
    const ZaDbObjectId dict = m_db ? m_db->getPlotStyleNameDictionaryId(false) : ZaDbObjectId();
    head(kSubentPlstName, 8), wrInt32(std::int32_t(t.plotStyleNameType()));
    wrInt32(zagi_proxy_recorder::positionInDictionary(dict, t.plotStyleNameId()));
  }
  if (t.material() != m_written.material()) {
    m_written.setMaterial(t.material());
    const std::uint64_t handle = t.material() ? std::uint64_t(t.material()->handle()) : 0;
    head(kSubentMaterial, 8);
    wrInt32(std::int32_t(std::uint32_t(handle))), wrInt32(std::int32_t(std::uint32_t(handle >> 32)));
  }
  syncMapper(t);
}

void ZaGrDataSaver::syncMapper(const ZaGiSubEntityTraitsData& t) {
  const ZaGiMapper* mapper = t.mapper();
  if (!mapper && !m_writtenMapper) return;
  if (mapper && m_writtenMapper && *mapper == *m_writtenMapper) return;
  m_writtenMapper = mapper ? std::optional<ZaGiMapper>(*mapper) : std::nullopt;
  const ZaGiMapper written = mapper ? *mapper : ZaGiMapper();
  // The v tiling is not recorded: the u tiling stands for both.
  head(kSubentMapper, 6 * 4 + 16 * 8);
  wrInt32(0), wrInt32(0), wrInt32(written.projection()), wrInt32(written.uTiling());
  wrInt32(written.autoTransform()), wrInt32(0);
  for (unsigned row = 0; row < 4; ++row)
    for (unsigned col = 0; col < 4; ++col) wrDouble(written.transform()[row][col]);
}

void ZaGrDataSaver::setSelectionMarker(std::int64_t marker) {
  ZaGiBaseVectorizer::setSelectionMarker(marker);
  head(kSubentMarker, 4);
  wrInt32(std::int32_t(marker));
}

// ----- Geometry -----

void ZaGrDataSaver::setExtents(const ZaGePoint3d* newExtents) {
  head(kExtents, 48);
  wrPoint(newExtents[0]);
  wrPoint(newExtents[1]);
}

void ZaGrDataSaver::circle(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal) {
  onTraitsModified();
  head(kCircle, 56);
  wrPoint(center);
  wrDouble(radius);
  wrVector(normal);
}

void ZaGrDataSaver::circle(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3) {
  onTraitsModified();
  head(kCircle3pt, 72);
  wrPoint(p1);
  wrPoint(p2);
  wrPoint(p3);
}

void ZaGrDataSaver::circularArc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType) {
  onTraitsModified();
  head(kCircArc, 92);
  wrPoint(center);
  wrDouble(radius);
  wrVector(normal);
  wrVector(startVector);
  wrDouble(sweepAngle);
  wrInt32(arcType);
}

void ZaGrDataSaver::circularArc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                                ZaGiArcType arcType) {
  onTraitsModified();
  head(kCircArc3pt, 76);
  wrPoint(start);
  wrPoint(point);
  wrPoint(end);
  wrInt32(arcType);
}

void ZaGrDataSaver::polyline(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d* normal, std::int64_t) {
  if (n < 0 || (n > 0 && !points)) return;
  onTraitsModified();
  const bool withNormal = normal && m_version > ZaDb::kDHL_1014;
  head(withNormal ? kPolylineWithNormal : kPolyline, 4 + 24 * std::size_t(n) + (withNormal ? 24 : 0));
  wrInt32(n);
  wrPoints(n, points);
  if (withNormal) wrVector(*normal);
}

void ZaGrDataSaver::polygon(std::int32_t n, const ZaGePoint3d* points) {
  if (n < 0 || (n > 0 && !points)) return;
  onTraitsModified();
  head(kPolygon, 4 + 24 * std::size_t(n));
  wrInt32(n);
  wrPoints(n, points);
}

void ZaGrDataSaver::text(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
                         double height, double width, double oblique, const ZaString& msg) {
  onTraitsModified();
  const std::vector<std::uint8_t> encoded = encode(msg);
  head(m_version <= ZaDb::kDHL_1800 ? kText : kUnicodeText, 96 + encoded.size());
  wrPoint(position);
  wrVector(normal);
  wrVector(direction);
  wrDouble(height);
  wrDouble(width);
  wrDouble(oblique);
  m_bytes.insert(m_bytes.end(), encoded.begin(), encoded.end());
}

void ZaGrDataSaver::text(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
                         const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* style) {
  onTraitsModified();
  const ZaString text = length < 0 ? ZaString(msg) : ZaString(msg, length);
  const bool wide = m_version > ZaDb::kDHL_1800;
  const ZaGiTextStyle plain;
  const ZaGiTextStyle& st = style ? *style : plain;
  const std::size_t mark = m_bytes.size();
  head(wide ? kUnicodeText2 : kText2, 0);
  wrPoint(position);
  wrVector(normal);
  wrVector(direction);
  const std::vector<std::uint8_t> encoded = encode(text);
  m_bytes.insert(m_bytes.end(), encoded.begin(), encoded.end());
  wrInt32(wide ? text.getLength() : ZaAnsiString(text, m_db ? m_db->dwgCodePage() : CP_UNDEFINED).getLength());
  wrInt32(raw ? 1 : 0);
  for (double v : {st.textSize(), st.xScale(), st.obliquingAngle(), st.trackingPercent()}) wrDouble(v);
  for (bool on : {st.isBackward(), st.isUpsideDown(), st.isVertical(), st.isUnderlined(), st.isOverlined()})
    wrInt32(on ? 1 : 0);
  if (wide) {
    wrInt32(st.ttfdescriptor().isBold() ? 1 : 0);
    wrInt32(st.ttfdescriptor().isItalic() ? 1 : 0);
    wrInt32(st.ttfdescriptor().charSet());
    wrInt32(st.ttfdescriptor().pitchAndFamily());
    const std::vector<std::uint8_t> face = encode(st.ttfdescriptor().typeface());
    m_bytes.insert(m_bytes.end(), face.begin(), face.end());
  }
  for (const ZaString* name : {&st.ttfdescriptor().fileName(), &st.bigFontFileName()}) {
    const std::vector<std::uint8_t> bytes = encode(*name);
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  }
  const std::uint32_t size = std::uint32_t(m_bytes.size() - mark);
  for (int i = 0; i < 4; ++i) m_bytes[mark + std::size_t(i)] = std::uint8_t(size >> (8 * i));
}

void ZaGrDataSaver::wrSections(std::int64_t edges, std::int64_t faces, const ZaGiEdgeData* edgeData,
                               const ZaGiFaceData* faceData) {
  const std::uint8_t* visibility = edgeData ? edgeData->visibility() : nullptr;
  wrInt32(visibility ? 0x40 : 0);
  for (std::int64_t i = 0; visibility && i < edges; ++i) wrInt32(visibility[i]);
  const ZaGeVector3d* normals = faceData ? faceData->normals() : nullptr;
  wrInt32(normals ? 0x80 : 0);
  for (std::int64_t i = 0; normals && i < faces; ++i) wrVector(normals[i]);
  wrInt32(0);
}

void ZaGrDataSaver::mesh(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                         const ZaGiEdgeData* edgeData, const ZaGiFaceData* faceData, const ZaGiVertexData*) {
  if (rows < 0 || columns < 0 || (rows * columns > 0 && !vertexList)) return;
  onTraitsModified();
  const std::int64_t edges = std::int64_t(rows) * (columns - 1) + std::int64_t(columns) * (rows - 1);
  const std::int64_t faces = std::int64_t(rows - 1) * (columns - 1);
  const std::size_t mark = m_bytes.size();
  head(kMesh, 0);
  wrInt32(rows);
  wrInt32(columns);
  wrPoints(rows * columns, vertexList);
  wrSections(edges < 0 ? 0 : edges, faces < 0 ? 0 : faces, edgeData, faceData);
  const std::uint32_t size = std::uint32_t(m_bytes.size() - mark);
  for (int i = 0; i < 4; ++i) m_bytes[mark + std::size_t(i)] = std::uint8_t(size >> (8 * i));
}

void ZaGrDataSaver::shell(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                          const std::int32_t* faceList, const ZaGiEdgeData* edgeData, const ZaGiFaceData* faceData,
                          const ZaGiVertexData*) {
  if (numVertices < 0 || faceListSize < 0 || (faceListSize > 0 && !faceList)) return;
  onTraitsModified();
  std::int64_t edges = 0, faces = 0;
  for (std::uint32_t i = 0; i < std::uint32_t(faceListSize);) {
    const std::int64_t v = faceList[i];
    edges += v < 0 ? -v : v;
    faces += v > 0 ? 1 : 0;
    i += std::uint32_t(v < 0 ? -v : v) + 1;
  }
  const std::size_t mark = m_bytes.size();
  head(kShell, 0);
  wrInt32(numVertices);
  wrPoints(numVertices, vertexList);
  wrInt32(faceListSize);
  for (std::int32_t i = 0; i < faceListSize; ++i) wrInt32(faceList[i]);
  wrSections(edges, faces, edgeData, faceData);
  const std::uint32_t size = std::uint32_t(m_bytes.size() - mark);
  for (int i = 0; i < 4; ++i) m_bytes[mark + std::size_t(i)] = std::uint8_t(size >> (8 * i));
}

void ZaGrDataSaver::pushClipBoundary(ZaGiClipBoundary* boundary) {
  ZaGiBaseVectorizer::pushClipBoundary(boundary);
  const std::int32_t k = std::int32_t(boundary->m_Points.length());
  head(kPushClip, 48 + 4 + 16 * std::size_t(k) + 256 + 8 + 16 + 4);
  wrVector(ZaGeVector3d::kZAxis);
  wrPoint(ZaGePoint3d::kOrigin);
  wrInt32(k);
  for (std::int32_t i = 0; i < k; ++i) wrDouble(boundary->m_Points[i].x), wrDouble(boundary->m_Points[i].y);
  for (const ZaGeMatrix3d* m : {&boundary->m_xToClipSpace, &boundary->m_xInverseBlockRefXForm})
    for (unsigned row = 0; row < 4; ++row)
      for (unsigned col = 0; col < 4; ++col) wrDouble((*m)[row][col]);
  wrInt32(boundary->m_bClippingFront ? 1 : 0);
  wrInt32(boundary->m_bClippingBack ? 1 : 0);
  wrDouble(boundary->m_dFrontClipZ);
  wrDouble(boundary->m_dBackClipZ);
  wrInt32(0);
}

void ZaGrDataSaver::popClipBoundary() {
  ZaGiBaseVectorizer::popClipBoundary();
  head(kPopClip, 0);
}

void ZaGrDataSaver::pline(const ZaGiPolyline& polyline, std::uint32_t fromIndex, std::uint32_t numSegs) {
  const ZaRxObjectPtr source = polyline.getDbPolyline();
  const auto* entity = dynamic_cast<const ZaDbEntity*>(source.get());
  const ZaRxClass* cls = zagi_proxy_shapes::plineClass();
  if (m_version <= zagi_proxy_recorder::kLastPieceWisePline || !keepsGeometry() || !entity || !cls || entity->isA() != cls)
    return ZaGiBaseVectorizer::pline(polyline, fromIndex, numSegs);
  ZaBitBinaryData fields;
  zadbOwnDwgFields(entity, ZaDb::kDHL_1032, fields);
  const std::size_t count = std::size_t((fields.getBitSize() + 7) / 8);
  onTraitsModified();
  head(kPline, 4 + count + 3);
  wrInt32(std::int32_t(count));
  m_bytes.insert(m_bytes.end(), fields.begin(), fields.begin() + std::ptrdiff_t(count));
  m_bytes.insert(m_bytes.end(), 3, 0);
}

void ZaGrDataSaver::image(const ZaGiImageBGRA32& img, const ZaGePoint3d& origin, const ZaGeVector3d& uVec,
                          const ZaGeVector3d& vVec, std::int32_t trpMode) {
  const std::uint64_t count = std::uint64_t(img.width()) * img.height();
  // A picture whose record cannot state its size, or without pixels, is
  // not recorded.
  if (count > (INT32_MAX - 92) / 4 || (count && !img.image())) return;
  onTraitsModified();
  head(kBgra32Image, 8 + 4 * std::size_t(count) + 76);
  wrInt32(std::int32_t(img.width()));
  wrInt32(std::int32_t(img.height()));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(img.image());
  if (count) m_bytes.insert(m_bytes.end(), bytes, bytes + 4 * count);
  wrPoint(origin);
  wrVector(uVec);
  wrVector(vVec);
  wrInt32(trpMode);
}

void ZaGrDataSaver::xline(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  onTraitsModified();
  head(kXline, 48);
  wrPoint(p1);
  wrPoint(p2);
}

void ZaGrDataSaver::ray(const ZaGePoint3d& base, const ZaGePoint3d& through) {
  onTraitsModified();
  head(kRay, 48);
  wrPoint(base);
  wrPoint(through);
}

// Splines, elliptic arcs, nested drawables, world lines and edges have no
// record of their own: the base vectorizer draws them.
void ZaGrDataSaver::nurbs(const ZaGeNurbCurve3d& nurbsCurve) { ZaGiBaseVectorizer::nurbs(nurbsCurve); }
void ZaGrDataSaver::ellipArc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                             ZaGiArcType arcType) {
  ZaGiBaseVectorizer::ellipArc(ellipArc, endPointOverrides, arcType);
}
void ZaGrDataSaver::draw(const ZaGiDrawable* pDrawable) { ZaGiBaseVectorizer::draw(pDrawable); }
void ZaGrDataSaver::worldLine(const ZaGePoint3d points[2]) { ZaGiBaseVectorizer::worldLine(points); }
void ZaGrDataSaver::edge(const ZaArray<ZaGeCurve2d*>& edges) { ZaGiBaseVectorizer::edge(edges); }

void ZaGrDataSaver::pushModelTransform(const ZaGeVector3d& normal) {
  ZaGiBaseVectorizer::pushModelTransform(normal);
  head(kPushModelTransform2, 24);
  wrVector(normal);
}

void ZaGrDataSaver::pushModelTransform(const ZaGeMatrix3d& xfm) {
  ZaGiBaseVectorizer::pushModelTransform(xfm);
  head(kPushModelTransform, 128);
  for (unsigned row = 0; row < 4; ++row)
    for (unsigned col = 0; col < 4; ++col) wrDouble(xfm[row][col]);
}

void ZaGrDataSaver::popModelTransform() {
  ZaGiBaseVectorizer::popModelTransform();
  head(kPopModelTransform, 0);
}

// ----- Entry points -----

void zadbCreateGrData(const ZaDbEntity* entity, std::vector<std::uint8_t>& data, ZaDb::DwgVersion version) {
  // R14 and older streams have no transform records: transforms are applied.
  if (version <= ZaDb::kDHL_1014) {
    ZaStaticRxObject<ZaGrDataSaverR14> saver;
    saver.init(entity->database(), version);
    saver.saveGraphics(entity);
    data = saver.stream();
    return;
  }
  ZaStaticRxObject<ZaGrDataSaver> saver;
  saver.init(entity->database(), version);
  saver.saveGraphics(entity);
  data = saver.stream();
}

ZaSmartPtr<ZaGiWorldDraw> zadbBeginProxyGraphics(ZaDbDatabase* db) {
  ZaSmartPtr<ZaGiWorldDraw> wd = ZaRxObjectImpl<ZaGrDataSaver, ZaGiWorldDraw>::createObject();
  static_cast<ZaGrDataSaver*>(wd.get())->init(db, ZaDb::kDHL_CURRENT);
  return wd;
}

void zadbEndProxyGraphics(ZaGiWorldDraw* wd, std::vector<std::uint8_t>& data) {
  data = static_cast<ZaGrDataSaver*>(wd)->stream();
}

namespace zadb_grdata_bounds {
ZaString nameOf(const ZaDbEntity* entity) {
  if (const auto* proxy = dynamic_cast<const ZaDbProxyEntity*>(entity)) return proxy->originalClassName();
  return entity->isA()->name();
}

}  // namespace zadb_grdata_bounds

void zadbDrawEntityBounds(const ZaDbEntity* entity, ZaGiWorldDraw* wd, ZaDbDatabase*) {
  ZaGeExtents3d extents;
  if (!entity || entity->getGeomExtents(extents) != eOk) return;
  const ZaGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  ZaGiWorldGeometry& g = wd->geometry();
  const ZaGiTextStyle style;
  const ZaString name = zadb_grdata_bounds::nameOf(entity);
  g.text(lo, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, static_cast<const wchar_t*>(name), -1, false, &style);
  const ZaGePoint3d bottom[5] = {ZaGePoint3d(lo.x, lo.y, lo.z), ZaGePoint3d(hi.x, lo.y, lo.z),
                                 ZaGePoint3d(hi.x, hi.y, lo.z), ZaGePoint3d(lo.x, hi.y, lo.z),
                                 ZaGePoint3d(lo.x, lo.y, lo.z)};
  g.polyline(5, bottom, nullptr, -1);
  if (hi.z == lo.z) return;
  const ZaGePoint3d top[5] = {ZaGePoint3d(hi.x, hi.y, hi.z), ZaGePoint3d(hi.x, lo.y, hi.z),
                              ZaGePoint3d(lo.x, lo.y, hi.z), ZaGePoint3d(lo.x, hi.y, hi.z),
                              ZaGePoint3d(hi.x, hi.y, hi.z)};
  g.polyline(5, top, nullptr, -1);
  for (int i = 0; i < 4; ++i) {
    const ZaGePoint3d edge[2] = {top[i], ZaGePoint3d(top[i].x, top[i].y, lo.z)};
    g.polyline(2, edge, nullptr, -1);
  }
}
