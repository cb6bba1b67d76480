// View groups (element type 97): the eight numbered views of one window
// layout, with the active symbology of the layout and the order its views
// are drawn in; and the database's view group table and named view table.
//
// A stored group, after the element header and its descendant count:
//
//   00 00 01 00            two reserved words
//   40 00 00 00            active level entry id 64
//   ff ff ff 7f ff..ff ff..ff  active line style, weight and colour
//   ...                    DWG display order, reserved words and doubles
//
// and a byte-array linkage 0x5751 (id 0x5806) 03 02 01 00 00 00 00 00:
// views 2, 1 and 0 visible, in the default display order 7..0.
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/database/ZaDgNonModelCollection.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"
#include "dgn/views/ZaDgView.h"

class ZaDgDatabase;
class ZaDgView;

/// The group's fields as stored (132 bytes after the element header).
struct ZaDgViewGroupData {
  static constexpr std::uint32_t m_rawDataSize = 132;
  std::int16_t groupReservedA = 0;
  std::int16_t groupReservedB = 0;
  std::uint32_t activeLevelEntryId = 64;
  std::uint32_t activeLineStyleId = 0x7FFFFFFFu;
  std::uint32_t activeLineWeight = 0xFFFFFFFFu;
  std::uint32_t activeColor = 0xFFFFFFFFu;
  std::int32_t dwgDisplayOrder = 0;
  std::int16_t groupReservedShorts[6] = {0, 0, 0, 0, 0, 0};
  double groupReservedDoubles[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

/// The record of a view group: its views are its children.
class CDGViewGroup : public CDGComplexGeneral {
 public:
  /// The display-order linkage: a byte array of this primary id and own id.
  static constexpr std::uint16_t kDisplayOrderLinkage = 22353;
  static constexpr std::uint16_t kDisplayOrderArrayId = 22534;

  /// Type 97, level 1, non-model, locked.
  CDGViewGroup();
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  /// The linkages, then the display order rebuilt from linkage 22353.
  ZaResult dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) override;
  /// Linkage 22353 rebuilt from the views (left as read while a child is
  /// not loaded), then the linkages.
  void dgnOutLinkages(ZaDgRecordWriter& out) const override;
  void updateLinkageBasedData(std::uint16_t linkageId, bool) override;
  /// Views only.
  bool isValidChildClass(ZaRxClass* cls) const override;
  /// Adds a view; the multi-model answer is recomputed on the next ask.
  void add(ZaDgElement* child) override;

  const ZaDgViewGroupData& data() const { return m_data; }
  ZaDgViewGroupData& data() { return m_data; }
  const ZaBinaryData& keptTail() const { return m_tail; }
  const std::vector<std::uint8_t>& getViewDisplayOrder() const { return m_order; }
  /// Eight different view indexes 0..7, else eInvalidInput and no change.
  ZaResult setViewDisplayOrder(const std::vector<std::uint8_t>& order);
  /// The order from the first display-order byte array: the views it names
  /// (1..8) in its order, the others before them from 7 down to 0; without
  /// one the order stays.
  void initViewDisplayOrder();
  /// The bytes linkage 22353 carries for the views' visibility; false while
  /// a child does not open as a view.
  bool displayOrderBytes(std::vector<std::uint8_t>& bytes) const;
  /// True when the one display-order linkage holds these bytes (padded to
  /// eight): it is then written as it was read.
  bool carriesDisplayOrder(std::vector<std::uint8_t> bytes) const;

  /// The model entry id of the first numbered view that has one; -1 when
  /// none.
  std::int32_t getModelEntryId() const;
  /// The model of the first numbered view that knows it; null when none.
  ZaDgElementId getModelId() const;
  bool getMultiModeViewGroupFlag() const;
  bool getUpdateMultiModeViewGroupFlag() const { return m_updateMultiModel; }
  void setUpdateMultiModeViewGroupFlag(bool on) { m_updateMultiModel = on; }
  /// The view with this index, or null; a child that is not a view throws
  /// ZaError_NotThatKindOfClass.
  ZaDgElementId getAt(std::uint16_t index) const;
  /// The views in storage order (children that do not open are left out).
  std::vector<ZaSmartPtr<ZaDgView>> views() const;
  /// Binds every numbered view to the model and lists the group among the
  /// model's view groups (taking it off the list of the model it showed
  /// before); a null model throws ZaError(eNullObjectPointer).
  void bindToModel(const ZaDgElement* model);
  /// The layout of four views of a 3D model: screen rectangles from the
  /// corners of A and B, quartered windows, and the rotations of the eight
  /// standard views (top, isometric, front, right, then their opposites).
  ZaResult Set3DOrientation(const CDGViewRect& a, const CDGViewRect& b);
  /// Fits every view of the group to its model (CDGView::fitToView).
  void fitToView();

 private:
  /// Takes the group off the view group list of the model with this entry
  /// id, when the database has one.
  void unlistFromModel(std::int32_t entryId) const;

  ZaDgViewGroupData m_data;
  ZaBinaryData m_tail;
  std::vector<std::uint8_t> m_order{7, 6, 5, 4, 3, 2, 1, 0};
  bool m_writeDisplayOrder = true;
  mutable bool m_multiModel = false;
  mutable bool m_updateMultiModel = true;
};

/// The public view group. Setters need the group open for write.
class ZaDgViewGroup : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgViewGroup);
  explicit ZaDgViewGroup(ZaDgElementImpl* record) : ZaDgElement(record) {}

  ZaString getName() const { return m_pImpl->getStringLinkage(1); }
  void setName(const ZaString& name);
  ZaString getDescription() const { return m_pImpl->getStringLinkage(2); }
  void setDescription(const ZaString& text);
  std::uint32_t getActiveLevelEntryId() const { return rec().data().activeLevelEntryId; }
  void setActiveLevelEntryId(std::uint32_t id);
  std::uint32_t getActiveColor() const { return rec().data().activeColor; }
  void setActiveColor(std::uint32_t color);
  std::uint32_t getActiveLineStyleId() const { return rec().data().activeLineStyleId; }
  void setActiveLineStyleId(std::uint32_t id);
  std::uint32_t getActiveLineWeight() const { return rec().data().activeLineWeight; }
  void setActiveLineWeight(std::uint32_t weight);
  std::int32_t getDwgDisplayOrder() const { return rec().data().dwgDisplayOrder; }
  void setDwgDisplayOrder(std::int32_t order);
  std::vector<std::uint8_t> getViewDisplayOrder() const { return rec().getViewDisplayOrder(); }
  ZaResult setViewDisplayOrder(const std::vector<std::uint8_t>& order);

  /// Adds a view; a view with index 0 gets the next free index (0 in an
  /// empty group, else one above the largest). Another element throws
  /// ZaError_NotThatKindOfClass.
  void add(ZaDgElement* view);
  /// The live views from the first.
  ZaDgElementIteratorPtr createIterator(bool unused = true) const;
  ZaDgElementId getAt(std::uint16_t index) const { return rec().getAt(index); }
  ZaDgElementId getModelId() const { return rec().getModelId(); }
  std::int32_t getModelEntryId() const { return rec().getModelEntryId(); }
  bool isMultiModelGroup() const { return rec().getMultiModeViewGroupFlag(); }
  /// Binds the group's views to the model; an id that is no model throws
  /// ZaError_NotThatKindOfClass.
  void setModelId(const ZaDgElementId& modelId);

  CDGViewGroup& rec() const { return *static_cast<CDGViewGroup*>(m_pImpl); }
};
using ZaDgViewGroupPtr = ZaSmartPtr<ZaDgViewGroup>;

/// The records of the two tables: ids of the database's elements, kept in
/// memory only.
class ZaDgViewGroupTableImpl : public ZaDgNonDBROCollection {
 public:
  /// A group of that name with eight views numbered 0 to 7, the first
  /// `visibleCount` visible, added to the table.
  ZaSmartPtr<ZaDgViewGroup> createViewGroup(const ZaString& name, std::uint32_t visibleCount);
  /// The group "Default" with one visible view.
  void initialize() { createViewGroup(ZaString(L"Default"), 1); }
  bool isValidChildClass(ZaRxClass* cls) const override;
  /// The first group whose name equals `name` ignoring case; null when none.
  ZaDgElementId getByName(const ZaString& name) const override;
};

class ZaDgNamedViewTableImpl : public ZaDgNonDBROCollection {
 public:
  bool isValidChildClass(ZaRxClass* cls) const override;
  /// The first view whose name equals `name` ignoring case; null when none.
  ZaDgElementId getByName(const ZaString& name) const override;
};

/// The view groups of a database.
class ZaDgViewGroupTable : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgViewGroupTable);
  explicit ZaDgViewGroupTable(ZaDgElementImpl* record) : ZaDgElement(record) {}
  /// A group of another database throws ZaError(eWrongDatabase), another
  /// class ZaError(eNotThatKindOfClass).
  void add(ZaDgElement* group);
  ZaDgElementIteratorPtr createIterator(bool unused = true) const;
  ZaDgElementId getAt(const ZaString& name, bool unused = false) const;
  bool has(const ZaDgElementId& id) const { return impl()->has(id); }
  std::uint32_t count() const { return impl()->ids().length(); }
  /// "Default for " and the model's name, one visible view (four, laid
  /// out, for a 3D model), bound to the model; a null model throws
  /// ZaError(eNullObjectPointer).
  ZaDgElementId createViewGroupForModel(const ZaDgElement* model);

  ZaDgViewGroupTableImpl* impl() const { return static_cast<ZaDgViewGroupTableImpl*>(m_pImpl); }
};
using ZaDgViewGroupTablePtr = ZaSmartPtr<ZaDgViewGroupTable>;

/// The named views of a database: saved views that belong to no group.
class ZaDgNamedViewTable : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgNamedViewTable);
  explicit ZaDgNamedViewTable(ZaDgElementImpl* record) : ZaDgElement(record) {}
  void add(ZaDgElement* view);
  ZaDgElementIteratorPtr createIterator(bool unused = true) const;
  ZaDgElementId getAt(const ZaString& name, bool unused = false) const;
  bool has(const ZaDgElementId& id) const { return impl()->has(id); }
  std::uint32_t count() const { return impl()->ids().length(); }

  ZaDgNamedViewTableImpl* impl() const { return static_cast<ZaDgNamedViewTableImpl*>(m_pImpl); }
};
using ZaDgNamedViewTablePtr = ZaSmartPtr<ZaDgNamedViewTable>;

/// The database's view group table and named view table, made on first
/// use; null for a null database.
ZaDgViewGroupTablePtr zadgViewGroupTable(ZaDgDatabase* database);
ZaDgNamedViewTablePtr zadgNamedViewTable(ZaDgDatabase* database);
/// The view group the design-file header names as active; null when the
/// header names none or the handle is not a view group.
ZaDgElementId zadgActiveViewGroupId(ZaDgDatabase* database);
/// Files a named object of the design file: a view group goes to the view
/// group table, a view of its own to the named view table. False for
/// other elements.
bool zadgFileViewElement(ZaDgDatabase* database, ZaDgElement* element);

/// Registration of the view classes in the module's order.
void zadgInitViewClasses();
void zadgInitViewTableClasses();
void zadgUninitViewTableClasses();
void zadgUninitViewClasses();
