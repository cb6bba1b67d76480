// The default visual styles every drawing holds in its visual style
// dictionary.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "runtime/rx/ZaError.h"

namespace zadb_vsdefaults {

namespace L = ZaDbFileLiterals;

// Makes sure that a drawing's visual style dictionary exists and holds the default styles. An
// empty dictionary gets the whole table; otherwise the names found are turned into a mask with one
// bit for each type, and only absent types are created. The mask here names the types whose
// absence starts that repair: bits 10, 17 to 19 and 28 to 31 are clear, so lacking only those
// changes nothing.
constexpr std::uint32_t kAllDefaults = 0x0FF1FBFF;

const L::ZaDbDefaultVisualStyle* byType(int type) {
  for (const L::ZaDbDefaultVisualStyle& d : L::kDefaultVisualStyles)
    if (d.type == type) return &d;
  // Type numbers may have gaps in the table, so callers have to expect null.
  return nullptr;
}

void createVisualStyle(ZaDbDatabase* db, ZaDbDictionary* dict, const L::ZaDbDefaultVisualStyle& d) {
  ZaSmartPtr<ZaDbVisualStyle> style = ZaDbVisualStyle::createObject();
  style->setDescription(d.name);
  style->setType(ZaGiVisualStyle::Type(d.type));
  style->setInternalUseOnly(d.internalUseOnly);
  // The style enters the database with the dictionary as its owner before the dictionary lists it
  // under its name.
  db->addZaDbObject(style.get(), dict->objectId());
  dict->setAt(d.name, style.get());
}

// The visual style dictionary of the named-objects dictionary, made anew
// when missing or erased.
ZaSmartPtr<ZaDbDictionary> openDictionary(ZaDbDatabase* db) {
  // Held by reference, so the assignments to visualStyleDict below update the database's own
  // record of the id.
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(ids.namedObjectsDict.safeOpenObject(ZaDb::kForWrite).get());
  if (!nod) throw ZaError(eNotThatKindOfClass);
  ids.visualStyleDict = nod->getAt(L::kDictVisualStyle);
  if (ids.visualStyleDict.isNull() || ids.visualStyleDict.isErased()) {
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::createObject();
    db->addZaDbObject(dict.get(), nod->objectId());
    ids.visualStyleDict = nod->setAt(L::kDictVisualStyle, dict.get());
  }
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(ids.visualStyleDict.safeOpenObject(ZaDb::kForWrite).get());
  if (!dict) throw ZaError(eNotThatKindOfClass);
  return dict;
}

std::uint32_t presentDefaults(const ZaDbDictionary* dict) {
  std::uint32_t mask = 0;
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    ZaGiVisualStyle::Type type;
    // An erased entry does not count, so its style is made again. The name test comes before the
    // shift because type is set only on a match; type 4, for example, adds 0x10.
    if (!it->objectId().isErased() && checkDefVisualStyleName(it->name(), type)) mask |= 1u << type;
  }
  return mask;
}

}  // namespace zadb_vsdefaults

void zadbVerifyDefVisualStyles(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbDictionary> dict = zadb_vsdefaults::openDictionary(db);
  if (dict->numEntries() == 0) {
    for (const auto& d : ZaDbFileLiterals::kDefaultVisualStyles) zadb_vsdefaults::createVisualStyle(db, dict.get(), d);
    return;
  }
  const std::uint32_t present = zadb_vsdefaults::presentDefaults(dict.get());
  // Masking first means that extra bits in present, such as bit 10, do not disturb the comparison.
  if ((present & zadb_vsdefaults::kAllDefaults) == zadb_vsdefaults::kAllDefaults) return;
  for (int type = 0; type <= ZaGiVisualStyle::kShaded; ++type) {
    const auto* d = zadb_vsdefaults::byType(type);
    // Once a repair runs, any table type up to kShaded that is absent is added, including those
    // the mask leaves out.
    if (d && !(present & (1u << type))) zadb_vsdefaults::createVisualStyle(db, dict.get(), *d);
  }
}

// Compares without regard to case, folding only A to Z, so the result does not depend on the
// locale. Names of 24 or more characters or with a character from 128 up are refused early, and
// type stays untouched unless a default matches.
bool checkDefVisualStyleName(const ZaString& name, ZaGiVisualStyle::Type& type) {
  if (name.getLength() >= 24) return false;
  std::wstring folded;
  for (int i = 0; i < name.getLength(); ++i) {
    const wchar_t c = name.getAt(i);
    if (c >= 128) return false;
    folded += c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c;
  }
  for (const auto& d : ZaDbFileLiterals::kDefaultVisualStyles) {
    std::wstring key;
    for (const wchar_t* s = d.name; *s; ++s) key += *s >= L'A' && *s <= L'Z' ? wchar_t(*s - L'A' + L'a') : *s;
    if (key == folded) {
      type = ZaGiVisualStyle::Type(d.type);
      return true;
    }
  }
  return false;
}
