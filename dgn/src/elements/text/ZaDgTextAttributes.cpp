// The text attribute linkage: its stored form, the setters that reset what
// their flag guards, and the move between the packed and unpacked forms.
#include "dgn/elements/text/ZaDgTextAttributes.h"

#include <algorithm>
#include <cstring>

#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/elements/ZaDgUtil.h"
#include "dgn/linkage/ZaDgTextLinkages.h"
#include "runtime/rx/ZaError.h"

using namespace ZaDgTextLinkageIds;

ZaResult CDGAttribText::SetIntercharSpacing(double spacing) {
  if (spacing < 0) return eInvalidInput;
  if (spacing == 0) {
    setPrimary(kInterchar, false);
    return eOk;
  }
  setPrimary(kInterchar, true);
  m_interchar = spacing;
  return eOk;
}

ZaResult CDGAttribText::Scale(double sx, double sy) {
  if (sx <= 0 || sy <= 0) return eInvalidInput;
  if (!extended(kZevuInterchar)) m_interchar *= sx;
  m_bgBorderX *= sx;
  m_offset.x *= sx;
  m_bgBorderY *= sy;
  m_underlineOffset *= sy;
  m_overlineOffset *= sy;
  m_offset.y *= sy;
  m_wordWrap *= sy;
  return eOk;
}

void CDGAttribText::SetUnderlined(bool on) {
  setPrimary(kUnderline, on);
  m_underlineOffset = 0.0;
}

void CDGAttribText::SetOverlined(bool on) {
  setExtended(kOverline, on);
  m_overlineOffset = 0.0;
}

void CDGAttribText::SetBackgroundPresented(bool on) {
  setPrimary(kBackground, on);
  m_bgFill = m_bgColor = m_bgStyle = m_bgWeight = 0;
  m_bgBorderX = m_bgBorderY = 0.0;
}

void CDGAttribText::SetUnderlineStyleOn(bool on) {
  setExtended(kUnderlineStyle, on);
  m_ulColor = m_ulStyle = m_ulWeight = 0;
}

void CDGAttribText::SetOverlineStyleOn(bool on) {
  setExtended(kOverlineStyle, on);
  m_olColor = m_olStyle = m_olWeight = 0;
}

void CDGAttribText::SetCodepage(std::uint32_t codepage) {
  setPrimary(kCodepage, codepage != 0);
  m_codepage = codepage != 0 ? codepage : 1251;
}

namespace {
/// The optional fields in their stored order, each behind its condition;
/// `Io` reads or writes one field of each kind.
template <class Attrib, class Io>
void zadgWalkAttributeFields(Attrib& a, Io& io) {
  if (a.primary(CDGAttribText::kInterchar) || a.primary(CDGAttribText::kFixedWidth) ||
      a.extended(CDGAttribText::kZevuInterchar))
    io.f64(a.m_interchar);
  if (a.primary(CDGAttribText::kSlant)) io.angle(a.m_slant);
  if (a.primary(CDGAttribText::kUnderline)) io.f64(a.m_underlineOffset);
  if (a.primary(CDGAttribText::kOffset)) {
    io.f64(a.m_offset.x);
    io.f64(a.m_offset.y);
  }
  if (a.primary(CDGAttribText::kCodepage)) io.u32(a.m_codepage);
  if (a.primary(CDGAttribText::kShxBigFont)) io.u32(a.m_shxBigFont);
  if (a.primary(CDGAttribText::kBackground)) {
    io.u32(a.m_bgColor);
    io.u32(a.m_bgStyle);
    io.u32(a.m_bgWeight);
    io.f64(a.m_bgBorderX);
    io.f64(a.m_bgBorderY);
    io.u32(a.m_bgFill);
  }
  if (a.extended(CDGAttribText::kOverline)) io.f64(a.m_overlineOffset);
  if (a.primary(CDGAttribText::kTextStyle)) io.u32(a.m_textStyle);
  if (a.extended(CDGAttribText::kUnderlineStyle)) {
    io.u32(a.m_ulColor);
    io.u32(a.m_ulStyle);
    io.u32(a.m_ulWeight);
  }
  if (a.extended(CDGAttribText::kOverlineStyle)) {
    io.u32(a.m_olColor);
    io.u32(a.m_olStyle);
    io.u32(a.m_olWeight);
  }
  // The word-wrap length comes before the overrides although its bit is higher.
  if (a.extended(CDGAttribText::kWordWrap)) io.f64(a.m_wordWrap);
  if (a.extended(CDGAttribText::kStyleOverrides)) {
    io.u32(a.m_overridesLow);
    io.u32(a.m_overridesHi);
  }
  if (a.extended(CDGAttribText::kColor)) io.u32(a.m_color);
}

struct FieldReader {
  ZaDgRecordReader& in;
  void f64(double& v) { v = in.rdDouble(); }
  void angle(double& v) { v = Dgn8::normalizeDgnAngle(in.rdDouble()); }
  void u32(std::uint32_t& v) { v = in.rdUInt32(); }
};

struct FieldWriter {
  ZaDgRecordWriter& out;
  void f64(const double& v) { out.wrDouble(v); }
  void angle(const double& v) { out.wrDouble(v); }
  void u32(const std::uint32_t& v) { out.wrUInt32(v); }
};

/// The first linkage record of an id; end() without one.
ZaDgLinkageData::const_iterator zadgFirst(const ZaDgLinkageData& linkages, std::uint16_t id) {
  auto it = linkages.items().find(id);
  return it;
}
}  // namespace

ZaResult CDGAttribText::read(const std::uint8_t* data, std::uint32_t size) {
  ZaDgRecordReader in(data, size);
  if (size < 4) return eEndOfFile;
  m_header = in.rdUInt32();
  try {
    m_primary = in.rdUInt16();
    m_reserved = in.rdUInt16();
    m_extended = in.rdUInt32();
    FieldReader io{in};
    zadgWalkAttributeFields(*this, io);
    // Some writers store more than the fields; it goes back as it came.
    ZaDgAttributeLinkageHeader header;
    header.setLinkageHeaderValue(m_header);
    std::uint32_t end = std::min(header.getLinkageDataSize(), size);
    m_trailing.resize(end > in.tell() ? end - in.tell() : 0);
    in.rdBytes(m_trailing.asArrayPtr(), m_trailing.length());
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}

void CDGAttribText::write(ZaBinaryData& out) const {
  ZaDgRecordWriter w;
  w.wrUInt32(0);
  w.wrUInt16(m_primary);
  w.wrUInt16(m_reserved);
  w.wrUInt32(m_extended);
  FieldWriter io{w};
  zadgWalkAttributeFields(*this, io);
  w.wrBytes(m_trailing.getPtr(), m_trailing.length());
  ZaDgAttributeLinkageHeader header;
  header.setLinkageHeaderValue(m_header);
  header.setPrimaryId(kTextAttributes);
  // A record of the size it was read with keeps its size fields.
  if (header.getLinkageDataSize() != w.tell()) header.setLinkageDataSize(w.tell());
  while (w.tell() < header.getLinkageDataSize()) w.wrUInt8(0);
  w.seek(0);
  w.wrUInt32(header.getLinkageHeaderValue());
  out = w.data();
}

ZaResult CDGAttribText::readLinkageData(const ZaDgLinkageData& linkages) {
  auto it = zadgFirst(linkages, kTextAttributes);
  if (it == linkages.items().end()) return eKeyNotFound;
  return read(it->second.data.getPtr(), it->second.data.length());
}

void CDGAttribText::writeLinkageData(ZaDgLinkageData& linkages) const {
  auto it = linkages.items().find(kTextAttributes);
  if (m_primary == 0 && m_extended == 0) {
    if (it != linkages.items().end()) linkages.removeItem(it);
    return;
  }
  ZaBinaryData bytes;
  write(bytes);
  if (it != linkages.items().end())
    linkages.setItem(it, bytes.getPtr(), bytes.length());
  else
    linkages.addItem(bytes.getPtr(), bytes.length());
}

void zadgFeaturesFromAttributes(const CDGAttribText& a, TextExtendedFeatures& f, bool node) {
  using A = CDGAttribText;
  f.interchar = a.primary(A::kInterchar);
  f.fixedWidth = a.primary(A::kFixedWidth);
  f.underline = a.primary(A::kUnderline);
  f.slant = a.primary(A::kSlant);
  f.vertical = a.primary(A::kVertical);
  f.rightToLeft = a.primary(A::kRightToLeft);
  f.lineOffset = a.primary(A::kOffset);
  f.codepageFlag = a.primary(A::kCodepage);
  f.shxBigFontFlag = a.primary(A::kShxBigFont);
  f.background = a.primary(A::kBackground);
  f.subscript = a.primary(A::kSubscript);
  f.superscript = a.primary(A::kSuperscript);
  f.textStyleFlag = a.primary(A::kTextStyle);
  f.overline = a.extended(A::kOverline);
  f.bold = a.extended(A::kBold);
  f.underlineStyle = a.extended(A::kUnderlineStyle);
  f.overlineStyle = a.extended(A::kOverlineStyle);
  f.styleOverrides = a.extended(A::kStyleOverrides);
  f.wordWrapNode = a.extended(A::kWordWrap);
  f.fullJustification = a.extended(A::kFullJustification);
  f.colorFlag = a.extended(A::kColor);
  f.zevuInterchar = a.extended(A::kZevuInterchar);
  f.backwards = a.extended(A::kBackwards);
  f.upsideDown = a.extended(A::kUpsideDown);
  f.fractionAlignment = a.fractionBits(3);
  f.fractionSection = a.fractionBits(1);
  f.fractionType = a.fractionBits(5);
  f.lineSpacingType = a.getLineSpacingType();
  f.charSpacing = a.m_interchar;
  f.slantAngle = a.m_slant;
  f.underlineSpacing = a.m_underlineOffset;
  f.offset = a.m_offset;
  f.codepage = a.GetCodepage();
  f.shxBigFont = a.m_shxBigFont;
  f.bgColor = a.m_bgColor;
  f.bgStyle = a.m_bgStyle;
  f.bgWeight = a.m_bgWeight;
  f.bgBorder.set(a.m_bgBorderX, a.m_bgBorderY);
  f.bgFill = a.m_bgFill;
  f.overlineSpacing = a.m_overlineOffset;
  f.textStyle = a.m_textStyle;
  f.ulColor = a.m_ulColor;
  f.ulStyle = a.m_ulStyle;
  f.ulWeight = a.m_ulWeight;
  f.olColor = a.m_olColor;
  f.olStyle = a.m_olStyle;
  f.olWeight = a.m_olWeight;
  f.overrides1 = a.m_overridesLow;
  f.overrides2 = a.m_overridesHi;
  f.color = a.m_color;
  f.lineBreakCount = a.GetLineBreakCount();
  if (node) f.wordWrapLength = a.m_wordWrap;
}

namespace {
void zadgSaveBackgroundAndColor(const TextExtendedFeatures& f, CDGAttribText& a) {
  a.SetBackgroundPresented(f.background);
  a.m_bgColor = f.bgColor;
  a.m_bgStyle = f.bgStyle;
  a.m_bgWeight = f.bgWeight;
  a.m_bgBorderX = f.bgBorder.x;
  a.m_bgBorderY = f.bgBorder.y;
  a.m_bgFill = f.bgFill;
  a.m_color = f.color;
  a.setExtended(CDGAttribText::kColor, f.colorFlag);
  a.SetUnderlineStyleOn(f.underlineStyle);
  a.SetOverlineStyleOn(f.overlineStyle);
  a.setPrimary(CDGAttribText::kTextStyle, f.textStyleFlag);
  a.setLineSpacingType(f.lineSpacingType);
  a.m_textStyle = f.textStyleFlag ? f.textStyle : 0xFFFFFFFFu;
  a.setExtended(CDGAttribText::kBackwards, f.backwards);
  a.setExtended(CDGAttribText::kBold, f.bold);
  a.SetCodepage(f.codepageFlag ? f.codepage : 0);
}

void zadgSaveSpacingAndLines(const TextExtendedFeatures& f, CDGAttribText& a, bool node) {
  using A = CDGAttribText;
  a.setPrimary(A::kFixedWidth, f.fixedWidth);
  a.setExtended(A::kFullJustification, f.fullJustification);
  a.setExtended(A::kZevuInterchar, f.zevuInterchar);
  a.SetIntercharSpacing(f.interchar || f.fixedWidth || f.zevuInterchar ? f.charSpacing : 0.0);
  if (!node) a.setPrimary(A::kInterchar, f.interchar);
  a.SetOverlined(f.overline);
  a.setPrimary(A::kRightToLeft, f.rightToLeft);
  a.m_slant = f.slant ? f.slantAngle : 0.0;
  a.setPrimary(A::kSlant, f.slant);
  a.setPrimary(A::kSubscript, f.subscript);
  a.setPrimary(A::kSuperscript, f.superscript);
  a.SetUnderlined(f.underline);
  a.setExtended(A::kUpsideDown, f.upsideDown);
  a.setPrimary(A::kVertical, f.vertical);
  a.setExtended(A::kWordWrap, f.wordWrapNode);
  a.SetLineBreakCount(f.lineBreakCount);
  a.m_olColor = f.olColor;
  a.m_overlineOffset = f.overlineSpacing;
  a.m_olStyle = f.olStyle;
  a.m_olWeight = f.olWeight;
  a.m_ulColor = f.ulColor;
  a.m_underlineOffset = f.underlineSpacing;
  a.m_ulStyle = f.ulStyle;
  a.m_ulWeight = f.ulWeight;
}
}  // namespace

void zadgAttributesFromFeatures(const TextExtendedFeatures& f, CDGAttribText& a, bool node) {
  using A = CDGAttribText;
  zadgSaveBackgroundAndColor(f, a);
  zadgSaveSpacingAndLines(f, a, node);
  a.setExtended(A::kStyleOverrides, f.styleOverrides);
  a.m_overridesLow = f.overrides1;
  a.m_overridesHi = f.overrides2;
  a.setFractionBits(3, f.fractionAlignment);
  a.setFractionBits(1, f.fractionSection);
  a.setFractionBits(5, f.fractionType);
  a.setPrimary(A::kShxBigFont, f.shxBigFontFlag);
  a.m_shxBigFont = f.shxBigFontFlag ? f.shxBigFont : 0;
  a.setPrimary(A::kOffset, f.lineOffset);
  a.m_offset = f.lineOffset ? f.offset : ZaGePoint2d(0.0, 0.0);
  if (node) a.m_wordWrap = f.wordWrapLength;
}

namespace {
/// The first 0x56F3 linkage as a typed one; null without one, or when its
/// record is too short.
ZaSmartPtr<ZaDgTextAnnotationLinkage> zadgFirstAnnotationLinkage(const ZaDgLinkageData& linkages) {
  auto it = linkages.items().find(kAnnotationScale);
  if (it == linkages.items().end()) return ZaSmartPtr<ZaDgTextAnnotationLinkage>();
  return ZaDgTextAnnotationLinkage::cast(
      readTextAnnotationLinkage(it->second.data.getPtr(), it->second.data.length()).get());
}
}  // namespace

bool zadgReadAnnotationScale(const ZaDgLinkageData& linkages, double& scale) {
  ZaSmartPtr<ZaDgTextAnnotationLinkage> linkage = zadgFirstAnnotationLinkage(linkages);
  if (linkage.isNull()) return false;
  scale = linkage->getAnnotationScale();
  return true;
}

void zadgWriteAnnotationScale(ZaDgLinkageData& linkages, bool use, double scale) {
  // The first linkage is reused, so that its reserved fields and header
  // flags stay.
  ZaSmartPtr<ZaDgTextAnnotationLinkage> linkage = use ? zadgFirstAnnotationLinkage(linkages)
                                                      : ZaSmartPtr<ZaDgTextAnnotationLinkage>();
  linkages.items().erase(kAnnotationScale);
  if (!use) return;
  if (linkage.isNull()) linkage = ZaDgTextAnnotationLinkage::createObject();
  if (linkage.isNull()) throw ZaError(eNotInitializedYet);
  linkage->setAnnotationScale(scale);
  ZaBinaryData payload;
  linkage->getData(payload);
  const ZaDgAttributeLinkageHeader header = linkage->getLinkageHeader(true);
  ZaBinaryData record;
  record.resize(header.getLinkageDataSize(), 0);
  zadgStore32(record.asArrayPtr(), header.getLinkageHeaderValue());
  std::memcpy(record.asArrayPtr() + 4, payload.getPtr(), payload.length());
  linkages.addItem(record.getPtr(), record.length());
}

void zadgScaleTextFeatures(TextExtendedFeatures& f, double along, double across) {
  if (along <= 0.0 && across <= 0.0) return;
  if (!f.zevuInterchar) f.charSpacing *= along;
  f.underlineSpacing *= across;
  f.overlineSpacing *= across;
  f.bgBorder.x *= along;
  f.bgBorder.y *= across;
  f.offset.x *= along;
  f.offset.y *= across;
  f.wordWrapLength *= across;
}
