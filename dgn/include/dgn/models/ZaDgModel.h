// DGN models: the model element, its record with the stored model header
// (type, flags, units, global origin), its two element lists and the lists
// of the view groups and named views that show it, and the reading of the
// header from a model's header chunk.
#pragma once

#include <cstdint>

#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaString.h"

class ZaDgChunk;
class ZaDgDatabase;

namespace Dgn8 {
/// One unit is denominator / numerator meters.
struct MeasureUnit {
  std::int32_t base = 1;
  std::int32_t system = 2;
  double numerator = 1.0;
  double denominator = 1.0;
  ZaString name;
};
}  // namespace Dgn8

class ZaDgModel : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgModel);
  enum Type : std::int32_t { kDesignModel = 0, kSheetModel = 1, kExtractionModel = 2, kDrawingModel = 3 };
  enum UnitBase : std::int32_t { kNone = 0, kMeter = 1 };
  enum UnitSystem : std::int32_t { kCustom = 0, kEnglish = 1, kMetric = 2 };
  /// One unit is denominator / numerator meters.
  struct UnitDescription {
    UnitBase m_base = kMeter;
    UnitSystem m_system = kMetric;
    double m_numerator = 1.0;
    double m_denominator = 1.0;
    ZaString m_name;
  };
  /// The kind of an auxiliary coordinate system.
  enum AcsType : std::int32_t {
    kGeographic = 0,
    kRectangular = 1,
    kCylindrical = 2,
    kSpherical = 3,
    kMilitaryGrid = 4,
    kMilitaryGridWGS84 = 5,
  };
  enum WorkingUnit : std::int32_t {
    kWuUnitOfResolution = 0,
    kWuStorageUnit = 1,
    kWuWorldUnit = 2,
    kWuMasterUnit = 3,
    kWuSubUnit = 4,
  };

  /// 1..8 decimal, 9..16 fractional (2 to 256), 17..24 exponential; 0 none.
  enum ZaDgUnitsAccuracy : std::int32_t {};
  enum ZaDgAngleFormat : std::int32_t { kAngle_D = 1, kAngle_DM = 2, kAngle_DMS = 3, kAngle_Gradian = 4, kAngle_Radian = 5 };
  /// 0..8 digits.
  enum ZaDgAngleAccuracy : std::int32_t {};

  explicit ZaDgModel(ZaDgElementImpl* record) : ZaDgElement(record) {}

  ZaString getName() const;
  void setName(const ZaString& name);
  ZaString getDescription() const;
  /// kDrawingModel for a design model flagged as drawing, else the stored type.
  Type getType() const;
  bool getModelIs3dFlag() const;
  void setModelIs3dFlag(bool is3d);
  std::uint32_t getEntryId() const;
  Dgn8::MeasureUnit getMasterUnit() const;
  Dgn8::MeasureUnit getSubUnit() const;
  Dgn8::MeasureUnit getStorageUnit() const;
  /// A base other than meter reads as none, a system other than English or
  /// metric as custom.
  void getMasterUnit(UnitDescription& unit) const;
  void getSubUnit(UnitDescription& unit) const;
  /// Throws ZaError(eInvalidInput), changing nothing, for a numerator or
  /// denominator that is negative or within 1e-20 of 0. A model working in
  /// the unit changed is switched to units of resolution meanwhile.
  void setMasterUnit(const UnitDescription& unit);
  void setSubUnit(const UnitDescription& unit);
  double getUorPerStorage() const;
  ZaGePoint3d getGlobalOrigin() const;
  WorkingUnit getWorkingUnit() const;
  /// From the header's format word (a combination it does not name gives 0).
  ZaDgUnitsAccuracy getWorkingUnitAccuracy() const;
  ZaDgAngleFormat getAngleFormat() const;
  ZaDgAngleAccuracy getAngleAccuracy() const;
  ZaResult setWorkingUnit(WorkingUnit unit);
  /// The factor from a distance in `from` to the same distance in `to`.
  double getMeasuresConversion(WorkingUnit from, WorkingUnit to) const;
  const ZaArray<ZaDgElementId>& graphicElementIds() const;
  const ZaArray<ZaDgElementId>& controlElementIds() const;
  ZaDgElementIteratorPtr createGraphicsElementsIterator(bool atBeginning = true, bool skipErased = true) const;
  ZaDgElementIteratorPtr createControlElementsIterator(bool atBeginning = true, bool skipErased = true) const;
  ZaDgElementIteratorPtr createViewGroupsIterator(bool atBeginning = true, bool skipErased = true) const;
  ZaDgElementIteratorPtr createNamedViewsIterator(bool atBeginning = true, bool skipErased = true) const;

  // Line-style scale. Each setter that changes what drawing contexts take
  // tells the model reactors through `giContextLinkedDataModified`.
  double getLinestyleScale() const;
  /// A change of 1e-10 or less stores the value and tells no one.
  void setLinestyleScale(double scale);
  /// The sheet's annotation scale (1 without the sheet linkage).
  double getAnnotationScale() const;
  bool getCompoundLineScaleFlag() const;
  void setCompoundLineScaleFlag(bool on);
  bool getAnnotationLineScaleFlag() const;
  void setAnnotationLineScaleFlag(bool on);
  /// Tells each model reactor, while it is still attached.
  void fireGiContextLinkedDataModified() const;

 private:
  void setModelFlag(std::uint32_t bit, bool on);
  void setUnit(Dgn8::MeasureUnit& stored, WorkingUnit unitKind, const UnitDescription& unit);
};
using ZaDgModelPtr = ZaSmartPtr<ZaDgModel>;

/// The model record: the stored header and the element lists.
class CDGModel : public ZaDgElementImpl {
 public:
  /// Handle of a model not yet added to a table or loaded.
  static constexpr std::uint64_t kUnassignedHandle = 0x6677889900112233ull;
  /// Chunk offset of the header element and the header element's size.
  static constexpr std::uint32_t kHeaderElementOffset = 4096;
  static constexpr std::uint32_t kHeaderElementSize = 500;

  CDGModel() = default;

  /// Name, kind, flags, units, global origin, handle and the linkages of a
  /// header chunk. eInvalidInput for a null chunk or one too short for the
  /// header element (the record then keeps what it had).
  virtual ZaResult LoadModelHeaderInformation(ZaDgChunk* chunk);
  /// The header from the chunk's bytes.
  ZaResult loadModelHeader(const std::uint8_t* bytes, std::uint32_t size);
  /// Switches the unit the coordinates are held in; eOk.
  virtual ZaResult SetWorkingUnit(ZaDgModel::WorkingUnit unit);
  ZaDgModel::WorkingUnit GetWorkingUnit() const { return m_workingUnit; }
  double getMeasuresConversion(ZaDgModel::WorkingUnit from, ZaDgModel::WorkingUnit to) const;
  /// Elements of a loaded chunk enter the lists in file order.
  void addGraphicsElementId(const ZaDgElementId& id) { m_graphicIds.append(id); }
  void addControlElementId(const ZaDgElementId& id) { m_controlIds.append(id); }
  /// Lists a view group once (a null id is not listed); with `check`, a
  /// group whose model entry id is another model's is not listed.
  virtual void addViewGroup(const ZaDgElementId& id, bool check);
  /// Lists a named view once (a null id is not listed); a view of another
  /// model throws ZaError(eInvalidInput), an id that does not open throws as
  /// safeOpenObject does.
  virtual void addNamedView(const ZaDgElementId& id);
  /// Remove the first occurrence; nothing when absent.
  virtual void deleteViewGroup(const ZaDgElementId& id) { m_viewGroupIds.remove(id); }
  virtual void deleteNamedView(const ZaDgElementId& id) { m_namedViewIds.remove(id); }
  /// Lists the view groups and named views of the database's tables that
  /// carry this model's entry id, as a file read ends.
  void bindViewsAfterLoading();
  /// The entry id from a "#" plus six hexadecimal digits storage name;
  /// any other name changes nothing.
  void setModelEntryId(const ZaString& blockName);
  ZaString getModelBlockName() const;

  std::uint32_t m_entryId = 0;
  std::int32_t m_chunkCount = 0;
  std::uint64_t m_modelHandle = kUnassignedHandle;
  ZaDgModel::WorkingUnit m_workingUnit = ZaDgModel::kWuUnitOfResolution;
  std::int16_t m_modelType = 0;
  std::uint32_t m_modelFlags = 1;
  std::uint32_t m_formatWord = 0;
  Dgn8::MeasureUnit m_masterUnit{1, 2, 1.0, 1.0, ZaString(L"m")};
  Dgn8::MeasureUnit m_subUnit{1, 2, 1000.0, 1.0, ZaString(L"mm")};
  Dgn8::MeasureUnit m_storageUnit{1, 2, 1.0, 1.0, ZaString(L"m")};
  double m_uorPerStorage = 10000.0;
  ZaGePoint3d m_globalOrigin;
  double m_globalLineScale = 1.0;
  bool m_switchingToMaster = false;
  ZaArray<ZaDgElementId> m_graphicIds;
  ZaArray<ZaDgElementId> m_controlIds;
  ZaArray<ZaDgElementId> m_viewGroupIds;
  ZaArray<ZaDgElementId> m_namedViewIds;
};

namespace Dgn8 {
/// The line-style scale drawing takes for a model: its own, combined with
/// its annotation scale by its compound and annotation flags, else the
/// database's, else 1; 1 for an element that is not a model.
double getModelLineStyleScale(const ZaDgElement* element);
}  // namespace Dgn8

/// The record of a model element, or null when it is none.
CDGModel* zadgModelImpl(const ZaDgElement* element);
/// The model of the database's model table with this entry id, opened for
/// write; null without a database, for a negative id or when none has it.
ZaDgModelPtr zadgModelByEntryId(ZaDgDatabase* database, std::int32_t entryId);
