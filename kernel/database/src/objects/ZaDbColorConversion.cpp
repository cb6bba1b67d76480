// The colour object's full colour carried through saves to AC1015 and older
// in extended data.
#include "database/objects/ZaDbColor.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaResBuf.h"

namespace {
// Makes a single unlinked text group. It serves the marker and the dictionary key of the section,
// and also the 1001 application name when a new chain is started.
ZaSmartPtr<ZaResBuf> newText(int code, const ZaString& text) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  rb->setString(text);
  return rb;
}

/// The four groups of the section for `color`.
ZaSmartPtr<ZaResBuf> colorSection(const ZaCmColor& color) {
  ZaSmartPtr<ZaResBuf> head = newText(1000, ZaDbFileLiterals::kColorXDataMarker);
  ZaSmartPtr<ZaResBuf> index = head->setNext(ZaResBuf::newRb(1070).get());
  // The nearest palette index for the red, green and blue parts, cut to its low byte so that it
  // lies in 0 to 255. composeForLoad checks that this group is there but does not use its value.
  index->setInt16(std::int16_t(ZaCmEntityColor::lookUpACI(color.red(), color.green(), color.blue()) & 0xFF));
  ZaSmartPtr<ZaResBuf> word = index->setNext(ZaResBuf::newRb(1071).get());
  // The 32-bit colour word goes through a signed group: 0xC2FF8000 is stored as -1023442944, and
  // the cast back in composeForLoad restores the same bits.
  word->setInt32(std::int32_t(color.color()));
  word->setNext(newText(1000, color.getDictionaryKey()).get());
  return head;
}
}  // namespace

void ZaDbColorImpl::decomposeForSave(ZaDbColor* object, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  if (type != ZaDb::kDwg || version > ZaDb::kDHL_1015) return;
  ZaSmartPtr<ZaResBuf> chain = object->xData(ZaDbFileLiterals::kRegAppAcad);
  // An object without data for this application gets a chain that starts with the name group.
  // Existing data is kept, and the section is inserted into it.
  if (!chain) chain = newText(1001, ZaDbFileLiterals::kRegAppAcad);
  chain->insert(colorSection(m_color).get());
  object->setXData(chain.get());
}

// Undoes decomposeForSave: finds the marker, restores colour and names from the section, and takes
// the section out of the extended data. The save type and version are not looked at, since the
// marker alone decides.
void ZaDbColorImpl::composeForLoad(ZaDbColor* object, ZaDb::SaveType, ZaDb::DwgVersion) {
  ZaSmartPtr<ZaResBuf> chain = object->xData(ZaDbFileLiterals::kRegAppAcad);
  if (!chain) return;
  // Trails one group behind rb, because cutting the section out needs the group in front of the
  // marker.
  ZaSmartPtr<ZaResBuf> before = chain;
  for (ZaSmartPtr<ZaResBuf> rb = chain->next(); rb; before = rb, rb = rb->next()) {
    if (rb->restype() != 1000 || rb->getString() != ZaDbFileLiterals::kColorXDataMarker) continue;
    ZaSmartPtr<ZaResBuf> index = rb->next();
    ZaSmartPtr<ZaResBuf> word = index ? index->next() : ZaSmartPtr<ZaResBuf>();
    ZaSmartPtr<ZaResBuf> key = word ? word->next() : ZaSmartPtr<ZaResBuf>();
    // All four groups must be there in the written order before anything changes. A cut-off or
    // foreign section leaves both the colour and the extended data as they are.
    if (!key || index->restype() != 1070 || word->restype() != 1071 || key->restype() != 1000) return;
    m_color.setColor(std::uint32_t(word->getInt32()));
    m_color.setNamesFromDictionaryKey(key->getString());
    // Links the group before the marker to the one after the key, dropping four groups at once.
    // For 1001, 1000, 1070, 1071, 1000 just the 1001 remains.
    before->setNext(key->next().get());
    object->setXData(chain.get());
    return;
  }
}

void ZaDbColorImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  ZaDbStub* stub = objectId();
  // Read before the base class call, which may itself set the flag. An object already reached by
  // this save is not given a second section.
  bool converted = stub && stub->hasFlag(ZaDbStub::kStubSaveReached);
  ZaDbObjectImpl::decomposeForSave(object, type, version);
  if (!converted) decomposeForSave(static_cast<ZaDbColor*>(object), type, version);
}

void ZaDbColorImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  ZaDbObjectImpl::composeForLoad(object, type, version);
  composeForLoad(static_cast<ZaDbColor*>(object), type, version);
}
