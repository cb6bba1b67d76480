// The multileader's DWG records: the entity record with its embedded
// default context, and the context record with its leaders, leader lines,
// breaks and content. Every count read is checked against the bits left
// before a list is sized.
#include <cstdint>

#include "database/filing/ZaDbDwgFiler.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbMLeaderFilingDetail {
/// A count that the bits left can hold when each item takes at least
/// `minBits`; anything else is refused before the list is sized.
std::uint32_t readCount(ZaDbDwgFiler* filer, unsigned minBits) {
  const std::int32_t n = filer->rdInt32();
  const std::uint64_t left = filer->bytesLeft();
  if (n < 0 || (left < (std::uint64_t(1) << 56) && std::uint64_t(n) * minBits > left * 8 + 7))
    throw ZaError(eInvalidInput);
  return std::uint32_t(n);
}
bool atLeast1024(const ZaDbDwgFiler* f) { return f->dwgVersion() > ZaDb::kDHL_1021; }

void readBreaks(ZaDbDwgFiler* f, ML_Leader& line) {
  const std::uint32_t n = readCount(f, 4);
  line.m_breaks.setLogicalLength(0);
  line.m_breaks.setPhysicalLength(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    ZaDbMLeaderBreaks::BreakInfo b;
    b.m_segmentIndex = f->rdInt32();
    const std::uint32_t pairs = readCount(f, 12);
    for (std::uint32_t k = 0; k < pairs; ++k) {
      b.m_startPoints.append(f->rdPoint3d());
      b.m_endPoints.append(f->rdPoint3d());
    }
    line.m_breaks.append(b);
  }
}

ML_Leader readLine(ZaDbDwgFiler* f, std::int32_t leaderIndex) {
  ML_Leader line;
  const std::uint32_t n = readCount(f, 6);
  for (std::uint32_t i = 0; i < n; ++i) line.m_points.append(f->rdPoint3d());
  readBreaks(f, line);
  line.m_leaderLineIndex = f->rdInt32();
  line.m_leaderIndex = leaderIndex;
  if (!atLeast1024(f)) return line;
  line.m_leaderType = f->rdInt16();
  line.m_lineColor.dwgIn(f);
  line.m_lineTypeId = f->rdHardPointerId();
  line.m_lineWeight = f->rdInt32();
  line.m_arrowSize = f->rdDouble();
  line.m_arrowSymbolId = f->rdHardPointerId();
  line.m_overrideFlags = std::uint32_t(f->rdInt32());
  return line;
}

ML_LeaderRoot readRoot(ZaDbDwgFiler* f) {
  ML_LeaderRoot r;
  r.m_hasLastLeaderPoint = f->rdBool();
  r.m_hasDoglegDirection = f->rdBool();
  r.m_lastLeaderPoint = f->rdPoint3d();
  r.m_doglegDirection = f->rdVector3d();
  const std::uint32_t pairs = readCount(f, 12);
  for (std::uint32_t k = 0; k < pairs; ++k) {
    r.m_breakStartPoints.append(f->rdPoint3d());
    r.m_breakEndPoints.append(f->rdPoint3d());
  }
  r.m_leaderIndex = f->rdInt32();
  r.m_landingDistance = f->rdDouble();
  const std::uint32_t lines = readCount(f, 6);
  for (std::uint32_t i = 0; i < lines; ++i) r.m_leaderLines.append(readLine(f, r.m_leaderIndex));
  if (atLeast1024(f)) r.m_attachmentDirection = f->rdInt16();
  return r;
}

void writeLine(ZaDbDwgFiler* f, const ML_Leader& line) {
  f->wrInt32(std::int32_t(line.m_points.length()));
  for (const ZaGePoint3d& p : line.m_points) f->wrPoint3d(p);
  f->wrInt32(std::int32_t(line.m_breaks.length()));
  for (const ZaDbMLeaderBreaks::BreakInfo& b : line.m_breaks) {
    f->wrInt32(b.m_segmentIndex);
    f->wrInt32(std::int32_t(b.m_startPoints.length()));
    for (unsigned k = 0; k < b.m_startPoints.length(); ++k) {
      f->wrPoint3d(b.m_startPoints[k]);
      f->wrPoint3d(k < b.m_endPoints.length() ? b.m_endPoints[k] : b.m_startPoints[k]);
    }
  }
  f->wrInt32(line.m_leaderLineIndex);
  if (!atLeast1024(f)) return;
  f->wrInt16(line.m_leaderType);
  line.m_lineColor.dwgOut(f);
  f->wrHardPointerId(line.m_lineTypeId);
  f->wrInt32(line.m_lineWeight);
  f->wrDouble(line.m_arrowSize);
  f->wrHardPointerId(line.m_arrowSymbolId);
  f->wrInt32(std::int32_t(line.m_overrideFlags));
}

void writeRoot(ZaDbDwgFiler* f, const ML_LeaderRoot& r) {
  f->wrBool(r.m_hasLastLeaderPoint);
  f->wrBool(r.m_hasDoglegDirection);
  f->wrPoint3d(r.m_lastLeaderPoint);
  f->wrVector3d(r.m_doglegDirection);
  f->wrInt32(std::int32_t(r.m_breakStartPoints.length()));
  for (unsigned k = 0; k < r.m_breakStartPoints.length(); ++k) {
    f->wrPoint3d(r.m_breakStartPoints[k]);
    f->wrPoint3d(k < r.m_breakEndPoints.length() ? r.m_breakEndPoints[k] : r.m_breakStartPoints[k]);
  }
  f->wrInt32(r.m_leaderIndex);
  f->wrDouble(r.m_landingDistance);
  f->wrInt32(std::int32_t(r.m_leaderLines.length()));
  for (const ML_Leader& line : r.m_leaderLines) writeLine(f, line);
  if (atLeast1024(f)) f->wrInt16(r.m_attachmentDirection);
}

void readText(ZaDbDwgFiler* f, MLContent_Text& t) {
  t.m_text = f->rdString();
  t.m_normal = f->rdVector3d();
  t.m_textStyleId = f->rdHardPointerId();
  t.m_location = f->rdPoint3d();
  t.m_direction = f->rdVector3d();
  t.m_rotation = f->rdDouble();
  t.m_width = f->rdDouble();
  t.m_height = f->rdDouble();
  t.m_lineSpacingFactor = f->rdDouble();
  t.m_lineSpacingStyle = f->rdInt16();
  t.m_color.dwgIn(f);
  t.m_alignment = f->rdInt16();
  t.m_flowDirection = f->rdInt16();
  t.m_backgroundColor.dwgIn(f);
  t.m_backgroundScaleFactor = f->rdDouble();
  t.m_backgroundTransparency.serializeIn(std::uint32_t(f->rdInt32()));
  t.m_useBackgroundColor = f->rdBool();
  t.m_backgroundFill = f->rdBool();
  t.m_columnType = f->rdInt16();
  t.m_columnAutoHeight = f->rdBool();
  t.m_columnWidth = f->rdDouble();
  t.m_columnGutter = f->rdDouble();
  t.m_columnFlowReversed = f->rdBool();
  const std::uint32_t n = readCount(f, 2);
  t.m_columnSizes.setLogicalLength(0);
  for (std::uint32_t i = 0; i < n; ++i) t.m_columnSizes.append(f->rdDouble());
  t.m_wordBreak = f->rdBool();
  t.m_textFlag = f->rdBool();
}

void writeText(ZaDbDwgFiler* f, const MLContent_Text& t) {
  f->wrString(t.m_text);
  f->wrVector3d(t.m_normal);
  f->wrHardPointerId(t.m_textStyleId);
  f->wrPoint3d(t.m_location);
  f->wrVector3d(t.m_direction);
  f->wrDouble(t.m_rotation);
  f->wrDouble(t.m_width);
  f->wrDouble(t.m_height);
  f->wrDouble(t.m_lineSpacingFactor);
  f->wrInt16(t.m_lineSpacingStyle);
  t.m_color.dwgOut(f);
  f->wrInt16(t.m_alignment);
  f->wrInt16(t.m_flowDirection);
  t.m_backgroundColor.dwgOut(f);
  f->wrDouble(t.m_backgroundScaleFactor);
  f->wrInt32(std::int32_t(t.m_backgroundTransparency.serializeOut()));
  f->wrBool(t.m_useBackgroundColor);
  f->wrBool(t.m_backgroundFill);
  f->wrInt16(t.m_columnType);
  f->wrBool(t.m_columnAutoHeight);
  f->wrDouble(t.m_columnWidth);
  f->wrDouble(t.m_columnGutter);
  f->wrBool(t.m_columnFlowReversed);
  f->wrInt32(std::int32_t(t.m_columnSizes.length()));
  for (double s : t.m_columnSizes) f->wrDouble(s);
  f->wrBool(t.m_wordBreak);
  f->wrBool(t.m_textFlag);
}

void readBlock(ZaDbDwgFiler* f, MLContent_Block& b) {
  b.m_blockId = f->rdSoftPointerId();
  b.m_normal = f->rdVector3d();
  b.m_location = f->rdPoint3d();
  b.m_scale3d.sx = f->rdDouble();
  b.m_scale3d.sy = f->rdDouble();
  b.m_scale3d.sz = f->rdDouble();
  b.m_rotation = f->rdDouble();
  b.m_color.dwgIn(f);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) b.m_transform[unsigned(r)][c] = f->rdDouble();
}

void writeBlock(ZaDbDwgFiler* f, const MLContent_Block& b) {
  f->wrSoftPointerId(b.m_blockId);
  f->wrVector3d(b.m_normal);
  f->wrPoint3d(b.m_location);
  f->wrDouble(b.m_scale3d.sx);
  f->wrDouble(b.m_scale3d.sy);
  f->wrDouble(b.m_scale3d.sz);
  f->wrDouble(b.m_rotation);
  b.m_color.dwgOut(f);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) f->wrDouble(b.m_transform[unsigned(r)][c]);
}
}  // namespace ZaDbMLeaderFilingDetail

ZaResult ZaDbMLeaderAnnotContextImpl::dwgInFields(ZaDbDwgFiler* f) {
  using namespace ZaDbMLeaderFilingDetail;
  m_leaderRoots.setLogicalLength(0);
  m_hasMText = m_hasBlock = false;
  const std::uint32_t n = readCount(f, 22);
  for (std::uint32_t i = 0; i < n; ++i) m_leaderRoots.append(readRoot(f));
  m_scale = f->rdDouble();
  m_contentBasePoint = f->rdPoint3d();
  m_textHeight = f->rdDouble();
  m_arrowSize = f->rdDouble();
  m_landingGap = f->rdDouble();
  m_textLeftAttachmentType = f->rdInt16();
  m_textRightAttachmentType = f->rdInt16();
  m_textAlignmentType = f->rdInt16();
  m_blockConnectionType = f->rdInt16();
  clearContent();
  if (f->rdBool()) {
    readText(f, *static_cast<MLContent_Text*>(newContent(ZaDbMLeaderStyle::kMTextContent)));
  } else if (f->rdBool()) {
    readBlock(f, *static_cast<MLContent_Block*>(newContent(ZaDbMLeaderStyle::kBlockContent)));
  }
  m_planeOrigin = f->rdPoint3d();
  m_planeXAxis = f->rdVector3d();
  m_planeYAxis = f->rdVector3d();
  m_planeFlag = f->rdBool();
  updatePlane();
  if (atLeast1024(f)) {
    m_textTopAttachmentType = f->rdInt16();
    m_textBottomAttachmentType = f->rdInt16();
  }
  return eOk;
}

void ZaDbMLeaderAnnotContextImpl::dwgOutFields(ZaDbDwgFiler* f) const {
  using namespace ZaDbMLeaderFilingDetail;
  f->wrInt32(std::int32_t(m_leaderRoots.length()));
  for (const ML_LeaderRoot& r : m_leaderRoots) writeRoot(f, r);
  f->wrDouble(m_scale);
  f->wrPoint3d(m_contentBasePoint);
  f->wrDouble(m_textHeight);
  f->wrDouble(m_arrowSize);
  f->wrDouble(m_landingGap);
  f->wrInt16(m_textLeftAttachmentType);
  f->wrInt16(m_textRightAttachmentType);
  f->wrInt16(m_textAlignmentType);
  f->wrInt16(m_blockConnectionType);
  f->wrBool(m_hasMText);
  if (m_hasMText) {
    const auto* t = dynamic_cast<const MLContent_Text*>(m_content.get());
    if (!t) throw ZaError(eIllegalEntityType);
    writeText(f, *t);
  } else {
    const auto* b = m_hasBlock ? dynamic_cast<const MLContent_Block*>(m_content.get()) : nullptr;
    f->wrBool(b != nullptr);
    if (b) writeBlock(f, *b);
  }
  f->wrPoint3d(m_planeOrigin);
  f->wrVector3d(m_planeXAxis);
  f->wrVector3d(m_planeYAxis);
  f->wrBool(m_planeFlag);
  if (atLeast1024(f)) {
    f->wrInt16(m_textTopAttachmentType);
    f->wrInt16(m_textBottomAttachmentType);
  }
}

namespace ZaDbMLeaderFilingDetail {
void readStyleFields(ZaDbMLeaderImpl* m, ZaDbDwgFiler* f) {
  m->m_styleId = f->rdHardPointerId();
  m->m_overrideFlags = std::uint32_t(f->rdInt32());
  m->m_leaderLineType = f->rdInt16();
  m->m_leaderLineColor.dwgIn(f);
  m->m_leaderLineTypeId = f->rdHardPointerId();
  m->m_leaderLineWeight = f->rdInt32();
  m->m_enableLanding = f->rdBool();
  m->m_enableDogleg = f->rdBool();
  m->m_doglegLength = f->rdDouble();
  m->m_arrowSymbolId = f->rdHardPointerId();
  m->m_arrowSize = f->rdDouble();
  m->m_contentType = f->rdInt16();
  m->m_textStyleId = f->rdHardPointerId();
  m->m_defaultContext.m_textLeftAttachmentType = f->rdInt16();
  m->m_defaultContext.m_textRightAttachmentType = f->rdInt16();
  m->m_textAngleType = f->rdInt16();
  m->m_textAlignmentType = f->rdInt16();
  m->m_textColor.dwgIn(f);
  m->m_enableFrameText = f->rdBool();
  m->m_blockContentId = f->rdHardPointerId();
  m->m_blockColor.dwgIn(f);
  m->m_blockScale = ZaGeScale3d(f->rdDouble(), 1.0, 1.0);
  m->m_blockScale.sy = f->rdDouble();
  m->m_blockScale.sz = f->rdDouble();
  m->m_blockRotation = f->rdDouble();
  m->m_blockConnectionType = f->rdInt16();
  m->m_enableAnnotationScale = f->rdBool();
}

void writeStyleFields(const ZaDbMLeaderImpl* m, ZaDbDwgFiler* f) {
  f->wrHardPointerId(m->m_styleId);
  f->wrInt32(std::int32_t(m->m_overrideFlags));
  f->wrInt16(m->m_leaderLineType);
  m->m_leaderLineColor.dwgOut(f);
  f->wrHardPointerId(m->m_leaderLineTypeId);
  f->wrInt32(m->m_leaderLineWeight);
  f->wrBool(m->m_enableLanding);
  f->wrBool(m->m_enableDogleg);
  f->wrDouble(m->m_doglegLength);
  f->wrHardPointerId(m->m_arrowSymbolId);
  f->wrDouble(m->m_arrowSize);
  f->wrInt16(m->m_contentType);
  f->wrHardPointerId(m->m_textStyleId);
  f->wrInt16(m->m_defaultContext.m_textLeftAttachmentType);
  f->wrInt16(m->m_defaultContext.m_textRightAttachmentType);
  f->wrInt16(m->m_textAngleType);
  f->wrInt16(m->m_textAlignmentType);
  m->m_textColor.dwgOut(f);
  f->wrBool(m->m_enableFrameText);
  f->wrHardPointerId(m->m_blockContentId);
  m->m_blockColor.dwgOut(f);
  f->wrDouble(m->m_blockScale.sx);
  f->wrDouble(m->m_blockScale.sy);
  f->wrDouble(m->m_blockScale.sz);
  f->wrDouble(m->m_blockRotation);
  f->wrInt16(m->m_blockConnectionType);
  f->wrBool(m->m_enableAnnotationScale);
}

void readLists(ZaDbMLeaderImpl* m, ZaDbDwgFiler* f) {
  m->m_arrowHeads.setLogicalLength(0);
  m->m_labels.setLogicalLength(0);
  if (!atLeast1024(f)) {
    const std::uint32_t n = readCount(f, 2);
    for (std::uint32_t i = 0; i < n; ++i) {
      ML_ArrowHeadPool a;
      a.m_isDefault = f->rdBool();
      a.m_arrowHeadId = f->rdHardPointerId();
      m->m_arrowHeads.append(a);
    }
  }
  const std::uint32_t n = readCount(f, 6);
  for (std::uint32_t i = 0; i < n; ++i) {
    ML_Label l;
    l.m_attDefId = f->rdSoftPointerId();
    l.m_text = f->rdString();
    l.m_index = f->rdInt16();
    l.m_width = f->rdDouble();
    m->m_labels.append(l);
  }
}

void writeLists(const ZaDbMLeaderImpl* m, ZaDbDwgFiler* f) {
  if (!atLeast1024(f)) {
    f->wrInt32(std::int32_t(m->m_arrowHeads.length()));
    for (const ML_ArrowHeadPool& a : m->m_arrowHeads) {
      f->wrBool(a.m_isDefault);
      f->wrHardPointerId(a.m_arrowHeadId);
    }
  }
  f->wrInt32(std::int32_t(m->m_labels.length()));
  for (const ML_Label& l : m->m_labels) {
    f->wrSoftPointerId(l.m_attDefId);
    f->wrString(l.m_text);
    f->wrInt16(l.m_index);
    f->wrDouble(l.m_width);
  }
}
}  // namespace ZaDbMLeaderFilingDetail

ZaResult ZaDbMLeaderImpl::dwgInFields(ZaDbDwgFiler* f) {
  using namespace ZaDbMLeaderFilingDetail;
  if (atLeast1024(f) && f->rdInt16() != m_version) return eMakeMeProxy;
  const ZaResult result = m_defaultContext.dwgInFields(f);
  if (result != eOk) return result;
  readStyleFields(this, f);
  // A file read cannot tell the per-scale record in use yet: the check
  // after loading finds it.
  m_loadedWithDefaultContext = m_enableAnnotationScale && f->filerType() == ZaDb::kFileFiler;
  readLists(this, f);
  m_textDirectionNegative = f->rdBool();
  m_textAlignIPE = f->rdInt16();
  m_textAttachmentPoint = f->rdInt16();
  m_scale = f->rdDouble();
  if (atLeast1024(f)) {
    m_textAttachmentDirection = f->rdInt16();
    m_defaultContext.m_textTopAttachmentType = f->rdInt16();
    m_defaultContext.m_textBottomAttachmentType = f->rdInt16();
  }
  if (f->dwgVersion() >= ZaDb::kDHL_2700a) m_extendLeaderToText = f->rdBool();
  return eOk;
}

void ZaDbMLeaderImpl::dwgOutFields(ZaDbDwgFiler* f) const {
  using namespace ZaDbMLeaderFilingDetail;
  if (atLeast1024(f)) f->wrInt16(m_version);
  m_defaultContext.dwgOutFields(f);
  writeStyleFields(this, f);
  writeLists(this, f);
  f->wrBool(m_textDirectionNegative);
  f->wrInt16(m_textAlignIPE);
  f->wrInt16(m_textAttachmentPoint);
  f->wrDouble(m_scale);
  if (atLeast1024(f)) {
    f->wrInt16(m_textAttachmentDirection);
    f->wrInt16(m_defaultContext.m_textTopAttachmentType);
    f->wrInt16(m_defaultContext.m_textBottomAttachmentType);
  }
  if (f->dwgVersion() >= ZaDb::kDHL_2700a) f->wrBool(m_extendLeaderToText);
}

ZaResult ZaDbMLeader::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  return mleaderImpl()->dwgInFields(filer);
}

ZaResult ZaDbMLeader::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dwgOutFields(filer);
  if (result != eOk) return result;
  mleaderImpl()->dwgOutFields(filer);
  return eOk;
}

ZaResult ZaDbMLeaderObjectContextDataImpl::dwgInContextData(ZaDbDwgFiler* filer) {
  const ZaResult result = ZaDbAnnotScaleObjectContextDataImpl::dwgInContextData(filer);
  if (result != eOk) return result;
  return dwgInFields(filer);
}

void ZaDbMLeaderObjectContextDataImpl::dwgOutContextData(ZaDbDwgFiler* filer) const {
  ZaDbAnnotScaleObjectContextDataImpl::dwgOutContextData(filer);
  dwgOutFields(filer);
}
