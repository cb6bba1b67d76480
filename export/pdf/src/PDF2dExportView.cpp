// The PDF view and its vectorizer: drawables pass the kernel's vectorizer
// and leave into the device's PDF geometry.
#include <algorithm>
#include <cmath>

#include "GiBaseVectorizer.h"
#include "GiSubEntityTraitsData.h"
#include "PDF2dExportDevice.h"
#include "ZaGeDoubleArray.h"

namespace KV_PDF_2D_EXPORT {

/// Sends the vectorizer's output and traits to a page's geometry.
class PDF2dExportVectorizer : public ZaGiBaseVectorizer {
 public:
  // Counting does nothing because the view owns the vectorizer through m_vectorizer.
  void addRef() override {}
  void release() override {}
  // Links both directions: output goes to the geometry, and the geometry gets this object as its
  // draw context. It must run before any traits arrive, since onTraitsModified uses m_geometry
  // unchecked. A null database is allowed and means empty layer names and every layer visible.
  void attach(PDF2dExportGeometry* geometry, PdfExportDatabase* database) {
    m_geometry = geometry;
    m_database = database;
    output().setDestGeometry(*geometry);
    geometry->setDrawContext(this);
  }
  void onTraitsModified() override {
    const ZaGiSubEntityTraitsData& traits = effectiveTraits();
    ZaString layer = m_database ? m_database->layerName(traits.layer()) : ZaString();
    m_geometry->setTraits(traits, layer);
  }
  bool layerVisible(ZaDbStub* layerId) const override { return !m_database || m_database->layerVisible(layerId); }

 private:
  PDF2dExportGeometry* m_geometry = nullptr;
  PdfExportDatabase* m_database = nullptr;
};

PDF2dExportView::PDF2dExportView() : m_vectorizer(std::make_unique<PDF2dExportVectorizer>()) {}

// Defined here, where PDF2dExportVectorizer is a complete type and can be deleted.
PDF2dExportView::~PDF2dExportView() = default;

namespace pdf_export_view_detail {
/// Half a device unit in drawing units: the chordal deviation of sampled curves.
double worldDeviation(const ZaGeMatrix3d& worldToDevice) {
  // The length of the transformed X axis stands for the scale in all directions, which fits the
  // uniform scaling setPlotWindow builds. A scale of 2 gives a deviation of 0.25; a zero scale
  // gives 1.0 to avoid the division.
  const double scale = std::hypot(worldToDevice.entry[0][0], worldToDevice.entry[1][0]);
  return scale > 0.0 ? 0.5 / scale : 1.0;
}
}  // namespace pdf_export_view_detail

// The geometry gets its transform and deviations and the vectorizer is attached before
// vectorization begins; the page ends only after vectorization has ended. A device of another kind
// gets the plain base update.
void PDF2dExportView::update() {
  auto* pdfDevice = dynamic_cast<PDF2dExportDevice*>(device());
  if (pdfDevice == nullptr) return ZaGsBaseVectorizeView::update();
  PDF2dExportGeometry& geometry = pdfDevice->geometry();
  const ZaGeMatrix3d& xfm = m_plotToDevice;
  geometry.setWorldToDevice(xfm);
  ZaGeDoubleArray deviations;
  for (int i = 0; i < 5; ++i) deviations.append(pdf_export_view_detail::worldDeviation(xfm));
  geometry.setDeviation(deviations);
  m_vectorizer->attach(&geometry, pdfDevice->database());
  m_vectorizer->setContext(pdfDevice->userGiContext());
  m_vectorizer->beginViewVectorization();
  ZaGsBaseVectorizeView::update();
  m_vectorizer->endViewVectorization();
  geometry.endPage();
}

void PDF2dExportView::setPlotWindow(double minX, double minY, double maxX, double maxY,
                                    const ZaGsDCRectDouble& printable, int quarterTurns) {
  setViewport(printable);
  const bool across = (quarterTurns & 1) != 0;
  const double w = printable.m_maxX - printable.m_minX, h = printable.m_maxY - printable.m_minY;
  const double windowW = across ? maxY - minY : maxX - minX, windowH = across ? maxX - minX : maxY - minY;
  // The smaller ratio makes the whole window fit. A 100 by 200 window on an 800 by 400 area gets
  // scale 2 upright, but 4 when turned by a quarter, as its sides are then swapped. The window
  // needs a width and height above zero.
  const double scale = std::min(w / windowW, h / windowH);
  const ZaGePoint3d target((minX + maxX) / 2, (minY + maxY) / 2, 0.0);
  setView(target + ZaGeVector3d::kZAxis, target, ZaGeVector3d::kYAxis, w / scale, h / scale);
  const ZaGeVector3d toCentre(printable.m_minX + w / 2, printable.m_minY + h / 2, 0.0);
  const double angle = (quarterTurns & 3) * 1.5707963267948966;
  // Read from right to left: the window's centre moves to the origin, is turned and scaled, then
  // moves to the centre of the printable area. update() hands this matrix to the geometry, so a
  // changed window takes effect there.
  m_plotToDevice = ZaGeMatrix3d::translation(toCentre) * ZaGeMatrix3d::scaling(scale) *
                   ZaGeMatrix3d::rotation(angle, ZaGeVector3d::kZAxis) *
                   ZaGeMatrix3d::translation(ZaGePoint3d::kOrigin - target);
}

void PDF2dExportView::drawDrawable(ZaGiDrawable& drawable) { m_vectorizer->draw(&drawable); }

// The holder must not be null, as its resolution is read at once.
void PDF2dExportDevice::setParams(PdfExportParamsHolder* holder) {
  m_geometry.setParams(holder);
  m_geometry.setResolution(holder->params().geometryResolution);
}

}  // namespace KV_PDF_2D_EXPORT
