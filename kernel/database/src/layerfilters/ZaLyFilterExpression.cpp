// Layer filter expressions: the parser into disjunctive normal form and
// the evaluation of relations against a layer record.
#include <cwctype>

#include "database/database/ZaDbDatabase.h"
#include "database/layerfilters/ZaLyLayerFilter.h"
#include "database/layout/ZaDbLayout.h"
#include "database/root/ZaWildcard.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/rx/ZaError.h"

namespace zaly_expr {
// Expressions come from drawing files: a bracket depth and a product of
// AND-distributions past these are refused as malformed rather than
// recursing or allocating without bound.
constexpr int kMaxDepth = 64;
constexpr unsigned kMaxGroups = 4096;

// Emptying the list after the deletes lets it be reused or released again without touching freed
// groups.
void release(ZaArray<ZaLyAndExpr*>& groups) {
  deleteExprArray(groups);
  groups.setLogicalLength(0);
}

/// The AND of every group of `g` with every group of `h`, copies only.
ZaResult distribute(const ZaArray<ZaLyAndExpr*>& g, const ZaArray<ZaLyAndExpr*>& h, ZaArray<ZaLyAndExpr*>& out) {
  // Tested before anything is allocated: 64 by 64 groups make 4096 and pass, 65 by 64 make 4160
  // and fail.
  if (unsigned(g.size()) * unsigned(h.size()) > kMaxGroups) return eInvalidInput;
  for (ZaLyAndExpr* a : g)
    for (ZaLyAndExpr* b : h) {
      // Each AND group deletes its own relations, so every product group needs fresh copies. (a OR
      // b) AND (c OR d) becomes ac, ad, bc, bd.
      ZaArray<ZaLyRelExpr*> rels = cloneRelOps(a->getRelExprs());
      for (ZaLyRelExpr* r : cloneRelOps(b->getRelExprs())) rels.append(r);
      out.append(new ZaLyAndExprImpl(rels));
    }
  return eOk;
}

bool startsNoCase(const ZaString& text, const wchar_t* word) {
  const int n = int(std::wcslen(word));
  // Compares only the leading letters, so an operator needs no blank after it, as in AND(.
  return text.getLength() >= n && text.left(n).iCompare(word) == 0;
}

ZaString trimmed(ZaString text) {
  text.trimLeft();
  text.trimRight();
  return text;
}

ZaResult parse(const ZaString& text, ZaArray<ZaLyAndExpr*>& output, int depth);

// Takes one term off the front of `text`, either a bracketed expression or a single relation, and
// adds its groups to `groups`. What is left in `text` is trimmed, so the caller finds the next
// operator at position 0 or an empty string.
ZaResult parsePart(ZaString& text, ZaArray<ZaLyAndExpr*>& groups, int depth) {
  text.trimLeft();
  ZaResult result = eOk;
  int end = 0;
  if (text.getLength() > 0 && text.getAt(0) == L'(') {
    end = findClosingBracket(text);
    if (end < 0) return eInvalidInput;
    // `end` is the index of the closing bracket: in "(ab)" it is 3, and two characters are taken.
    result = parse(text.mid(1, end - 1), groups, depth + 1);
  } else {
    const int first = text.find(L'"');
    // A relation ends at its second quote. In NAME=="A*" the quotes are at 6 and 9, so ten
    // characters are taken; operators or brackets between the quotes stay part of the value.
    end = first < 0 ? -1 : text.find(L'"', first + 1);
    if (end < 0) return eInvalidInput;
    ZaArray<ZaLyRelExpr*> one(1);
    one.append(createRelExpr(text.left(end + 1)));
    groups.append(new ZaLyAndExprImpl(one));
  }
  text = trimmed(text.mid(end + 1));
  return result;
}

/// Parses the term after an operator into `h`; on failure `h` is released.
ZaResult nextTerm(ZaString& rest, int skip, ZaArray<ZaLyAndExpr*>& h, int depth) {
  rest = rest.mid(skip);
  const ZaResult result = parsePart(rest, h, depth);
  if (result != eOk) release(h);
  return result;
}

// AND binds tighter than OR: `g` holds the AND run being built, `output` the finished ones. For A
// OR B AND C, A moves to `output` at the OR, B starts a new `g`, and the AND turns it into BC. On
// failure `output` may already hold groups, which the caller has to release.
ZaResult parse(const ZaString& text, ZaArray<ZaLyAndExpr*>& output, int depth) {
  if (depth > kMaxDepth) return eInvalidInput;
  ZaString rest = text;
  ZaArray<ZaLyAndExpr*> g;
  if (parsePart(rest, g, depth) != eOk) return release(g), eInvalidInput;
  while (!rest.isEmpty()) {
    ZaArray<ZaLyAndExpr*> h;
    if (startsNoCase(rest, L"AND")) {
      if (nextTerm(rest, 3, h, depth) != eOk) return release(g), eInvalidInput;
      ZaArray<ZaLyAndExpr*> product;
      const ZaResult result = distribute(g, h, product);
      release(g);
      release(h);
      if (result != eOk) return release(product), result;
      // Only the pointers are taken over, so `product` must not be released after this.
      g = product;
    } else if (startsNoCase(rest, L"OR")) {
      for (ZaLyAndExpr* group : g) output.append(group);
      // The groups now belong to `output`; the list is emptied without deleting them.
      g.setLogicalLength(0);
      // nextTerm has already released `g` on failure, so it is not released again here.
      if (nextTerm(rest, 2, g, depth) != eOk) return eInvalidInput;
    } else {
      return release(g), eInvalidInput;
    }
    // Groups gathered by OR never pass through distribute, so the total is limited here as well.
    if (unsigned(output.size()) + unsigned(g.size()) > kMaxGroups) return release(g), eInvalidInput;
  }
  for (ZaLyAndExpr* group : g) output.append(group);
  return eOk;
}

ZaString flag(bool on) { return on ? L"True" : L"False"; }

/// The transparency as the percentage the filters compare.
ZaString percent(const ZaCmTransparency& t) {
  ZaString out;
  // Alpha 255 gives 0 and alpha 0 gives 100. The fraction is cut off, not rounded: alpha 128 is
  // 49.8 percent and gives 49.
  out.format(L"%d", int(100.0 * (1.0 - t.alpha() / 255.0)));
  return out;
}

ZaString recordName(const ZaDbObjectId& id) {
  if (id.isNull()) return ZaString();
  ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(object.get());
  return record ? record->getName() : ZaString();
}

/// The name the plot style dictionary gives the entry `id`.
ZaString plotStyleName(const ZaDbObjectId& id) {
  if (id.isNull()) return ZaString();
  ZaSmartPtr<ZaDbObject> entry = id.safeOpenObject(ZaDb::kForRead);
  // The name is kept by the dictionary that owns the entry, not by the entry, hence the step
  // through the owner. An owner that is not a dictionary gives an empty name.
  ZaSmartPtr<ZaDbObject> owner = entry->ownerId().openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner.get());
  return dict ? dict->nameAt(id) : ZaString();
}
}  // namespace zaly_expr

// Expects `text` to begin with the opening bracket and returns the index of its partner, or -1 if
// there is none. Brackets inside quotes are not counted, so in (NAME=="a)") the last character is
// the match.
int findClosingBracket(const ZaString& text) {
  int depth = 0;
  bool quoted = false;
  for (int i = 0; i < text.getLength(); ++i) {
    const wchar_t c = text.getAt(i);
    if (c == L'"') quoted = !quoted;
    if (quoted) continue;
    if (c == L'(') ++depth;
    if (c == L')' && --depth == 0) return i;
  }
  return -1;
}

ZaLyRelExprImpl* createRelExpr(const ZaString& relation) {
  const int at = relation.find(L"==");
  ZaString name = at < 0 ? ZaString() : zaly_expr::trimmed(relation.left(at));
  // Without == the variable name stays empty, and ZaLyRelExprImpl::filter lets every layer pass
  // for such a relation. The min keeps an empty relation in range.
  ZaString value = at < 0 ? relation.mid(std::min(1, relation.getLength())) : relation.mid(at + 2);
  // Strips blanks and quotes from both ends only, so blanks inside a layer name survive.
  value.trimLeft(L" \"");
  value.trimRight(L" \"");
  return new ZaLyRelExprImpl(value, name);
}

// Builds new relations from constant and variable; the caller owns them.
ZaArray<ZaLyRelExpr*> cloneRelOps(const ZaArray<ZaLyRelExpr*>& relations) {
  ZaArray<ZaLyRelExpr*> out;
  for (ZaLyRelExpr* r : relations) out.append(new ZaLyRelExprImpl(r->getConstant(), r->getVariable()));
  return out;
}

void deleteExprArray(ZaArray<ZaLyAndExpr*>& groups) {
  // Taken by reference so that the array's own slots become null. The array keeps its length.
  for (ZaLyAndExpr*& group : groups) {
    delete group;
    group = nullptr;
  }
}

ZaResult parseFilterExpression(const ZaString& text, ZaArray<ZaLyAndExpr*>& groups) {
  ZaArray<ZaLyAndExpr*> parsed;
  const ZaResult result = zaly_expr::parse(text, parsed, 0);
  // Parsing goes into a local list, so the caller's list is unchanged on failure. On success the
  // groups pass to the caller, which must delete them.
  if (result != eOk) return zaly_expr::release(parsed), result;
  for (ZaLyAndExpr* group : parsed) groups.append(group);
  return eOk;
}

ZaString formatColorName(const ZaCmColor& color) {
  // A colour with a name of its own is compared by that name, whatever its method.
  if (!color.colorName().isEmpty()) return color.colorName();
  ZaString out;
  switch (color.colorMethod()) {
    case ZaCmEntityColor::kByLayer: return L"BYLAYER";
    case ZaCmEntityColor::kByBlock: return L"BYBLOCK";
    case ZaCmEntityColor::kByColor: return out.format(L"%d,%d,%d", color.red(), color.green(), color.blue());
    case ZaCmEntityColor::kByACI:
    case ZaCmEntityColor::kByPen:
    case ZaCmEntityColor::kForeground:
    case ZaCmEntityColor::kByDgnIndex: return out.format(L"%d", color.colorIndex());
    case ZaCmEntityColor::kNone: return L"None";
    default: return ZaString();
  }
}

ZaLyAndExprImpl::~ZaLyAndExprImpl() {
  for (ZaLyRelExpr*& r : m_relations) {
    delete r;
    r = nullptr;
  }
}

ZaLyBoolExprImpl::~ZaLyBoolExprImpl() { deleteExprArray(m_groups); }

bool ZaLyBoolExprImpl::filter(const ZaDbLayerTableRecord* layer, ZaDbDatabase* db) const {
  // Groups are joined by OR, but an expression with no groups lets every layer through instead of
  // none.
  bool any = m_groups.isEmpty();
  for (ZaLyAndExpr* g : m_groups) any |= static_cast<ZaLyAndExprImpl*>(g)->filter(layer, db);
  return any;
}

bool ZaLyAndExprImpl::filter(const ZaDbLayerTableRecord* layer, ZaDbDatabase* db) const {
  // Starts true because relations are joined by AND; a group without relations passes.
  bool all = true;
  for (ZaLyRelExpr* r : m_relations) all &= static_cast<ZaLyRelExprImpl*>(r)->filter(layer, db);
  return all;
}

bool ZaLyRelExprImpl::matches(const ZaString& text) const {
  // The layer's value is the text and the relation's constant is the wildcard pattern. The order
  // matters, since wildcards in a layer name must not act as a pattern.
  return zautWcMatchNoCase(text.c_str(), m_constant.c_str());
}

bool ZaLyRelExprImpl::filter(const ZaDbLayerTableRecord* layer, ZaDbDatabase* db) const {
  using zaly_expr::flag;
  const ZaString& v = m_variable;
  if (v == L"USED") return matches(flag(layer->isInUse()));
  if (v == L"NAME") return matches(layer->getName());
  if (v == L"LOCKED") return matches(flag(layer->isLocked()));
  if (v == L"PLOTTABLE") return matches(flag(layer->isPlottable()));
  if (v == L"LINETYPE") return matches(zaly_expr::recordName(layer->linetypeObjectId()));
  if (v == L"LINEWEIGHT") return compareWithLineWeight(int(layer->lineWeight()));
  if (v == L"COLOR") return matches(formatColorName(layer->color()));
  if (v == L"OFF") return matches(flag(layer->isOff()));
  if (v == L"FROZEN") return matches(flag(layer->isFrozen()));
  if (v == L"PLOTSTYLENAME") return matches(layer->plotStyleName());
  if (v == L"TRANSPARENCY") return matches(zaly_expr::percent(layer->transparency()));
  if (v == L"NEWVPFROZEN") return matches(flag(layer->VPDFLT()));
  // The two letters alone are not enough; a longer name goes to the viewport properties.
  if (v.getLength() > 2 && v.left(2) == L"VP") return viewportFilter(layer, db);
  // An unknown property does not restrict the result, so the layer passes.
  return true;
}

bool ZaLyRelExprImpl::viewportFilter(const ZaDbLayerTableRecord* layer, ZaDbDatabase* db) const {
  // Viewport properties need a layout's viewport. With TILEMODE on, or without a database, the
  // relation passes; the same holds below when there is no active viewport.
  if (!db || db->getTILEMODE()) return true;
  ZaSmartPtr<ZaDbObject> layoutObject = db->currentLayoutId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(layoutObject.get());
  const ZaDbObjectId vp = layout ? layout->activeViewportId() : ZaDbObjectId();
  if (vp.isNull()) return true;
  ZaSmartPtr<ZaDbObject> vpObject = vp.safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(vpObject.get());
  const ZaString& v = m_variable;
  // If the object is not a viewport, the layer counts as not frozen.
  if (v == L"VPFROZEN") return matches(zaly_expr::flag(viewport && viewport->isLayerFrozenInViewport(layer->objectId())));
  if (v == L"VPCOLOR") return matches(layer->color(vp).colorNameForDisplay());
  if (v == L"VPLINETYPE") return matches(zaly_expr::recordName(layer->linetypeObjectId(vp)));
  if (v == L"VPLINEWEIGHT") return compareWithLineWeight(int(layer->lineWeight(vp)));
  if (v == L"VPPLOTSTYLENAME") return matches(zaly_expr::plotStyleName(layer->plotStyleNameId(vp)));
  if (v == L"VPTRANSPARENCY") return matches(zaly_expr::percent(layer->transparency(vp)));
  if (v == L"VPOVERRIDES") return matches(zaly_expr::flag(layer->hasOverrides(vp)));
  // An unknown viewport property is compared as empty text, so unlike an unknown plain property it
  // passes only if the constant matches an empty string.
  return matches(ZaString());
}

bool ZaLyRelExprImpl::compareWithLineWeight(int lineWeight) const {
  struct Row {
    int weight;
    const wchar_t* texts[3];
  };
  // Positive weights are hundredths, so 25 is written 0.25. Rows with fewer than three spellings
  // leave null entries, which the loop below skips.
  static const Row kRows[] = {
      {0, {L"0.00", L"0", L"0.0"}}, {5, {L"0.05"}},  {9, {L"0.09"}},   {13, {L"0.13"}},       {15, {L"0.15"}},
      {18, {L"0.18"}},              {20, {L"0.20", L"0.2"}},  {25, {L"0.25"}}, {30, {L"0.30", L"0.3"}},
      {35, {L"0.35"}},              {40, {L"0.40", L"0.4"}},  {50, {L"0.50", L"0.5"}}, {53, {L"0.53"}},
      {60, {L"0.60", L"0.6"}},      {70, {L"0.70", L"0.7"}},  {80, {L"0.80", L"0.8"}}, {90, {L"0.90", L"0.9"}},
      {100, {L"1.00", L"1.0", L"1"}}, {106, {L"1.06"}},       {120, {L"1.20", L"1.2"}}, {140, {L"1.40", L"1.4"}},
      {158, {L"1.58"}},             {200, {L"2.00", L"2", L"2.0"}}, {211, {L"2.11"}},  {-1, {L"ByLayer"}},
      {-2, {L"ByBlock"}},           {-3, {L"Default"}},
  };
  // The layer's weight selects the row, and any spelling in it may match. Weight 20 passes for the
  // constant 0.2 as well as 0.20, and the pattern 0.2* accepts both 20 and 25.
  for (const Row& row : kRows) {
    if (row.weight != lineWeight) continue;
    for (const wchar_t* text : row.texts)
      if (text && matches(text)) return true;
    return false;
  }
  // A weight that is not in the table is compared as empty text.
  return matches(ZaString());
}
