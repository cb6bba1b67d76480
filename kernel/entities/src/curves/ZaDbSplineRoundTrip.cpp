// Spline settings that DWG files of R2010 and older have no place for
// (type, control frame, closed flag, knot parameterization), kept as
// extended data of two applications of their own.
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/curves/ZaDbSpline.h"
#include "database/object/ZaResBuf.h"

namespace ZaDbSplineRoundTripDetail {
/// 1001 `app`, then one 1070 group per value.
ZaSmartPtr<ZaResBuf> record(const wchar_t* app, std::initializer_list<std::int16_t> values) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(app);
  ZaSmartPtr<ZaResBuf> tail = head;
  for (std::int16_t v : values) {
    tail = tail->setNext(ZaResBuf::newRb(1070).get());
    tail->setInt16(v);
  }
  return head;
}

void attach(ZaDbObject* spline, const wchar_t* app, std::initializer_list<std::int16_t> values) {
  if (spline->hasXData(app)) return;
  spline->database()->addRegApp(app);
  spline->assertWriteEnabled();
  spline->setXData(record(app, values).get());
}

/// The 1070 values of `app`'s extended data, which is then emptied to its
/// 1001 item; nothing (and nothing changed) when its second item is no
/// 1070 group.
std::vector<std::int16_t> take(ZaDbObject* spline, const wchar_t* app) {
  std::vector<std::int16_t> values;
  ZaSmartPtr<ZaResBuf> chain = spline->xData(app);
  if (!chain || !chain->next() || chain->next()->restype() != 1070) return values;
  for (ZaSmartPtr<ZaResBuf> rb = chain->next(); rb; rb = rb->next())
    if (rb->restype() == 1070) values.push_back(rb->getInt16());
  spline->assertWriteEnabled();
  spline->setXData(record(app, {}).get());
  return values;
}
}  // namespace ZaDbSplineRoundTripDetail

void ZaDbSplineImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbCurveImpl::decomposeForSave(object, saveType, version);
  if (!object->database() || saveType != ZaDb::kDwg || version > ZaDb::kDHL_1024) return;
  using ZaDbSplineRoundTripDetail::attach;
  const bool closed = (m_splineFlags & kClosed) != 0;
  const auto kp = std::int16_t(m_knotParameterization);
  if (closed || (fitDefined() && m_knotParameterization != ZaGe::kChord)) {
    const std::int16_t type = fitDefined() ? 0 : 1, frame = (m_splineFlags & kCvFrame) ? 1 : 0;
    attach(object, ZaDbFileLiterals::kSplineXDataApp, {100, type, 101, frame, 102, kp});
  }
  if (closed) attach(object, ZaDbFileLiterals::kSplineXDataApp2, {103, 1, 104, kp});
}

void ZaDbSplineImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbCurveImpl::composeForLoad(object, saveType, version);
  if (saveType != ZaDb::kDwg || version > ZaDb::kDHL_1024) return;
  using ZaDbSplineRoundTripDetail::take;
  // Values by position: marker, value, marker, value ...
  const std::vector<std::int16_t> data = take(object, ZaDbFileLiterals::kSplineXDataApp);
  if (data.size() >= 2) m_splineFlags = data[1] ? (m_splineFlags & ~kFitDefined) : (m_splineFlags | kFitDefined);
  if (data.size() >= 4) m_splineFlags = data[3] ? (m_splineFlags | kCvFrame) : (m_splineFlags & ~kCvFrame);
  if (data.size() >= 6) m_knotParameterization = knotParamOf(data[5]);
  if (!data.empty() && fitDefined()) buildFitData();
  const std::vector<std::int16_t> data2 = take(object, ZaDbFileLiterals::kSplineXDataApp2);
  if (data2.size() >= 2) m_splineFlags = data2[1] ? (m_splineFlags | kClosed) : (m_splineFlags & ~kClosed);
}
