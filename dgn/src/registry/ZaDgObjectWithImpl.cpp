// Registration of DGN element classes with the runtime and the class map.
#include "dgn/registry/ZaDgObjectWithImpl.h"

void zadgInitElementClass(ZaRxClass*& slot, const ZaString& name, ZaRxClass* parent,
                          ZaPseudoConstructor constructor, std::uint16_t type, std::uint8_t key) {
  ::zaRxInitClass(slot, name, parent, constructor, nullptr);
  if (slot && zaDgnClassMap()) zaDgnClassMap()->registerClass(type, key, slot);
}

void zadgUninitElementClass(ZaRxClass*& slot, std::uint16_t type, std::uint8_t key) {
  if (slot && zaDgnClassMap()) zaDgnClassMap()->unregisterClass(type, key);
  ::zaRxUninitClass(slot);
}
