// What files of AC1024 and older cannot hold of a visual style (the
// operations of AC1021 and older, the properties added later) kept in the
// round-trip xrecord, and the mark of AC1018 and older files.
#include "runtime/gi/GiVariant.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "filing/ZaDbSavedByMark.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "objects/ZaDbVisualStyleRoundTrip.h"
#include "database/object/ZaResBuf.h"

namespace zadb_vsroundtrip {
namespace L = ZaDbFileLiterals;
namespace Props = ZaGiVisualStyleProperties;
using Op = ZaGiVisualStyleOperations::Operation;
// Turns the operations and later properties of a visual style into a chain of named entries, and
// such a chain back into the style. An entry is a buffer of code 102, whose text joins a prefix,
// the property number and sometimes a suffix, followed by one buffer with the value. On saving,
// the chain goes into an xrecord created through the object; on loading, the names are parsed, the
// entries applied in order, and the record removed once the whole chain went through.
constexpr int kCount = Props::kPropertyCount;
// Properties from this number on are missing from the layouts of AC1024 and older, which end at
// 27.
constexpr int kFirstLater = 28;

bool roundTripOn(const ZaDbDatabase* db) {
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  // Without a database, or with host services of another type, the record is written; only a host
  // that says no stops it.
  return !host || host->getSAVEROUNDTRIP();
}

// `head` keeps the whole chain alive, and `tail` lets add() link a buffer without walking it.
struct Chain {
  ZaSmartPtr<ZaResBuf> head, tail;
  ZaResBuf& add(int code) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (tail) tail->setNext(rb.get());
    else head = rb;
    tail = rb;
    return *rb;
  }
  // numberAt reads digits up to the first other character, so a suffix must not begin with a
  // digit.
  void entry(const wchar_t* name, int p, const wchar_t* suffix = L"") {
    add(102).setString(ZaString(name) + ZaString(std::to_wstring(p).c_str()) + suffix);
  }
};

void valueEntries(Chain& c, const ZaGiVisualStyleDataContainer& s, int p) {
  const ZaGiVariant& v = s.value(p);
  switch (v.type()) {
    case ZaGiVariant::kColor: {
      const ZaCmEntityColor& color = v.asColor();
      c.entry(L::kVsRtPost2010Prop, p, L::kVsRtColorIndex);
      c.add(90).setInt32(color.colorIndex());
      c.entry(L::kVsRtPost2010Prop, p, L::kVsRtColorRGB);
      // Three bytes of red, green and blue: 255, 128, 0 gives 0x00FF8000. A colour that is not by
      // RGB gets a filled top byte instead, which applyValue skips, so the index entry written
      // before it stays in force.
      c.add(90).setInt32(color.isByColor() ? std::int32_t(color.color() & 0x00FFFFFFu) : std::int32_t(0xFF000000u));
      break;
    }
    case ZaGiVariant::kBoolean: c.entry(L::kVsRtPost2010Prop, p); c.add(280).setInt8(v.asBoolean() ? 1 : 0); break;
    case ZaGiVariant::kInt: c.entry(L::kVsRtPost2010Prop, p); c.add(90).setInt32(v.asInt()); break;
    case ZaGiVariant::kDouble: c.entry(L::kVsRtPost2010Prop, p); c.add(140).setDouble(v.asDouble()); break;
    case ZaGiVariant::kString: c.entry(L::kVsRtPost2010Prop, p); c.add(1).setString(v.asString()); break;
    default: c.entry(L::kVsRtPost2010Prop, p); break;
  }
  // The operation has to follow the value, because applyValue sets kSet and this entry then
  // replaces it.
  c.entry(L::kVsRtPost2010PropOp, p);
  c.add(70).setInt16(std::int16_t(s.operation(Props::Property(p))));
}

ZaSmartPtr<ZaResBuf> buildChain(const ZaGiVisualStyleDataContainer& s, ZaDb::DwgVersion version) {
  Chain c;
  // These versions file no operations at all, so those of all properties are kept; AC1024 needs
  // only the later ones.
  if (version <= ZaDb::kDHL_1021)
    for (int p = 0; p < kCount; ++p) {
      c.entry(L::kVsRtPropertyOp, p);
      c.add(70).setInt16(std::int16_t(s.operation(Props::Property(p))));
    }
  for (int p = kFirstLater; p < kCount; ++p) valueEntries(c, s, p);
  return c.head;
}

/// 0 an operation entry, 1 a value entry, 2 an operation entry of the
/// later properties, -1 none; `digit` the position of the number.
int parseRTVS(const ZaString& name, int& digit) {
  const std::wstring n(name.c_str());
  auto startsWith = [&](const wchar_t* prefix) { return n.rfind(prefix, 0) == 0; };
  auto digitAt = [&](std::size_t at) { return at < n.size() && n[at] >= L'0' && n[at] <= L'9'; };
  const std::size_t value = std::wcslen(L::kVsRtPost2010Prop), later = std::wcslen(L::kVsRtPost2010PropOp),
                    op = std::wcslen(L::kVsRtPropertyOp);
  // A digit must follow the prefix directly, which tells the names apart even where one prefix
  // begins another. The comma expression stores the position and returns the kind.
  if (startsWith(L::kVsRtPost2010PropOp) && digitAt(later)) return digit = int(later), 2;
  if (startsWith(L::kVsRtPost2010Prop) && digitAt(value)) return digit = int(value), 1;
  if (startsWith(L::kVsRtPropertyOp) && digitAt(op)) return digit = int(op), 0;
  return -1;
}

/// The entry's number (at most 9 digits read) and what follows it.
int numberAt(const ZaString& name, int digit, ZaString& rest) {
  const std::wstring n(name.c_str());
  std::size_t at = std::size_t(digit);
  int value = 0, digits = 0;
  // Nine digits fit an int, a tenth might not. Further digits are passed over without being added,
  // so `rest` still starts behind them, and the number returned is kCount, which callers treat as
  // out of range.
  for (; at < n.size() && n[at] >= L'0' && n[at] <= L'9'; ++at)
    if (++digits <= 9) value = value * 10 + (n[at] - L'0');
  rest = ZaString(n.substr(at).c_str());
  return digits > 9 ? kCount : value;
}

bool applyValue(ZaGiVisualStyleDataContainer& s, int p, const ZaString& suffix, const ZaResBuf& item) {
  ZaSmartPtr<ZaGiVariant> v = ZaGiVariant::createObject();
  switch (item.restype()) {
    case 1: v->set(item.getString()); break;
    case 140: v->set(item.getDouble()); break;
    case 280: v->set(item.getInt8() != 0); break;
    case 90:
      // Code 90 serves integers and both colour parts; the type the property holds now is asked
      // before the suffix.
      if (s.value(p).type() == ZaGiVariant::kInt) {
        v->set(item.getInt32());
      } else if (suffix == L::kVsRtColorIndex) {
        ZaCmEntityColor color;
        const std::int16_t index = std::int16_t(item.getInt32());
        // The unsigned cast catches negative numbers too: -1 becomes 65535. True means the entry
        // is dealt with, though the property is unchanged.
        if (std::uint16_t(index) > 257) return true;  // no colour: refused like any value
        color.setColorIndex(index);
        v->set(color);
      } else if (suffix == L::kVsRtColorRGB) {
        const std::uint32_t rgb = std::uint32_t(item.getInt32());
        if (rgb & 0xFF000000u) return true;
        v->set(ZaCmEntityColor(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)));
      } else {
        return false;
      }
      break;
    default: return false;
  }
  s.setTrait(Props::Property(p), v.get(), ZaGiVisualStyleOperations::kSet);
  return true;
}

/// Applies the entries; false at the first bad one (what came before it
/// stays applied).
bool applyChain(ZaGiVisualStyleDataContainer& s, const ZaResBuf* chain) {
  ZaSmartPtr<ZaResBuf> rb(const_cast<ZaResBuf*>(chain));
  while (rb) {
    if (rb->restype() != 102) return false;
    int digit = 0;
    const ZaString name = rb->getString();
    const int kind = parseRTVS(name, digit);
    if (kind < 0) return false;
    ZaString suffix;
    const int n = numberAt(name, digit, suffix);
    ZaSmartPtr<ZaResBuf> item = rb->next();
    // An operation entry numbered beyond the known properties is skipped together with its item,
    // while the two kinds for later properties make the chain fail.
    if (kind != 1 && n >= kCount) {
      if (kind == 2) return false;
      rb = item ? item->next() : item;
      continue;
    }
    if (!item) return false;
    if (kind != 1) {
      if (item->restype() != 70) return false;
      s.setTrait(Props::Property(n), Op(item->getInt16()));
    } else if (n >= kCount || !applyValue(s, n, suffix, *item)) {
      return false;
    }
    rb = item->next();
  }
  return true;
}
}  // namespace zadb_vsroundtrip

void zadbVisualStyleToRoundTrip(ZaDbObject* object, ZaDbVisualStyleImpl& impl, ZaDb::DwgVersion version) {
  if (version < ZaDb::kDHL_1500 || version > ZaDb::kDHL_1024) return;
  if (!zadb_vsroundtrip::roundTripOn(object->database())) return;
  ZaSmartPtr<ZaResBuf> chain = zadb_vsroundtrip::buildChain(impl.m_style, version);
  ZaSmartPtr<ZaDbXrecord> xrecord = object->createXrecord(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kDrcIgnore);
  if (xrecord) xrecord->setFromRbChain(chain.get(), object->database());
}

void zadbVisualStyleFromRoundTrip(ZaDbObject* object, ZaDbVisualStyleImpl& impl) {
  const ZaDbObjectId dictId = object->extensionDictionary();
  if (dictId.isNull()) return;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.openObject(ZaDb::kForWrite).get());
  if (!dict) return;
  ZaSmartPtr<ZaDbXrecord> xrecord =
      ZaDbXrecord::cast(dict->getAt(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kForWrite).get());
  if (!xrecord) return;
  ZaSmartPtr<ZaResBuf> chain = xrecord->rbChain(object->database());
  if (!zadb_vsroundtrip::applyChain(impl.m_style, chain.get())) return;
  xrecord->erase();
  dict->remove(ZaDbFileLiterals::kRoundTripXrecord);
  // Both pointers are let go before the object is asked to release the dictionary they belong to.
  xrecord.release();
  dict.release();
  object->releaseExtensionDictionary();
}
