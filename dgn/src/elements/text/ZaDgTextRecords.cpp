// The text and text node records: their fixed fields, the stored
// characters and the linkages that hold their attributes.
#include "dgn/elements/text/ZaDgTextRecords.h"

#include <algorithm>
#include <cmath>

#include "dgn/elements/text/ZaDgTextCodec.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/elements/text/ZaDgTextResources.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaCharMapper.h"

using namespace ZaDgCurveFiling;

// ----- Linked data -----
void ZaDgTextLinkedData::readTextLinkages(const ZaDgLinkageData& linkages) {
  // A damaged attribute linkage gives what could be read of it.
  m_attributes.readLinkageData(linkages);
  initTextExtendedFeatures();
  readIndentationsAndSpecialSymbols(linkages);
  readAnnotationScale(linkages);
}

void ZaDgTextLinkedData::writeTextLinkages(ZaDgLinkageData& linkages) const {
  saveAnnotationScale(linkages);
  saveIndentationsAndSpecialSymbols(linkages);
  saveTextExtendedFeatures();
  m_attributes.writeLinkageData(linkages);
}

void ZaDgTextLinkedData::readAnnotationScale(const ZaDgLinkageData& linkages) {
  m_useAnnotationScale = zadgReadAnnotationScale(linkages, m_annotationScale);
  if (!m_useAnnotationScale) m_annotationScale = 1.0;
}

void ZaDgTextLinkedData::saveAnnotationScale(ZaDgLinkageData& linkages) const {
  zadgWriteAnnotationScale(linkages, m_useAnnotationScale, m_annotationScale);
}

void ZaDgTextLinkedData::setAnnotationScale(double scale) {
  if (std::fabs(scale - m_annotationScale) <= 1e-10) return;
  m_annotationScale = scale;
  m_useAnnotationScale = true;
}

namespace {
/// The end of a record's fixed part (where its linkages start), bounded by
/// the bytes the reader holds.
std::uint32_t zadgFixedEnd(const CDGElementGeneral& record, std::uint32_t start, const ZaDgRecordReader& in) {
  std::uint32_t offset = std::uint32_t(record.getElementHeader().header().attributeOffset);
  std::uint64_t end = start + 2ull * offset + 4;
  return offset == 0 || end > in.size() ? in.size() : std::uint32_t(end);
}

void zadgReadRotation(ZaDgRecordReader& in, int dim, double& angle, ZaGeQuaternion& q) {
  if (dim == 2)
    angle = readDouble(in);
  else
    q = readQuaternion(in);
}

/// The rotation as the filer wants it: the conversion filers write the
/// other dimension's form, prepared by the conversion.
void zadgWriteRotation(ZaDgRecordWriter& out, int dim, double angle, const ZaGeQuaternion& q, double convAngle,
                       const ZaGeQuaternion& convQ) {
  if (out.filerType() == ZaDg::kTo2dFiler) return out.wrDouble(convAngle);
  if (out.filerType() == ZaDg::kTo3dFiler) return writeQuaternion(out, convQ);
  if (dim == 2) return out.wrDouble(angle);
  writeQuaternion(out, q);
}
}  // namespace

// ----- Texts -----
template <int Dim>
EText<Dim>::EText() {
  initGraphicRecord(*this, 17, Dim);
}

template <int Dim>
ZaResult EText<Dim>::dgnInHeader(ZaDgRecordReader& in) {
  m_start = in.tell();
  return CDGElementGeneral::dgnInHeader(in);
}

template <int Dim>
ZaResult EText<Dim>::dgnInFields(ZaDgRecordReader& in) {
  m_fontId = in.rdUInt32();
  m_justification = in.rdUInt16();
  std::uint16_t n = in.rdUInt16();
  m_lengthMult = readDouble(in);
  m_heightMult = readDouble(in);
  m_length = readDouble(in);
  m_height = readDouble(in);
  zadgReadRotation(in, Dim, m_angle, m_quaternion);
  m_origin = readPoint(in, Dim);
  std::uint16_t m = in.rdUInt16();
  // A count past the fixed part keeps the bytes that are there.
  std::uint32_t fixedEnd = zadgFixedEnd(*this, m_start, in);
  std::uint32_t available = fixedEnd > in.tell() ? fixedEnd - in.tell() : 0;
  m_textCut = n > available;
  m_numChars = std::uint16_t(std::min<std::uint32_t>(n, available));
  m_sourceBytes.resize(m_numChars);
  in.rdBytes(m_sourceBytes.asArrayPtr(), m_numChars);
  m_decoded = false;
  m_edFields.clear();
  if (m != 0 && in.remaining() < 3u * m) {
    in.seek(in.size());
  } else {
    m_edFields.resize(m);
    for (EDField& f : m_edFields) in.rdBytes(f.data(), 3);
  }
  // The pad byte is kept: writers leave what they like there.
  m_pad = in.tell() & 1 ? in.rdUInt8() : 0;
  if (in.filerType() == ZaDg::kTo2dFiler || in.filerType() == ZaDg::kTo3dFiler) decodeIfNeeded();
  return eOk;
}

template <int Dim>
void EText<Dim>::dgnOutFields(ZaDgRecordWriter& out) const {
  ZaBinaryData bytes;
  getText(bytes);
  if (bytes.length() > 0xFFFF || m_edFields.size() > 0xFFFF) throw ZaError(eInvalidInput);
  out.wrUInt32(m_fontId);
  out.wrUInt16(m_justification);
  out.wrUInt16(std::uint16_t(bytes.length()));
  for (double v : {m_lengthMult, m_heightMult, m_length, m_height}) out.wrDouble(v);
  zadgWriteRotation(out, Dim, m_angle, m_quaternion, m_conversionAngle, m_conversionQuaternion);
  writePoint(out, m_origin, Dim);
  out.wrUInt16(std::uint16_t(m_edFields.size()));
  out.wrBytes(bytes.getPtr(), bytes.length());
  for (const EDField& f : m_edFields) out.wrBytes(f.data(), 3);
  if (out.tell() & 1) out.wrUInt8(m_pad);
  this->writeTail(out);
}

template <int Dim>
ZaResult EText<Dim>::dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) {
  ZaResult r = ZaDgKeptTail<CDGElementGeneral>::dgnInLinkages(in, elementStart);
  if (r != eOk) return r;
  readTextLinkages(linkages());
  return eOk;
}

template <int Dim>
void EText<Dim>::dgnOutLinkages(ZaDgRecordWriter& out) const {
  // The linkage list is the record's cache of its members.
  writeTextLinkages(const_cast<EText*>(this)->linkages());
  CDGElementGeneral::dgnOutLinkages(out);
}

template <int Dim>
void EText<Dim>::updateLinkageBasedData(std::uint16_t id, bool present) {
  CDGElementGeneral::updateLinkageBasedData(id, present);
  refreshLayout(linkages(), id, present, getStoredScale());
}

template <int Dim>
ZaResult EText<Dim>::directCopyFrom(const CDGElementGeneral* source) {
  const auto* other = dynamic_cast<const EText*>(source);
  if (!other) return source ? eWrongObjectType : eNullObjectPointer;
  if (other == this) return eOk;
  m_fontId = other->m_fontId;
  m_justification = other->m_justification;
  m_lengthMult = other->m_lengthMult;
  m_heightMult = other->m_heightMult;
  m_length = other->m_length;
  m_height = other->m_height;
  static_cast<ZaDgTextLinkedData&>(*this) = *other;
  m_edFields = other->m_edFields;
  m_sourceBytes = other->m_sourceBytes;
  m_decoded = other->m_decoded;
  m_text = other->m_text;
  m_sourceText = other->m_sourceText;
  m_textCut = other->m_textCut;
  m_angle = other->m_angle;
  m_quaternion = other->m_quaternion;
  m_origin = other->m_origin;
  m_conversionAngle = other->m_conversionAngle;
  m_conversionQuaternion = other->m_conversionQuaternion;
  m_numChars = other->m_numChars;
  m_start = other->m_start;
  m_pad = other->m_pad;
  return ZaDgKeptTail<CDGElementGeneral>::directCopyFrom(source);
}

template <int Dim>
bool EText<Dim>::getUseOwnerLevelFlag() const {
  const ZaDgElementId owner = ownerId();
  if (owner.isNull()) return false;
  ZaDgElementPtr element = owner.openObject(ZaDg::kForRead);
  if (element.isNull()) return false;
  const ZaRxClass* type = element->isA();
  return type == ZaDgTextNode2d::desc() || type == ZaDgTextNode3d::desc();
}

template <int Dim>
ZaCodePageId EText<Dim>::getCodepage() const {
  if (m_features.codepageFlag) {
    ZaCodePageId id = ZaCharMapper::ansiCpToZevuCp(m_features.codepage);
    if (id != CP_UNDEFINED) return id;
  }
  return zadgFontCodePage(isDBRO() ? elementId().database() : ownDatabase(), m_fontId);
}

template <int Dim>
void EText<Dim>::decodeIfNeeded() const {
  if (m_decoded) return;
  // The decoded flag first: the big-font conversion reads the record.
  m_decoded = true;
  ZaArray<wchar_t> chars;
  const std::uint8_t* bytes = m_sourceBytes.getPtr();
  const bool bigFont = ZaDgTextCodec::storedForm(bytes, m_sourceBytes.length()) == ZaDgTextCodec::Form::kBigFont;
  if (bigFont && convertBigFontDataToWideChar(chars))
    m_text = ZaDgTextCodec::upToZero(chars);
  else
    m_text = ZaDgTextCodec::decode(bytes, m_sourceBytes.length(), m_fontId, getCodepage());
  m_sourceText = m_text;
}

template <int Dim>
const ZaString& EText<Dim>::GetText() const {
  decodeIfNeeded();
  return m_text;
}

template <int Dim>
void EText<Dim>::SetText(const ZaString& text) {
  decodeIfNeeded();
  m_text = text;
}

template <int Dim>
void EText<Dim>::getText(ZaBinaryData& out) const {
  decodeIfNeeded();
  // Unchanged characters keep the form they were stored in: re-encoding
  // could pick another form for the same characters.
  if (m_sourceBytes.length() != 0 && m_text == m_sourceText) {
    out = m_sourceBytes;
    return;
  }
  ZaDgTextCodec::encode(m_text, m_fontId, getCodepage(), out);
  ZaArray<wchar_t> codes;
  if (ZaDgTextCodec::storedForm(out.getPtr(), out.length()) == ZaDgTextCodec::Form::kBigFont &&
      convertWideCharToBigFontData(codes))
    ZaDgTextCodec::writeUnits(ZaDgTextCodec::upToZero(codes), 0xFD, out);
}

template <int Dim>
typename EText<Dim>::EDField EText<Dim>::GetTextEDFieldByIndex(std::size_t index) const {
  return index < m_edFields.size() ? m_edFields[index] : EDField{};
}

template <int Dim>
ZaResult EText<Dim>::SetTextEDFieldByIndex(std::size_t index, const EDField& field) {
  if (index >= m_edFields.size()) return eInvalidIndex;
  m_edFields[index] = field;
  return eOk;
}

template <int Dim>
ZaResult EText<Dim>::RemoveEDFieldAt(std::size_t index) {
  if (index >= m_edFields.size()) return eInvalidIndex;
  m_edFields.erase(m_edFields.begin() + std::ptrdiff_t(index));
  return eOk;
}

template class EText<2>;
template class EText<3>;

// ----- Text nodes -----
template <int Dim>
ETextNode<Dim>::ETextNode() {
  initGraphicRecord(*this, 7, Dim);
  m_nodeLayout = true;
}

template <int Dim>
ZaResult ETextNode<Dim>::dgnInFields(ZaDgRecordReader& in) {
  m_nodeNumber = in.rdUInt32();
  m_fontId = in.rdUInt32();
  m_maxLength = in.rdUInt16();
  m_justification = in.rdUInt16();
  m_lineSpacing = readDouble(in);
  m_lengthMult = readDouble(in);
  m_heightMult = readDouble(in);
  zadgReadRotation(in, Dim, m_angle, m_quaternion);
  m_origin = readPoint(in, Dim);
  return eOk;
}

template <int Dim>
void ETextNode<Dim>::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrUInt32(m_nodeNumber);
  out.wrUInt32(m_fontId);
  out.wrUInt16(m_maxLength);
  out.wrUInt16(m_justification);
  for (double v : {m_lineSpacing, m_lengthMult, m_heightMult}) out.wrDouble(v);
  zadgWriteRotation(out, Dim, m_angle, m_quaternion, m_conversionAngle, m_conversionQuaternion);
  writePoint(out, m_origin, Dim);
  this->writeTail(out);
}

template <int Dim>
ZaResult ETextNode<Dim>::dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) {
  ZaResult r = ZaDgKeptTail<CDGComplexGeneral>::dgnInLinkages(in, elementStart);
  if (r != eOk) return r;
  readTextLinkages(linkages());
  return eOk;
}

template <int Dim>
void ETextNode<Dim>::dgnOutLinkages(ZaDgRecordWriter& out) const {
  writeTextLinkages(const_cast<ETextNode*>(this)->linkages());
  CDGComplexGeneral::dgnOutLinkages(out);
}

template <int Dim>
void ETextNode<Dim>::updateLinkageBasedData(std::uint16_t id, bool present) {
  CDGComplexGeneral::updateLinkageBasedData(id, present);
  refreshLayout(linkages(), id, present, getStoredScale());
}


template <int Dim>
ZaResult ETextNode<Dim>::SetCharWidth(double w) {
  if (!(w > 0.0)) return eInvalidInput;
  m_lengthMult = w / 0.006;
  return eOk;
}

template <int Dim>
ZaResult ETextNode<Dim>::SetCharHeight(double h) {
  if (!(h > 0.0)) return eInvalidInput;
  m_heightMult = h / 0.006;
  recalculateTextNodeAfterItemUpdate();
  return eOk;
}

template <int Dim>
ZaResult ETextNode<Dim>::SetLineSpacing(double spacing) {
  if (spacing < 0.0) return eInvalidInput;
  m_lineSpacing = spacing;
  recalculateTextNodeAfterItemUpdate();
  return eOk;
}

template class ETextNode<2>;
template class ETextNode<3>;
