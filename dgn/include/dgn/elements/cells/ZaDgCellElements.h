// Cells (named groups of elements with an origin, a transformation and a
// range), shared cell definitions and the shared cell instances that draw
// a definition at their own placement with their own symbology overrides.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/elements/ZaDgUtil.h"
#include "dgn/elements/cells/ZaDgSymbology.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/elements/curves/ZaDgCurveRecords.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaGiClipBoundary;
class ZaGiExtendedClipBoundary;
class ZaGiWorldDraw;

/// The clip boundary a cell takes from its boundary clip linkage: 2D
/// points placed by a plane matrix and an origin; a point whose x or y is
/// above 1e100 separates two loops.
struct ZaDgCellClipBoundary {
  bool present = false;
  ZaGePoint3d origin;
  ZaGeMatrix2d transformation;
  std::vector<ZaGePoint2d> points;
};

/// The boundary clip linkage (0x56DC) of a record read into `clip`: the
/// first one, else none; a damaged one (too short, a point count past its
/// bytes) gives none too.
void zadgReadClipBoundary(const ZaDgElementImpl& record, ZaDgCellClipBoundary& clip);

/// The cell header record: class bit map, flags, the range in cell
/// coordinates, the transformation (only its linear part is stored) and
/// the origin; the children follow the header in the file. The clip
/// boundary comes from the boundary clip linkage.
template <int Dim>
class ECellT : public ZaDgKeptTail<CDGComplexGeneral> {
 public:
  /// Bit 0 of the cell flags: an annotation cell.
  static constexpr std::int16_t kAnnotationCell = 0x0001;
  ECellT();
  ZaResult dgnInHeader(ZaDgRecordReader& in) override;
  /// A cell stored without display header keeps its fields as the bytes
  /// stored: their layout is not the one of a placed cell.
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  /// The linkages, then the clip boundary from them.
  ZaResult dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) override;
  /// After a linkage changed: the clip boundary again for 0x56DC.
  void updateLinkageBasedData(std::uint16_t linkageId, bool flag) override;
  /// A cell may be set up on a loading thread unless its H bit is set.
  bool allowMTInit() const override;
  bool keepsStoredFields() const { return m_keepStored; }

  virtual bool allowToDrawChildrenDirectly() const { return true; }
  virtual bool isHatchPatternAvailble() const { return true; }
  bool isAnnotationCell() const { return (m_cellFlags & kAnnotationCell) != 0; }
  /// Whether the cell is an associative region: its name, upper-cased, is
  /// "ASSOCIATIVE REGION".
  bool isAssociationRegion() const;
  ZaGePoint3d GetOrigin() const { return m_origin; }
  Dgn8::Error SetOrigin(const ZaGePoint3d& origin);
  ZaGePoint3d GetRangeLow() const { return m_rangeLow; }
  ZaGePoint3d GetRangeHigh() const { return m_rangeHigh; }
  Dgn8::Error SetRangeLow(const ZaGePoint3d& low);
  Dgn8::Error SetRangeHigh(const ZaGePoint3d& high);
  const ZaGeMatrix3d& GetRotationMatrix() const { return m_transformation; }
  /// The class bits of the cell and of its children (nested cells and
  /// shared cell instances with theirs), recomputed and stored.
  int GetClassBitMap();
  /// The colour index of the first graphic child; 0 without one.
  std::uint32_t GetRenderColor() const;
  /// Multiplies the origin, the range and the clip boundary (points whose
  /// x is 1e100 or more stay), and with `scaleChildren` the children's
  /// coordinates, by `factor`; the rotation stays.
  void Scale(double factor, bool scaleChildren);
  const ZaDgCellClipBoundary& clipBoundary() const { return m_clip; }
  /// The cell's part in a feature solid, from its first feature linkage
  /// (0x5229): 0 none, 1 the feature cell, 2 and 3 node cells.
  std::int32_t featureSolidRole() const { return m_featureRole; }
  std::uint32_t featureBodyIndex() const { return m_featureBody; }
  std::uint32_t featureNodeIndex() const { return m_featureNode; }
  /// The annotation scale of the first annotation cell XAttribute
  /// (0x57020000, a double); false, `scale` 1.0, without one.
  bool getAnnotationScale(double& scale) const;

  std::uint16_t m_classBitMap = 1;
  std::int16_t m_cellFlags = 0;
  /// Whether the cell is a polygon with holes: -1 not decided yet, 0 no,
  /// 1 yes.
  mutable std::int8_t m_groupedHole = -1;
  ZaGePoint3d m_rangeLow, m_rangeHigh;
  ZaGeMatrix3d m_transformation;
  ZaGePoint3d m_origin;

 private:
  /// Writes the scaled clip boundary into its linkage, keeping its other
  /// bytes.
  void storeClipBoundary();

  /// The role and indices from the first feature linkage; a type outside
  /// 0, 1 and 4 leaves the role.
  void readFeatureLinkage();

  std::uint32_t m_start = 0;
  bool m_keepStored = false;
  ZaBinaryData m_storedFields;
  ZaDgCellClipBoundary m_clip;
  std::int32_t m_featureRole = 0;
  std::uint32_t m_featureBody = 0, m_featureNode = 0;
};
class ECell2D : public ECellT<2> {};
class ECell3D : public ECellT<3> {
 public:
  /// The light kind the cell's name tells, compared with case: 1
  /// "DISTLT", 2 "PNTLT", 3 "SPOTLT", 4 "AREALT", 5 "SKYLT"; 0 for any
  /// other name.
  int getCellType() const;
};

/// The record of annotation cells: a cell record with the annotation bit
/// set, whose children are not drawn directly.
template <class Cell>
class ZaDgAnnotationCellImplT : public Cell {
 public:
  ZaDgAnnotationCellImplT() { this->m_cellFlags |= Cell::kAnnotationCell; }
  bool allowToDrawChildrenDirectly() const override { return false; }
};
class ZaDgAnnotationCell2dImpl : public ZaDgAnnotationCellImplT<ECell2D> {};
class ZaDgAnnotationCell3dImpl : public ZaDgAnnotationCellImplT<ECell3D> {};

/// The record of associative regions: a cell record named "Associative
/// Region".
template <class Cell>
class ZaDgAssocRegionImplT : public Cell {
 public:
  ZaDgAssocRegionImplT();
};
class ZaDgAssocRegion2dImpl : public ZaDgAssocRegionImplT<ECell2D> {};
class ZaDgAssocRegion3dImpl : public ZaDgAssocRegionImplT<ECell3D> {};

/// The shared cell definition record (always 3D).
class ESharedCellDef : public ZaDgKeptTail<CDGComplexGeneral> {
 public:
  static constexpr std::uint32_t m_rawDataSize = 148;
  ESharedCellDef();
  /// The stored fields; a definition read drops its saved extents.
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  bool allowMTInit() const override { return false; }

  bool getIsAnonymousFlag() const { return m_isAnonymous; }
  void setIsAnonymousFlag(bool on) { m_isAnonymous = on; }
  ZaString getDescription() const { return getStringLinkage(2); }
  /// An empty description removes it.
  void setDescription(const ZaString& text) { setStringLinkage(2, text); }
  ZaGePoint3d getOrigin() const { return m_origin; }
  void setOrigin(const ZaGePoint3d& origin) { m_origin = origin; }
  ZaGeExtents3d GetRange() const;
  void SetRange(const ZaGeExtents3d& range);
  const ZaGeMatrix3d& GetTransformation() const { return m_transformation; }
  void SetTransformation(const ZaGeMatrix3d& m) { m_transformation = m; }
  bool getSaveContainerOrderToUndoFlag() const { return m_saveContainerOrderToUndo; }
  void setSaveContainerOrderToUndoFlag(bool on) { m_saveContainerOrderToUndo = on; }
  bool getDrawTagElementsForExtentsFlag() const { return m_drawTagElementsForExtents; }
  void setDrawTagElementsForExtentsFlag(bool on) { m_drawTagElementsForExtents = on; }
  /// Whether the definition may be annotation-scaled: bit 2 of the first
  /// shared cell flags linkage (0x56EA); false for a definition read
  /// without one, true for a new one.
  bool getAnnotationScaleAvailbleFlag() const { return m_annotationScaleAvailable; }
  /// Keeps the flags linkage in step: set, it is made when missing; clear,
  /// a linkage left with no flag goes.
  void setAnnotationScaleAvailbleFlag(bool on);
  /// The linkages, then the annotation flag from them.
  ZaResult dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) override;
  void updateLinkageBasedData(std::uint16_t linkageId, bool flag) override;

  /// The extents of the children kept for the next request, until a child,
  /// the child list or the origin changes.
  void saveExtents(const ZaGeExtents3d& extents);
  /// False, `extents` untouched, when none are kept.
  bool getSavedExtents(ZaGeExtents3d& extents) const;
  void resetSaveExtents() { m_savedExtentsValid = false; }

  /// The shared cell references that place this definition, in id order:
  /// in memory only, entered when a reference finds the definition.
  void registerReference(const ZaDgElementId& id);
  void unRegisterReference(const ZaDgElementId& id);
  ZaArray<ZaDgElementId> getDependedSharedCellReferences() const;
  /// After the definition changed: its saved extents go. (The references'
  /// cached graphics are the graphics system's, which this tree does not
  /// keep per element.)
  void updateAllReferences() { m_savedExtentsValid = false; }

  std::int8_t m_leadByte = 0;
  bool m_isAnonymous = false;
  std::int16_t m_leadWord = 1;
  ZaGePoint3d m_rangeLow{1e20, 1e20, 1e20}, m_rangeHigh{-1e20, -1e20, -1e20};
  ZaGeMatrix3d m_transformation;
  ZaGePoint3d m_origin;

 private:
  std::set<ZaDgElementId> m_references;
  bool m_saveContainerOrderToUndo = false;
  bool m_drawTagElementsForExtents = false;
  void readAnnotationFlag();

  bool m_annotationScaleAvailable = true;
  ZaGeExtents3d m_savedExtents{ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)};
  bool m_savedExtentsValid = false;
};

/// The shared cell instance record: 152 bytes of its own after the headers.
class ESharedCellInst : public ZaDgKeptTail<CDGElementGeneral> {
 public:
  static constexpr std::uint32_t m_rawDataSize = 152;
  /// Override flag bits.
  enum : std::uint16_t {
    kLevelOverride = 0x01,
    kRelativeOverride = 0x02,
    kClassOverride = 0x04,
    kColorOverride = 0x08,
    kWeightOverride = 0x10,
    kStyleOverride = 0x20,
    kAssocPointOverride = 0x40,
  };
  ESharedCellInst();
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  bool allowMTInit() const override { return false; }
  bool isZeroReserved() const { return m_reserved == 0; }
  /// The setter keeps the linear part only.
  void SetTransformation(const ZaGeMatrix3d& m);
  /// Scales the placement about (0, 0, 0) by `factor`: the origin, the
  /// transformation (scaled after it) and a valid stored range; 1.0 changes
  /// nothing.
  Dgn8::Error Scale(double factor, bool scaleChildren);
  /// Moves the stored range with the instance when it is a valid box.
  void transformRange(const ZaGeMatrix3d& m);
  /// The overrides the instance puts on its definition's elements.
  ZaDgSymbologyOverrides overrides() const;

  // The override flags. The Set accessors of the four symbology overrides
  // set their bit for 1 and clear it for any other value.
  Dgn8::Bool IsLevelOverridden() const { return hasFlag(kLevelOverride); }
  Dgn8::Bool IsColorOverridden() const { return hasFlag(kColorOverride); }
  Dgn8::Bool IsLineWeightOverridden() const { return hasFlag(kWeightOverride); }
  Dgn8::Bool IsLineStyleOverridden() const { return hasFlag(kStyleOverride); }
  Dgn8::Error SetLevelOverridden(Dgn8::Bool on) { return setFlag(kLevelOverride, on == 1); }
  Dgn8::Error SetColorOverridden(Dgn8::Bool on) { return setFlag(kColorOverride, on == 1); }
  Dgn8::Error SetLineWeightOverridden(Dgn8::Bool on) { return setFlag(kWeightOverride, on == 1); }
  Dgn8::Error SetLineStyleOverridden(Dgn8::Bool on) { return setFlag(kStyleOverride, on == 1); }
  bool isRelativeOverriden() const { return hasFlag(kRelativeOverride) != 0; }
  bool isClassOverriden() const { return hasFlag(kClassOverride) != 0; }
  bool isAssocPntOverriden() const { return hasFlag(kAssocPointOverride) != 0; }
  void setRelativeOverriden(bool on) { setFlag(kRelativeOverride, on); }
  void setClassOverriden(bool on) { setFlag(kClassOverride, on); }
  void setAssocPntOverriden(bool on) { setFlag(kAssocPointOverride, on); }

  bool getDimensionTerminatorCellFlag() const { return m_dimensionTerminatorCell; }
  void setDimensionTerminatorCellFlag(bool on) { m_dimensionTerminatorCell = on; }
  bool getPatternSharedCellFlag() const { return m_patternSharedCell; }
  void setPatternSharedCellFlag(bool on) { m_patternSharedCell = on; }

  ZaGePoint3d GetOrigin() const { return m_origin; }
  void SetOrigin(const ZaGePoint3d& origin) { m_origin = origin; }
  const ZaGeMatrix3d& GetTransformation() const { return m_transformation; }
  ZaGeExtents3d GetRange() const;
  void SetRange(const ZaGeExtents3d& range);
  /// The stored class bit map, not rebuilt from the definition.
  std::uint16_t GetNativeClassBitMap() const { return m_classBitMap; }
  /// The class bits of the instance and of its definition's elements
  /// (nested cells and instances with theirs), rebuilt and stored; the
  /// stored map when the definition is not known yet.
  std::uint16_t GetClassBitMap();
  void SetClassBitMap(std::uint16_t bits) { m_classBitMap = bits; }
  /// The length of column 0, 1 or 2 of the transformation into `scale`;
  /// eInvalidInput for a null pointer.
  Dgn8::Error GetScaleX(double* scale) const { return columnLength(0, scale); }
  Dgn8::Error GetScaleY(double* scale) const { return columnLength(1, scale); }
  Dgn8::Error GetScaleZ(double* scale) const { return columnLength(2, scale); }
  /// Gives that axis of the transformation the length `scale` (negative
  /// and zero too), keeping its direction and the other axes; an axis too
  /// short to normalize goes to the geometry error hook.
  Dgn8::Error SetScaleX(double scale) { return setColumnLength(0, scale); }
  Dgn8::Error SetScaleY(double scale) { return setColumnLength(1, scale); }
  Dgn8::Error SetScaleZ(double scale) { return setColumnLength(2, scale); }

  /// The clip boundary of the first boundary clip linkage, placed by the
  /// instance's transformation and origin: the points into `boundary`, or
  /// with `extended` the loops (the first count as it is, the later ones
  /// negated) and their points into `extendedBoundary`. False, nothing
  /// written, without a linkage or with a damaged one.
  bool getBoundaryClip(ZaGiClipBoundary& boundary, ZaGiExtendedClipBoundary& extendedBoundary,
                       bool extended) const;
  /// Replaces the boundary clip linkages by one holding `boundary` taken
  /// back into the definition's plane: one loop, its placement undone.
  void setBoundaryClip(const ZaGiClipBoundary& boundary);
  /// Pushes the clip boundary on the draw's geometry; true when it did
  /// (the caller pops it after drawing).
  bool setBoundaryClip(ZaGiWorldDraw* draw) const;

  /// The annotation scale and the instance's own use flag: once set, the
  /// values set; before, those of the first annotation cell XAttribute
  /// (0x57020000: the scale as a double; its presence sets the flag),
  /// else 1.0 and false.
  double getAnnotationScale() const;
  bool getUseAnnotationScaleFlag() const;
  /// Only a scale above 0 is taken; it sets the use flag. The XAttribute
  /// follows at once.
  void setAnnotationScale(double scale);
  void setUseAnnotationScaleFlag(bool on);

  std::int32_t m_reserved = 0;
  std::uint16_t m_overrideFlags = 0;
  std::uint16_t m_classBitMap = 1;
  ZaGePoint3d m_rangeLow{1e20, 1e20, 1e20}, m_rangeHigh{-1e20, -1e20, -1e20};
  ZaGeMatrix3d m_transformation;
  ZaGePoint3d m_origin;
  /// Never filed: the id of the definition last resolved, and a definition
  /// given to an instance outside a database (held, as it has no id).
  ZaDgElementId m_definitionId;
  ZaDgElementPtr m_definition;

 private:
  Dgn8::Bool hasFlag(std::uint16_t bit) const { return (m_overrideFlags & bit) ? 1 : 0; }
  Dgn8::Error setFlag(std::uint16_t bit, bool on);
  Dgn8::Error columnLength(int column, double* length) const;
  Dgn8::Error setColumnLength(int column, double length);

  /// The first annotation cell XAttribute's scale; false without one.
  bool readAnnotationScale(double& scale) const;
  /// Replaces the annotation cell XAttributes by one of the scale when
  /// the flag is set.
  void saveAnnotationScale();

  bool m_annotationScaleLoaded = false;
  bool m_useAnnotationScale = false;
  double m_annotationScale = 1.0;
  // In memory only: set for instances that draw dimension terminators and
  // pattern cells.
  bool m_dimensionTerminatorCell = false;
  bool m_patternSharedCell = false;
};

// ----- Cell headers -----
template <class Record, int Dim>
class ZaDgCellHeaderBody : public ZaDgGraphicsElement, public ZaDgTransformable {
 public:
  using ZaDgGraphicsElement::ZaDgGraphicsElement;
  Record* cell() const { return static_cast<Record*>(m_pImpl); }
  ZaString getName() const { return m_pImpl->getStringLinkage(1); }
  void setName(const ZaString& name);
  ZaGePoint3d getOrigin() const { return cell()->m_origin; }
  const ZaGeMatrix3d& getTransformation() const { return cell()->m_transformation; }
  /// Adds a member (needs write access).
  void add(ZaDgElement* child);
  /// The members, in order.
  std::vector<ZaDgElementId> children() const;
  /// Moves the members, the origin and the transformation.
  ZaResult transformBy(const ZaGeMatrix3d& m) override;
  ZaResult getGeomExtents(ZaGeExtents3d& extents) const override;
  /// Appends a copy of each graphic member (nested members copied with
  /// them), taking the cell's colour, line style and weight where a member
  /// has "by cell"; an OLE frame gives eCannotExplodeEntity and nothing.
  ZaResult explode(ZaArray<ZaRxObjectPtr>& out) const;
  /// A polygon with holes: the cell's H bit is set and its members are
  /// closed boundaries (shapes, complex shapes, ellipses), the first the
  /// outer one and the others holes. Decided once and kept.
  bool isPolygonWithHoles() const;
  /// The cell is an ordinary cell from now on (its members could not be
  /// drawn as one area).
  void resetHoleFlag() const { cell()->m_groupedHole = 0; }

 protected:
  bool subWorldDraw(ZaGiWorldDraw* draw) const override;
};

class ZaDgCellHeader2d : public ZaDgCellHeaderBody<ECell2D, 2> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgCellHeader2d);
  ZaDgCellHeader2d();
  explicit ZaDgCellHeader2d(ZaDgElementImpl* record) : ZaDgCellHeaderBody(record) {}
  ZaDgElementPtr convertTo3d() const;
};

class ZaDgCellHeader3d : public ZaDgCellHeaderBody<ECell3D, 3> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgCellHeader3d);
  ZaDgCellHeader3d();
  explicit ZaDgCellHeader3d(ZaDgElementImpl* record) : ZaDgCellHeaderBody(record) {}
  ZaDgElementPtr convertTo2d() const;
};

/// Cells marked as annotation (bit 0 of the cell flags) and associative
/// regions: cell headers of their own class, created with their record.
#define ZA_DG_DECLARE_CELL_CLASS(ClassName, Parent)                                  \
  class ClassName : public Parent {                                                \
   public:                                                                         \
    ZA_DG_DECLARE_ELEMENT_MEMBERS(ClassName);                                      \
    ClassName();                                                                   \
    explicit ClassName(ZaDgElementImpl* record) : Parent(record) {}                \
  };
ZA_DG_DECLARE_CELL_CLASS(ZaDgAnnotationCellHeader2d, ZaDgCellHeader2d)
ZA_DG_DECLARE_CELL_CLASS(ZaDgAnnotationCellHeader3d, ZaDgCellHeader3d)
ZA_DG_DECLARE_CELL_CLASS(ZaDgAssocRegion2d, ZaDgCellHeader2d)
ZA_DG_DECLARE_CELL_CLASS(ZaDgAssocRegion3d, ZaDgCellHeader3d)

// ----- Shared cells -----
class ZaDgSharedCellDefinition : public ZaDgGraphicsElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgSharedCellDefinition);
  ZaDgSharedCellDefinition();
  explicit ZaDgSharedCellDefinition(ZaDgElementImpl* record) : ZaDgGraphicsElement(record) {}
  ESharedCellDef* definition() const { return static_cast<ESharedCellDef*>(m_pImpl); }
  ZaString getName() const { return m_pImpl->getStringLinkage(1); }
  void setName(const ZaString& name);
  ZaString getDescription() const { return m_pImpl->getStringLinkage(2); }
  ZaGePoint3d getOrigin() const { return definition()->m_origin; }
  void add(ZaDgElement* child);
  std::vector<ZaDgElementId> children() const;
  ZaResult getGeomExtents(ZaGeExtents3d& extents) const override;

 protected:
  /// The members, in order (a definition drawn inside itself draws
  /// nothing the second time).
  bool subWorldDraw(ZaGiWorldDraw* draw) const override;
};

class ZaDgSharedCellReference : public ZaDgGraphicsElement, public ZaDgTransformable {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgSharedCellReference);
  ZaDgSharedCellReference();
  explicit ZaDgSharedCellReference(ZaDgElementImpl* record) : ZaDgGraphicsElement(record) {}
  ESharedCellInst* instance() const { return static_cast<ESharedCellInst*>(m_pImpl); }
  /// The name of the definition it places.
  ZaString getDefinitionName() const { return m_pImpl->getStringLinkage(1); }
  void setDefinitionName(const ZaString& name);
  /// The definition: the root of its dependency linkage (application id
  /// 10006), else the definition of that name in the database's shared
  /// cell definition table; null when there is none (an
  /// instance whose link names itself or another kind has none).
  ZaDgElementId getDefinitionId() const;
  /// The definition to draw when the instance is not in a database.
  void setDefinition(ZaDgSharedCellDefinition* definition);
  /// translation(origin) × transformation × translation(−definition origin).
  ZaGeMatrix3d getPlacement(const ZaGePoint3d& definitionOrigin) const;

  // The override flags; the setters need write access.
  bool getLevelOverrideFlag() const { return instance()->IsLevelOverridden() == 1; }
  bool getColorOverrideFlag() const { return instance()->IsColorOverridden() == 1; }
  bool getStyleOverrideFlag() const { return instance()->IsLineStyleOverridden() == 1; }
  bool getWeightOverrideFlag() const { return instance()->IsLineWeightOverridden() == 1; }
  bool getRelativeOverrideFlag() const { return instance()->isRelativeOverriden(); }
  bool getClassOverrideFlag() const { return instance()->isClassOverriden(); }
  bool getAssociativePointOverrideFlag() const { return instance()->isAssocPntOverriden(); }
  /// The class bit map rebuilt from the definition.
  std::uint16_t getClassMap() const;
  /// Stores the map as it is (no write check).
  void setClassMap(std::uint16_t bits) { instance()->SetClassBitMap(bits); }
  /// The instance's flag, when its definition (if found) may be
  /// annotation-scaled.
  bool getUseAnnotationScaleFlag() const;
  /// Turns annotation scaling on with `scale`, or off (scale 1.0); the
  /// override flags' bit 7 follows. Needs write access unless nothing
  /// changes.
  void setUseAnnotationScaleFlag(bool on, double scale = 1.0);
  /// The instance's scale; a scale within 1e-10 of 0 reads as 1.0.
  double getAnnotationScale() const;
  /// Appends one new cell (3D when the instance is) named as the
  /// definition, in the instance's class and symbology, holding copies of
  /// the definition's graphic elements placed as the instance draws them:
  /// "by cell" symbology and the overridden values become the instance's,
  /// and nested instances take its override flags. Nothing without a
  /// definition.
  ZaResult explode(ZaArray<ZaRxObjectPtr>& out) const;
  void setLevelOverrideFlag(bool on);
  void setColorOverrideFlag(bool on);
  void setStyleOverrideFlag(bool on);
  void setWeightOverrideFlag(bool on);
  void setRelativeOverrideFlag(bool on);
  void setClassOverrideFlag(bool on);
  void setAssociativePointOverrideFlag(bool on);
  /// The clip boundary as one list of points placed in the model; false
  /// without one.
  bool getClipBoundary(ZaGiClipBoundary& boundary) const;
  /// Stores `boundary` as the instance's clip (needs write access).
  void setClipBoundary(const ZaGiClipBoundary& boundary);
  /// Whether the instance draws: a class bit map not 0, the reserved word
  /// 0 and not invisible.
  bool allowToDraw() const;
  ZaResult transformBy(const ZaGeMatrix3d& m) override;
  ZaResult getGeomExtents(ZaGeExtents3d& extents) const override;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  bool subWorldDraw(ZaGiWorldDraw* draw) const override;

 private:
  ZaSmartPtr<ZaDgSharedCellDefinition> definitionObject() const;
};

/// Registration in the module's fixed order (cell headers before the
/// design-file header, shared cells after it) and removal.
void zadgInitCellClassesBeforeHeader();
void zadgInitCellClassesAfterHeader();
void zadgUninitCellClassesAfterHeader();
void zadgUninitCellClassesBeforeHeader();
