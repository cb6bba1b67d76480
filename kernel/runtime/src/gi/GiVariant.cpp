// Geometry-interface variants: typed values, colour and table containers,
// deep copies and deep comparison.
#include "runtime/gi/GiVariant.h"

#include "runtime/rx/ZaError.h"

// Holds one value at a time together with a tag for its type. Plain values and strings sit in the
// payload itself, while a colour or a table sits in a container object the payload points to.
// Setting a value changes the tag along with the payload, and the typed readers check the tag
// before they read or cast. Table elements are named variants of their own, so copying and
// comparing a table works down through its nested levels.
ZA_CONS_DEFINE_MEMBERS(ZaGiVariantColorContainer, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaGiVariantTableContainer, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaGiVariant, ZaRxObject)

namespace {
template <class T>
ZaSmartPtr<ZaGiVariant> createSet(const T& value) {
  ZaSmartPtr<ZaGiVariant> v = ZaGiVariant::createObject();
  v->set(value);
  return v;
}
}  // namespace

ZaSmartPtr<ZaGiVariant> ZaGiVariant::createObject(bool value) { return createSet(value); }
ZaSmartPtr<ZaGiVariant> ZaGiVariant::createObject(std::int32_t value) { return createSet(value); }
ZaSmartPtr<ZaGiVariant> ZaGiVariant::createObject(double value) { return createSet(value); }
ZaSmartPtr<ZaGiVariant> ZaGiVariant::createObject(const ZaCmEntityColor& value) { return createSet(value); }
ZaSmartPtr<ZaGiVariant> ZaGiVariant::createObject(const ZaString& value) { return createSet(value); }
// The explicit ZaString is needed: a bare pointer converts to bool more readily than to a string
// class, so set would store a boolean.
ZaSmartPtr<ZaGiVariant> ZaGiVariant::createObject(const wchar_t* value) { return createSet(ZaString(value)); }

ZaSmartPtr<ZaGiVariant> ZaGiVariant::createObject(const ZaGiVariant& value) {
  ZaSmartPtr<ZaGiVariant> v = ZaGiVariant::createObject();
  // Elements of a table are copied as well, so later changes to the source do not show in the new
  // variant.
  copyDataFrom(*v, value);
  return v;
}

void ZaGiVariant::set(bool value) {
  setType(kBoolean);
  m_value.setBool(value);
}

void ZaGiVariant::set(std::int32_t value) {
  setType(kInt);
  m_value.setInt32(value);
}

void ZaGiVariant::set(double value) {
  setType(kDouble);
  m_value.setDouble(value);
}

void ZaGiVariant::set(const ZaString& value) {
  ZaString copy(value);  // `value` may live in this variant's payload
  setType(kString);
  m_value.setString(copy);
}

void ZaGiVariant::set(const ZaCmEntityColor& value) {
  const ZaCmEntityColor copy(value);  // `value` may live in the old container
  setType(kColor);
  // Each call makes a new container instead of writing into the old one, so anyone still holding
  // the old one keeps the former colour.
  ZaSmartPtr<ZaGiVariantColorContainer> box =
      ZaRxObjectImpl<ZaGiVariantColorContainer>::createObject();
  box->m_entityColor = copy;
  m_value.setRxObjectPtr(ZaRxObjectPtr(box.get()));
}

void ZaGiVariant::requireType(VariantType type) const {
  // Types are never converted on reading: asDouble on a variant holding the integer 1 throws.
  if (m_type != type) throw ZaError_InvalidVariantType();
}

bool ZaGiVariant::asBoolean() const {
  requireType(kBoolean);
  return m_value.getBool();
}

std::int32_t ZaGiVariant::asInt() const {
  requireType(kInt);
  return m_value.getInt32();
}

double ZaGiVariant::asDouble() const {
  requireType(kDouble);
  return m_value.getDouble();
}

const ZaCmEntityColor& ZaGiVariant::asColor() const {
  requireType(kColor);
  // The unchecked cast relies on the kColor tag being paired with a colour container, as set does.
  // The reference points into that container, so it must not be kept past the next change of this
  // variant.
  return static_cast<ZaGiVariantColorContainer*>(m_value.getRxObjectPtr().get())->m_entityColor;
}

const ZaString& ZaGiVariant::asString() const {
  requireType(kString);
  return m_value.getString();
}

const ZaGiVariantTableContainer& ZaGiVariant::table() const {
  requireType(kTable);
  return *static_cast<ZaGiVariantTableContainer*>(m_value.getRxObjectPtr().get());
}

ZaGiVariantTableContainer& ZaGiVariant::writableTable() {
  // Any value that is not a table is given up for a new empty table; an existing table is returned
  // with its elements.
  if (m_type != kTable) {
    setType(kTable);
    m_value.setRxObjectPtr(
        ZaRxObjectPtr(ZaRxObjectImpl<ZaGiVariantTableContainer>::createObject().get()));
  }
  return *static_cast<ZaGiVariantTableContainer*>(m_value.getRxObjectPtr().get());
}

int ZaGiVariant::getElemCount() const { return int(table().length()); }

int ZaGiVariant::findElem(const ZaString& name) const {
  const ZaGiVariantTableContainer& t = table();
  // A linear search that returns the first match. Names stay unique when elements are added
  // through setElem, since it overwrites a name it finds. On a variant that is not a table, the
  // table() call above throws.
  for (unsigned i = 0; i < t.length(); ++i) {
    if (t[i].m_name == name) return int(i);
  }
  return -1;
}

const ZaGiVariant* ZaGiVariant::getElem(const ZaString& name) const {
  const int i = findElem(name);
  // The table keeps ownership, so the pointer is good only while the element stays in it.
  return i < 0 ? nullptr : table()[unsigned(i)].m_pVal.get();
}

bool ZaGiVariant::getElem(const ZaString& name, ZaGiVariant& out) const {
  const ZaGiVariant* e = getElem(name);
  // When the name is missing, `out` keeps its former value.
  if (e) copyDataFrom(out, *e);
  return e != nullptr;
}

const ZaGiVariant* ZaGiVariant::getElemAt(int index, ZaString& name) const {
  const ZaGiVariantTableContainer& t = table();
  // A negative index is an error, but one past the end gives null and leaves `name` alone, so a
  // caller can count up until null comes back.
  if (index < 0) throw ZaError_InvalidIndex();
  if (unsigned(index) >= t.length()) return nullptr;
  name = t[unsigned(index)].m_name;
  return t[unsigned(index)].m_pVal.get();
}

bool ZaGiVariant::getElemAt(int index, ZaString& name, ZaGiVariant& out) const {
  const ZaGiVariant* e = getElemAt(index, name);
  if (e) copyDataFrom(out, *e);
  return e != nullptr;
}

void ZaGiVariant::setElem(const ZaString& name, const ZaGiVariant& value) {
  ZaSmartPtr<ZaGiVariant> keep(&value);  // `value` may hang below this table
  // Has to come before findElem, which throws on a variant that is not yet a table.
  ZaGiVariantTableContainer& t = writableTable();
  const int i = findElem(name);
  if (i >= 0) {
    // The element object is overwritten, not replaced, so a pointer obtained earlier from getElem
    // now shows the new value.
    copyDataFrom(*t[unsigned(i)].m_pVal, value);
    return;
  }
  ZaGiVariantTableElem elem;
  elem.m_name = name;
  elem.m_pVal = createObject(value);
  t.append(elem);
}

void ZaGiVariant::deleteElem(const ZaString& name) {
  const int i = findElem(name);
  // A missing name is ignored. findElem has already thrown if this is no table, so writableTable
  // cannot replace another value here.
  if (i >= 0) writableTable().removeAt(unsigned(i));
}

ZaGiVariant& ZaGiVariant::copyDataFrom(ZaGiVariant& target, const ZaGiVariant& source) {
  // Without this, copying a table onto itself would clear the target before its elements were
  // read.
  if (&target == &source) return target;
  // Keeps the source (and its table) alive should it hang below the target.
  ZaSmartPtr<ZaGiVariant> keepSource(&source);
  ZaRxObjectPtr keepPayload;
  switch (std::uint32_t(source.m_type)) {
    case kUndefined:
      target.setType(kUndefined);
      target.m_value.setBool(false);
      break;
    case kBoolean: target.set(source.asBoolean()); break;
    case kInt: target.set(source.asInt()); break;
    case kDouble: target.set(source.asDouble()); break;
    case kString: target.set(source.asString()); break;
    case kColor: target.set(source.asColor()); break;
    case kTable: {
      keepPayload = source.m_value.getRxObjectPtr();
      target.setType(kUndefined);
      ZaString name;
      for (int i = 0; i < source.getElemCount(); ++i) {
        const ZaGiVariant* elem = source.getElemAt(i, name);
        target.setElem(name, *elem);
      }
      break;
    }
    default: break;
  }
  return target;
}

void ZaGiVariant::copyFrom(const ZaRxObject* other) {
  if (!other) throw ZaError(eNullObjectPointer);
  // The classes must match exactly, so even a derived class is refused; the cast below depends on
  // it.
  if (other->isA() != isA()) throw ZaError(eWrongObjectType);
  copyDataFrom(*this, *static_cast<const ZaGiVariant*>(other));
}

bool ZaGiVariant::tablesEquivalent(const ZaGiVariant& a, const ZaGiVariant& b) {
  const ZaGiVariantTableContainer& ta = a.table();
  // With equal lengths and unique names, finding each element of `a` in `b` is enough. Order does
  // not count: x=1, y=2 equals y=2, x=1.
  if (ta.length() != b.table().length()) return false;
  for (const ZaGiVariantTableElem& e : ta) {
    const ZaGiVariant* other = b.getElem(e.m_name);
    if (!other || !isEquivalent(e.m_pVal.get(), other)) return false;
  }
  return true;
}

bool ZaGiVariant::isEquivalent(const ZaGiVariant* a, const ZaGiVariant* b) {
  // Two null pointers are equal; a null and a variant are not.
  if (!a || !b) return a == b;
  // Integer 1 and double 1.0 differ, because the tags are compared before the values.
  if (a->m_type != b->m_type) return false;
  switch (a->m_type) {
    case kUndefined: return true;
    case kBoolean: return a->asBoolean() == b->asBoolean();
    case kInt: return a->asInt() == b->asInt();
    // Exact comparison without tolerance, so a NaN makes a variant differ even from itself.
    case kDouble: return a->asDouble() == b->asDouble();
    case kColor: return a->asColor().color() == b->asColor().color();
    case kString: return a->asString() == b->asString();
    case kTable: return tablesEquivalent(*a, *b);
    default: return false;
  }
}
