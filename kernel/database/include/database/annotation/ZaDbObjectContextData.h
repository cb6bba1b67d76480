// Context data: the values one drawing object uses under one object
// context. An annotative block reference keeps one block reference data
// object per annotation scale, filed as an object of its own:
//
//   0 ACDB_BLKREFOBJECTCONTEXTDATA_CLASS ... 100 AcDbObjectContextData
//   70 4  290 1  100 AcDbAnnotScaleObjectContextData  340 <scale entry>
//   50 0.0  10 2.0 3.0 0.0  41 1.0  42 1.0  43 1.0
#pragma once

#include <cstdint>

#include "database/object/ZaDbObject.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeScale3d.h"

class ZaDbObjectContext;

/// The record of all context data: class version, the flags and the
/// cached context (never filed).
class ZaDbObjectContextDataImpl : public ZaDbObjectImpl {
 public:
  /// Files older than R2000 keep the data only as round-trip data.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbObjectImpl::composeForLoad;
  /// The context-data fields alone (the in-memory filers add the
  /// extension-dictionary flag).
  virtual ZaResult dwgInContextData(ZaDbDwgFiler* filer);
  virtual void dwgOutContextData(ZaDbDwgFiler* filer) const;

  std::int16_t m_version = 3;
  bool m_fileToExtDict = true;
  bool m_modified = false;
  bool m_default = false;
  ZaSmartPtr<ZaDbObjectContext> m_context;
};

/// Data of one annotation scale: the scale list entry it belongs to.
class ZaDbAnnotScaleObjectContextDataImpl : public ZaDbObjectContextDataImpl {
 public:
  /// Finds the context of the scale entry again after a load.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  ZaResult dwgInContextData(ZaDbDwgFiler* filer) override;
  void dwgOutContextData(ZaDbDwgFiler* filer) const override;
  /// The context of the scale entry through the database's annotation
  /// scale collection; null when any link is missing.
  ZaSmartPtr<ZaDbObjectContext> lookUpContext() const;

  ZaDbObjectId m_scaleId;
};

/// A block reference's placement under one annotation scale.
class ZaDbBlkRefObjectContextDataImpl : public ZaDbAnnotScaleObjectContextDataImpl {
 public:
  ZaResult dwgInContextData(ZaDbDwgFiler* filer) override;
  void dwgOutContextData(ZaDbDwgFiler* filer) const override;

  ZaGePoint3d m_position;
  double m_rotation = 0.0;
  ZaGeScale3d m_scale;
};

/// The abstract context data object. Flag getters need read access,
/// setters write access; the context itself is a cache without checks.
class ZaDbObjectContextData : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbObjectContextData);
  virtual ZaResult dwgInContextData(ZaDbDwgFiler* filer);
  virtual ZaResult dwgOutContextData(ZaDbDwgFiler* filer) const;
  /// The stored context, without a new reference.
  virtual ZaDbObjectContext* context() const;
  /// Whether the data's context has the unique identifier of `context`.
  virtual bool matchesContext(const ZaDbObjectContext& context) const;
  virtual void setContext(const ZaDbObjectContext& context);
  virtual void setContextToNull();

  bool isDefaultContextData() const;
  void setIsDefault(bool value);
  bool fileToExtensionDictionary() const;
  void setFileToExtensionDictionary(bool value);
  bool isModified() const;
  void setModified(bool value);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// Writes the class version as 4 for files after R2007, else at most 3,
  /// and keeps the version written.
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;

 protected:
  explicit ZaDbObjectContextData(ZaDbObjectContextDataImpl* impl) : ZaDbObject(impl) {}
  ZaDbObjectContextDataImpl* dataImpl() const {
    return static_cast<ZaDbObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

/// Context data of an annotation scale.
class ZaDbAnnotScaleObjectContextData : public ZaDbObjectContextData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAnnotScaleObjectContextData);
  ZaDbAnnotScaleObjectContextData() : ZaDbObjectContextData(new ZaDbAnnotScaleObjectContextDataImpl) {}
  /// Needs read access; without a stored context, the scale entry's
  /// context is looked up and stored (null when there is none).
  ZaDbObjectContext* context() const override;
  /// Stores the context and binds the data to its scale entry.
  void setContext(const ZaDbObjectContext& context) override;
  /// The entry's paper over drawing units; eNullObjectPointer (scale
  /// unchanged) when the entry does not open, ZaError_NotThatKindOfClass
  /// when it is no scale entry.
  virtual ZaResult getScale(double& scale) const;
  ZaDbObjectId scaleId() const;

  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// eBadDxfSequence when the section does not start with group 340.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;

 protected:
  explicit ZaDbAnnotScaleObjectContextData(ZaDbAnnotScaleObjectContextDataImpl* impl)
      : ZaDbObjectContextData(impl) {}
  ZaDbAnnotScaleObjectContextDataImpl* scaleDataImpl() const {
    return static_cast<ZaDbAnnotScaleObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

/// A block reference's position, rotation and scale under one annotation
/// scale. No setter checks its value.
class ZaDbBlkRefObjectContextData : public ZaDbAnnotScaleObjectContextData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBlkRefObjectContextData);
  ZaDbBlkRefObjectContextData() : ZaDbAnnotScaleObjectContextData(new ZaDbBlkRefObjectContextDataImpl) {}
  virtual ZaGePoint3d positionInEcs() const;
  virtual double rotation() const;
  virtual ZaGeScale3d scaleFactors() const;
  virtual void setPositionInEcs(const ZaGePoint3d& position);
  virtual void setRotation(double rotation);
  virtual void setScaleFactors(const ZaGeScale3d& scale);
  /// From data of this class: the whole object; from a block reference:
  /// its own placement; from anything else: nothing.
  void copyFrom(const ZaRxObject* source) override;

  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;

 private:
  ZaDbBlkRefObjectContextDataImpl* blkImpl() const {
    return static_cast<ZaDbBlkRefObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};
