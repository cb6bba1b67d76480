// Overrule registration, removal and the two steps of dispatch.
#include "runtime/rx/RxOverrule.h"

#include <iterator>

#include "runtime/rx/RxDictionary.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaRxOverrule, ZaRxObject)

namespace {
using Node = ZaRxClassImpl::OverruleNode;

bool g_bIsOverruling = false;

struct FamilyName {
  const wchar_t* name;
  OverrulingType type;
};

// Checked in this order; the first match decides.
constexpr FamilyName kFamilies[] = {
    {L"ZaGiDrawableOverrule", kDrawableOverrule},     {L"ZaDbObjectOverrule", kObjectOverrule},
    {L"ZaDgElementOverrule", kObjectOverrule},        {L"ZaDbPropertiesOverrule", kPropertiesOverrule},
    {L"ZaDgPropertiesOverrule", kPropertiesOverrule}, {L"ZaDbGeometryOverrule", kGeometryOverrule},
    {L"ZaDgGeometryOverrule", kGeometryOverrule},     {L"ZaDbHighlightOverrule", kHighlightOverrule},
    {L"ZaDgHighlightOverrule", kHighlightOverrule},   {L"ZaDbVisibilityOverrule", kVisibilityOverrule},
    {L"ZaDbSubentityOverrule", kSubentityOverrule},   {L"ZaDgSubentityOverrule", kSubentityOverrule},
    {L"ZaDbGripOverrule", kGripOverrule},             {L"ZaDgGripOverrule", kGripOverrule},
    {L"ZaDbTransformOverrule", kTransformOverrule},   {L"ZaDgTransformOverrule", kTransformOverrule},
    {L"ZaDbOsnapOverrule", kOsnapOverrule},           {L"ZaDgOsnapOverrule", kOsnapOverrule},
};

bool hasList(OverrulingType type) { return type >= kDrawableOverrule && type < kUnknownOverrule; }

Node*& listHead(const ZaRxClass* cls, OverrulingType type) {
  return ZaRxClassImpl::getImpl(cls)->m_pOverrules[type];
}

// Calls fn for every class of the class dictionary that is `base` or
// derives from it.
template <class Fn>
void forEachDescendant(const ZaRxClass* base, Fn fn) {
  ZaRxDictionary* classes = zarxClassDictionaryPointer();
  if (!classes) return;
  for (ZaRxDictionaryIteratorPtr it = classes->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    ZaSmartPtr<ZaRxClass> cls = ZaRxClass::cast(it->object());
    if (cls && cls->isDerivedFrom(base)) fn(cls.get());
  }
}

// The first overrule from `node` on that applies to `subject`; its next
// link is left on the node after it.
ZaRxOverrule* firstApplicable(const Node* node, const ZaRxObject* subject, Node* ZaRxOverrule::*next) {
  for (; node; node = node->next) {
    if (node->overrule->isApplicable(subject)) {
      node->overrule->*next = node->next;
      return node->overrule;
    }
  }
  return nullptr;
}
}  // namespace

// ----- ZaRxOverrule -----

ZaResult ZaRxOverrule::addOverrule(ZaRxClass* cls, ZaRxOverrule* overrule, bool addAtLast) {
  if (!cls || !overrule || !hasList(getOverruleType(overrule->isA()))) return eInvalidInput;
  ZaRxOverruleInternals::addOverrule(cls, overrule, addAtLast);
  return eOk;
}

ZaResult ZaRxOverrule::removeOverrule(ZaRxClass* cls, ZaRxOverrule* overrule) {
  if (!cls || !overrule) return eInvalidInput;
  return ZaRxOverruleInternals::removeOverrule(cls, overrule) ? eOk : eKeyNotFound;
}

void ZaRxOverrule::setIsOverruling(bool overruling) { g_bIsOverruling = overruling; }

bool ZaRxOverrule::isOverruling() { return g_bIsOverruling; }

bool ZaRxOverrule::hasOverrule(const ZaRxObject* subject, const ZaRxClass* overruleClass) {
  return ZaRxOverruleInternals::hasOverrule(subject, overruleClass);
}

// ----- ZaRxOverruleInternals -----

void ZaRxOverruleInternals::addOverruleDirect(ZaRxClass* cls, ZaRxOverrule* overrule, bool addAtLast,
                                              OverrulingType type) {
  if (!cls || !hasList(type)) return;
  Node** link = &listHead(cls, type);
  if (addAtLast) {
    while (*link) link = &(*link)->next;
  }
  *link = new Node{overrule, *link};
}

bool ZaRxOverruleInternals::removeOverruleDirect(ZaRxClass* cls, ZaRxOverrule* overrule, OverrulingType type) {
  if (!cls || !hasList(type)) return false;
  for (Node** link = &listHead(cls, type); *link; link = &(*link)->next) {
    if ((*link)->overrule != overrule) continue;
    delete std::exchange(*link, (*link)->next);
    return true;
  }
  return false;
}

void ZaRxOverruleInternals::addOverrule(ZaRxClass* cls, ZaRxOverrule* overrule, bool addAtLast) {
  const OverrulingType type = getOverruleType(overrule->isA());
  if (!hasList(type)) return;
  forEachDescendant(cls, [&](ZaRxClass* c) { addOverruleDirect(c, overrule, addAtLast, type); });
}

bool ZaRxOverruleInternals::removeOverrule(ZaRxClass* cls, ZaRxOverrule* overrule) {
  const OverrulingType type = getOverruleType(overrule->isA());
  bool removed = false;
  if (!hasList(type)) return false;
  forEachDescendant(cls, [&](ZaRxClass* c) { removed |= removeOverruleDirect(c, overrule, type); });
  return removed;
}

bool ZaRxOverruleInternals::hasOverrule(const ZaRxObject* subject, const ZaRxClass* overruleClass) {
  if (!subject || !overruleClass) return false;
  const OverrulingType type = getOverruleType(overruleClass);
  return hasList(type) && listHead(subject->isA(), type) != nullptr;
}

void ZaRxOverruleInternals::clear(ZaRxClass* cls) {
  if (!cls) return;
  for (Node*& head : ZaRxClassImpl::getImpl(cls)->m_pOverrules) {
    while (head) delete std::exchange(head, head->next);
  }
}

void ZaRxOverruleInternals::clear() {
  ZaRxDictionary* classes = zarxClassDictionaryPointer();
  if (!classes) return;
  for (ZaRxDictionaryIteratorPtr it = classes->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    clear(ZaRxClass::cast(it->object()).get());
  }
}

ZaRxOverrule* ZaRxOverruleInternals::getFirstOverrule(const ZaRxObject* subject, OverrulingType type) {
  if (!subject || !hasList(type)) return nullptr;
  return firstApplicable(listHead(subject->isA(), type), subject, &ZaRxOverrule::m_pNext);
}

ZaRxOverrule* ZaRxOverruleInternals::getNextOverrule(const ZaRxOverrule* overrule, const ZaRxObject* subject) {
  if (!overrule) return nullptr;
  return firstApplicable(overrule->m_pNext, subject, &ZaRxOverrule::m_pNext);
}

// ----- family of an overrule class -----

OverrulingType getOverruleType(const ZaRxClass* overruleClass) {
  const ZaRxClass* root = ZaRxOverrule::desc();
  const ZaRxClass* base = overruleClass;
  while (base && base->myParent() != root) base = base->myParent();
  if (!base || !root) return kUnknownOverrule;
  const ZaString name = base->name();
  for (const FamilyName& f : kFamilies) {
    if (name.compare(f.name) == 0) return f.type;
  }
  return kUnknownOverrule;
}
