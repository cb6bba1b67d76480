// The entity that places a block into a space or another block ("INSERT"):
// block record, insertion point, scale, rotation and normal, the block
// transform built from them, its filing and drawing, and the attributes it
// owns up to their sequence end.
#pragma once

#include "database/entity/ZaDbEntityContainer.h"
#include "database/objects/ZaDbFields.h"
#include "geometry/basics/ZaGeMatrix3d.h"

class ZaDbBaseHostAppServices;
class ZaDbBlkRefObjectContextData;
class ZaDbBlockReference;
class ZaDbBlockTableRecord;
class ZaGiViewport;
class ZaDbIdMappingImpl;
class ZaGiCommonDraw;
class ZaGiGeometry;

/// Where a block lands: insertion point (world coordinates in memory, the
/// normal's object coordinates in files), scale, rotation about the normal
/// (radians) and the unit normal.
struct ZaDbBlockPlacement {
  ZaGePoint3d m_position;
  ZaGeScale3d m_scale;
  double m_rotation = 0.0;
  ZaGeVector3d m_normal = ZaGeVector3d::kZAxis;

  /// The placement's fields, in DWG and DXF order.
  template <class Self, class V>
  static void placementFields(Self& r, V& v);
};

/// Record of a block reference: the attribute list first, then the entity
/// data, then the placement.
class ZaDbBlockReferenceImpl : public ZaEntitySeqEndContainer, public ZaDbEntityImpl, public ZaDbBlockPlacement {
 public:
  ZaDbBlockReferenceImpl() : ZaEntitySeqEndContainer(8) {}
  ZaDbObjectImpl* dbObjectImpl() const override { return const_cast<ZaDbBlockReferenceImpl*>(this); }
  ZaObjectContainer* objectContainer() override { return this; }
  ZaEntityContainer* entContainer() override { return this; }
  /// Attributes only.
  bool isValidSubentityClass(ZaRxClass* cls) const override;
  bool seqendShouldPresent() const override { return !firstSubEntId().isNull(); }
  /// Only a reference with attributes gets a sequence end.
  void addSeqEndIfNotPresent() override {
    if (!firstSubEntId().isNull()) ZaEntitySeqEndContainer::addSeqEndIfNotPresent();
  }
  ZaResult dxfReadData(ZaDbDxfFiler* filer, int groupCode, ZaBinaryData* graphics) override {
    return ZaDbEntityImpl::dxfReadData(filer, groupCode, graphics);
  }
  ZaResult dxfReadData(ZaDbDxfFiler* filer, int groupCode) override { return dxfReadData(filer, groupCode, nullptr); }

  /// Moves the reference from the old block's list to the new one's.
  void setBlockRecordId(ZaDbObject* self, const ZaDbObjectId& id);

  // The reference passes property changes to its sequence end only; its
  // attributes keep their own properties.
  void setSubentsColorIndex(std::uint16_t) override {}
  void setSubentsColor(const ZaCmColor&) override {}
  void setSubentsTransparency(const ZaCmTransparency&) override {}
  void setSubentsLinetypeScale(double) override {}
  void setSubentsVisibility(ZaDb::Visibility) override {}
  void setSubentsLineWeight(ZaDb::LineWeight) override {}
  void setSubentsColorId(const ZaDbObjectId& id) override;
  void setSubentsLayer(const ZaDbObjectId& id) override;
  void setSubentsLinetype(const ZaDbObjectId& id) override;
  void setSubentsMaterial(const ZaDbObjectId& id) override;
  void setSubentsVisualStyle(const ZaDbObjectId& id, ZaDbEntity::VisualStyleType type) override;
  void setSubentsPlotStyleName(ZaDb::PlotStyleNameType type, const ZaDbObjectId& id) override;
  void setSubentsPropertiesFrom(const ZaDbEntity* source) override;
  void setSubentsDatabaseDefaults(ZaDbDatabase* db) override;

  /// Components outside (1e-15, 1e99) become 1.0, reported through `info`
  /// or else as a host warning.
  void fixScale(ZaAuditInfo* info);
  /// The entity audit, the scale, and a block record that does not open
  /// (an erased one is unerased when fixing).
  void audit(ZaAuditInfo* info) override;
  /// Reports a block record that does not open; when fixing, unerases an
  /// erased one or makes a record under a generated name.
  void auditMissingBlock(ZaDbObject* self, ZaAuditInfo* info);
  void recreateBlock(ZaDbBaseHostAppServices* services);
  /// A reference with decomposition extended data gets its annotative form
  /// back through the entities module.
  void composeDecomposed(ZaDbObject* self);
  /// After loading: an annotative reference without scales gets CANNOSCALE,
  /// one with scales has its default data and placement brought in step;
  /// one that is no longer annotative takes the placement of CANNOSCALE's
  /// data; the block's list gets the reference (ZaDbBlockReferenceCompose.cpp).
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbEntityImpl::composeForLoad;
  void composeAnnotative(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
  void takeCurrentScalePlacement(ZaDbObject* object);
  /// The reference takes the placement of `data`.
  void copyFromContextData(ZaDbObject* object, ZaDbObjectContextData* data, ZaDbObjectContextData* defaultData) override;

  /// The block record opened for read (not erased); null when it does not
  /// open or is no block record.
  ZaSmartPtr<ZaDbBlockTableRecord> getBlock() const;
  /// T(position) R(rotation, normal) P(normal) S(scale) T(-base point).
  ZaGeMatrix3d blockTransform() const;
  /// The same with one scale's placement under the reference's normal;
  /// the reference's own placement for null.
  ZaGeMatrix3d blockTransform(const ZaDbBlkRefObjectContextData* data) const;
  /// Whether the block is annotative (false when it does not open).
  bool isAnnotative() const override;
  /// Moves the placement of every annotation scale by `m` (the reference's
  /// own normal stays); nothing without per-scale data.
  void transformAnnotationData(const ZaGeMatrix3d& m);
  ZaGePoint3d ocsPosition() const;
  void toWcsPosition();
  bool getAttribsFollow() const { return !firstSubEntId().isNull() || !getSeqEndId().isNull(); }
  /// Draws the block under the block transform, then the attributes; in a
  /// viewport pass (`obj` given) with the placement of the viewport's
  /// annotation scale and the paper orientation of the block.
  void draw(ZaGiCommonDraw* cd, ZaGiGeometry& geom, const ZaDbObject* obj) const;
  /// The block under `m`: resolved blocks inside the clip boundary of their
  /// spatial filter, unresolved external references by their first entity.
  void drawBlock(ZaGiCommonDraw* cd, ZaGiGeometry& geom, const ZaDbBlockTableRecord* block,
                 const ZaGeMatrix3d& m) const;
  /// The attributes under `c` (the paper correction alone).
  void drawAttributes(ZaGiCommonDraw* cd, ZaGiGeometry& geom, const ZaGeMatrix3d& c, bool worldPass) const;
  /// The array of an arrayed insert (groups 71, 70, 45 and 44 of its R12
  /// record); a plain reference has none.
  virtual void setNumRows(std::int16_t) {}
  virtual void setNumCols(std::int16_t) {}
  virtual void setRowSpacing(double) {}
  virtual void setColSpacing(double) {}
  /// Writes those groups into an R12 record; nothing for a plain reference.
  virtual void dxfOutArrayGroupsR12(ZaDbDxfFiler*) const {}
  /// Pushes the clip boundary of the reference's enabled spatial filter;
  /// false when none was pushed (ZaDbBlockReferenceClip.cpp).
  virtual bool applyClipBoundary(ZaGiCommonDraw* cd, ZaGiGeometry& geom) const;

  /// The placement as files carry it (insertion point in object
  /// coordinates).
  ZaDbBlockPlacement filedPlacement() const {
    ZaDbBlockPlacement p = *this;
    p.m_position = ocsPosition();
    return p;
  }

  /// A geometry explode keeps the extension-dictionary entries of the
  /// nested reference `src` on its copy `dest` (not resident) in memory,
  /// fields left out (ZaDbBlockReferenceNestedXDict.cpp).
  static void putNestedXDictAfterExplode(ZaDbBlockReference* dest, const ZaDbBlockReference* src);
  /// A piece holding such entries joins its database and gets clones of
  /// them in an extension dictionary of its own.
  static void applyNestedXDictAfterExplode(ZaDbBlockReference* ref);
  ZaDbObjectId m_blockRecordId;
  bool m_inBlockReferenceList = false;
};

/// A block reference. Reading accessors need read access, setters write
/// access (the object base's errors otherwise).
class ZaDbBlockReference : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBlockReference);
  ZaDbBlockReference();
  explicit ZaDbBlockReference(ZaDbBlockReferenceImpl* impl);

  ZaDbObjectId blockTableRecord() const;
  virtual void setBlockTableRecord(const ZaDbObjectId& id);
  virtual ZaGePoint3d position() const;
  virtual void setPosition(const ZaGePoint3d& position);
  ZaGeScale3d scaleFactors() const;
  /// A component outside (1e-15, 1e99) in magnitude throws
  /// ZaError(eInvalidInput); a non-uniform scale of a block that demands
  /// uniform scaling ZaError(eCannotScaleNonUniformly). Nothing changes then.
  virtual void setScaleFactors(const ZaGeScale3d& scale);
  double rotation() const;
  /// Kept in [0, 2pi]; a magnitude beyond 1e15 becomes 0.
  virtual void setRotation(double rotation);
  ZaGeVector3d normal() const;
  /// Keeps the insertion point's object coordinates.
  virtual void setNormal(const ZaGeVector3d& normal);
  ZaGeMatrix3d blockTransform() const;
  /// eInvalidInput for a matrix that is not scaled-orthogonal,
  /// eCannotScaleNonUniformly for a non-uniform one on a uniform-scaling
  /// block; nothing changes then.
  virtual ZaResult setBlockTransform(const ZaGeMatrix3d& m);
  ZaResult subGetCompoundObjectTransform(ZaGeMatrix3d& m) const override;
  /// Uniform scales, rotations, moves and mirrors change the placement (a
  /// mirror becomes a negative X scale) and move the attributes; other
  /// matrices give eCannotScaleNonUniformly and change nothing.
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  /// The block's extents under the block transform, with the visible
  /// attributes'; an unloadable external reference falls back to the
  /// entity's generic extents.
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;
  /// The extents of the exploded pieces in the system of `m`, nested
  /// references measured the same way (attribute definitions left out); a
  /// block met again inside itself adds nothing. An unloadable external
  /// reference adds its generic extents untransformed. eInvalidExtents when
  /// nothing contributed (ZaDbBlockReferenceBestFit.cpp).
  ZaResult geomExtentsBestFit(ZaGeExtents3d& extents, const ZaGeMatrix3d& m) const;
  /// A clone with the product transform; eInvalidInput for a matrix that
  /// is not scaled-orthogonal, eCannotScaleNonUniformly for a non-uniform
  /// one (no copy then).
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;

  /// Clones the block's entities into `target`, placed by the block
  /// transform (ZaDbBlockReferenceExplode.cpp); entities that cannot take
  /// the transform go into an anonymous block inserted with it. The ids of
  /// the new entities are appended to `newIds`. eCannotExplodeEntity for a
  /// block that may not be exploded or whose entities all resist.
  virtual ZaResult explodeToBlock(ZaDbBlockTableRecord* target, ZaArray<ZaDbObjectId>* newIds = nullptr) const;
  /// explodeToBlock into the owner: eNotInDatabase outside a database,
  /// eNotApplicable for a non-uniform scale, eInvalidOwnerObject for an
  /// owner that is no block.
  virtual ZaResult explodeToOwnerSpace() const;
  /// The block's entities as free entities in world coordinates, made by
  /// the entities module (ZaDbBlockReferenceModuleExplode.cpp):
  /// eCannotExplodeEntity for a block that may not be exploded,
  /// eNotImplementedYet when the module does not load.
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;
  /// The block's geometry with the attributes as text, through the same
  /// module; no explodable test.
  ZaResult explodeGeometry(ZaArray<ZaRxObjectPtr>& pieces) const;

  /// Appends an attribute (any entity whose class the list accepts).
  ZaDbObjectId appendAttribute(ZaDbEntity* attribute);
  ZaSmartPtr<ZaDbObjectIterator> attributeIterator() const;
  ZaSmartPtr<ZaDbEntity> openSequenceEnd(ZaDb::OpenMode mode) const;

  /// A modified reference gets its sequence end when it has attributes,
  /// and joins its block's list of references.
  void subClose() override;
  /// The list entry passes to a block reference that takes the id over;
  /// for any other object it is removed.
  void subHandOverTo(ZaDbObject* newObject) override;
  /// Same class: the whole copy; another block reference class: the
  /// block-reference fields and extended data, keeping this reference's
  /// persistent reactors; anything else ZaError(eWrongObjectType).
  void copyFrom(const ZaRxObject* source) override;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// The record, then each attribute's record and the sequence end's.
  void dxfOut(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  /// Annotative references draw in the viewport pass (regeneration types
  /// up to 6 answer false), others here.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
  ZaDbBlockReferenceImpl* refImpl() const {
    return static_cast<ZaDbBlockReferenceImpl*>(static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(this)));
  }

 private:
  void storeBlockRecordId(ZaDbDwgFiler* filer, const ZaDbObjectId& id);
  /// The annotation-scale placement in use; null without one.
  ZaSmartPtr<ZaDbBlkRefObjectContextData> currentPlacement() const;
  /// Entity modify of an annotative reference: the placement just read
  /// (world position, scale, rotation) goes to the current scale's `data`;
  /// the reference keeps `own` where the data is a placement of its own.
  void placeInContext(ZaDbBlkRefObjectContextData* data, const ZaDbBlockPlacement& own);
  /// Scales every annotation-scale placement to `scale` over its own
  /// scale, and the reference by the default's (ZaDbBlockReferenceAnnotation.cpp).
  void scaleAnnotationPlacements(const ZaGeScale3d& scale);
  /// An annotative reference without any annotation scale gets CANNOSCALE
  /// (not while loading or undoing).
  void addCurrentScaleIfNone();
  void dxfOutArrayGroups(ZaDbDxfFiler* filer) const;
};

namespace ZaDbBlockReferenceFields {
inline constexpr ZaDbFieldDecl kPosition{"position", 10};
inline constexpr ZaDbFieldDecl kScale{"scale", 41, 1.0};
inline constexpr ZaDbFieldDecl kRotation{"rotation", 50, 0.0};
/// Where the bag filer puts the array groups 70, 71, 44 and 45.
inline constexpr ZaDbFieldDecl kArrayGroups{"arrayGroups"};
inline constexpr ZaDbFieldDecl kNormal{"normal", 210};
inline constexpr ZaDbFieldDecl kBlockRecord{"blockRecord"};
}  // namespace ZaDbBlockReferenceFields

template <class Self, class V>
void ZaDbBlockPlacement::placementFields(Self& r, V& v) {
  using namespace ZaDbBlockReferenceFields;
  v.point(kPosition, r.m_position);
  v.scale(kScale, r.m_scale);
  v.angle(kRotation, r.m_rotation);
  v.hook(kArrayGroups);
  v.extrusion(kNormal, r.m_normal);
}

/// Moves cloned entities into `target`, transformed by `m`: in place or by
/// a transformed copy, else by exploding; an entity that takes none of these
/// goes untransformed into an anonymous block inserted into `target` with
/// `m`. The new ids go to `newIds`; pairs of `idMap` whose clone was
/// replaced by a copy follow the copy. False when nothing reached `target`.
bool zadbTransformThenAppendEntities(const std::vector<ZaDbObjectId>& ids, ZaDbBlockTableRecord* target,
                                     const ZaGeMatrix3d& m, std::vector<ZaDbObjectId>* newIds,
                                     ZaDbIdMappingImpl* idMap, const ZaGeVector3d* normal);

/// The rotation that keeps a paper-oriented block's X axis on the paper:
/// left unchanged when the axis already runs along the view.
void fixPaperOrientation(const ZaGeMatrix3d& m, const ZaGiViewport* vp, ZaGeMatrix3d& c);
/// The twist of a viewport seen by the block transform `m` (with a mirror
/// when the block faces away from the view).
void getViewportTwistMatrix(const ZaGeMatrix3d& m, const ZaGeVector3d& viewDir, const ZaGeVector3d& upVector,
                            ZaGeMatrix3d& c);

class ZaDbAnnotationScale;
class ZaResBuf;
/// The extended data that marks a decomposed annotative object (the
/// annotative, MText and hatch decompositions, in that order); null without.
ZaSmartPtr<ZaResBuf> zadbGetDecompositionXdata(const ZaDbObjectImpl* impl);
/// The annotation scale a per-scale layer stands for (and the layer its
/// copies came from); a layer whose record names no scale is unerased and
/// gives the null id.
ZaDbObjectId zadbGetScaleFromLayer(const ZaDbObjectId& layerId, ZaDbObjectId* sourceLayerId);
ZaSmartPtr<ZaDbAnnotationScale> zadbGetAnnotationScaleFromLayer(const ZaDbObjectId& layerId,
                                                                ZaDbObjectId* sourceLayerId);

/// True when 1e-15 < |v| < 1e99.
bool is_valid_scale_component(double v);
bool is_valid_scale(const ZaGeScale3d& s);
/// Brings r into [0, 2pi] (2pi stays); beyond 1e15 in magnitude r becomes
/// 0 and the result is false.
bool validate_rotation(double& r);
/// Splits a block transform into normal, position, scale and rotation
/// (with the block's base point put back when a block is given).
void decompTransform(ZaGeVector3d& normal, ZaGePoint3d& position, ZaGeScale3d& scale, double& rotation,
                     const ZaGeMatrix3d& m, const ZaDbBlockTableRecord* block);
