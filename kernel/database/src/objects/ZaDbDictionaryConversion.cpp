// Conversion of a dictionary for older file versions: storable entry names
// and the hard-owner flag in extended data.
#include <algorithm>
#include <utility>
#include <vector>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaResBuf.h"

namespace {
/// Longest name older files store, and the part kept of a longer one.
constexpr int kMaxOldName = 31;
constexpr int kKeptOfLongName = 26;

/// The name in its storable form, before it is made unique.
ZaString storableName(const ZaString& name) {
  ZaString result = name.getLength() > kMaxOldName ? ZaString(name.c_str(), kKeptOfLongName) : name;
  result.makeUpper();
  std::wstring text(result.c_str(), std::size_t(result.getLength()));
  std::replace(text.begin(), text.end(), L' ', L'_');
  return ZaString(text.c_str(), int(text.size()));
}

/// Writes a counter's digits over the end of `name` until it is not in
/// `taken` (compared case-sensitively).
ZaString uniqueName(ZaString name, const std::vector<ZaString>& taken) {
  for (int counter = 0; std::find(taken.begin(), taken.end(), name) != taken.end(); ++counter) {
    ZaString digits;
    digits.format(L"%i", counter);
    int keep = std::max(0, name.getLength() - digits.getLength());
    name = ZaString(name.c_str(), keep) + digits;
  }
  return name;
}

/// Pairs (new name, full name) of the entries whose names change.
std::vector<std::pair<ZaString, ZaString>> shortenedNames(const ZaDbDictionary* dict) {
  std::vector<std::pair<ZaString, ZaString>> pairs;
  std::vector<ZaString> produced;
  for (auto it = dict->newIterator(ZaRx::kDictKeyOrder); !it->done(); it->next()) {
    ZaString full = it->name();
    ZaString name = uniqueName(storableName(full), produced);
    produced.push_back(name);
    if (name != full) pairs.emplace_back(name, full);
  }
  return pairs;
}

/// The visual style dictionary keeps its keys in every version: they are
/// the styles' names, which a read looks the default styles up by.
bool keepsKeys(ZaDbDictionary* dict) {
  ZaDbDatabase* db = dict->database();
  return db && !dict->objectId().isNull() &&
         dict->objectId() == ZaDbDatabaseImpl::getImpl(db)->dbIds().visualStyleDict;
}

/// The group that follows the application name is the flag's marker.
bool hasTreatAsHard(const ZaResBuf* chain) {
  ZaSmartPtr<ZaResBuf> second = chain->next();
  return second && second->restype() == 1000 && second->getString() == ZaDbFileLiterals::kTreatAsHard;
}

void storeTreatAsHard(ZaDbDictionary* dict, bool hard) {
  ZaSmartPtr<ZaResBuf> chain = dict->xData(ZaDbFileLiterals::kRegAppAcad);
  if (!chain) {
    chain = ZaResBuf::newRb(1001);
    chain->setString(ZaDbFileLiterals::kRegAppAcad);
  }
  if (hasTreatAsHard(chain.get())) return;
  ZaSmartPtr<ZaResBuf> marker = chain->last()->setNext(ZaResBuf::newRb(1000).get());
  marker->setString(ZaDbFileLiterals::kTreatAsHard);
  marker->setNext(ZaResBuf::newRb(1070).get())->setInt16(hard ? 1 : 0);
  dict->setXData(chain.get());
}
}  // namespace

void ZaDbDictionaryImpl::decomposeForSave(ZaDbDictionary* dict, ZaDb::SaveType, ZaDb::DwgVersion version) {
  if (version <= ZaDb::kDHL_1009) return;
  if (version <= ZaDb::kDHL_1014 && !keepsKeys(dict))
    for (const auto& [shortName, full] : shortenedNames(dict)) dict->setName(full, shortName);
  if (version <= ZaDb::kDHL_1012) storeTreatAsHard(dict, isTreatElementsAsHard());
}

void ZaDbDictionaryImpl::composeForLoad(ZaDbDictionary* dict, ZaDb::SaveType, ZaDb::DwgVersion version) {
  if (version <= ZaDb::kDHL_1009 || version > ZaDb::kDHL_1012) return;
  ZaSmartPtr<ZaResBuf> chain = dict->xData(ZaDbFileLiterals::kRegAppAcad);
  if (!chain) return;
  ZaSmartPtr<ZaResBuf> before = chain;
  for (ZaSmartPtr<ZaResBuf> rb = chain->next(); rb; before = rb, rb = rb->next()) {
    if (rb->restype() != 1000 || rb->getString() != ZaDbFileLiterals::kTreatAsHard) continue;
    ZaSmartPtr<ZaResBuf> value = rb->next();
    if (!value || value->restype() != 1070) throw ZaError_InvalidResBuf();
    setTreatElementsAsHard(value->getInt16() != 0);
    before->setNext(value->next().get());
    dict->setXData(chain.get());
    return;
  }
}

void ZaDbDictionaryImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  ZaDbStub* stub = objectId();
  bool converted = stub && stub->hasFlag(ZaDbStub::kStubSaveReached);
  ZaDbObjectImpl::decomposeForSave(object, type, version);
  if (!converted) decomposeForSave(static_cast<ZaDbDictionary*>(object), type, version);
}

void ZaDbDictionaryImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  ZaDbObjectImpl::composeForLoad(object, type, version);
  composeForLoad(static_cast<ZaDbDictionary*>(object), type, version);
}
