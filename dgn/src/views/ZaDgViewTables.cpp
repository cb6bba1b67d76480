// The view group table and the named view table of a database, the
// filing of the views and view groups a design file stores among its named
// objects, and the registration of the view classes.
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/views/ZaDgDisplayStyleTable.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "runtime/rx/ZaError.h"

// Keeps a database's view groups and its named views in two tables, which are made on first
// request and held in slots of the database. Elements read from a file arrive through
// zadgFileViewElement, which lets the views take over their XAttributes and then adds the element
// to the table for its class. New groups are built here with eight views and can be bound to a
// model. Lookups by name scan a table's elements in order. The classes must be registered before
// tables or groups can be created, and they are unregistered in reverse.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgViewGroupTable, ZaDgElement, 0xFFFF, 0xFF,
                             (&zadgNewObjectWithImpl<ZaDgViewGroupTable, ZaDgViewGroupTableImpl>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgNamedViewTable, ZaDgElement, 0xFFFF, 0xFF,
                             (&zadgNewObjectWithImpl<ZaDgNamedViewTable, ZaDgNamedViewTableImpl>))

namespace {
// The first element of the ids whose name (string linkage 1) equals
// `name` ignoring case.
ZaDgElementId byName(const ZaDgElementContainer& ids, const ZaString& name) {
  // Opens the elements one after another, so the cost grows with the table. Where several names
  // match, the first in iteration order wins, elements that do not open are passed over, and no
  // match gives a null id.
  for (ZaDgElementIteratorPtr it = ids.createIterator(true, true); !it->done(); it->step()) {
    ZaDgElementPtr element = it->item().openObject(ZaDg::kForRead);
    if (!element.isNull() && element->impl()->getStringLinkage(1).iCompare(name) == 0) return it->item();
  }
  return ZaDgElementId();
}

// The slot is filled on the first call, and later calls return that same object. Callers pass the
// database's own slot by reference, so the table outlives the returned pointer.
template <class Table, class Impl>
ZaSmartPtr<Table> heldTable(ZaDgDatabase* database, ZaSmartPtr<ZaDgElement>& slot) {
  if (slot.isNull()) {
    if (!Table::desc()) throw ZaError(eNotInitializedYet);
    // The table is the database's own and gets no element id.
    ZaSmartPtr<Table> made = Table::cast(zadgNewObjectWithImpl<Table, Impl>().get());
    made->impl()->setOwnDatabase(database);
    slot = made;
  }
  return Table::cast(slot.get());
}
}  // namespace

// Accepts the view group class and classes derived from it, and refuses a null class.
bool ZaDgViewGroupTableImpl::isValidChildClass(ZaRxClass* cls) const {
  return cls && cls->isDerivedFrom(ZaDgViewGroup::desc());
}

ZaDgElementId ZaDgViewGroupTableImpl::getByName(const ZaString& name) const { return byName(ids(), name); }

bool ZaDgNamedViewTableImpl::isValidChildClass(ZaRxClass* cls) const {
  return cls && cls->isDerivedFrom(ZaDgView::desc());
}

ZaDgElementId ZaDgNamedViewTableImpl::getByName(const ZaString& name) const { return byName(ids(), name); }

void ZaDgViewGroupTable::add(ZaDgElement* group) {
  assertWriteEnabled(false, true);
  impl()->add(group);
}

ZaSmartPtr<ZaDgViewGroup> ZaDgViewGroupTableImpl::createViewGroup(const ZaString& name, std::uint32_t visibleCount) {
  // Both classes are tested before anything is made, so a missing registration leaves no
  // half-built group in the table.
  if (!ZaDgViewGroup::desc() || !ZaDgView::desc()) throw ZaError(eNotInitializedYet);
  ZaDgViewGroupPtr group = ZaDgViewGroup::cast(ZaDgViewGroup::desc()->create().get());
  group->setName(name);
  add(group.get());
  // Each view starts with a level mask of its own that shows every level.
  for (std::uint32_t i = 0; i < 8; ++i) {
    // Eight views are made whatever the count, and the count decides only how many are visible:
    // with 4, views 0 to 3 are shown and 4 to 7 hidden. A count above 8 shows them all.
    ZaDgViewPtr view = ZaDgView::cast(ZaDgView::desc()->create().get());
    // The view joins the group before it receives its own child, in the same way as the group
    // joined the table before its views.
    group->add(view.get());
    view->rec().SetVisible(i < visibleCount);
    view->add(ZaDgLevelMask::createObject().get());
  }
  return group;
}

ZaDgElementId ZaDgViewGroupTable::createViewGroupForModel(const ZaDgElement* model) {
  ZaSmartPtr<ZaDgModel> typed = ZaDgModel::cast(model);
  // The cast gives null both for a null argument and for an element that is not a model, so both
  // raise the same error, and they do so before the write check.
  if (typed.isNull()) throw ZaError(eNullObjectPointer);
  assertWriteEnabled();
  const bool is3d = typed->getModelIs3dFlag();
  // A 3D model named Plan gets a group called "Default for Plan" with four visible views. A 2D
  // model gets one visible view, and the other seven exist but stay hidden.
  ZaDgViewGroupPtr group = impl()->createViewGroup(ZaString(L"Default for ") + typed->getName(), is3d ? 4 : 1);
  if (is3d) group->rec().Set3DOrientation({99, 82, 540, 342}, {563, 384, 1004, 643});
  group->rec().bindToModel(model);
  return group->elementId();
}

// The argument has no effect, since the iterator is made with fixed settings. The same holds for
// the named view table, and the second argument of both getAt methods is ignored too.
ZaDgElementIteratorPtr ZaDgViewGroupTable::createIterator(bool) const { return impl()->createIterator(true, true); }

ZaDgElementId ZaDgViewGroupTable::getAt(const ZaString& name, bool) const { return impl()->getByName(name); }

void ZaDgNamedViewTable::add(ZaDgElement* view) {
  assertWriteEnabled(false, true);
  impl()->add(view);
}

ZaDgElementIteratorPtr ZaDgNamedViewTable::createIterator(bool) const { return impl()->createIterator(true, true); }

ZaDgElementId ZaDgNamedViewTable::getAt(const ZaString& name, bool) const { return impl()->getByName(name); }

// A null database gives a null table. Otherwise the call may create the table, so even a pure
// lookup can fill the slot.
ZaDgViewGroupTablePtr zadgViewGroupTable(ZaDgDatabase* database) {
  if (!database) return ZaDgViewGroupTablePtr();
  return heldTable<ZaDgViewGroupTable, ZaDgViewGroupTableImpl>(database, database->dbImpl()->m_viewGroupTable);
}

ZaDgNamedViewTablePtr zadgNamedViewTable(ZaDgDatabase* database) {
  if (!database) return ZaDgNamedViewTablePtr();
  return heldTable<ZaDgNamedViewTable, ZaDgNamedViewTableImpl>(database, database->dbImpl()->m_namedViewTable);
}

// The header stores a bare handle, which is checked step by step. A missing header, a handle of 0,
// an unknown handle or an element that is not a view group all give a null id.
ZaDgElementId zadgActiveViewGroupId(ZaDgDatabase* database) {
  if (!database) return ZaDgElementId();
  ZaSmartPtr<ZaDgDesignFileHeader> header =
      ZaDgDesignFileHeader::cast(database->getDesignFileHeaderId().openObject(ZaDg::kForRead).get());
  if (header.isNull() || header->getActiveViewGroupId() == 0) return ZaDgElementId();
  const ZaDgElementId id = database->getElementId(ZaDbHandle(header->getActiveViewGroupId()));
  ZaDgElementPtr group = id.isNull() ? ZaDgElementPtr() : id.openObject(ZaDg::kForRead);
  return ZaDgViewGroup::cast(group.get()).isNull() ? ZaDgElementId() : id;
}

// Returns true when the element was added to one of the two tables, and false when it is left for
// the caller to place.
bool zadgFileViewElement(ZaDgDatabase* database, ZaDgElement* element) {
  if (!database || !element) return false;
  // The display style table stays among the non-model elements too.
  if (zadgFileDisplayStyleTable(database, element)) return false;
  // The XAttributes come with the element once it is read: the views take
  // their state from them now.
  if (ZaDgViewGroupPtr group = ZaDgViewGroup::cast(element); !group.isNull()) {
    // A group's views are reached through the group and do not go into the named view table. Their
    // state is read before the group is added.
    for (const ZaDgViewPtr& view : group->rec().views()) view->rec().dgnInXAttributes();
    // Adds through the implementation object, which bypasses the write check of the public add.
    zadgViewGroupTable(database)->impl()->add(element);
    return true;
  }
  if (ZaDgViewPtr view = ZaDgView::cast(element); !view.isNull()) {
    view->rec().dgnInXAttributes();
    zadgNamedViewTable(database)->impl()->add(element);
    return true;
  }
  return false;
}

// Needed before createViewGroup, which throws while either class has no descriptor.
void zadgInitViewClasses() {
  ZaDgView::rxInit();
  ZaDgViewGroup::rxInit();
}

// Until this has run, the first request for either table throws, because heldTable finds no class
// descriptor.
void zadgInitViewTableClasses() {
  ZaDgViewGroupTable::rxInit();
  ZaDgNamedViewTable::rxInit();
}

void zadgUninitViewTableClasses() {
  ZaDgNamedViewTable::rxUninit();
  ZaDgViewGroupTable::rxUninit();
}

// Undoes zadgInitViewClasses in the opposite order, so the class registered last goes first.
void zadgUninitViewClasses() {
  ZaDgViewGroup::rxUninit();
  ZaDgView::rxUninit();
}
