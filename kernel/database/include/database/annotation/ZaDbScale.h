// Scale list entries ("SCALE"): a named ratio of paper units to drawing
// units kept in the database's scale list dictionary, and the default
// lists a new drawing starts with.
//
//   0 SCALE ... 100 AcDbScale  70 0  300 1:50  140 1.0  141 50.0  290 0
//
// is the entry "1:50", one paper unit for fifty drawing units (0.02).
#pragma once

#include "database/object/ZaDbObject.h"
#include "database/objects/ZaDbFields.h"

class ZaDbDatabase;

/// The record of a scale: what an entry keeps and what an annotation scale
/// context carries.
struct ZaDbAnnotationScaleImpl {
  ZaString m_name;
  double m_paperUnits = 1.0;
  double m_drawingUnits = 1.0;
  bool m_isUnitScale = false;
  bool m_isTemporary = true;
  ZaDbObjectId m_scaleId;
  /// Paper over drawing units; 0 when the drawing units are within 1e-10 of 0.
  double scale() const;
};

/// Record of a scale list entry; its scale is not temporary.
class ZaDbScaleImpl : public ZaDbObjectImpl {
 public:
  ZaDbScaleImpl() { m_scale.m_isTemporary = false; }
  /// R12 and older drop the entry; R13 and R14 too unless the host keeps
  /// round-trip data.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbObjectImpl::composeForLoad;
  ZaDbAnnotationScaleImpl m_scale;

  /// The fields, in the same order for DWG and DXF. A file's entry is never
  /// temporary: the flag is a hook, written as 0 and read by DWG alone.
  template <class Self, class V>
  static void fields(Self& r, V& v) {
    v.hook(ZaDbFieldDecl{"temporary", 70});
    v.string(ZaDbFieldDecl{"name", 300}, r.m_scale.m_name);
    v.real(ZaDbFieldDecl{"paperUnits", 140, 1.0}, r.m_scale.m_paperUnits);
    v.real(ZaDbFieldDecl{"drawingUnits", 141, 1.0}, r.m_scale.m_drawingUnits);
    v.boolean(ZaDbFieldDecl{"unitScale", 290}, r.m_scale.m_isUnitScale);
  }
};

/// A scale list entry. Getters need read access, setters write access.
class ZaDbScale : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbScale);
  ZaDbScale() : ZaDbObject(new ZaDbScaleImpl) {}

  ZaString scaleName() const;
  /// Renames; the same name changes nothing. A resident entry records the
  /// old name for undo and moves the contexts of both run-time collections
  /// to the new name.
  void setScaleName(const ZaString& name);
  double paperUnits() const;
  void setPaperUnits(double units);
  double drawingUnits() const;
  void setDrawingUnits(double units);
  bool isUnitScale() const;
  void setIsUnitScale(bool value);
  bool isTemporaryScale() const;
  void setIsTemporaryScale(bool value);
  double scale() const;

  /// Whether an entry of the scale list (made with the default list when
  /// missing) has `name`; with `newName`, also a name no entry has: the
  /// name, else the name with "(n)" or "_n" for the first free n.
  static bool nameExists(const ZaString& name, bool parenthesised, ZaString* newName, ZaDbDatabase* db);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// The rename record (0): the recorded name is set again.
  void applyPartialUndo(ZaDbDwgFiler* filer, ZaRxClass* cls) override;
  /// Erasing takes the entry's contexts out of both run-time collections
  /// (a current one gives way to CANNOSCALE); unerasing puts new ones in.
  ZaResult subErase(bool erasing) override;
  /// A clone joins the destination's scale list: onto an entry of the same
  /// units (reduced name, "_XREF" for external references), else under a
  /// free name and its source key (or an anonymous one), with its contexts.
  /// eInvalidOwnerObject for an owner that is no dictionary.
  void appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping) override;

 private:
  ZaDbScaleImpl* scaleImpl() const { return static_cast<ZaDbScaleImpl*>(ZaDbSystemInternals::getImpl(this)); }
};

/// Assigns the name when it differs, without checks or undo.
void zadbSetScaleNameOnly(ZaDbScale* scale, const ZaString& name);

/// Fills a missing or empty scale list with the default list of the
/// database's measurement (metric unless MEASUREMENT is 0); the first entry
/// is the unit scale. Each entry gets its contexts in both run-time
/// collections; the first one becomes CANNOSCALE.
void zadbInitializeAnnotationScales(ZaDbDatabase* db);
