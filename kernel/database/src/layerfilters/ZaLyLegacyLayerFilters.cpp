// The older flat layer filters (name, five pattern fields and state
// flags per xrecord) converted into property filters with expressions.
#include "database/layerfilters/ZaLyLayerFilterManager.h"

#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecDxfFiler.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"

namespace zaly_legacy {
// Turns each older flat filter record into a property filter whose expression says the same thing.
// loadLegacyFilters walks the records and readLegacyFilter reads the seven fields in fixed order,
// builds one text from them and hands it to the filter for parsing. Alternatives within a field
// are joined by OR, and the conditions of different fields by AND.
struct Fields {
  ZaString name, layers, colors, linetypes, lineweights, plotStyles;
  int flags = 0;
};

// The item is consumed even when its code differs, so a mismatch cannot be retried and the record
// is given up.
bool expect(ZaDbDxfFiler* f, int code) { return !f->atEOF() && f->nextItem() == code; }

bool text(ZaDbDxfFiler* f, ZaString& out) {
  if (!expect(f, 1)) return false;
  f->rdString(out);
  return true;
}

// The codes must come as 1, 1, 1, 1, 70, 1, 1. All seven items are required, and anything behind
// them is not looked at.
bool read(ZaDbDxfFiler* f, Fields& r) {
  if (!text(f, r.name) || !text(f, r.layers) || !text(f, r.colors) || !text(f, r.linetypes)) return false;
  if (!expect(f, 70)) return false;
  // The unsigned step keeps a negative stored value from extending its sign into the upper bits of
  // the int: -32768 becomes 32768.
  r.flags = std::uint16_t(f->rdInt16());
  return text(f, r.lineweights) && text(f, r.plotStyles);
}

// Layers "A*,B*" with colour "1" give (NAME=="A*" OR NAME=="B*") AND COLOR=="1".
ZaString expression(const Fields& r) {
  ZaString e = splitLegacyFilter(r.layers, L"NAME==");
  addFilters(e, splitLegacyFilter(r.colors, L"COLOR=="));
  addFilters(e, splitLegacyFilter(r.linetypes, L"LINETYPE=="));
  addFilters(e, splitLegacyFlags(r.flags));
  addFilters(e, splitLegacyFilter(r.lineweights, L"LINEWEIGHT=="));
  // Turns LINEWEIGHT=="0.25 mm" into LINEWEIGHT=="0.25". It works on all the text gathered so far,
  // so it has to run before the plot styles are added.
  e.replace(L" mm", L"");
  addFilters(e, splitLegacyFilter(r.plotStyles, L"PLOTSTYLENAME=="));
  return e;
}
}  // namespace zaly_legacy

void addFilters(ZaString& expression, const ZaString& condition) {
  // An empty condition leaves the expression alone, which avoids a dangling AND for fields that
  // set no limit.
  if (condition.isEmpty()) return;
  if (!expression.isEmpty()) expression += L" AND ";
  expression += condition;
}

ZaString splitLegacyFilter(const ZaString& patterns, const ZaString& prefix) {
  if (patterns.isEmpty() || patterns == L"*") return ZaString();
  ZaString out;
  int parts = 0;
  for (int start = 0; start <= patterns.getLength();) {
    int comma = patterns.find(L',', start);
    // The last part has no comma behind it, so its end is the text's end; start then moves past
    // the length and stops the loop.
    if (comma < 0) comma = patterns.getLength();
    ZaString part = patterns.mid(start, comma - start);
    start = comma + 1;
    // Empty parts, as in "A,,B" or after a trailing comma, add nothing.
    if (part.isEmpty()) continue;
    // A part that already opens with a quote of either kind is taken as it stands; a bare A
    // becomes "A".
    if (part.getAt(0) != L'"' && part.getAt(0) != L'\'') {
      part = ZaString(L"\"") + part;
      if (part.getAt(part.getLength() - 1) != L'"') part += L'"';
    }
    if (parts++ > 0) out += L" OR ";
    out += prefix + part;
  }
  // The brackets make a following AND apply to the whole list instead of its last alternative.
  return parts >= 2 ? ZaString(L"(") + out + L")" : out;
}

// In each row the first bit says whether the property is tested at all, and the second picks the
// text to compare with. OFF gives True for a set value bit, the other rows give False. Flags 0x7
// thus yield OFF=="True" AND FROZEN=="True", since 0x8 is clear.
ZaString splitLegacyFlags(int flags) {
  struct Row {
    int condition, value;
    const wchar_t *property, *whenSet, *whenClear;
  };
  static const Row kRows[] = {
      {0x1, 0x2, L"OFF", L"True", L"False"},          {0x4, 0x8, L"FROZEN", L"False", L"True"},
      {0x10, 0x20, L"VPFROZEN", L"False", L"True"},   {0x40, 0x80, L"NEWVPFROZEN", L"False", L"True"},
      {0x100, 0x200, L"LOCKED", L"False", L"True"},   {0x400, 0x800, L"PLOTTABLE", L"False", L"True"},
  };
  ZaString out;
  for (const Row& row : kRows) {
    if (!(flags & row.condition)) continue;
    ZaString term;
    term.format(L"%ls==\"%ls\"", row.property, (flags & row.value) ? row.whenSet : row.whenClear);
    addFilters(out, term);
  }
  return out;
}

void loadLegacyFilters(const ZaDbDictionary* extDict, ZaLyLayerFilter* parent, ZaDbObjectReactor* reactor) {
  ZaSmartPtr<ZaDbObject> entry = extDict->getAt(ZaDbFileLiterals::kLegacyLayerFiltersKey, ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(entry.get());
  if (!dict) return;
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbObject> object = it->getObject(ZaDb::kForRead);
    ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(object.get());
    // Entries that are not xrecords are passed over here, whereas loadNestedFilters throws on
    // them.
    if (!xrec) continue;
    xrec->addReactor(reactor);
    ZaDbXrecDxfFiler* filer = new ZaDbXrecDxfFiler(xrec.get(), dict->database());
    ZaSmartPtr<ZaDbDxfFiler> hold(filer, kZaRxObjAttach);
    if (ZaSmartPtr<ZaLyLayerFilter> filter = readLegacyFilter(filer)) parent->addNested(filter.get());
  }
}

// Gives null when a field is missing or the expression does not parse. A record with no limits
// yields an empty expression, which is valid and adds no condition.
ZaSmartPtr<ZaLyLayerFilter> readLegacyFilter(ZaDbDxfFiler* filer) {
  zaly_legacy::Fields fields;
  if (!zaly_legacy::read(filer, fields)) return ZaSmartPtr<ZaLyLayerFilter>();
  ZaSmartPtr<ZaLyLayerFilter> filter = ZaLyLayerFilter::createObject();
  filter->setName(fields.name);
  if (filter->setFilterExpression(zaly_legacy::expression(fields)) != eOk) return ZaSmartPtr<ZaLyLayerFilter>();
  return filter;
}
