// The proxy graphics recorder: a world-draw vectorizer whose geometry and
// trait changes become records of a proxy graphics stream.
//
//   ZaStaticRxObject<ZaGrDataSaver> saver;
//   saver.init(db, ZaDb::kDHL_1015);
//   saver.circle(c, r, n);            // traits that changed, then "circle"
//   std::vector<std::uint8_t> bytes = saver.stream();   // header patched
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gi/vectorizer/GiBaseVectorizer.h"
#include "gi/conveyor/GiSubEntityTraitsData.h"
#include "gi/materials/GiMapper.h"
#include "database/filing/ZaDbFiler.h"

class ZaDbDatabase;
class ZaDbEntity;

class ZaGrDataSaver : public ZaGiBaseVectorizer {
 public:
  ZaGrDataSaver();
  ~ZaGrDataSaver() override;

  /// Starts a recording for `version`; the current traits count as written.
  void init(ZaDbDatabase* db, ZaDb::DwgVersion version);
  /// Records what the entity draws for the target version, its own traits
  /// taken as given.
  void saveGraphics(const ZaDbEntity* entity);
  std::uint32_t numObjects() const { return m_count; }
  /// The whole stream: the header (total size, record count), then the
  /// records written so far.
  std::vector<std::uint8_t> stream() const;

  ZaGiRegenType regenType() const override { return kZaGiSaveWorldDrawForProxy; }
  void onTraitsModified() override;
  void setSelectionMarker(std::int64_t marker) override;
  void setExtents(const ZaGePoint3d* newExtents) override;
  // The primitives, each its own record, except `nurbs`, `ellipArc`,
  // `draw`, `worldLine` and `edge`, which go through the base vectorizer.
  // Above version 23 a lightweight polyline entity's `pline` is recorded
  // whole (a record of its own fields) where the recorder keeps geometry
  // as drawn; otherwise, and for other polylines, it goes through the base.
  // An `image` is its pixels as stored, then the placement; a picture too
  // large for one record is left out.
#define ZA_GI_PRIMITIVE(ret, name, params, args) ret name params override;
#define ZA_GI_DEFAULT(value) = value
#include "runtime/gi/GiGeometryPrimitives.def"
  void pushModelTransform(const ZaGeVector3d& normal) override;
  void pushModelTransform(const ZaGeMatrix3d& xfm) override;
  void popModelTransform() override;

 protected:
  /// Whether geometry is recorded as drawn (false where it is moved first).
  virtual bool keepsGeometry() const { return true; }

 private:
  /// Writes a record head for `payload` bytes and counts the record.
  void head(std::int32_t opcode, std::size_t payload);
  void wrInt32(std::int32_t v);
  void wrDouble(double v);
  void wrPoint(const ZaGePoint3d& p);
  void wrVector(const ZaGeVector3d& v);
  void wrPoints(std::int32_t n, const ZaGePoint3d* points);
  /// The narrow or wide form of a string, padded as the target wants.
  std::vector<std::uint8_t> encode(const ZaString& s) const;
  /// The edge and face sections of a mesh or shell (the vertex section is
  /// written empty).
  void wrSections(std::int64_t edges, std::int64_t faces, const ZaGiEdgeData* edgeData,
                  const ZaGiFaceData* faceData);
  void syncColor(const ZaGiSubEntityTraitsData& t);
  void syncTables(const ZaGiSubEntityTraitsData& t);
  void syncScalars(const ZaGiSubEntityTraitsData& t);
  /// The plot style (its type and position in the drawing's plot style
  /// name dictionary, 0 when not there), the material (its handle) and
  /// the mapper (the default one when the traits have none).
  void syncStyles(const ZaGiSubEntityTraitsData& t);
  void syncMapper(const ZaGiSubEntityTraitsData& t);
  /// The written traits taken as they are now, the mapper copied.
  void takeWrittenTraits();

  std::vector<std::uint8_t> m_bytes;
  std::uint32_t m_count = 0;
  ZaDb::DwgVersion m_version = ZaDb::kDHL_CURRENT;
  ZaDbDatabase* m_db = nullptr;
  ZaGiSubEntityTraitsData m_written;
  /// The mapper last written (the traits only point to theirs).
  std::optional<ZaGiMapper> m_writtenMapper;
};

/// Records the graphics of `entity` for `version`; `data` is replaced by
/// the whole stream, header included.
void zadbCreateGrData(const ZaDbEntity* entity, std::vector<std::uint8_t>& data, ZaDb::DwgVersion version);
/// A counted recorder for the current version that callers draw into.
ZaSmartPtr<ZaGiWorldDraw> zadbBeginProxyGraphics(ZaDbDatabase* db);
/// The stream recorded so far by a world draw from zadbBeginProxyGraphics.
void zadbEndProxyGraphics(ZaGiWorldDraw* wd, std::vector<std::uint8_t>& data);

/// The stand-in picture of an entity: its class name (for a proxy, the
/// original class's) at the corner of its extents and the extents box
/// (a rectangle, or a box when it has depth). Draws nothing when the
/// entity has no extents.
void zadbDrawEntityBounds(const ZaDbEntity* entity, ZaGiWorldDraw* wd, ZaDbDatabase* db);
