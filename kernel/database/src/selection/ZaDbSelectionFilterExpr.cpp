// The condition vocabulary of parametrized selection filters: relational
// operators, group tags and their evaluation stack, and the comparison of
// one tested group code.
#include "database/object/ZaDxfCode.h"
#include "database/object/ZaDbObject.h"
#include "database/root/ZaWildcard.h"
#include "database/selection/ZaDbParametrizedSFilter.h"
#include "runtime/rx/ZaError.h"

// Judges an object by running a filter chain past its DXF data. acceptData pulls the items one by
// one: relational strings set the operator for the next test, tags go to evaluateExpression, and
// ordinary codes go through findGroupCode. Results reach evaluateExpressionValue, which decides at
// once outside groups and pushes onto the stack inside them. From both evaluate functions, false
// means reject now and true means carry on. Operator strings are matched exactly, and an unknown
// one gives kNotRelational so that acceptData can try it as a tag.
SF::RelationalOp SF::parseRelational(const ZaString& text) {
  static const struct {
    const wchar_t* text;
    RelationalOp op;
  } kOps[] = {{L"=", kEq},  {L"*", kAny}, {L"!=", kNe}, {L"<>", kNe},     {L"/=", kNe},    {L"<", kLt},
              {L"<=", kLe}, {L">", kGt},  {L">=", kGe}, {L"&", kBitAnd}, {L"&=", kBitEq}};
  for (const auto& entry : kOps)
    if (text == entry.text) return entry.op;
  return kNotRelational;
}

SF::ConditionalOp SF::parseConditional(const ZaString& text) {
  static const wchar_t* const kTags[] = {L"<AND", L"AND>", L"<OR", L"OR>", L"<XOR", L"XOR>", L"<NOT", L"NOT>"};
  ZaString upper = text;
  upper.makeUpper();
  // The index becomes the enum value, so kTags must keep the order of ConditionalOp. Tags in lower
  // case are found too, thanks to the upper-cased copy.
  for (int i = 0; i < 8; ++i)
    if (upper == kTags[i]) return ConditionalOp(i);
  return kNotConditional;
}

bool SF::evaluateExpressionValue(Stack& stack, bool truth) {
  if (stack.empty()) return truth;
  stack.push_back(truth ? kTrue : kFalse);
  return true;
}

namespace zadb_sfexpr {
bool isValue(SF::ConditionalOp op) { return op == SF::kTrue || op == SF::kFalse; }

/// Puts the value of a closed group in place of its opening tag; the
/// outermost group gives the answer itself.
bool closeGroup(SF::Stack& stack, bool value) {
  // A lone entry is the opening tag of the outermost group, so its value decides the outcome.
  // Deeper down the tag is overwritten: kAndOpen, kOrOpen with the value true becomes kAndOpen,
  // kTrue, and evaluation goes on.
  if (stack.size() == 1) {
    stack.pop_back();
    return value;
  }
  stack.back() = value ? SF::kTrue : SF::kFalse;
  return true;
}

/// AND> and OR>: values off the top down to the opening tag.
bool foldAll(SF::Stack& stack, SF::ConditionalOp open, bool start) {
  if (stack.empty()) throw ZaError_InvalidResBuf();
  // start is the neutral value, so an empty AND group gives true and an empty OR group false. For
  // kOrOpen, kFalse, kTrue the loop yields true and stops at the tag.
  bool value = start;
  while (!stack.empty() && isValue(stack.back())) {
    const bool v = stack.back() == SF::kTrue;
    value = open == SF::kAndOpen ? (value && v) : (value || v);
    stack.pop_back();
  }
  if (stack.empty() || stack.back() != open) throw ZaError_InvalidResBuf();
  return closeGroup(stack, value);
}

bool foldXor(SF::Stack& stack) {
  const std::size_t n = stack.size();
  // Exactly two values must lie above the tag; a third puts a value where kXorOpen is expected and
  // throws. The size check comes first because n - 3 would wrap around for a shorter stack.
  if (n <= 2 || !isValue(stack[n - 1]) || !isValue(stack[n - 2]) || stack[n - 3] != SF::kXorOpen)
    throw ZaError_InvalidResBuf();
  const bool value = stack[n - 1] != stack[n - 2];
  stack.resize(n - 2);
  return closeGroup(stack, value);
}

bool foldNot(SF::Stack& stack) {
  const std::size_t n = stack.size();
  if (n <= 1 || !isValue(stack[n - 1]) || stack[n - 2] != SF::kNotOpen) throw ZaError_InvalidResBuf();
  const bool value = stack[n - 1] == SF::kFalse;
  stack.pop_back();
  return closeGroup(stack, value);
}
}  // namespace zadb_sfexpr

bool SF::evaluateExpression(Stack& stack, ConditionalOp op) {
  switch (op) {
    case kAndOpen: case kOrOpen: case kXorOpen: case kNotOpen: case kTrue: case kFalse:
      stack.push_back(op);
      return true;
    case kAndClose: return zadb_sfexpr::foldAll(stack, kAndOpen, true);
    case kOrClose: return zadb_sfexpr::foldAll(stack, kOrOpen, false);
    case kXorClose: return zadb_sfexpr::foldXor(stack);
    case kNotClose: return zadb_sfexpr::foldNot(stack);
    case kNotConditional: break;
  }
  return false;
}

bool SF::findXData(const ZaDbObject* object, const ZaString& pattern) {
  if (!object) return false;
  // A 1001 item holds an application name, so the match rests on that name alone, not on the data
  // that follows it.
  for (ZaSmartPtr<ZaResBuf> rb = object->xData(); rb; rb = rb->next())
    if (rb->restype() == 1001 && zautWcMatchNoCase(rb->getString().c_str(), pattern.c_str())) return true;
  return false;
}

// The band from 1000 to 2000 inclusive is excluded, so a 1001 item that no -3 introduces reaches
// findGroupCode and throws.
bool SF::isValidGC(int code) { return code != -1 && code != 5 && code != 330 && (code < 1000 || code > 2000); }

namespace zadb_sfexpr {
template <class T>
bool matchOp(T a, T b, SF::RelationalOp op) {
  switch (op) {
    case SF::kEq: case SF::kBitEq: return a == b;
    case SF::kNe: return a != b;
    case SF::kLt: return a < b;
    case SF::kLe: return a <= b;
    case SF::kGt: return a > b;
    case SF::kGe: return a >= b;
    // True if the two share any bit: 5 and 4 share one, 5 and 2 share none.
    case SF::kBitAnd: return (a & b) != 0;
    default: return false;
  }
}

bool matchOpDouble(double a, double b, SF::RelationalOp op) {
  switch (op) {
    case SF::kEq: return a == b;
    case SF::kNe: return a != b;
    case SF::kLt: return a < b;
    case SF::kLe: return a <= b;
    case SF::kGt: return a > b;
    case SF::kGe: return a >= b;
    default: return false;
  }
}

bool compare(const ZaResBuf& entity, const ZaResBuf& filter, SF::RelationalOp op) {
  switch (ZaDxfCode::_getType(filter.restype())) {
    case ZaDxfCode::kKindName: case ZaDxfCode::kKindString: case ZaDxfCode::kKindLayerName:
    case ZaDxfCode::kKindHandle: {
      const ZaString text = entity.getString(), pattern = filter.getString();
      return text.iCompare(pattern) == 0 || zautWcMatchNoCase(text.c_str(), pattern.c_str());
    }
    case ZaDxfCode::kKindInt8: return matchOp<std::int8_t>(entity.getInt8(), filter.getInt8(), op);
    case ZaDxfCode::kKindInt16: return matchOp<std::int16_t>(entity.getInt16(), filter.getInt16(), op);
    case ZaDxfCode::kKindInt32: return matchOp<std::int32_t>(entity.getInt32(), filter.getInt32(), op);
    case ZaDxfCode::kKindInt64: return matchOp<std::int64_t>(entity.getInt64(), filter.getInt64(), op);
    case ZaDxfCode::kKindReal: case ZaDxfCode::kKindAngle:
      return matchOpDouble(entity.getDouble(), filter.getDouble(), op);
    default: return op == SF::kEq && entity == filter;
  }
}
}  // namespace zadb_sfexpr

bool SF::findGroupCode(const ZaResBuf* data, const ZaResBuf* filter, RelationalOp op) {
  if (!isValidGC(filter->restype())) throw ZaError_InvalidResBuf();
  // The first item with the code decides; later ones are not looked at. A missing code fails
  // before op is considered, so even kNe and kAny reject.
  const ZaResBuf* found = data;
  while (found && found->restype() != filter->restype()) found = found->next().get();
  if (!found) return false;
  return op == kAny || zadb_sfexpr::compare(*found, *filter, op);
}

bool SF::acceptData(const std::function<ZaSmartPtr<ZaResBuf>()>& next, const ZaResBuf* data,
                    const ZaDbObject* object) {
  bool xdata = false;
  RelationalOp op = kEq;
  Stack stack;
  for (ZaSmartPtr<ZaResBuf> rb = next(); rb; rb = next()) {
    const int code = rb->restype();
    if (code == -3) {
      xdata = true;
    } else if (code == 1001 && xdata) {
      // xdata stays set here, so several application names may follow one -3; the next ordinary
      // code clears it.
      if (!evaluateExpressionValue(stack, findXData(object, rb->getString()))) return false;
    } else if (code == -4) {
      const RelationalOp rel = parseRelational(rb->getString());
      if (rel != kNotRelational) {
        // The operator waits for the next ordinary code; after that test, or at a tag, kEq applies
        // again.
        op = rel;
        continue;
      }
      op = kEq;
      const ConditionalOp tag = parseConditional(rb->getString());
      if (tag == kNotConditional) throw ZaError_InvalidResBuf();
      if (!evaluateExpression(stack, tag)) return false;
    } else {
      if (!evaluateExpressionValue(stack, findGroupCode(data, rb.get(), op))) return false;
      xdata = false;
      op = kEq;
    }
  }
  return true;
}

bool SF::acceptChain(const ZaResBuf* specification, const ZaResBuf* data, const ZaDbObject* object) {
  ZaSmartPtr<ZaResBuf> cursor(const_cast<ZaResBuf*>(specification));
  return acceptData(
      [&cursor] {
        // Hands out the current item and steps on. At the end the cursor stays null, so further
        // calls keep returning null.
        ZaSmartPtr<ZaResBuf> current = cursor;
        if (cursor) cursor = cursor->next();
        return current;
      },
      data, object);
}
