// The dimension entity base: definition point, text, dimension plane, the
// dimension style with the dimension's own variable overrides, and the
// anonymous block that holds the drawn dimension, drawn at the
// dimension's block transform.
#pragma once

#include <cstdint>
#include <vector>

#include "entities/curves/ZaDbCurve.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/object/ZaDbObjectReactor.h"
#include "entities/text/ZaDbTextEnums.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeScale3d.h"

class ZaAnsiString;

class ZaDbBlockTableRecord;
class ZaDbMText;
class ZaDbDimensionObjectContextData;
class ZaAuditInfo;
class ZaDbDimension;
class ZaResBuf;

/// The fields every dimension shares.
class ZaCmColor;

class ZaDbDimensionImpl : public ZaDbEntityImpl {
 public:
  /// The definition point (DXF group 10) as seen for the per-scale data
  /// `data`; the origin here, the kinds that keep it per scale answer.
  virtual ZaGePoint3d getDimLineDefPt(const ZaDbObjectContextData*) const { return ZaGePoint3d::kOrigin; }
  /// Stores the definition point for the per-scale data `data`; nothing
  /// here.
  virtual void setDimLineDefPt(ZaDbObjectContextData*, const ZaGePoint3d&) {}
  /// The kind code carried in the low bits of DXF group 70.
  virtual int getDimTypeFlag() const { return 0; }
  /// Moves the members every dimension has by `xform`: definition point,
  /// normal, text position with the elevation, the horizontal rotation
  /// when `turnHorizontal`, the block insertion of a dimension outside a
  /// drawing, and each annotation
  /// scale's data; a matrix that scales an axis drops the measurement
  /// (-1). The kinds move their own points after this.
  virtual ZaResult transformBy(ZaDbDimension* dim, const ZaGeMatrix3d& xform, bool turnHorizontal);
  /// The block insertion of a dimension outside a drawing taken from the
  /// transformed insertion `placed`.
  void setBlockPlacement(const ZaGeMatrix3d& placed);
  /// Puts the definition point on `elevation` and stores it; the kinds
  /// bring their own points along. `toPlane` and `toWorld` are the
  /// dimension plane's matrices.
  virtual void setElevation(double elevation, const ZaGeMatrix3d& toPlane, const ZaGeMatrix3d& toWorld);
  /// `p` (world) moved onto `elevation` of the plane: its plane x and y kept.
  static void recomputeElevation(ZaGePoint3d& p, double elevation, const ZaGeMatrix3d& toPlane,
                                 const ZaGeMatrix3d& toWorld);
  /// The values of the per-scale data `data` become the dimension's: block,
  /// text placement and rotation, arrow flips, and each fit variable the
  /// data overrides as an override of the dimension.
  void copyFromContextData(ZaDbObject* object, ZaDbObjectContextData* data,
                           ZaDbObjectContextData* defaultData) override;
  /// Block rotation, oblique angle and text rotation beyond 1e10 are set
  /// to 0; a text style (DIMTXSTY) that is null or opens no text style
  /// becomes the drawing's standard one, as an override.
  void audit(ZaAuditInfo* info) override;
  /// For R2000 and R2004 files, the properties those records cannot hold go
  /// into extended data first (see ZaDbDimensionRoundTrip.cpp).
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// Writes each such property that differs from the style.
  static void writeRoundTripItems(ZaDbDimension* dim);
  /// Reads the properties back and removes their extended data.
  static void readRoundTripItems(ZaDbDimension* dim);
  /// The user text of an older file decoded again where its fonts use
  /// another code page (the effective DIMTXSTY, else the standard style).
  static void correctTextCoding(ZaDbDimension* dim);
  /// The user text in the drawing's code page, as files before R2007 keep
  /// it (the style as for correctTextCoding); empty for an empty text.
  static ZaAnsiString getAnsiText(const ZaDbDimension* dim);
  /// The block of `data` (the dimension's own without): for a resident
  /// dimension the block its id names, else the block `data` holds
  /// outside the drawing. With `recompute` a missing block is recomputed
  /// (forced) and looked up again.
  static ZaSmartPtr<ZaDbBlockTableRecord> getDimBlock(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data,
                                                      bool recompute);
  /// Adds a new "*D" block to the drawing's block table and marks it
  /// referenced. While the drawing is being read, anonymous names are not
  /// numbered by the table, so the block takes the first free "*D<n>".
  static ZaDbObjectId addDimBlock(ZaDbDatabase* db, ZaDbBlockTableRecord* block);
  /// A style that is null or erased becomes the drawing's DIMSTYLE, and
  /// the drawing's current dimension variables become the dimension's
  /// overrides where they differ from that style's.
  static void updateDimStyle(ZaDbDimension* dim);
  /// Adds (or removes) `dim` as a persistent reactor of `style`; a style
  /// that does not open for write is left alone.
  static void linkStyleReactor(const ZaDbObjectId& style, const ZaDbObjectId& dim, bool add);
  /// A change of the dimension after its last recompute in this opening
  /// makes the block stale again (see subClose).
  void setModified(bool value) override;
  /// Set once a recompute ran in this opening, cleared by a later change
  /// and when the dimension closes: the close does not recompute again.
  bool m_blockCurrent = false;
  bool m_recomputing = false;
  /// Rebuilds the blocks through the class's recompute extension when
  /// `force` and the dimension is open for write, or when its graphics
  /// changed (not under undo, not erased): each annotation scale's data
  /// gets its block (the default one's becomes the dimension's, with its
  /// values), else the dimension's own block is rebuilt. Without an
  /// extension nothing happens.
  void recomputeDimBlock(ZaDbDimension* dim, bool force);

  ZaDbObjectId m_dimStyle;
  ZaDbObjectId m_dimBlock;
  ZaGePoint3d m_defPoint;
  ZaGePoint2d m_blockPosition;
  ZaString m_text;
  double m_horizontalRotation = 0.0;
  double m_textRotation = 0.0;
  ZaGeVector3d m_normal = ZaGeVector3d::kZAxis;
  ZaGeScale3d m_blockScale;
  double m_blockRotation = 0.0;
  double m_measurement = -1.0;
  std::int32_t m_lineSpacingStyle = 1;
  double m_lineSpacingFactor = 1.0;
  std::int32_t m_attachment = 5;
  double m_oblique = 0.0;
  bool m_userTextPosition = false;
  bool m_singleBlockReference = true;
  bool m_ordinateXAxis = false;
  bool m_flipArrow1 = false;
  bool m_flipArrow2 = false;
  /// x, y in the dimension plane; z is the elevation.
  ZaGePoint3d m_textPosition;
  std::uint8_t m_version = 0;

  // Properties kept in the dimension's extended data, each under its own
  // application (see ZaDbDimensionXData.cpp).
  static bool jogSymbolOn(const ZaDbDimension* dim);
  /// Switches bit 0 of the jog flags; switching on without a position
  /// stores `defaultPosition`.
  static void setJogSymbolOn(ZaDbDimension* dim, bool on, const ZaGePoint3d& defaultPosition);
  static ZaGePoint3d jogSymbolPosition(const ZaDbDimension* dim);
  /// Stores the position and marks it set by the user.
  static void setJogSymbolPosition(ZaDbDimension* dim, const ZaGePoint3d& position);
  static bool jogSymbolUserDefPos(const ZaDbDimension* dim);
  /// Changes an existing flag only; creates nothing.
  static void setJogSymbolUserDefPos(ZaDbDimension* dim, bool on);
  /// -1.0 when absent; a negative stored height reads as 0.0.
  static double jogSymbolHeight(const ZaDbObject* object);
  static void setJogSymbolHeight(ZaDbObject* object, double height);
  /// DIMBREAK of a dimension style record (its getDIMBREAK); 0.125 for
  /// another object. The setter does nothing for another object.
  static double dimBreak(const ZaDbObject* styleRecord);
  static void setDimBreak(ZaDbObject* styleRecord, double size);
  static bool extArcOn(const ZaDbDimension* dim);
  static void setExtArcOn(ZaDbDimension* dim, bool on);
  /// The radial extension arc is on when its flag is present at all.
  static bool extArcOnRadial(const ZaDbDimension* dim);
  static double extArcStartAngle(const ZaDbDimension* dim);
  static void setExtArcStartAngle(ZaDbDimension* dim, double angle);
  static double extArcEndAngle(const ZaDbDimension* dim);
  static void setExtArcEndAngle(ZaDbDimension* dim, double angle);
  /// The dimension's own value; absent: its style's DIMTALN (false
  /// without a style or when it does not open as one).
  static bool getDimTALN(const ZaDbDimension* dim);
  static void setDimTALN(ZaDbDimension* dim, bool on);
  /// The size of the text as laid out in the dimension block.
  double m_textDefinedWidth = 0.0;
  double m_textDefinedHeight = 0.0;
  bool m_dynamicDimension = false;
  bool m_participatesInOpm = true;
  /// Names read before their records existed, resolved on first use.
  ZaString m_pendingBlockName;
  ZaString m_pendingStyleName;
};

/// One dimension-variable override: the variable and its value.
struct ZaDbDimOverride {
  const ZaDbDimVarDesc* var;
  ZaDbDimVarValue value;
};

/// The value group after the 1070 group holding `marker` in an extended
/// data chain (from its 1001 group); null when absent or when a marker
/// position before it holds no 16-bit integer.
ZaSmartPtr<ZaResBuf> findDimXdataValue(const ZaResBuf* chain, int marker);

/// The process-wide switch of dimension breaks (on at start).
void zadbSetEnableDimensionBreak(bool on);
bool zadbIsEnableDimensionBreak();

/// Base of every dimension; not created by class name.
class ZaDbDimension : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDimension);

  ZaGePoint3d textPosition() const;
  void setTextPosition(const ZaGePoint3d& world);
  bool isUsingDefaultTextPosition() const;
  void useSetTextPosition();
  void useDefaultTextPosition();
  double textRotation() const;
  void setTextRotation(double angle);
  double horizontalRotation() const;
  void setHorizontalRotation(double angle);
  ZaGeVector3d normal() const;
  void setNormal(const ZaGeVector3d& normal);
  double elevation() const;
  /// Moves the definition points onto `elevation` of the dimension plane.
  void setElevation(double elevation);
  ZaString dimensionText() const;
  void setDimensionText(const ZaString& text);
  std::int32_t textAttachment() const;
  void setTextAttachment(std::int32_t attachment);
  /// The line spacing of the dimension's MText.
  ZaDb::LineSpacingStyle textLineSpacingStyle() const;
  void setTextLineSpacingStyle(ZaDb::LineSpacingStyle style);
  double textLineSpacingFactor() const;
  void setTextLineSpacingFactor(double factor);
  /// The stored measurement, -1 until measured.
  double getMeasurement() const;
  /// The stored measurement; a negative one is measured first through the
  /// recompute extension (the dimension must then be open for write) and
  /// stays negative without one.
  double measurement();
  /// The recompute extension's text of `value` under `format`; without an
  /// extension `out` is left as it is.
  void formatMeasurement(ZaString& out, double value, const ZaString& format);
  /// Rebuilds the block (see ZaDbDimensionImpl::recomputeDimBlock); a
  /// dynamic constraint dimension keeps its block.
  void recomputeDimBlock(bool force = true);
  bool arrowFirstIsFlipped() const;
  bool arrowSecondIsFlipped() const;
  void setArrowFirstIsFlipped(bool flipped);
  void setArrowSecondIsFlipped(bool flipped);
  /// DIMTFILL, with DIMTFILLCLR in `color`.
  std::int16_t getBgrndTxtColor(ZaCmColor& color) const;
  /// Overrides DIMTFILL with `fill`, then DIMTFILLCLR with `color`.
  void setBgrndTxtColor(const ZaCmColor& color, std::uint16_t fill);
  /// DIMFXLON and DIMFXL, effective value and override.
  bool getExtLineFixLenEnable() const;
  void setExtLineFixLenEnable(bool on);
  double getExtLineFixLen() const;
  void setExtLineFixLen(double length);
  /// DIMLTYPE, DIMLTEX1 and DIMLTEX2: the override, else the style's.
  ZaDbObjectId getDimLinetype() const;
  void setDimLinetype(const ZaDbObjectId& id);
  ZaDbObjectId getDimExt1Linetype() const;
  void setDimExt1Linetype(const ZaDbObjectId& id);
  ZaDbObjectId getDimExt2Linetype() const;
  void setDimExt2Linetype(const ZaDbObjectId& id);

  /// The style; a name read before the style existed is looked up first.
  ZaDbObjectId dimensionStyle() const;
  void setDimensionStyle(const ZaDbObjectId& id);
  /// The dimension block; a name read before the block existed is looked
  /// up first.
  ZaDbObjectId dimBlockId() const;
  void setDimBlockId(const ZaDbObjectId& id, bool singleReference = true);
  /// The block for the recompute to fill (open for write): the
  /// dimension's own (unerased when erased), or a new "*D" block of the
  /// drawing's block table when it has none or shares it. Other modes open
  /// the block for read. Outside a drawing the block opened for read, if
  /// any (no block is held outside a drawing).
  ZaSmartPtr<ZaDbBlockTableRecord> dimBlock(ZaDb::OpenMode mode);
  bool isSingleDimBlockReference() const;
  ZaGePoint3d dimBlockPosition() const;
  void setDimBlockPosition(const ZaGePoint3d& world);
  double dimBlockRotation() const;
  void setDimBlockRotation(double angle);
  ZaGeScale3d dimBlockScale() const;
  void setDimBlockScale(const ZaGeScale3d& scale);
  /// planeToWorld(normal) * translation(block position, elevation) *
  /// scaling(block scale) * rotation(block rotation about z).
  ZaGeMatrix3d dimBlockTransform() const;

  /// Inspection marking, in the extended data: on only for the value 1;
  /// switching on without frame flags stores the frame flags 1.
  bool inspection() const;
  void setInspection(bool on);
  std::int16_t inspectionFrame() const;
  void setInspectionFrame(std::int16_t flags);
  ZaString inspectionLabel() const;
  void setInspectionLabel(const ZaString& label);
  ZaString inspectionRate() const;
  void setInspectionRate(const ZaString& rate);
  bool getDIMTALN() const;
  void setDIMTALN(bool on);

  /// The size of the text as laid out in the dimension block.
  void resetTextDefinedSize();
  void setTextDefinedSize(double width, double height);
  void textDefinedSize(double& width, double& height) const;
  bool isDynamicDimension() const;
  void setDynamicDimension(bool on);
  /// Not access-checked.
  bool shouldParticipateInOPM() const;
  void setShouldParticipateInOPM(bool on);
  /// A constraint: one of the persistent reactors (opened for read; a
  /// proxy by its original class) is an associative dependency.
  virtual bool isConstraintObject() const;
  /// The first out value as above, the others false; eNotImplementedYet.
  ZaResult isConstraintObject(bool& isConstraint, bool& hasExpression, bool& isReference) const;
  /// A dynamic constraint: the dimension lies on the constraints layer.
  bool isConstraintDynamic() const;
  /// Moves the dimension to the constraints layer (made when missing),
  /// whatever the argument; eNotInDatabase outside a database.
  ZaResult setConstraintDynamic(bool on);
  /// Removes the text field ("TEXT"), if any.
  void removeTextField();
  /// Gives `mtext` a copy of the dimension's text field (with copies of its
  /// children); ZaError(eInvalidInput) when the dimension has none.
  void fieldToMText(ZaSmartPtr<ZaDbMText>& mtext);
  /// Takes a copy of the MText's text field; the dimension text becomes its
  /// evaluated text. ZaError(eInvalidInput) when the MText has no fields.
  void fieldFromMText(ZaSmartPtr<ZaDbMText>& mtext);

  /// The overrides kept in the extended data, in stored order.
  std::vector<ZaDbDimOverride> dimVarOverrides() const;
  /// Adds or replaces the override of the variable of group `code`;
  /// eInvalidInput for an unknown code.
  ZaResult setDimVarOverride(int code, const ZaDbDimVarValue& value);
  /// Removes the override of `code`, if any.
  void removeDimVarOverride(int code);
  /// Fills `record` (open for write) with the variables of the dimension's
  /// style (the drawing's standard style when it names none; the record's
  /// own when the style does not open), its overrides applied. An override
  /// whose value does not fit its variable is skipped and told to the host;
  /// the result is then eInvalidDimStyleResBufData.
  ZaResult getDimstyleData(ZaDbDimStyleTableRecord* record) const;
  /// The overrides become the variables in which `record` differs from the
  /// dimension's style, in the order of the variables; the style must open
  /// (its open error otherwise, nothing changed).
  void setDimstyleData(const ZaDbDimStyleTableRecord* record);
  /// The effective value, as the database's typed getters give it
  /// (`zaDbEffectiveDimVar`): the override, else the style's (the drawing's
  /// standard style when the dimension's opens none), else the default of
  /// the drawing's measurement system.
  ZaDbDimVarValue dimVar(int code) const;
  /// Drops overrides of unknown variables or with a value of the wrong
  /// type, telling the host for each; returns how many were dropped.
  int dropBadDimVarOverrides();

  /// The drawing's current dimension style (DIMSTYLE).
  void subSetDatabaseDefaults(ZaDbDatabase* db, bool doSubents) override;
  bool isPlanar() const override { return true; }
  ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const;
  /// A matrix that is not a uniform scale with right angles gives
  /// eCannotScaleNonUniformly and changes nothing; a scale marks the
  /// measurement for a recompute (-1); two-point breaks move along.
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  /// A moved clone outside the drawing, for any matrix; its horizontal
  /// rotation turns with the matrix (it stays in place for subTransformBy).
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;
  /// The entities of the dimension block moved by the block transform
  /// (those that refuse a transformed copy in the pieces of their own
  /// explode); the definition points of the block are left out.
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;
  /// The plane of the dimension: planeToWorld of its normal.
  ZaGeMatrix3d getEcs() const override;
  /// The dimension block's transform.
  ZaResult subGetCompoundObjectTransform(ZaGeMatrix3d& m) const override;
  /// The extents drawn, after a stale block is brought up to date.
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  /// A changed dimension closing (not while loading, under undo or with
  /// its ids in flux, not erased) recomputes its block.
  void subClose() override;
  /// An annotative dimension: the block of the viewport's annotation
  /// scale (the dimension's own when that scale's data has none).
  void subViewportDraw(ZaGiViewportDraw* vd) const override;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// Drawings of older versions: the obsolete DIMUNIT (any version from
  /// R11) and DIMFIT (R14 and older) overrides become the variables that
  /// replaced them, where those differ, and are removed; drawings of R2004
  /// and older give back the properties kept in extended data.
  void composeForLoad(ZaDb::SaveType saveType, ZaDb::DwgVersion version, ZaAuditInfo* auditInfo) override;
  /// A copy made with its objects keeps its block to itself only when the
  /// block was cloned with it and the source had it to itself; otherwise
  /// its graphics are marked modified.
  void appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping) override;
  /// A clone into another drawing that already has a block of the name of
  /// this (named) dimension block gets no block instead.
  ZaSmartPtr<ZaDbObject> subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;
  /// A change of the dimension's style goes to the dimension's watcher.
  void modified(const ZaDbObject* object) override;
  /// The R12 record: base and kind groups in one section.
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  /// The R12 record: the base's groups, then the kind's points.
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  /// The whole record; then the overrides are checked
  /// (dropBadDimVarOverrides).
  ZaResult dxfIn(ZaDbDxfFiler* filer) override;

  ZaDbDimensionImpl* dimImpl() const { return static_cast<ZaDbDimensionImpl*>(entityImpl()); }

 protected:
  explicit ZaDbDimension(ZaDbDimensionImpl* impl);
  /// Reads one group of the kind's own fields; false when it has none.
  virtual bool readOwnGroup(ZaDbDxfFiler*, int) { return false; }
  /// The kind's point filed under DXF group `code`; null when none.
  virtual ZaGePoint3d* ownPoint(int) { return nullptr; }
  /// Writes the kind's own groups of the R12 record.
  virtual void writeOwnR12(ZaDbDxfFiler*) const {}

 private:
  void resolvePendingNames() const;
  ZaGePoint3d* coordinateOf(int code, ZaGePoint3d& blockPos);
};

/// The watcher of dimensions: a dimension whose style changed is recorded
/// as modified.
class ZaDbDimensionWatcherPE : public ZaDbEvalWatcherPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDimensionWatcherPE);
  void modified(ZaDbObject* watcher, const ZaDbObject* changed) override;
  /// Attaches the one watcher to the dimension class, or takes it off.
  static void attach();
  static void detach();
};
