// Field codes: storing and compiling a code, rebuilding a code or the
// evaluated text from a field and its children, and the parser that turns
// host text into a tree of fields.
#include <deque>
#include <set>
#include <string>

#include "database/root/ZaMutexPool.h"
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFdFieldEngine.h"
#include "entities/text/ZaDbMText.h"
#include "fields/ZaDbFieldDetail.h"
#include "runtime/rx/ZaError.h"

namespace L = ZaDbFileLiterals;

namespace zafield_code {
// Stores field codes in a compact form and expands them again on request. setFieldCode resets the
// field and compiles it; after a successful compile, object references in the code become indexes
// into the object list. getFieldCode reverses this, putting ids back and replacing child
// placeholders by each child's code or evaluated text, recursively. Evaluating text on this path
// also updates the field's status and stored text, which is why it takes a lock.
bool replaceAll(std::wstring& s, const std::wstring& from, const std::wstring& to) {
  if (from.empty()) return false;
  bool any = false;
  for (std::size_t at = s.find(from); at != std::wstring::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
    any = true;
  }
  return any;
}

std::wstring decimal(unsigned long long v) { return std::to_wstring(v); }

/// The value of an id as field codes carry it.
unsigned long long idValue(const ZaDbObjectId& id) {
  // The number is the address of the id's stub, so it has meaning only within the running process.
  return static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(static_cast<ZaDbStub*>(id)));
}

/// An id written as a number in a code: only an id the field already
/// knows (its object list or its property id) is taken, never an address.
ZaDbObjectId idFromNumber(const ZaDbFieldImpl* impl, unsigned long long n) {
  for (const ZaDbObjectId& id : impl->objectIds)
    if (idValue(id) == n) return id;
  ZaDbObjectId known;
  if (impl->getData(L::kFieldObjectPropertyIdKey).get(known) && idValue(known) == n) return known;
  return ZaDbObjectId();
}

unsigned long long readNumber(const std::wstring& s, std::size_t from) {
  unsigned long long n = 0;
  // Reading ends at the first character that is not a digit: 42>%) gives 42, and a text without
  // leading digits gives 0.
  for (std::size_t i = from; i < s.size() && std::iswdigit(s[i]); ++i) n = n * 10 + unsigned(s[i] - L'0');
  return n;
}
}  // namespace zafield_code

ZaResult ZaDbField::setFieldCode(const ZaString& code, int flags, const ZaArray<ZaDbFieldPtr>* children) {
  assertWriteEnabled();
  ZaDbFieldImpl* impl = fieldImpl();
  impl->fieldCode = code;
  if (flags & kTextField) impl->evaluatorId = L"_text";
  // Old children go before new ones are added below, unless the caller asks to keep them.
  if (!(flags & kPreserveFields)) impl->clearChildren();
  if (!children && !(flags & kTextField) && code.getLength() > 0 && code.getAt(0) == L'\\') {
    const std::wstring c = code.c_str();
    const std::size_t f = c.find(L"\\f ");
    if (f != std::wstring::npos) {
      // Three characters are skipped, the option and its blank, so \f "%lu2" gives %lu2 after both
      // quotes are removed.
      std::wstring fmt = c.substr(f + 3);
      if (!fmt.empty() && fmt[0] == L'"') {
        // The left trim finds nothing before the quote.
        fmt.erase(0, 1);
        if (!fmt.empty() && fmt.back() == L'"') fmt.pop_back();
      }
      impl->value.setFormat(ZaString(fmt.c_str()));
    }
  }
  // Data of the previous code is dropped, except the property's object id, which compile needs to
  // resolve the reference. Going backwards keeps the remaining indexes right while entries are
  // erased.
  for (std::size_t i = impl->data.size(); i-- > 0;)
    if (impl->data[i].key != L::kFieldObjectPropertyIdKey) impl->data.erase(impl->data.begin() + long(i));
  // A starting value; subClose writes the real checksum once the text is known.
  if (flags & kTextField) impl->setData(L::kFieldTextChecksumKey, ZaFieldValue(0.0));
  if (children)
    for (const ZaDbFieldPtr& child : *children) setField(ZaString(), child.get());
  impl->state = kInitialized;
  impl->compile(this);
  // Set after compile, because compile resets the state to kInitialized and would wipe the bit.
  impl->state |= kModified;
  return eOk;
}

namespace zafield_code {
/// "Table(%<\_ObjId n>%)" references become indexes into the object list.
bool convertTableReferences(ZaDbFieldImpl* impl, std::wstring& code) {
  const std::wstring open = L"Table(%<\\_ObjId ";
  std::size_t b = code.find(open);
  if (b == std::wstring::npos || code.find(L">%)", b + open.size()) == std::wstring::npos) return false;
  const ZaArray<ZaDbObjectId> known = impl->objectIds;
  impl->objectIds = ZaArray<ZaDbObjectId>();
  // The object list is being rebuilt, so ids are looked up in a temporary that still has the old
  // list and the data.
  ZaDbFieldImpl lookup;
  lookup.objectIds = known;
  lookup.data = impl->data;
  while (b != std::wstring::npos) {
    const std::size_t e = code.find(L">%)", b + open.size());
    if (e == std::wstring::npos) break;
    const ZaDbObjectId id = idFromNumber(&lookup, readNumber(code, b + open.size()));
    if (id.isValid()) {
      ZaArray<ZaDbObjectId>::size_type i = 0;
      // An object referenced twice is listed once and both references share its index.
      if (!impl->objectIds.find(id, i)) {
        i = impl->objectIds.length();
        impl->objectIds.append(id);
      }
      // The replacement starts at the blank after _ObjId: for the first object, Table(%<\_ObjId
      // 123>%) becomes Table(%<\_ObjIdx 0>%). A number that matches no known id stays as it is.
      const std::size_t blank = b + open.size() - 1;
      code.replace(blank, e - blank, L"x " + std::to_wstring(i));
    }
    b = code.find(open, b + open.size());
  }
  return true;
}

void convertPropertyReference(ZaDbFieldImpl* impl, std::wstring& code) {
  ZaDbObjectId id;
  // The property's object takes slot 0, which is the index written into the code below.
  if (impl->getData(L::kFieldObjectPropertyIdKey).get(id)) {
    if (impl->objectIds.isEmpty()) impl->objectIds.append(id);
    else impl->objectIds[0] = id;
  }
  const std::wstring open = L"%<\\_ObjId ";
  const std::size_t b = code.find(open);
  if (b == std::wstring::npos) return;
  const std::size_t e = code.find(L">%", b);
  // The opening mark is 10 characters long, so an end at b + 10 means there is no number to
  // replace.
  if (e == std::wstring::npos || e <= b + 10) return;
  const std::size_t blank = b + open.size() - 1;
  code.replace(blank, e - blank, L"x 0");
}
}  // namespace zafield_code

void ZaDbFieldImpl::compile(ZaDbField* field) {
  ZaFdFieldEvaluator* evaluator = zafield_detail::findEvaluator(field, false);
  if (!evaluator) {
    evalStatus = ZaDbField::kEvaluatorNotFound;
    return;
  }
  // The evaluator prepares the field before compiling it; the state is then set back so that
  // kCompiled is added on success alone.
  evaluator->initialize(field);
  state = ZaDbField::kInitialized;
  ZaStaticRxObject<ZaFdFieldResultImpl> result;
  const ZaResult rc = evaluator->compile(field, database(), &result);
  if (rc != eOk || result.status != ZaDbField::kSuccess) {
    errorCode = result.errorCode;
    errorMessage = result.errorMessage;
  } else {
    state |= ZaDbField::kCompiled;
    std::wstring code = fieldCode.c_str();
    // Table references take precedence: if the code has one, the single property reference is not
    // converted. A failed compile leaves the code as written.
    if (!zafield_code::convertTableReferences(this, code)) zafield_code::convertPropertyReference(this, code);
    fieldCode = ZaString(code.c_str());
  }
  evalStatus = result.status;
}

void ZaDbFieldImpl::replaceChildCodes(ZaString& text, int childFlags) const {
  zafield_detail::DepthGuard guard;
  if (!guard.ok()) return;
  std::wstring t = text.c_str();
  for (std::size_t i = 0; i < children.size(); ++i) {
    ZaDbFieldPtr child;
    if (children[i].object) child = children[i].object;
    else if (children[i].id.isValid())
      child = ZaDbField::cast(children[i].id.openObject(ZaDb::kForRead).get());
    // A child that cannot be opened keeps its placeholder, and a field listed as its own child is
    // passed over to avoid endless recursion.
    if (!child || child->fieldImpl() == this) continue;
    const ZaString code = child->fieldImpl()->getFieldCode(child.get(), childFlags);
    const int status = child->fieldImpl()->evalStatus;
    // A child's failure becomes the parent's status, so the parent does not appear successful with
    // a failed part inside.
    if (!(status & ZaDbField::kSuccess)) const_cast<ZaDbFieldImpl*>(this)->evalStatus = status;
    // The number in the placeholder is the child's position in the list, so the order of children
    // must match the code.
    zafield_code::replaceAll(t, L"%<\\_FldIdx " + std::to_wstring(i) + L">%", code.c_str());
  }
  text = ZaString(t.c_str());
}

namespace zafield_code {
ZaString evaluatedText(ZaDbField* field, ZaDbFieldImpl* impl, int flags) {
  // A field not evaluated so far is evaluated now, by an evaluator its id names; without one, the
  // text is formatted from the value it has.
  if (impl->evalStatus & ZaDbField::kNotYetEvaluated) {
    if (ZaFdFieldEvaluator* evaluator = zafield_detail::findEvaluator(field, true)) {
      if (field->isWriteEnabled()) field->assertWriteEnabled();
      ZaStaticRxObject<ZaFdFieldResultImpl> result;
      evaluator->evaluate(field, flags, impl->database(), &result);
      impl->evalStatus = result.status;
      impl->errorCode = result.errorCode;
      impl->errorMessage = result.errorMessage;
    }
  }
  ZaString out;
  const int status = impl->evalStatus;
  if (status == ZaDbField::kSuccess || (status & ZaDbField::kNotYetEvaluated)) {
    ZaFdFieldEvaluator* evaluator = impl->evaluatorId.isEmpty() ? nullptr : zafield_detail::findEvaluator(field, true);
    // The expression form is returned without being stored, so the display text is not overwritten
    // by it.
    if (flags & ZaDbField::kForExpression) {
      out = impl->value.format(ZaValue::kForExpression, impl->database());
    } else if (evaluator && evaluator->format(field, impl->valueText) == eOk) {
      impl->state |= ZaDbField::kHasFormattedString;
      out = impl->valueText;
    } else {
      if (impl->value.getFormat().isEmpty()) impl->setDataFormat();
      impl->valueText = impl->value.format(impl->database());
      out = impl->valueText;
    }
  } else {
    out = (status & ZaDbField::kEvaluatorNotFound) ? impl->value.format(impl->database()) : impl->valueText;
  }
  // An empty result is shown as dashes, so the field stays visible in the text.
  return out.isEmpty() ? ZaString(L"----") : out;
}

std::wstring strippedCode(const ZaDbFieldImpl* impl, std::wstring r) {
  // With evaluator id abc, \abc Date \f "%d" first loses the \abc and its blank, then is cut
  // before the \f option, leaving Date.
  if (!impl->evaluatorId.isEmpty()) replaceAll(r, L"\\" + std::wstring(impl->evaluatorId.c_str()) + L" ", L"");
  for (const wchar_t* cut : {L" \\f ", L" \\href "}) {
    const std::size_t at = r.find(cut);
    if (at != std::wstring::npos) r.resize(at);
  }
  return zafield_detail::trim(r);
}
}  // namespace zafield_code

ZaString ZaDbFieldImpl::getFieldCode(ZaDbField* field, int flags) const {
  using namespace zafield_code;
  zafield_detail::DepthGuard guard;
  if (!guard.ok()) return ZaString();
  auto* self = const_cast<ZaDbFieldImpl*>(this);
  int childFlags = flags;
  if (flags & ZaDbField::kDetachChildren) {
    // Detaching applies to the children: they are written as references to their objects while
    // this field still writes its own code.
    childFlags = (flags & ~ZaDbField::kDetachChildren) | ZaDbField::kObjectReference;
    flags &= ~ZaDbField::kObjectReference;
  }
  if ((flags & ZaDbField::kEvaluatedChildren) && !(flags & (ZaDbField::kObjectReference | ZaDbField::kDetachChildren)))
    childFlags = (childFlags & ~ZaDbField::kEvaluatedChildren) | ZaDbField::kEvaluatedText;
  ZaString result = fieldCode;
  // A text field is plain text around its children, so it returns here and the marker handling
  // below does not touch it.
  if (evaluatorId == L"_text") {
    replaceChildCodes(result, childFlags);
    return result;
  }
  if (flags & ZaDbField::kEvaluatedText) {
    // Drawing threads of one drawing may evaluate the same field at once:
    // the evaluation writes its status and value text.
    ZaMutexAutoLockPtr lock(this, field->database());
    result = evaluatedText(field, self, flags);
  } else if (flags & ZaDbField::kObjectReference) {
    result = ZaString((L"%<\\_FldId " + decimal(idValue(field->objectId())) + L">%").c_str());
  } else {
    std::wstring r = result.c_str();
    if (flags & ZaDbField::kStripOptions) r = strippedCode(this, r);
    // A raw object reference has no meaning inside an expression, so it stops the conversion with
    // the code and the field's handle in the message.
    if ((flags & ZaDbField::kForExpression) && r.find(L"%<\\_ObjId ") != std::wstring::npos) {
      const ZaString handle = field->objectId().getHandle().ascii();
      throw ZaError(ZaString().format(L"Invalid code <%ls> in the field <%ls>", fieldCode.c_str(),
                                      handle.isEmpty() ? L"0" : handle.c_str()));
    }
    // Undoes the index form made by compile: the id goes back with its markers for a field code,
    // or as a bare number otherwise.
    for (unsigned i = 0; i < objectIds.length(); ++i) {
      const std::wstring by = (flags & (ZaDbField::kFieldCode | ZaDbField::kDetachChildren))
                                  ? L"%<\\_ObjId " + decimal(idValue(objectIds[i])) + L">%"
                                  : decimal(idValue(objectIds[i]));
      replaceAll(r, L"%<\\_ObjIdx " + std::to_wstring(i) + L">%", by);
    }
    result = ZaString(r.c_str());
    replaceChildCodes(result, childFlags);
  }
  std::wstring r = result.c_str();
  const bool detachedCode = (flags & ZaDbField::kDetachChildren) && !(flags & ZaDbField::kEvaluatedText);
  const bool referenceCode = (flags & ZaDbField::kObjectReference) && !(flags & ZaDbField::kEvaluatedText);
  if ((flags & ZaDbField::kAddMarkers) && !detachedCode) {
    if (r.size() < 2 || (r[0] != L'%' && r[1] != L'<')) r = L"%<" + r + L">%";
  } else if (!(flags & ZaDbField::kAddMarkers) && !referenceCode) {
    // Markers are removed when the first closing mark is also the end of the text: %<abc>% becomes
    // abc, while %<a>% %<b>% stays whole.
    if (r.size() >= 4 && r.compare(0, 2, L"%<") == 0 && r.find(L">%") == r.size() - 2) r = r.substr(2, r.size() - 4);
  }
  return ZaString(r.c_str());
}

ZaString ZaDbField::getFieldCode(int flags) const {
  assertReadEnabled();
  return fieldImpl()->getFieldCode(const_cast<ZaDbField*>(this), flags);
}

ZaResult ZaDbField::setFieldCodeWithParse(const ZaString& code, int flags) {
  ZaDbFieldPtr self(this);
  // The parser gets the first try with this field as its target; if it returns false, the code is
  // stored and compiled as given.
  if (fieldCreator(code, database(), self)) return eOk;
  return setFieldCode(code, flags, nullptr);
}

void ZaDbFieldImpl::correctTextCoding(const ZaDbObjectId& style) {
  fieldCode = ZaDbMTextImpl::correctMTextCoding(fieldCode, database(), style);
}
