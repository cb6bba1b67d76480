#include "database/gicontext/ZaGiFilteredContextForDbDatabase.h"

#include "runtime/gi/GiCommonDraw.h"
#include "geometry/basics/ZaGeMatrix3d.h"  // before the wrappers, which return matrices by value
#include "runtime/gi/GiWrappers.h"
#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/ed/ZaSelectionSet.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGiFilteredContextForDbDatabase, ZaGiContextForDbDatabase)

namespace zadb_filtered_context {

// Passes a nested drawable on only when the selection holds it.
class FilteredGeometry : public ZaGiWrapperWorldGeometry<ZaStaticRxObject<ZaGiWorldGeometry>> {
 public:
  const ZaSelectionSet* selection = nullptr;
  void draw(const ZaGiDrawable* drawable) override {
    if (drawable && selection->isMember(drawable->id())) ZaGiWrapperWorldGeometry::draw(drawable);
  }
};

class FilteredWorldDraw : public ZaGiWrapperWorldDraw<ZaStaticRxObject<ZaGiWorldDraw>> {
 public:
  FilteredGeometry* filtered = nullptr;
  ZaGiWorldGeometry& geometry() const override { return *filtered; }
};

// Stands for a space block; draws its selected entities only.
class FilteringDrawable : public ZaGiDrawable {
 public:
  ZaSmartPtr<ZaGiDrawable> wrapped;
  // A raw pointer, so the selection set must outlive this drawable.
  const ZaSelectionSet* selection = nullptr;
  bool isPersistent() const override { return wrapped->isPersistent(); }
  ZaDbStub* id() const override { return wrapped->id(); }
  void setGsNode(ZaGsCache* node) override { m_node = node; }
  ZaGsCache* gsNode() const override { return m_node; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override { return wrapped->setAttributes(traits); }
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    // Both wrappers live on the stack and point at each other and at wd, so they are valid just
    // for the worldDraw call below.
    FilteredGeometry geometry;
    geometry.setGeom(&wd->geometry());
    geometry.selection = selection;
    FilteredWorldDraw draw;
    draw.setDraw(wd);
    draw.filtered = &geometry;
    return wrapped->worldDraw(&draw);
  }
  void subViewportDraw(ZaGiViewportDraw* vd) const override { wrapped->viewportDraw(vd); }

 private:
  ZaGsCache* m_node = nullptr;
};

}  // namespace zadb_filtered_context

ZaSmartPtr<ZaGiFilteredContextForDbDatabase> ZaGiFilteredContextForDbDatabase::createObject(
    const ZaSelectionSet* selection, bool wholeModelSpace) {
  auto context = ZaRxObjectImpl<ZaGiFilteredContextForDbDatabase>::createObject();
  context->m_selection = selection;
  context->m_wholeModelSpace = wholeModelSpace;
  return context;
}

ZaSmartPtr<ZaGiDrawable> ZaGiFilteredContextForDbDatabase::openDrawable(ZaDbStub* drawableId) {
  ZaSmartPtr<ZaGiDrawable> drawable = ZaGiContextForDbDatabase::openDrawable(drawableId);
  ZaDbDatabase* db = getDatabase();
  // Without a selection nothing is filtered: a null selection means the whole space, not an empty
  // one.
  if (!drawable || !db || !m_selection) return drawable;
  const ZaDbObjectId id(drawableId);
  const bool model = id == db->modelSpaceId();
  if (!model && id != db->paperSpaceId()) return drawable;
  // The flag exempts model space alone; paper space is still filtered.
  if (model && m_wholeModelSpace) return drawable;
  if (m_filtering) return m_filtering;
  auto filtering = ZaRxObjectImpl<zadb_filtered_context::FilteringDrawable>::createObject();
  filtering->wrapped = drawable;
  filtering->selection = m_selection;
  m_filtering = ZaSmartPtr<ZaGiDrawable>(filtering.get());
  return m_filtering;
}
