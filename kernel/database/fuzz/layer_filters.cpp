// Fuzz target of the stored layer filters: the first byte chooses what the
// rest is read as: a filter expression (bytes as characters), the items of
// a property filter or a layer group (see FuzzDxfItems.h), or an older flat
// filter record. Reading ends or is refused; a filter that reads is written
// and read again to the same content.
#include <cstdint>

#include "database/database/ZaDbDatabase.h"
#include "database/layerfilters/ZaLyLayerFilterManager.h"
#include "database/object/ZaResBuf.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_layer_filters {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaDbDatabase>();
    zaLyRegisterLayerFilters();
    return true;
  }();
  (void)up;
}

std::size_t groups(const ZaLyLayerFilter* filter) {
  const ZaLyBoolExpr* tree = filter->filterExpressionTree();
  return tree ? tree->getAndExprs().size() : 0;
}

void expression(const std::uint8_t* data, std::size_t size) {
  ZaString text;
  for (std::size_t i = 0; i < size; ++i) text += wchar_t(data[i] ? data[i] : ' ');
  ZaSmartPtr<ZaLyLayerFilter> filter = ZaLyLayerFilter::createObject();
  if (filter->setFilterExpression(text) != eOk) return;
  ZaSmartPtr<ZaLyLayerFilter> again = ZaLyLayerFilter::createObject();
  zafuzz::check(again->setFilterExpression(filter->filterExpression()) == eOk && groups(again.get()) == groups(filter.get()),
                "an expression does not parse the same twice");
}

void items(bool group, const std::uint8_t* data, std::size_t size) {
  zafuzz_db::FuzzDxfItems in;
  in.decode(data, size);
  ZaSmartPtr<ZaLyLayerFilter> filter =
      group ? ZaSmartPtr<ZaLyLayerFilter>(ZaLyLayerGroup::createObject()) : ZaLyLayerFilter::createObject();
  if (filter->readFrom(&in) != eOk) return;
  zafuzz_db::FuzzDxfItems out;
  filter->writeTo(&out);
  ZaSmartPtr<ZaLyLayerFilter> back =
      group ? ZaSmartPtr<ZaLyLayerFilter>(ZaLyLayerGroup::createObject()) : ZaLyLayerFilter::createObject();
  const bool same = back->readFrom(&out) == eOk && back->name() == filter->name() &&
                    back->filterExpression() == filter->filterExpression() && groups(back.get()) == groups(filter.get());
  zafuzz::check(same, "a layer filter written as items does not read back");
}

void legacy(const std::uint8_t* data, std::size_t size) {
  zafuzz_db::FuzzDxfItems in;
  in.decode(data, size);
  readLegacyFilter(&in);
}

}  // namespace zafuzz_layer_filters

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_layer_filters;
  if (size < 1) return 0;
  classesUp();
  switch (data[0] % 4) {
    case 0: expression(data + 1, size - 1); break;
    case 1: items(false, data + 1, size - 1); break;
    case 2: items(true, data + 1, size - 1); break;
    default: legacy(data + 1, size - 1); break;
  }
  return 0;
}
