// The polygon mesh and its vertex: grid assembly, drawing, explode,
// transformation and filing.
#include "entities/polylines/ZaDbPolygonMesh.h"
#include "polylines/ZaDbPolylineOwner.h"

#include <algorithm>

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiShellData.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "common/ZaDbEntFiling.h"
#include "common/ZaDbEntRx.h"
#include "curves/ZaDbCurveDrawSettings.h"
#include "entities/curves/ZaDbFace.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/gi/GiSubEntityTraits.h"

// Holds the polygon mesh vertex and turns a mesh's flat vertex chain into a rectangular grid for
// drawing and exploding. prepareVertices picks the set of vertices to show, and gridOf lays them
// out row by row, closes the grid where asked and pads an incomplete last row. subWorldDraw and
// subExplode both start from that grid and leave out the faces that touch padding, the first
// through faceVisibility and the second by its own test. Chain order is the only thing that places
// a vertex in the grid, so it must be preserved.
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbPolygonMeshVertex, ZaDbVertex, 12)
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbPolygonMesh, ZaDbEntity, 30)

// ----- Vertex -----
ZaDbPolygonMeshVertex::ZaDbPolygonMeshVertex() : ZaDbVertex(new ZaDbPolygonMeshVertexImpl) {}
ZaDbPolygonMeshVertex::ZaDbPolygonMeshVertex(const ZaGePoint3d& position) : ZaDbPolygonMeshVertex() {
  vertexImpl()->m_position = position;
}
ZaGePoint3d ZaDbPolygonMeshVertex::position() const {
  assertReadEnabled();
  return vertexImpl()->m_position;
}
void ZaDbPolygonMeshVertex::setPosition(const ZaGePoint3d& p) {
  assertWriteEnabled();
  vertexImpl()->m_position = p;
}
ZaDb::Vertex3dType ZaDbPolygonMeshVertex::vertexType() const { return vertexImpl()->vertexType(); }
std::uint8_t ZaDbPolygonMeshVertex::vertexFlags() const {
  assertReadEnabled();
  return vertexImpl()->m_vertexFlags;
}
ZaResult ZaDbPolygonMeshVertex::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  vertexImpl()->m_position.transformBy(m);
  xDataTransformBy(m);
  return eOk;
}
ZaResult ZaDbPolygonMeshVertex::subErase(bool) {
  // The argument is not looked at, so erasing and restoring get the same answer. Simple and
  // control vertices are refused: gridOf places vertices by chain order, and a missing one would
  // shift those behind it.
  return vertexImpl()->vertexType() == ZaDb::k3dFitVertex ? eOk : eCannotBeErasedByCaller;
}
ZaResult ZaDbPolygonMeshVertex::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dwgOutFields(filer);
  filer->wrUInt8(vertexImpl()->m_vertexFlags);
  filer->wrPoint3d(vertexImpl()->m_position);
  return eOk;
}
ZaResult ZaDbPolygonMeshVertex::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  vertexImpl()->m_vertexFlags = filer->rdUInt8();
  vertexImpl()->m_position = filer->rdPoint3d();
  return eOk;
}
ZaResult ZaDbPolygonMeshVertex::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result == eOk) vertexImpl()->dxfOutVertex(filer, ZaDbFileLiterals::kPolygonMeshVertexClassName);
  return result;
}
ZaResult ZaDbPolygonMeshVertex::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result == eOk) vertexImpl()->dxfInVertex(filer, ZaDbFileLiterals::kPolygonMeshVertexClassName);
  return result;
}
void ZaDbPolygonMeshVertex::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dxfOutFields_R12(filer);
  vertexImpl()->dxfOutVertexR12(filer, true);
}
ZaResult ZaDbPolygonMeshVertex::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  vertexImpl()->dxfInVertexR12(filer);
  return eOk;
}

// ----- Grid -----
bool ZaDbPolygonMeshImpl::isValidSubentityClass(ZaRxClass* cls) const {
  // Both the given class and the vertex's own descriptor may be null, and either case answers
  // false.
  return cls && ZaDbPolygonMeshVertex::desc() && cls->isDerivedFrom(ZaDbPolygonMeshVertex::desc());
}

void ZaDbPolygonMeshImpl::recvPropagateModify(ZaDbObject* object, const ZaDbObject* subObject) {
  ZaDbPolylineOwnerDetail::subObjectModified(object, this, this, subObject);
}

ZaResult ZaDbPolygonMeshImpl::prepareVertices(ZaDbMeshGrid& grid) const {
  // A smoothed mesh whose fit or control grid can't be built, for instance with a density below 2,
  // falls back to its simple vertices. A simple mesh goes straight to them.
  if (m_smoothType != ZaDb::kSimpleMesh && gridOf(grid, false) == eOk) return eOk;
  return gridOf(grid, true);
}

ZaResult ZaDbPolygonMeshImpl::gridOf(ZaDbMeshGrid& grid, bool simple) const {
  // A smoothed mesh shows its control grid under SPLFRAME, else its fit grid.
  ZaDbDatabase* db = database();
  // SPLFRAME is read from the database, so a mesh outside a database shows its fit grid.
  const bool frame = !simple && db && ZaDbDatabaseImpl::getImpl(db)->getSPLFRAME();
  const bool sizes = simple || frame;
  // Control and simple vertices are laid out by the M and N sizes, fit vertices by the surface
  // densities.
  const std::int16_t m = sizes ? m_mSize : m_mDensity, n = sizes ? m_nSize : m_nDensity;
  const ZaDb::Vertex3dType wanted =
      simple ? ZaDb::k3dSimpleVertex : (frame ? ZaDb::k3dControlVertex : ZaDb::k3dFitVertex);
  grid = ZaDbMeshGrid();
  if (m < 2 || n < 2) return eDegenerateGeometry;
  // Closing in N adds a column that repeats the first point of each row. Closing in M is left
  // until the row count is final.
  std::uint32_t rows = std::uint32_t(m), cols = std::uint32_t(n) + (nClosed() ? 1 : 0);
  std::uint64_t missing = std::uint64_t(rows) * cols;
  // The reservation is capped so that large stored sizes don't claim memory before any vertex has
  // been seen; the vector still grows past it if needed.
  grid.points.reserve(std::size_t(std::min<std::uint64_t>(missing, 65535)));
  ZaGePoint3d rowStart;
  std::uint32_t inRow = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = newIterator(); !it->done() && missing > 0; it->step()) {
    ZaSmartPtr<ZaDbPolygonMeshVertex> v = ZaDbPolygonMeshVertex::cast(it->entity().get());
    // Vertices of other types share the chain and are passed over without using up a grid place.
    if (!v || v->vertexType() != wanted) continue;
    if (inRow == 0) rowStart = v->position();
    grid.points.push_back(v->position());
    --missing;
    ++inRow;
    // With n = 4 closed, cols is 5: after the fourth vertex the row's first point is added as the
    // fifth, and the next vertex starts a new row.
    if (nClosed() && inRow == cols - 1) {
      grid.points.push_back(rowStart);
      --missing;
      inRow = 0;
    }
  }
  // Whole rows that got no vertex are dropped. A closed 3 by 4 mesh needs 15 points; with 8
  // vertices it has 10, so missing is 5 and rows falls from 3 to 2. With 10 vertices it has 12,
  // missing is 3 and all 3 rows stay.
  rows -= std::uint32_t(missing / cols);
  if (rows < 2) {
    grid.points.clear();
    return eDegenerateGeometry;
  }
  grid.missing = std::uint32_t(missing % cols);
  // Origin points fill the partial row so that points holds exactly rows times cols entries.
  // grid.missing records how many are padding, and users of the grid must skip the faces that
  // touch them.
  grid.points.resize(grid.points.size() + grid.missing, ZaGePoint3d::kOrigin);
  if (mClosed()) {
    ++rows;
    // The first row is repeated as the last, after the padding, so the padded row becomes the
    // second to last.
    for (std::uint32_t i = 0; i < cols; ++i) grid.points.push_back(grid.points[i]);
  }
  grid.rows = rows;
  grid.cols = cols;
  return eOk;
}

std::vector<std::uint8_t> ZaDbPolygonMeshImpl::faceVisibility(const ZaDbMeshGrid& grid) const {
  std::vector<std::uint8_t> bytes;
  // An empty result means that no face needs hiding, and subWorldDraw then sets no visibility at
  // all.
  if (grid.rows < 2 || grid.cols < 2 || grid.missing == 0) return bytes;
  const std::int64_t faces = std::int64_t(grid.rows - 1) * std::int64_t(grid.cols - 1), missing = grid.missing;
  auto add = [&](std::int64_t count, std::uint8_t value) {
    bytes.insert(bytes.end(), std::size_t(std::max<std::int64_t>(count, 0)), value);
  };
  if (!mClosed()) {
    // Padding sits at the end of the last row, so it touches the last faces. With 3 rows, 5
    // columns and 3 missing, 5 of the 8 faces get 1 and the last 3 get 0.
    add(faces - missing, 1);
    add(missing, 0);
  } else {
    // In a grid closed in M the padded row borders the last two rows of faces. With 4 rows, 5
    // columns and 3 missing, the 12 faces run 5 ones, 3 zeros, 1 one, 3 zeros.
    add(faces - missing - std::int64_t(grid.cols) + 1, 1);
    add(missing, 0);
    add(std::int64_t(grid.cols) - missing - 1, 1);
    add(missing, 0);
  }
  return bytes;
}

// ----- Drawing and editing -----
bool ZaDbPolygonMesh::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  ZaDbMeshGrid grid;
  if (meshImpl()->prepareVertices(grid) != eOk) return true;
  if (ZaDbDatabase* db = ZaDbCurveDrawSettings::database(this, wd))
    wd->subEntityTraits().setLineType(db->linetypeIdOf(ZaDbFileLiterals::kLinetypeContinuous));
  const std::vector<std::uint8_t> visibility = meshImpl()->faceVisibility(grid);
  const std::size_t rows = grid.rows, cols = grid.cols;
  // Edges along both directions are counted: 3 rows by 5 columns give 8 faces and 5 * 2 + 4 * 3 =
  // 22 edges.
  std::vector<std::int64_t> faceMarkers((rows - 1) * (cols - 1)), edgeMarkers(cols * (rows - 1) + (cols - 1) * rows);
  // Face markers run 5, 9, 13 and edge markers 6, 10, 14, so the remainder by 4 tells the two
  // kinds apart.
  for (std::size_t i = 0; i < faceMarkers.size(); ++i) faceMarkers[i] = 4 * std::int64_t(i + 1) + 1;
  for (std::size_t i = 0; i < edgeMarkers.size(); ++i) edgeMarkers[i] = 4 * std::int64_t(i + 1) + 2;
  ZaGiEdgeData edges;
  edges.setSelectionMarkers(edgeMarkers.data());
  ZaGiFaceData faces;
  faces.setSelectionMarkers(faceMarkers.data());
  if (!visibility.empty()) faces.setVisibility(visibility.data());
  // The edge and face data were given pointers into the local vectors, which therefore have to
  // stay alive and unresized until this call returns.
  wd->geometry().mesh(std::int32_t(grid.rows), std::int32_t(grid.cols), grid.points.data(), &edges, &faces, nullptr);
  return true;
}

ZaResult ZaDbPolygonMesh::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  ZaDbMeshGrid g;
  ZaResult r = meshImpl()->prepareVertices(g);
  if (r != eOk) return r;
  // Rows of faces above this one can touch padding: the last one, or the last two when closed in
  // M. With 3 open rows it is 1, so i = 2 is tested; with 5 columns and 3 missing, j = 2 to 4 are
  // skipped there.
  const std::uint32_t lastRows = g.rows - 1 - (meshImpl()->mClosed() ? 2 : 1);
  for (std::uint32_t i = 1; i < g.rows; ++i) {
    for (std::uint32_t j = 1; j < g.cols; ++j) {
      if (j > g.cols - 1 - g.missing && i > lastRows) continue;
      const std::size_t k = std::size_t(g.cols) * (i - 1) + (j - 1);
      ZaSmartPtr<ZaDbFace> face(new ZaDbFace, kZaRxObjAttach);
      // The corners go round the cell instead of row by row. With 5 columns, i = 2 and j = 3 give
      // k = 7 and corners 7, 8, 13, 12.
      const std::size_t corners[4] = {k, k + 1, k + g.cols + 1, k + g.cols};
      for (std::uint16_t c = 0; c < 4; ++c) face->setVertexAt(c, g.points[corners[c]]);
      face->setPropertiesFrom(this, true);
      pieces.append(ZaRxObjectPtr(face.get()));
    }
  }
  return eOk;
}

ZaResult ZaDbPolygonMesh::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  // Vertices of every type are moved, so the simple, control and fit grids stay aligned and
  // nothing has to be smoothed again.
  for (ZaSmartPtr<ZaDbObjectIterator> it = meshImpl()->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> v = it->entity(ZaDb::kForWrite);
    if (v) v->transformBy(m);
  }
  xDataTransformBy(m);
  return eOk;
}

void ZaDbPolygonMesh::subClose() {
  ZaDbEntity::subClose();
  ZaDbPolylineOwnerDetail::closeChain(this, meshImpl(), meshImpl());
}
