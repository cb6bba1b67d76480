// The converter's DGN host services: the resource-font list it finds.
#include "app/ExDgnHostAppServices.h"

void ZaExDgnHostAppServices::setMS_SYMBRSRC(const std::vector<std::string>& files) {
  ZaArray<ZaString> list;
  for (const std::string& file : files) list.append(zaAppWide(file));
  ZaDgHostAppServices::setMS_SYMBRSRC(list);
}
