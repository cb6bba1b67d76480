// The conversion of a loaded V7 design file (its records list) into a V8
// database: the conversion context, the default design (model, units,
// global origin, levels, colour table), the element dispatch and the
// converters of the geometry, cell and shared cell records with their
// display headers and linkages.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "dgn/elements/ZaDgElement.h"
#include "dgn/v7/ZaDgIsffRecords.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/rx/ZaError.h"

class CDGFile7;
class ZaDgDatabase;
class ZaDgModel;

namespace Dgn7to8 {
/// The V8 unit measure a V7 master unit name stands for.
enum UnitMeasure : std::int32_t {
  kUndefinedMeasure = 0,
  kKilometers = 2,
  kMeters = 3,
  kDecimeters = 4,
  kCentimeters = 5,
  kMillimeters = 6,
  kMicrometers = 7,
  kMiles = 10,
  kYards = 11,
  kFeet = 12,
  kInches = 13,
  kUSSurveyFeet = 15,
  kMicroinches = 16,
};

/// The working units of a design file.
struct Units {
  std::string masterName, subName;
  std::int32_t subPerMaster = 0;
  std::int32_t uorPerSub = 0;
};

UnitMeasure detectUnitMeasure(const Units& units);

/// An element with a symbol (cell) pattern: the pattern's cell name, the
/// element and the pattern's position among its symbol patterns.
struct ZaDgn7SymbolPatternAssocItem {
  ZaString cellName;
  ZaDgElementId elementId;
  std::uint32_t patternIndex = 0;
};

/// A reference attachment made: the V7 reference file number (never 0),
/// the attachment and the element it was added to.
struct ZaDgn7ReferenceNum {
  std::uint8_t number = 0;
  ZaDgElementId attachmentId;
  ZaDgElementId ownerId;
};

/// A tag definition set made from a V7 tag set record: its id and the V8
/// entry id of each V7 tag definition number.
struct ZaDgDefinitionSetDescription {
  ZaDgElementId tagSetId;
  std::map<std::int32_t, std::uint16_t> definitions;
};

/// The state of one conversion run.
class DG7Context {
 public:
  explicit DG7Context(CIsffRecordsList* records);
  CIsffRecordsList* records() const { return m_records; }
  /// The design-file settings record of the list, or null.
  const CIsffSettings* settings() const { return m_settings; }
  /// The units of the settings record (all empty without one).
  Units GetUnits() const;
  /// Units of resolution per master unit (0 for a file with zero counts).
  double GetScaleFactor() const;

  /// Appends the element to those of the association id.
  void AddAssociation(std::uint32_t assocId, const ZaDgElementId& id);
  /// The first element of the association id; null when there is none.
  ZaDgElementId GetUID8ByAssocID(std::uint32_t assocId) const;
  std::vector<ZaDgElementId> GetUID8ArrByAssocID(std::uint32_t assocId) const;

  void addCellHeaderId(const ZaDgElementId& id, bool lock);
  /// The cell headers in ascending id order.
  std::vector<ZaDgElementId> getCellHeaderIdArray() const;
  void clearCellHeaderIdArray() { m_cellHeaders.clear(); }

  void setUORPreStorageUnitsFactor(double factor) { m_uorPerStorage = factor; }
  double getUORPreStorageUnitsFactor() const { return m_uorPerStorage; }
  void setHighestDefinedHandle(std::uint32_t handle) { m_highestHandle = handle; }
  std::uint32_t getHighestDefinedHandle() const { return m_highestHandle; }

  // Custom line styles: V7 number to V8 line style entry id.
  void addLineStyleAssociation(std::uint32_t v7Number, std::uint32_t v8Id) { m_lineStyles.push_back({v7Number, v8Id}); }
  /// The V8 id of the first pair with the V7 number; 0 when there is none.
  std::uint32_t getLineStyleV8(std::uint32_t v7Number) const;
  void clearLineStyleAssociations() { m_lineStyles.clear(); }

  // Elements with symbol patterns; positions past the count throw
  // ZaError_InvalidIndex, as in the other lists.
  void addSymbolPatternAssociation(ZaString cellName, const ZaDgElementId& id, std::uint32_t patternIndex) {
    m_symbolPatterns.push_back({cellName, id, patternIndex});
  }
  ZaDgn7SymbolPatternAssocItem getSymbolPatternItem(std::size_t at) const { return itemAt(m_symbolPatterns, at); }
  std::size_t getSymbolPatternItemCount() const { return m_symbolPatterns.size(); }
  void clearSymbolPatternAssociations() { m_symbolPatterns.clear(); }

  // Reference attachments and reference order components.
  void addReferenceNumberItem(std::uint8_t number, const ZaDgElementId& attachment, const ZaDgElementId& owner) {
    m_referenceNumbers.push_back({number, attachment, owner});
  }
  ZaDgn7ReferenceNum getReferenceNumberItem(std::size_t at) const { return itemAt(m_referenceNumbers, at); }
  std::size_t getReferenceNumberItemCount() const { return m_referenceNumbers.size(); }
  void clearReferenceNumbers() { m_referenceNumbers.clear(); }
  void addReferenceOrderItem(const ZaDgElementId& id) { m_referenceOrder.push_back(id); }
  ZaDgElementId getReferenceOrderItem(std::size_t at) const { return itemAt(m_referenceOrder, at); }
  std::size_t getReferenceOrderItemCount() const { return m_referenceOrder.size(); }

  // Tags by the V7 record they were made from (compared by address); a
  // second pair for a record is appended, the first is found.
  void setTagIdByRecHandlerPtr(const ZaDgElementId& tagId, const CRecHeader* record) {
    m_tags.push_back({tagId, record});
  }
  ZaDgElementId getTagIdByRecHandlerPtr(const CRecHeader* record) const;
  void clearTagIdByRecHandlerPtrArray() { m_tags.clear(); }

  // Solids and surfaces, smart solids: each id once.
  void addSolidId(const ZaDgElementId& id) { addOnce(m_solids, id); }
  void addSmartSolidId(const ZaDgElementId& id) { addOnce(m_smartSolids, id); }
  const std::vector<ZaDgElementId>& getSolidIdArray() const { return m_solids; }
  const std::vector<ZaDgElementId>& getSmartSolidIdArray() const { return m_smartSolids; }
  void clearSolidIdArray() { m_solids.clear(); }
  void claerSmartSolidIdArray() { m_smartSolids.clear(); }

  // Tag definition sets by the association id of their V7 tag set record.
  /// Inserts the key or overwrites its description.
  void addTagDefAssociation(std::int64_t key, const ZaDgDefinitionSetDescription& set) { m_tagDefs[key] = set; }
  /// False, leaving `out` untouched, when the key is absent.
  bool getTagDefAssociation(std::int64_t key, ZaDgDefinitionSetDescription& out) const;
  /// Every entry of the same tag set takes the description's map.
  void setTagDefAssociation(const ZaDgDefinitionSetDescription& set);
  /// The map of the first entry, in key order, of the tag set.
  bool getTagDefByTagSetId(const ZaDgElementId& tagSetId, std::map<std::int32_t, std::uint16_t>& out) const;
  void clearTagDefMap() { m_tagDefs.clear(); }

  /// The records of kinds this conversion leaves out, per record type
  /// (components counted too).
  void countLeftOut(unsigned type) { ++m_leftOut[type]; }
  const std::map<unsigned, int>& leftOut() const { return m_leftOut; }
  /// The elements made, per V8 element type.
  void countMade(unsigned type) { ++m_made[type]; }
  const std::map<unsigned, int>& made() const { return m_made; }

 private:
  template <class T>
  static T itemAt(const std::vector<T>& list, std::size_t at) {
    if (at >= list.size()) throw ZaError_InvalidIndex();
    return list[at];
  }
  static void addOnce(std::vector<ZaDgElementId>& list, const ZaDgElementId& id);

  CIsffRecordsList* m_records;
  const CIsffSettings* m_settings = nullptr;
  std::map<std::uint32_t, std::vector<ZaDgElementId>> m_associations;
  std::set<ZaDgElementId> m_cellHeaders;
  std::recursive_mutex m_lock;
  double m_uorPerStorage = 1.0;
  std::uint32_t m_highestHandle = 0;
  std::map<unsigned, int> m_leftOut;
  std::map<unsigned, int> m_made;
  struct ZaDgV7LineStyleAssocItem {
    std::uint32_t v7Number, v8Id;
  };
  std::vector<ZaDgV7LineStyleAssocItem> m_lineStyles;
  std::vector<ZaDgn7SymbolPatternAssocItem> m_symbolPatterns;
  std::vector<ZaDgn7ReferenceNum> m_referenceNumbers;
  std::vector<ZaDgElementId> m_referenceOrder;
  struct ZaDgV7TagAssocItem {
    ZaDgElementId tagId;
    const CRecHeader* record;
  };
  std::vector<ZaDgV7TagAssocItem> m_tags;
  std::vector<ZaDgElementId> m_solids, m_smartSolids;
  std::map<std::int64_t, ZaDgDefinitionSetDescription> m_tagDefs;
};

/// A new object of the class `T`; eNotInitializedYet before the module
/// registered the class.
template <class T>
ZaSmartPtr<T> createObjectOf() {
  if (!T::desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<T> object = T::cast(T::desc()->create().get());
  if (object.isNull()) throw ZaError_NotThatKindOfClass(T::desc(), T::desc());
  return object;
}

// ----- Points and matrices -----
ZaGePoint2d ConvertPoint2D(const VN_VERTEX& v);
ZaGePoint3d ConvertPoint3D(const VN_VERTEX& v);
/// The 3x3 matrix in the upper left of the identity.
ZaGeMatrix3d ConvertMatrix3D(const CMatrix33& t);
/// The upper-left 2x2 of the matrix in the upper left of the identity.
ZaGeMatrix2d ConvertMatrix2D(const CMatrix33& t);
/// atan2(t[1][0], t[0][0]).
double RotationAngle(const CMatrix33& t);

// ----- Element converters: a new element not yet in a database, or null
// for a record of another kind. -----
ZaDgElementPtr ConvertLine2D(CRecHeader* record);
ZaDgElementPtr ConvertLine3D(CRecHeader* record);
/// Line strings (4), shapes (6) and curves (11); a vertex at the most
/// negative 32-bit value in x and y becomes the break marker.
ZaDgElementPtr ConvertMultiVertices2D(CRecHeader* record);
ZaDgElementPtr ConvertMultiVertices3D(CRecHeader* record);
ZaDgElementPtr ConvertPointString2D(CRecHeader* record);
ZaDgElementPtr ConvertPointString3D(CRecHeader* record);
ZaDgElementPtr ConvertEllipse2D(CRecHeader* record);
ZaDgElementPtr ConvertEllipse3D(CRecHeader* record);
ZaDgElementPtr ConvertArc2D(CRecHeader* record);
ZaDgElementPtr ConvertArc3D(CRecHeader* record);
/// An empty complex string (12) or shape (14).
ZaDgElementPtr ConvertComplex(CRecHeader* record);
/// A B-spline curve (27) with its poles, knots and weights, given the
/// defaults of `database` (which must be given).
ZaDgElementPtr ConvertBSpline2D(CRecHeader* record, ZaDgDatabase* database);
ZaDgElementPtr ConvertBSpline3D(CRecHeader* record, ZaDgDatabase* database);
ZaDgElementPtr ConvertCell2D(CRecHeader* record);
ZaDgElementPtr ConvertCell3D(CRecHeader* record);
/// A cell of a cell library: a new model (extraction type, the cell's
/// name and description) in the model table, made the active model; the
/// cell's components are converted into it.
ZaDgElementPtr ConvertLibraryCellHeader(CRecHeader* record, ZaDgDatabase* database, bool is3d,
                                        std::uint32_t highestHandle);
/// A shared cell instance naming its definition by the V7 name and unique
/// id (an element id in the record became its fixed id as it was read).
ZaDgElementPtr ConvertSharedCellInstance(CRecHeader* record, bool is3d);
/// Whether the record is a shared cell instance whose origin is an
/// association with a spot on another element.
bool HasAssociatedOrigin(CRecHeader* record);
/// The definition, numbered and filed among the database's elements
/// outside the models, named by the V7 name and unique id.
ZaDgElementPtr ConvertSharedCellDefinition(ZaDgDatabase* database, CRecHeader* record, bool is3d,
                                           std::uint32_t highestHandle);

/// Texts (17): eInvalidInput for a record that is not a text.
ZaDgElementPtr ConvertText2D(CRecHeader* record);
ZaDgElementPtr ConvertText3D(CRecHeader* record);
/// Text nodes (7), without their texts; null for a record that is not a
/// text node. The line spacing goes into master units.
ZaDgElementPtr ConvertTextNode2D(DG7Context* context, CRecHeader* record);
ZaDgElementPtr ConvertTextNode3D(DG7Context* context, CRecHeader* record);

// ----- Display header and linkages -----
/// The V7 level; 0 becomes the default level's entry id 64.
void ConvertLevel(CRecHeader* record, ZaDgElement* element);
/// Symbology, graphic group, class, property bits and the stored range.
bool ConvertDisplayHeaderInfo(DG7Context* context, CRecHeader* record, ZaDgElement* element);
/// Fill colour, the V8 line style of a custom line style linkage's number
/// (none registered: the style stays) and the user linkages kept as raw V8
/// linkages; hatch patterns are left out.
void ConvertAttributes(DG7Context* context, CRecHeader* record, ZaDgElement* element);
/// The unique id of the record's element: the record index past the
/// highest defined handle, or a fixed (association) id unchanged.
void setUniqueIdToV8Element(CRecHeader* record, ZaDgElement* element, std::uint32_t highestHandle);

// ----- Views -----
/// The eight saved views of the design-file header into the first eight
/// views of the database's active view group (renamed "Default view
/// group"): rotation, view box or camera, view flags, fills from the
/// control block, window rectangles from the views layout record.
void ConvertViews(ZaDgDatabase* database, CIsffRecordsList* records);
/// One new view in the named view table per named view of the list.
void convertNamedViews(DG7Context& context, CIsffRecordsList* records, ZaDgDatabase* database);

// ----- Records without geometry -----
/// The custom line style names of the list's type 66, level 23 records
/// into the database's line style table (a name already there is reused),
/// each V7 number (low 28 bits) registered with the V8 entry id of its
/// name; empty names are passed over. eInvalidInput without a context,
/// list or database.
void ConvertLineStyles(DG7Context* context, CIsffRecordsList* records, ZaDgDatabase* database);

// ----- The driver -----
/// Builds the default design and converts every record into the
/// database's active model.
void writeToZav(CDGFile7& file, ZaDgDatabase* database);
/// The model, header element, units, global origin, levels and colours.
void initDefaultV7Design(ZaDgDatabase* database, DG7Context& context, CDGFile7& file);
/// Converts every record of the list into the owner.
void convertV7RecList(ZaDgDatabase* database, DG7Context& context, CIsffRecordsList* list, ZaDgElement* owner);
/// Converts one record and places it; null when nothing was made.
ZaDgElementPtr convertV7Element(ZaDgDatabase* database, DG7Context& context, CRecHeader* record,
                                ZaDgElement* owner);
/// Whether the dispatch has a way for records of the type.
bool IsConvertible(unsigned type);
}  // namespace Dgn7to8
