#include "GsBaseVectorizeViewJoin.h"

#include "GsBaseVectorizeDevice.h"
#include "ZaDbBaseHostAppServices.h"

namespace za_gs_view_join_detail {
/// Ends a pass of view vectorization on every exit.
class VectorizationBrackets {
 public:
  explicit VectorizationBrackets(ZaGsBaseVectorizer& v) : m_v(v) { m_v.beginViewVectorization(); }
  ~VectorizationBrackets() {
    m_v.endViewVectorization();
    m_v.setPassFlags(0);
  }
  VectorizationBrackets(const VectorizationBrackets&) = delete;
  VectorizationBrackets& operator=(const VectorizationBrackets&) = delete;

 private:
  ZaGsBaseVectorizer& m_v;
};
}  // namespace za_gs_view_join_detail

ZaGsBaseVectorizeViewJoin::ZaGsBaseVectorizeViewJoin() { setUp(*this); }
ZaGsBaseVectorizeViewJoin::~ZaGsBaseVectorizeViewJoin() = default;

ZaRxObject* ZaGsBaseVectorizeViewJoin::queryX(const ZaRxClass* c) const {
  if (ZaRxObject* x = ZaGsBaseVectorizeView::queryX(c)) return x;
  return ZaGsBaseVectorizer::queryX(c);
}

ZaRxClass* ZaGsBaseVectorizeViewJoin::isA() const { return ZaGsBaseVectorizeView::isA(); }

void ZaGsBaseVectorizeViewJoin::update() {
  setUp(*this);
  setPassFlags(kGeometryUpdate | kScreenUpdate);
  za_gs_view_join_detail::VectorizationBrackets brackets(*this);
  ZaGsBaseVectorizeView::update();
}

void ZaGsBaseVectorizeViewJoin::drawDrawable(ZaGiDrawable& drawable) { displayUncached(drawable); }

void ZaGsBaseVectorizeViewJoin::reportUpdateError(ZaDbStub*, const ZaError& error) {
  ZaGsBaseVectorizeDevice* dev = device();
  if (dev && dev->hostServices()) dev->hostServices()->warning(error.description());
}
