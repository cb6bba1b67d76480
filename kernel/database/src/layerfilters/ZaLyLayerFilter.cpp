// The layer filter classes: the property filter and the layer group with
// their fields on a group-code filer, and the standard filters' rules.
#include "database/layerfilters/ZaLyLayerFilter.h"

#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"

// Decides which layers a named filter lets through and keeps the filters in a tree of parents and
// children. The public classes hand their calls to an impl object, which carries the name, the
// parent link, the nested filters and either an expression tree or a list of layer ids. For
// property filters and groups the parent chain must accept a layer first, while the in-use and
// xref filters override the test and ask the layer directly. Stored fields travel through a
// group-code filer: 300 for the name, 301 for the expression, 330 for a layer id.
ZA_DEFINE_MEMBERS_EX(ZaLyLayerFilter, ZaRxObject, ZaDbFileLiterals::kLayerFilterClassName,
                     ::zaRxNewObject<ZaLyLayerFilter>)
ZA_DEFINE_MEMBERS_EX(ZaLyLayerGroup, ZaLyLayerFilter, ZaDbFileLiterals::kLayerGroupClassName,
                     ::zaRxNewObject<ZaLyLayerGroup>)
ZA_CONS_DEFINE_MEMBERS(ZaLyRootFilter, ZaLyLayerFilter)
ZA_CONS_DEFINE_MEMBERS(ZaLyInUseFilter, ZaLyLayerFilter)
ZA_CONS_DEFINE_MEMBERS(ZaLyXrefRootFilter, ZaLyLayerFilter)
ZA_CONS_DEFINE_MEMBERS(ZaLyXrefFilter, ZaLyLayerFilter)
ZA_CONS_DEFINE_MEMBERS(ZaLyNonXrefFilter, ZaLyLayerFilter)

ZaLyLayerFilterImpl::~ZaLyLayerFilterImpl() { delete m_tree; }

// A name passes when none of the listed characters occurs in it, so "Walls" is accepted and "A|B"
// is refused. An empty name passes too.
bool ZaLyLayerFilterImpl::isValidName(const ZaString& name) {
  return name.findOneOf(L"<>/\\\":;?*|,=`") < 0;
}

// The parent's own filter() asks its parent in turn, so the test climbs until a filter without a
// parent or one whose override ignores the chain.
bool ZaLyLayerFilterImpl::parentAccepts(const ZaDbLayerTableRecord* layer) const {
  return !m_parent || m_parent->filter(layer);
}

bool ZaLyLayerFilterImpl::filter(const ZaDbLayerTableRecord* layer) const {
  if (!parentAccepts(layer)) return false;
  // Without an expression the filter adds no condition of its own and lets through whatever its
  // parent accepts.
  if (!m_tree) return true;
  // Until readFrom has set a database, the layer's own one serves for the evaluation.
  return m_tree->filter(layer, m_database ? m_database : layer->database());
}

ZaResult ZaLyLayerFilterImpl::setFilterExpression(const ZaString& text) {
  if (text.isEmpty()) {
    delete m_tree;
    m_tree = nullptr;
    m_expression = text;
    return eOk;
  }
  ZaArray<ZaLyAndExpr*> groups;
  // Parsing comes before the old tree is deleted, so a text that fails to parse leaves both the
  // former tree and the former expression in force.
  const ZaResult result = parseFilterExpression(text, groups);
  if (result != eOk) return result;
  delete m_tree;
  m_tree = new ZaLyBoolExprImpl(groups);
  m_expression = text;
  return eOk;
}

// Unknown groups are skipped; a bad name or expression is ignored.
ZaResult ZaLyLayerFilterImpl::readFrom(ZaDbDxfFiler* filer) {
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    ZaString text;
    // Items of other codes are left unread, and the next nextItem call moves past them.
    if (code == 300 || code == 301) filer->rdString(text);
    if (code == 300 && isValidName(text)) m_name = text;
    if (code == 301) setFilterExpression(text);
  }
  m_database = filer->database();
  return eOk;
}

void ZaLyLayerFilterImpl::writeTo(ZaDbDxfFiler* filer) const {
  filer->wrInt32(90, 1);
  filer->wrString(300, m_name);
  filer->wrString(301, m_expression);
}

bool ZaLyGroupFilterImpl::filter(const ZaDbLayerTableRecord* layer) const {
  // Membership alone is not enough: a listed layer is still refused when the parent refuses it.
  if (!parentAccepts(layer)) return false;
  for (const ZaDbObjectId& id : m_layerIds)
    if (id == layer->objectId()) return true;
  return false;
}

ZaResult ZaLyGroupFilterImpl::readFrom(ZaDbDxfFiler* filer) {
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    if (code == 300) {
      ZaString text;
      filer->rdString(text);
      if (isValidName(text)) m_name = text;
    }
    // Ids are added to those already held, and nothing clears the list first.
    if (code == 330) m_layerIds.append(filer->rdObjectId());
  }
  return eOk;
}

void ZaLyGroupFilterImpl::writeTo(ZaDbDxfFiler* filer) const {
  filer->wrInt32(90, 1);
  filer->wrString(300, m_name);
  for (const ZaDbObjectId& id : m_layerIds) filer->wrObjectId(330, id);
}

ZaLyLayerFilterImpl* ZaLySystemInternals::getImpl(const ZaLyLayerFilter* filter) { return filter->m_pImpl; }

// Stores the pointer without deleting an earlier impl. The filter's destructor deletes whatever is
// stored here, so ownership passes to the filter.
void ZaLySystemInternals::setImpl(ZaLyLayerFilter* filter, ZaLyLayerFilterImpl* impl) { filter->m_pImpl = impl; }

ZaLyLayerFilter::ZaLyLayerFilter() : m_pImpl(new ZaLyLayerFilterImpl) {}

ZaLyLayerFilter::~ZaLyLayerFilter() { delete m_pImpl; }

ZaString ZaLyLayerFilter::name() const { return m_pImpl->m_name; }

bool ZaLyLayerFilter::setName(const ZaString& name) {
  if (!ZaLyLayerFilterImpl::isValidName(name)) return false;
  m_pImpl->m_name = name;
  return true;
}

ZaLyLayerFilter* ZaLyLayerFilter::parent() const { return m_pImpl->m_parent; }

const ZaArray<ZaSmartPtr<ZaLyLayerFilter>>& ZaLyLayerFilter::getNestedFilters() const { return m_pImpl->m_nested; }

ZaResult ZaLyLayerFilter::addNested(ZaLyLayerFilter* filter) {
  // The list holds a counted reference to the child. The child's link to any earlier parent is
  // overwritten, but that parent's list is left as it is, so moving a filter takes removeNested on
  // the old parent first.
  m_pImpl->m_nested.append(ZaSmartPtr<ZaLyLayerFilter>(filter));
  filter->m_pImpl->m_parent = this;
  return eOk;
}

ZaResult ZaLyLayerFilter::removeNested(ZaLyLayerFilter* filter) {
  ZaArray<ZaSmartPtr<ZaLyLayerFilter>>& nested = m_pImpl->m_nested;
  for (ZaArray<ZaSmartPtr<ZaLyLayerFilter>>::size_type i = 0; i < nested.size(); ++i) {
    if (nested[i].get() != filter) continue;
    // The parent link is cleared while the list still holds its reference, because removeAt may
    // release the last one and destroy the filter.
    filter->m_pImpl->m_parent = nullptr;
    nested.removeAt(i);
    break;
  }
  // A filter that is not in the list also gives eOk, so the result does not tell whether anything
  // was removed.
  return eOk;
}

bool ZaLyLayerFilter::isIdFilter() const { return m_pImpl->isIdFilter(); }

bool ZaLyLayerFilter::filter(const ZaDbLayerTableRecord* layer) const { return m_pImpl->filter(layer); }

ZaString ZaLyLayerFilter::filterExpression() const { return m_pImpl->m_expression; }

ZaResult ZaLyLayerFilter::setFilterExpression(const ZaString& text) { return m_pImpl->setFilterExpression(text); }

bool ZaLyLayerFilter::compareTo(const ZaLyLayerFilter* other) const { return other && other->m_pImpl == m_pImpl; }

ZaResult ZaLyLayerFilter::readFrom(ZaDbDxfFiler* filer) { return m_pImpl->readFrom(filer); }

void ZaLyLayerFilter::writeTo(ZaDbDxfFiler* filer) const { m_pImpl->writeTo(filer); }

const ZaLyBoolExpr* ZaLyLayerFilter::filterExpressionTree() const { return m_pImpl->m_tree; }

// The tagged base constructor is chosen so that the body can install the group impl through
// setImpl in place of the property impl that the default constructor allocates.
ZaLyLayerGroup::ZaLyLayerGroup() : ZaLyLayerFilter(static_cast<ZaLySystemInternals*>(nullptr)) {
  ZaLySystemInternals::setImpl(this, new ZaLyGroupFilterImpl);
}

namespace zaly_filter {
ZaLyGroupFilterImpl* group(const ZaLyLayerFilter* f) {
  // The unchecked cast relies on the constructor above having installed a ZaLyGroupFilterImpl, so
  // this may be used only on groups.
  return static_cast<ZaLyGroupFilterImpl*>(ZaLySystemInternals::getImpl(f));
}
}  // namespace zaly_filter

ZaResult ZaLyLayerGroup::addLayerId(const ZaDbObjectId& id) {
  zaly_filter::group(this)->m_layerIds.append(id);
  return eOk;
}

ZaResult ZaLyLayerGroup::removeLayerId(const ZaDbObjectId& id) {
  ZaArray<ZaDbObjectId>& ids = zaly_filter::group(this)->m_layerIds;
  for (ZaArray<ZaDbObjectId>::size_type i = 0; i < ids.size(); ++i)
    if (ids[i] == id) return ids.removeAt(i), eOk;
  return eOk;
}

const ZaArray<ZaDbObjectId>& ZaLyLayerGroup::layerIds() const { return zaly_filter::group(this)->m_layerIds; }

ZaLyRootFilter::ZaLyRootFilter() { setName(L"All"); }

ZaLyInUseFilter::ZaLyInUseFilter() {
  setName(L"All Used Layers");
  setFilterExpression(L"USED == \"TRUE\"");
}

// The answer comes from the layer, not from the expression set in the constructor, which is there
// to be read through filterExpression().
bool ZaLyInUseFilter::filter(const ZaDbLayerTableRecord* layer) const { return layer->isInUse(); }

ZaLyXrefRootFilter::ZaLyXrefRootFilter() { setName(L"Xref"); }

bool ZaLyXrefRootFilter::filter(const ZaDbLayerTableRecord* layer) const { return layer->isDependent(); }

bool ZaLyXrefFilter::filter(const ZaDbLayerTableRecord* layer) const { return layer->xrefBlockId() == m_xrefId; }

ZaLyNonXrefFilter::ZaLyNonXrefFilter() { setName(L"All non-Xref Layers"); }

bool ZaLyNonXrefFilter::filter(const ZaDbLayerTableRecord* layer) const { return !layer->isDependent(); }
