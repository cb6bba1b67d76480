#include "gs/GsFilerCreator.h"

namespace za_gs_filer_creator_detail {
/// The cache is off in this system, so no filer format takes a stream.
class FilerCreatorImpl : public ZaStaticRxObject<ZaGsFilerCreatorPE> {
 public:
  ZaSmartPtr<ZaGsFiler> createGsFiler(ZaStreamBuf*, bool, ZaRxObject*) const override { return {}; }
};
}  // namespace za_gs_filer_creator_detail

ZaGsFilerCreatorPE& zagsFilerCreator() {
  static za_gs_filer_creator_detail::FilerCreatorImpl creator;
  return creator;
}
