// The base of every graphical object of a drawing database: colour, layer,
// linetype and scale, lineweight, plot style, material, transparency,
// visibility, shadows and visual styles, their filing and the drawing
// traits they give the graphics system.
#pragma once

#include <cstdint>
#include <memory>

#include "database/object/ZaBinaryData.h"
#include "database/object/ZaCmColor.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "database/objects/ZaDbFields.h"
#include "database/object/ZaDbObject.h"
#include "database/entity/ZaDbSubentId.h"
#include "database/entity/ZaDbUtils.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/base/ZaSharedPtr.h"

class ZaEntityContainer;
class ZaDbEntity;
class ZaGeExtents3d;
class ZaGeMatrix3d;
class ZaGePlane;
class ZaAuditInfo;
class ZaGiMapper;
class ZaResBuf;



/// The previous and next entity of an owner's list in the R2000-and-earlier
/// file form, carried by each entity of the list while it is filed.
struct ZaEntityStub {
  ZaDbObjectId prev;
  ZaDbObjectId next;
};

/// The record of an entity: the common properties. A new record is by
/// layer in everything, linetype scale 1, visible, with no property marked
/// as set.
class ZaDbEntityImpl : public ZaDbObjectImpl {
 public:
  /// Entity flags.
  enum EntityFlags : std::uint8_t {
    kNoReceiveShadows = 0x01,
    kNoCastShadows = 0x02,
    kInvisible = 0x04,
    kMaterialFlags = 0x18,
    kPersistentFlags = 0x1F,
    /// The cached material mapper was decoded (dropped when modified).
    kMapperCacheValid = 0x20,
  };
  /// Property-set marks (bit 0x01 is the temporary invisibility).
  enum PropertySet : std::uint8_t {
    kTempInvisible = 0x01,
    kLinetypeScaleSet = 0x02,
    kColorSet = 0x04,
    kTransparencySet = 0x08,
    kLineWeightSet = 0x10,
    kPlotStyleSet = 0x20,
    kThicknessSet = 0x40,
    kAllFromFile = 0x7E,
  };
  static constexpr std::uint8_t kLineWeightByLayerIndex = 29;

  ZaDbEntityImpl();
  ~ZaDbEntityImpl() override;

  bool isEntity() const override { return true; }
  /// The per-context data of an annotative entity; null until made.
  ZaDbObjectContextDataManager* contextDataManager() const override { return m_contextData.get(); }
  /// The manager, made empty on first use; the entity's class adds its stores.
  ZaDbObjectContextDataManager* createContextDataManager();
  /// The manager that copy and undo filers read the stores into: the
  /// entity's own, made when missing.
  virtual ZaDbObjectContextDataManager* filedContextDataManager() { return createContextDataManager(); }
  /// Drops the manager (a copy or undo state without one).
  void resetContextDataManager();
  /// A manager with stores and annotative extended data.
  bool isAnnotative() const override;
  /// The annotation-scale data in use: in model space that of the scale
  /// collection's current context, on a layout (not while loading) that of
  /// CANNOSCALE; else the default data, else the first data, which becomes
  /// the default. Null without a database or data.
  ZaSmartPtr<ZaDbObjectContextData> getCurrentContextData(const ZaDbObject* object) const;
  /// A manager whose annotation-scale store holds data.
  bool isAnnotativeForRendering() const;
  /// Set by a block reference around the drawing of each of its
  /// attributes: whether it draws them per viewport. Attributes keep it.
  virtual void setEffectivelyAnnotative(bool) {}
  /// Whether the default data keeps its values when a DWG load finds the
  /// entity's own values (see syncDefaultAnnotationContextData).
  virtual bool preferAnnotationDefaultContext() const { return false; }
  /// After a load, leaves one default among the annotation-scale data
  /// (`byFlag`: the last flagged one, else the first of the default's
  /// scale) and brings the entity's fields and that data in step.
  void syncDefaultAnnotationContextData(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                                        bool byFlag);
  /// The object takes the values of its default annotation-scale data.
  void copyDefaultContext(ZaDbObject* object);
  /// Rebuilds the context data manager from the extension dictionary when
  /// it keeps one.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbObjectImpl::composeForLoad;
  // ----- Round-trip data of older file versions (ZaDbEntityRoundTrip.cpp) -----
  /// For a DWG file from R13 on with SAVEROUNDTRIP: keeps the properties
  /// the version has no place for as round-trip entries at the front of
  /// the extended data of "ACAD".
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// After a load: the colour object's colour, then the round-trip entries
  /// and "ASC_BOUNDS" reactor lists taken out of the extended data.
  void composeRoundTrip(ZaDbObject* object);
  /// Moves the entity back from a per-scale decomposition layer to the
  /// layer it came from, adding that scale to its annotation data
  /// (through the context protocol's addContext when `useContextPE`).
  virtual void restoreAnnotativeLayer(ZaDbObject* object, bool useContextPE);
  /// Gives an exploded piece `xdata`; a piece marked annotative there is
  /// marked not annotative.
  virtual void copyXDataDuringExplode(ZaDbEntity* piece, const ZaResBuf* xdata);
  /// Also the graphics-modified flag; marking modified drops the cached
  /// material mapper and DGN line-style state (entity flags 0xE0).
  void setModified(bool value) override;
  /// The owned sub-entities; null for an entity without any.
  virtual ZaEntityContainer* entContainer() { return nullptr; }
  virtual double thickness() const { return 0.0; }
  virtual void setThickness(double) {}
  /// Copies the common properties (see ZaDbEntity::setPropertiesFrom).
  virtual void setPropertiesFrom(const ZaDbEntityImpl* src, bool takeDatabase);
  /// One DXF group of the common entity data; unknown groups are skipped.
  virtual ZaResult dxfReadData(ZaDbDxfFiler* filer, int groupCode, ZaBinaryData* graphics);
  ZaResult dxfReadData(ZaDbDxfFiler* filer, int groupCode) override { return dxfReadData(filer, groupCode, nullptr); }

  /// The fields of the in-memory DWG form, in filing order.
  template <class Self, class V>
  static void memoryFields(Self& r, V& v);

  bool propertySet(std::uint8_t mark) const { return (m_propertySet & mark) != 0; }
  void markSet(std::uint8_t mark) { m_propertySet |= mark; }
  bool isInvisible() const { return (m_entityFlags & kInvisible) != 0; }
  void setInvisible(bool value) { setBits(m_entityFlags, kInvisible, value); }
  std::uint8_t materialFlags() const { return std::uint8_t((m_entityFlags & kMaterialFlags) >> 3); }
  /// The material as the file forms write it: 0 by layer, 1 by block, 2
  /// global (a null id by the flags, else compared with the database's
  /// default materials), 3 an explicit material.
  int materialMode(ZaDbDatabase* db) const;
  void setMaterialFlags(std::uint8_t mode) { m_entityFlags = std::uint8_t((m_entityFlags & ~kMaterialFlags) | ((mode & 3) << 3)); }
  void setPlotStyleNameType(ZaDb::PlotStyleNameType type) {
    m_plotStyleType = std::int8_t(type);
    markSet(kPlotStyleSet);
  }
  ZaDb::PlotStyleNameType plotStyleNameType() const {
    return ZaDb::PlotStyleNameType(m_plotStyleType < 0 ? 0 : m_plotStyleType);
  }
  /// Checks the colour index, linetype scale, linetype, layer and material;
  /// reports each broken one and, when the audit fixes, resets it.
  void audit(ZaAuditInfo* info) override;
  /// The linetype of that name, or by layer (reported to `info` when
  /// given). Throws ZaError(eNoDatabase) without database.
  void setLinetypeWithCheck(const ZaString& name, ZaAuditInfo* info);
  /// Stores both ids in the stub (made when missing); two null ids drop it.
  void attachEntityStub(const ZaDbObjectId& prev, const ZaDbObjectId& next);
  void attachEntityStub(const ZaSharedPtr<ZaEntityStub>& stub) { m_stub = stub; }
  /// The stub, which the record no longer holds.
  ZaSharedPtr<ZaEntityStub> detachEntityStub();
  bool hasEntityStub() const { return !m_stub.isNull(); }
  /// The ids of the entity's stub; null without entity or stub.
  static ZaDbObjectId getNextEntId(const ZaDbEntity* entity);
  static ZaDbObjectId getPrevEntId(const ZaDbEntity* entity);
  /// An entity that still carries list links is not erased for good.
  bool subErasePermanently() override { return !hasEntityStub(); }
  /// The material mapper of the extended data, decoded once until the
  /// entity is modified; null without one (src/ZaDbEntityMaterialMapper.cpp).
  const ZaGiMapper* materialMapper();
  /// Writes the mapper (null removes it) to the extended data of
  /// "ACAD_MATERIAL_MAPPER" and, for differing tilings, "..._2"; a mapper
  /// handed out earlier takes the new values.
  virtual void setMaterialMapper(const ZaGiMapper* mapper);
  /// Resizes the graphics data to `size` bytes; null for 0.
  std::uint8_t* getGrDataBuffer(std::uint32_t size);
  const ZaBinaryData& grData() const { return m_grData; }
  /// The proxy graphics of `entity` for `version`, recorded by the I/O
  /// module "KV_DbIO"; empty when that module is not there.
  virtual void createGrData(const ZaDbEntity* entity, ZaBinaryData& data, ZaDb::DwgVersion version) const;
  /// Replaces `entity` for a save of `version` by what the entities module
  /// explodes it into (src/ZaDbEntityBreakToBlock.cpp).
  static ZaSmartPtr<ZaDbObject> BreakToBlock(const ZaSmartPtr<ZaDbEntity>& entity, ZaDb::DwgVersion version,
                                             bool replace);

  static void setBits(std::uint8_t& word, std::uint8_t bits, bool value) {
    word = std::uint8_t(value ? word | bits : word & ~bits);
  }

  double m_linetypeScale = 1.0;
  ZaCmEntityColor m_color{ZaCmEntityColor::kByLayer};
  ZaDbObjectId m_colorId;
  ZaCmTransparency m_transparency;
  std::uint8_t m_lineWeightIndex = kLineWeightByLayerIndex;
  std::int8_t m_plotStyleType = 0;
  std::uint8_t m_entityFlags = 0;
  std::uint8_t m_propertySet = 0;
  // Ids that read with a fallback store it back (layer "0", by layer).
  mutable ZaDbObjectId m_layerId;
  mutable ZaDbObjectId m_linetypeId;
  mutable ZaDbObjectId m_materialId;
  ZaDbObjectId m_plotStyleId;
  ZaDbObjectId m_visualStyleIds[3];
  ZaBinaryData m_grData;
  ZaSharedPtr<ZaEntityStub> m_stub;
  std::unique_ptr<ZaDbObjectContextDataManager> m_contextData;
  std::unique_ptr<ZaGiMapper> m_mapper;
};

/// The base of every entity. Reading accessors need read access and
/// setters write access (the object base's errors otherwise); the trailing
/// `doSubents` passes the same change to the owned sub-entities.
class ZaDbEntity : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbEntity);
  friend class ZaDbEntityImpl;
  enum VisualStyleType { kFullVisualStyle = 0, kFaceVisualStyle = 1, kEdgeVisualStyle = 2 };
  /// Closed after changes, an entity with context data saves it to its
  /// extension dictionary.
  void subClose() override;

  ZaDbEntity();
  /// With a record of a derived class (a ZaDbEntityImpl); owns it.
  explicit ZaDbEntity(ZaDbEntityImpl* impl);

  // ----- Properties (ZaDbEntity.cpp) -----
  /// The colour object's colour when the colour id opens as one, else the
  /// stored word without names.
  ZaCmColor color() const;
  ZaCmEntityColor entityColor() const;
  std::uint16_t colorIndex() const;
  ZaDbObjectId colorId() const;
  ZaCmTransparency transparency() const;
  /// Null without database; else layer "0" of the database when unset.
  ZaDbObjectId layerId() const;
  ZaString layer() const;
  /// The by-layer linetype of the database when unset.
  ZaDbObjectId linetypeId() const;
  ZaString linetype() const;
  double linetypeScale() const;
  ZaDb::LineWeight lineWeight() const;
  /// A null id reads by the material flags as the database's by-layer,
  /// by-block or global material (stored back); explicit (3) stays null.
  ZaDbObjectId materialId() const;
  /// The name of the material, empty when it does not open.
  ZaString material() const;
  /// "ByLayer"/"ByBlock" by type in named mode, else the name of the
  /// plot style (ZaDbEntityPlotStyle.cpp).
  ZaString plotStyleName() const;
  /// Throws ZaError_InvalidIndex for a type above 2.
  ZaDbObjectId visualStyleId(VisualStyleType type) const;
  ZaDb::PlotStyleNameType getPlotStyleNameId(ZaDbObjectId& id) const;
  bool castShadows() const;
  bool receiveShadows() const;

  virtual ZaResult setColor(const ZaCmColor& color, bool doSubents = true);
  /// Index above 257 throws ZaError(eInvalidInput); 257 (none) is not
  /// marked as set.
  virtual ZaResult setColorIndex(std::uint16_t index, bool doSubents = true);
  /// A non-null id must open as a ZaDbColor (ZaError_NotThatKindOfClass).
  virtual ZaResult setColorId(const ZaDbObjectId& id, bool doSubents = true);
  virtual ZaResult setTransparency(const ZaCmTransparency& value, bool doSubents = true);
  /// eNoDatabase without database, eKeyNotFound for an unknown layer.
  virtual ZaResult setLayer(const ZaString& name, bool doSubents = true, bool allowHidden = false);
  virtual ZaResult setLayer(const ZaDbObjectId& id, bool doSubents = true, bool allowHidden = false);
  /// Throws ZaError(eNoDatabase) / ZaError(eInvalidSymbolTableName).
  virtual ZaResult setLinetype(const ZaString& name, bool doSubents = true);
  virtual ZaResult setLinetype(const ZaDbObjectId& id, bool doSubents = true);
  virtual ZaResult setMaterial(const ZaDbObjectId& id, bool doSubents = true);
  /// Throws ZaError(eNoDatabase) / ZaError(eInvalidSymbolTableName) for a
  /// name the material dictionary lacks.
  virtual ZaResult setMaterial(const ZaString& name, bool doSubents = true);
  /// The material mapper (owned by the entity) or null.
  const ZaGiMapper* materialMapper() const;
  /// Null removes the mapper; with `doSubents` the owned entities follow.
  ZaResult setMaterialMapper(const ZaGiMapper* mapper, bool doSubents = true);
  /// eInvalidIndex for a type above 2.
  virtual ZaResult setVisualStyle(const ZaDbObjectId& id, VisualStyleType type = kFullVisualStyle,
                                  bool doSubents = true);
  virtual ZaResult setLinetypeScale(double scale, bool doSubents = true);
  virtual ZaResult setLineWeight(ZaDb::LineWeight weight, bool doSubents = true);
  /// Type 3 stores the id; the other types keep the stored id.
  virtual ZaResult setPlotStyleName(ZaDb::PlotStyleNameType type, const ZaDbObjectId& id = ZaDbObjectId(),
                                    bool doSubents = true);
  /// "ByLayer" and "ByBlock" (any case) by type, any other name by the
  /// entry of the plot style name dictionary (made when missing). Throws
  /// ZaError(eNoDatabase); ePlotStyleInColorDependentMode under PSTYLEMODE.
  virtual ZaResult setPlotStyleName(const ZaString& name, bool doSubents = true);
  virtual void setCastShadows(bool value);
  virtual void setReceiveShadows(bool value);
  /// Copies the common properties of `source` (marks included; visual
  /// styles, extended data and caches not).
  void setPropertiesFrom(const ZaDbEntity* source, bool doSubents = true);
  /// Fills what is not marked as set (and null ids) from the database's
  /// current values; always visible, shadows from the database. Throws
  /// ZaError(eWrongDatabase) for a db other than the own one,
  /// ZaError(eNoDatabase) when neither is there.
  void setDatabaseDefaults(ZaDbDatabase* db = nullptr, bool doSubents = true);
  virtual void subSetDatabaseDefaults(ZaDbDatabase*, bool) {}

  // ----- Filing (ZaDbEntityFiling.cpp) -----
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  /// A file filer's entity lands in model space first (group 67 moves it).
  ZaResult dxfIn(ZaDbDxfFiler* filer) override;
  /// Writes nothing to R12 and older for a class without a DWG type number
  /// from 1 to 37 (a class those files cannot hold).
  void dxfOut(ZaDbDxfFiler* filer) const override;

  // ----- Overrulable operations (ZaDbEntityOverrule.cpp) -----
  // Each entry point hands the call to the first applicable overrule of its
  // kind, and without one runs the sub operation.
  ZaResult getGripPoints(ZaGePoint3dArray& points) const;
  /// Appends the snap points of `mode` near `pickPoint` (the osnap
  /// overrule, else `subGetOsnapPoints`).
  ZaResult getOsnapPoints(ZaDb::OsnapMode mode, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                          const ZaGePoint3d& lastPoint, const ZaGeMatrix3d& viewXform,
                          ZaGePoint3dArray& points) const;
  /// The same for an entity nested in a block insert by `insertionXform`.
  ZaResult getOsnapPoints(ZaDb::OsnapMode mode, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                          const ZaGePoint3d& lastPoint, const ZaGeMatrix3d& viewXform, ZaGePoint3dArray& points,
                          const ZaGeMatrix3d& insertionXform) const;
  ZaResult moveGripPointsAt(const ZaArray<int>& indices, const ZaGeVector3d& offset);
  ZaResult getStretchPoints(ZaGePoint3dArray& points) const;
  ZaResult moveStretchPointsAt(const ZaArray<int>& indices, const ZaGeVector3d& offset);
  ZaResult getCompoundObjectTransform(ZaGeMatrix3d& m) const;
  bool cloneMeForDragging();
  bool hideMeForDragging() const;
  bool isContentSnappable() const;
  ZaResult highlight(bool doIt = true) const;
  /// Appends the points where this entity meets `other`; `type` says which
  /// of the two run on past their ends. The geometry overrule, else
  /// `subIntersectWith`.
  ZaResult intersectWith(const ZaDbEntity* other, ZaDb::Intersect type, ZaGePoint3dArray& points,
                         ZaGsMarker thisMarker = 0, ZaGsMarker otherMarker = 0) const;
  /// The same with both entities projected onto `projPlane`; the points
  /// lie on this entity.
  ZaResult intersectWith(const ZaDbEntity* other, ZaDb::Intersect type, const ZaGePlane& projPlane,
                         ZaGePoint3dArray& points, ZaGsMarker thisMarker = 0, ZaGsMarker otherMarker = 0) const;
  /// Intersection of the two entities' boxes; no overrule takes it over.
  /// Both must be open for read; the intersection extension answers, else
  /// eNotImplementedYet.
  ZaResult boundingBoxIntersectWith(const ZaDbEntity* other, ZaDb::Intersect type, ZaGePoint3dArray& points,
                                    ZaGsMarker thisMarker = 0, ZaGsMarker otherMarker = 0) const;
  ZaResult boundingBoxIntersectWith(const ZaDbEntity* other, ZaDb::Intersect type, const ZaGePlane& projPlane,
                                    ZaGePoint3dArray& points, ZaGsMarker thisMarker = 0,
                                    ZaGsMarker otherMarker = 0) const;
  /// The grip-points extension's, else eNotImplementedYet.
  virtual ZaResult subGetGripPoints(ZaGePoint3dArray& points) const;
  /// The extension's, else eInvalidInput for no indices and a move by the
  /// offset otherwise.
  virtual ZaResult subMoveGripPointsAt(const ZaArray<int>& indices, const ZaGeVector3d& offset);
  virtual ZaResult subGetStretchPoints(ZaGePoint3dArray& points) const;
  /// The extension's, else eInvalidInput for no indices, eNotImplementedYet
  /// otherwise.
  virtual ZaResult subMoveStretchPointsAt(const ZaArray<int>& indices, const ZaGeVector3d& offset);
  /// Identity and eNotApplicable.
  virtual ZaResult subGetCompoundObjectTransform(ZaGeMatrix3d& m) const;
  virtual bool subCloneMeForDragging() { return true; }
  virtual bool subHideMeForDragging() const { return false; }
  virtual bool subIsContentSnappable() const { return true; }
  /// The grip-points extension's snap points, else eNotImplementedYet.
  virtual ZaResult subGetOsnapPoints(ZaDb::OsnapMode mode, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                     const ZaGePoint3d& lastPoint, const ZaGeMatrix3d& viewXform,
                                     ZaGePoint3dArray& points) const;
  /// The extension's insertion form, else eNotImplementedYet.
  virtual ZaResult subGetOsnapPoints(ZaDb::OsnapMode mode, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                     const ZaGePoint3d& lastPoint, const ZaGeMatrix3d& viewXform,
                                     ZaGePoint3dArray& points, const ZaGeMatrix3d& insertionXform) const;
  // TODO-INTEGRATION: waits for the graphics cache, whose model highlights;
  // nothing is highlighted until then.
  virtual ZaResult subHighlight(bool) const { return eOk; }
  /// The intersection extension of the entity's class (or of the nearest
  /// class above it), else eNotImplementedYet with the points untouched.
  virtual ZaResult subIntersectWith(const ZaDbEntity* other, ZaDb::Intersect type, ZaGePoint3dArray& points,
                                    ZaGsMarker thisMarker, ZaGsMarker otherMarker) const;
  virtual ZaResult subIntersectWith(const ZaDbEntity* other, ZaDb::Intersect type, const ZaGePlane& projPlane,
                                    ZaGePoint3dArray& points, ZaGsMarker thisMarker, ZaGsMarker otherMarker) const;

  // ----- Drawing and default behaviour (ZaDbEntityDraw.cpp) -----
  ZaDb::Visibility visibility() const;
  ZaResult setVisibility(ZaDb::Visibility value, bool doSubents = true);
  virtual ZaDb::Visibility subVisibility() const;
  virtual ZaResult subSetVisibility(ZaDb::Visibility value, bool doSubents);
  /// In memory only: never filed. A resident entity records the change
  /// for undo.
  void setTempVisibility(ZaDb::Visibility value);
  ZaDb::Visibility tempVisibility() const;
  /// Tells the model of the entity's graphics cache node (whatever the
  /// value), then sets the graphics-modified flag to `value`.
  void recordGraphicsModified(bool value = true);
  /// The entity stub passes to the new entity (ZaError_NotThatKindOfClass
  /// for another kind of object).
  void subHandOverTo(ZaDbObject* newObject) override;
  /// Exchanges the entity stubs with the other entity.
  void subSwapIdWith(const ZaDbObjectId& otherId, bool swapXData, bool swapExtDict) override;
  /// The object's copy, then the source's owned entities.
  void copyFrom(const ZaRxObject* source) override;
  /// Appends the clone to an owner that holds entities; any other owner as
  /// an object (ZaDbEntityClone.cpp).
  void appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping) override;
  /// The object's clones; the clone keeps this entity's graphics mark.
  ZaSmartPtr<ZaDbObject> subDeepClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;
  ZaSmartPtr<ZaDbObject> subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;

  // ----- Defaults that entity classes override -----
  virtual bool isPlanar() const { return false; }
  virtual ZaGeMatrix3d getEcs() const;
  virtual int collisionType() const { return 1; }
  /// Draws with `wd`; the version is not used.
  virtual void saveAs(ZaGiWorldDraw* wd, ZaDb::DwgVersion version) const;
  void applyPartialUndo(ZaDbDwgFiler* filer, ZaRxClass* cls) override;
  ZaResult transformBy(const ZaGeMatrix3d& m);
  /// eNotApplicable for a uniformly scaled orthogonal matrix, else
  /// eCannotScaleNonUniformly; nothing changes.
  virtual ZaResult subTransformBy(const ZaGeMatrix3d& m);
  ZaResult getTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const;
  /// A clone transformed; on failure the copy is released (null).
  virtual ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const;
  ZaResult explode(ZaArray<ZaRxObjectPtr>& pieces) const;
  virtual ZaResult subExplode(ZaArray<ZaRxObjectPtr>&) const { return eNotApplicable; }
  // ----- Subentities (ZaDbEntitySubent.cpp) -----
  /// The paths of the subentities of `type` drawn with `marker`; the pick
  /// point, view transform and insert stack serve entities that need them.
  ZaResult getSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                    const ZaGeMatrix3d& viewXform, ZaDbFullSubentPathArray& paths,
                                    const ZaArray<ZaDbObjectId>* entAndInsertStack = nullptr) const;
  /// The markers the subentity of `path` is drawn with.
  ZaResult getGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const;
  /// A new entity, not in a database, for the subentity of `path`; null
  /// when the entity has none such.
  ZaSmartPtr<ZaDbEntity> subentPtr(const ZaDbFullSubentPath& path) const;
  /// eNotApplicable.
  virtual ZaResult subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                               const ZaGeMatrix3d& viewXform, ZaDbFullSubentPathArray& paths,
                                               const ZaArray<ZaDbObjectId>* entAndInsertStack) const;
  /// eNotApplicable.
  virtual ZaResult subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const;
  /// Deletes the subentities of `paths` from the entity, open for write.
  ZaResult deleteSubentPaths(const ZaDbFullSubentPathArray& paths);
  /// eNotApplicable.
  virtual ZaResult subDeleteSubentPaths(const ZaDbFullSubentPathArray& paths);
  /// Null.
  virtual ZaSmartPtr<ZaDbEntity> subSubentPtr(const ZaDbFullSubentPath& path) const;
  /// eOk with extents drawn from the entity, eNullExtents otherwise.
  virtual ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const;
  ZaResult getGeomExtents(ZaGeExtents3d& extents) const override;
  /// The block record that holds the entity, found through the owners.
  ZaDbObjectId blockId() const;
  ZaResult subOpen(ZaDb::OpenMode mode) override;
  ZaGiDrawable* drawable() override { return this; }
  /// DXF group 67: a non-zero space moves a model-space owner to paper
  /// space, zero a paper-space owner to model space.
  void resolveOwnerSpace(ZaDbDxfFiler* filer, int space);

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  void subViewportDraw(ZaGiViewportDraw*) const override {}
  ZaDbEntityImpl* entityImpl() const { return static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(this)); }

 private:
  ZaEntityContainer* subents(bool doSubents) const;
  /// The current-value header variables (CLAYER, CECOLOR, ...) for the
  /// properties not marked as set.
  void takeCurrentValues(ZaDbDatabase* db);
  void dwgOutFileFields(ZaDbDwgFiler* filer) const;
  /// Groups 92/160 and 310: the proxy graphics of a class outside the DWG
  /// class map that the drawing's class list holds.
  void dxfOutProxyGraphics(ZaDbDxfFiler* filer) const;
  void dwgInFileFields(ZaDbDwgFiler* filer);
  void dwgInFileColor(ZaDbDwgFiler* filer);
  void dwgInFileR2000(ZaDbDwgFiler* filer, ZaDbDatabase* db, ZaDbObjectId& layer, ZaDbObjectId& linetype);
  void dwgOutFileColor(ZaDbDwgFiler* filer) const;
  void dwgOutFileR2000(ZaDbDwgFiler* filer) const;
  void dwgOutMemoryExtras(ZaDbDwgFiler* filer) const;
  void dwgOutListLinks(ZaDbDwgFiler* filer) const;
  void dwgInListLinks(ZaDbDwgFiler* filer, ZaDbDatabase* db);
  void dwgInMemoryExtras(ZaDbDwgFiler* filer);
  void dxfOutSpace(ZaDbDxfFiler* filer) const;
  void dxfOutLinetype(ZaDbDxfFiler* filer, bool upperCase) const;
  void dxfOutColor(ZaDbDxfFiler* filer) const;
  void dxfOutR2000(ZaDbDxfFiler* filer) const;
  void applyReadLayer(ZaDbDwgFiler* filer, const ZaDbObjectId& id);
  void applyReadLinetype(ZaDbDwgFiler* filer, const ZaDbObjectId& id);
};

// ----- The declared fields -----
namespace ZaDbEntityFields {
inline constexpr ZaDbFieldDecl kColorId{"colorId"};
inline constexpr ZaDbFieldDecl kColor{"color"};
inline constexpr ZaDbFieldDecl kTransparency{"transparency"};
inline constexpr ZaDbFieldDecl kLinetypeScale{"linetypeScale", 48, 1.0};
inline constexpr ZaDbFieldDecl kLayer{"layer"};
inline constexpr ZaDbFieldDecl kLinetype{"linetype"};
inline constexpr ZaDbFieldDecl kPlotStyleType{"plotStyleType"};
inline constexpr ZaDbFieldDecl kPlotStyle{"plotStyle"};
inline constexpr ZaDbFieldDecl kVisualStyles[3] = {{"fullVisualStyle"}, {"faceVisualStyle"}, {"edgeVisualStyle"}};
inline constexpr ZaDbFieldDecl kMaterial{"material"};
inline constexpr ZaDbFieldDecl kEntityFlags{"entityFlags"};
inline constexpr ZaDbFieldDecl kLineWeightIndex{"lineWeightIndex"};
inline constexpr ZaDbFieldDecl kPropertySet{"propertySet"};
}  // namespace ZaDbEntityFields

template <class Self, class V>
void ZaDbEntityImpl::memoryFields(Self& r, V& v) {
  using namespace ZaDbEntityFields;
  v.hardPointer(kColorId, r.m_colorId);
  v.entityColor(kColor, r.m_color);
  v.transparency(kTransparency, r.m_transparency);
  v.real(kLinetypeScale, r.m_linetypeScale);
  v.hardPointer(kLayer, r.m_layerId);
  v.hardPointer(kLinetype, r.m_linetypeId);
  v.i8(kPlotStyleType, r.m_plotStyleType);
  v.hardPointer(kPlotStyle, r.m_plotStyleId);
  for (int i = 0; i < 3; ++i) v.hardPointer(kVisualStyles[i], r.m_visualStyleIds[i]);
  v.hardPointer(kMaterial, r.m_materialId);
  v.flags16(kEntityFlags, r.m_entityFlags, kPersistentFlags);
  v.u8(kLineWeightIndex, r.m_lineWeightIndex);
  v.u8(kPropertySet, r.m_propertySet);
}

/// The unit normal of `normal`: accepted as it is when it is one,
/// divided by its length otherwise, (0, 0, 1) when it has no usable
/// length. A correction is reported through `info`, else as a host
/// warning, when the database of `id` has host services.
ZaGeVector3d checkNormal(const ZaGeVector3d& normal, ZaAuditInfo* info, const ZaDbObjectId& id);

/// After a load: every object of the database's recompose set that has
/// context data composes it again through its context protocol; an object
/// that fails to compose does not stop the others.
void zadbComposeAnnotativeObjects(ZaDbDatabase* db);

/// Gives the entity a new, empty context data manager in place of the one
/// it had.
void zadbCreateContextDataManagerForEntity(ZaDbEntity* entity);

/// eNotAnEntity when `id` does not open as an entity; eOk otherwise (the
/// graphics system is told of the change).
ZaResult zadbEntUpd(const ZaDbObjectId& id);

/// The plot style name of `plotStyleId` in `db`: in colour-dependent mode
/// "ByBlock" (index 0), "ByLayer" (256, also any index outside 0..256) or
/// "Color_<index>"; in named mode the dictionary's name of the id (of its
/// default entry for a null id), "Normal" without a dictionary. Empty
/// without a database.
ZaString zadbPlotStyleName(const ZaDbDatabase* db, const ZaDbObjectId& plotStyleId, short colorIndex);
/// The id of the named plot style: eNoDatabase, ePlotStyleInColorDependentMode,
/// eInvalidDrawing without a dictionary; a missing name gets a new place
/// holder entry whose id is given, and eKeyNotFound is still returned.
ZaResult zadbPlotStyleNameId(const ZaDbDatabase* db, const ZaString& name, ZaDbObjectId& id);

/// Writes the stored graphics of entities whose class carries it; the
/// graphics library registers one.
class ZaDbEntityWithGrDataPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbEntityWithGrDataPE);
  virtual bool worldDraw(const ZaDbEntity* entity, ZaGiWorldDraw* wd) = 0;
};

/// The extents `object` draws into a fast extents calculator whose context
/// is bound to the object's database; false when they are not valid. The
/// object must be open for read.
bool zadbGetObjectExtents(const ZaDbObject* object, ZaGeExtents3d& extents);
