// The stored form of a display style record: the XML tree of its
// processed-XML XAttribute (root attributes, "Flags" and "Overrides"), the
// defaults of missing keys, which keys are written, and the keys the record
// does not map, carried from read to write.
#include <cstdio>
#include <cstring>
#include <string>

#include "dgn/views/ZaDgDisplayStyleTableRecord.h"
#include "dgn/xattributes/ZaDgDisplayStyleXAttributes.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/rx/ZaError.h"

namespace {
using Record = ZaDgDisplayStyleTableRecord;
using Impl = ZaDgDisplayStyleTableRecordImpl;

const ZaString kTrue(L"true");
const ZaString kFalse(L"false");

struct FlagKey {
  const wchar_t* key;
  Record::Flag flag;
  bool fileDefault;
};
// The flags of "Flags", in their order of writing; a flag equal to its file
// default is not written and a missing key reads as it.
constexpr FlagKey kFlagKeys[] = {
    {L"LegacyDrawOrder", Record::kUseFileOrderForDisplay, false},
    {L"IgnoreGeometryMaps", Record::kIgnoreGeometryMaps, false},
    {L"IgnoreImageMaps", Record::kIgnorePatternMaps, false},
    {L"DisplayShadows", Record::kDisplayShadows, false},
    {L"SmoothIgnoreLights", Record::kSmoothIgnoreLights, false},
    {L"HLineTransparency", Record::kUseTransparencyThreshold, true},
    {L"HLineMaterial", Record::kUseColorFromMaterial, false},
    {L"DisplayGroundPlane", Record::kDisplayGroundPlane, false},
    {L"FillColor", Record::kUseElementColorOverride, false},
    {L"Transparency", Record::kUseElementTransparencyOverride, false},
    {L"LineStyle", Record::kUseElementLineStyleOverride, false},
    {L"LineWeight", Record::kUseElementLineWeightOverride, false},
    {L"Material", Record::kUseMaterialOverride, false},
    {L"BackgroundColor", Record::kUseBackgroundColorOverride, false},
    {L"InvisibleToCamera", Record::kInvisibleToCamera, false},
    {L"UseDisplayHandler", Record::kUseDisplayHandler, false},
    {L"DisplayVisibleEdges", Record::kDisplayVisibleEdges, false},
    {L"DisplayHiddenEdges", Record::kDisplayHiddenEdges, false},
    {L"VisibleEdgeColor", Record::kUseVisibleEdgeColor, false},
    {L"VisibleEdgeStyle", Record::kUseVisibleEdgeSolidLine, true},
    {L"VisibleEdgeWeight", Record::kUseVisibleEdgeWeight, true},
    {L"HiddenEdgeLineStyle", Record::kUseHiddenEdgeLineStyle, true},
    {L"HiddenEdgeWeight", Record::kUseHiddenEdgeZeroWeight, false},
    {L"ApplyEdgeStyleToLine", Record::kApplyEdgeStyleToLine, false},
    {L"HideInPicker", Record::kHideInPicker, false},
};

const wchar_t* const kRootKeys[] = {L"Name", L"EnvironmentName", L"EnvironmentTypeDisplayed",
                                    L"GroundPlaneColor.R", L"GroundPlaneColor.G", L"GroundPlaneColor.B",
                                    L"GroundPlaneHeight", L"GroundPlaneTransparency", L"ShowGroundFromBelow",
                                    L"Usages"};
const wchar_t* const kOverrideKeys[] = {L"DisplayMode", L"VisibleEdgeColor", L"VisibleEdgeWeight",
                                        L"BackgroundColor", L"FillColor", L"LineStyle", L"LineWeight",
                                        L"Transparency", L"HLineTransparencyThreshold", L"Material",
                                        L"DisplayHandler", L"HiddenEdgeLineStyle"};

// Characters from 256 become character references, which the XML layer
// writes as they stand and turns back into the character on reading.
ZaString xmlAnsiString(const ZaString& text) {
  std::wstring out;
  for (const wchar_t* p = text.c_str(); *p; ++p) {
    if (std::uint32_t(*p) < 256) {
      out.push_back(*p);
      continue;
    }
    char ref[16];
    std::snprintf(ref, sizeof ref, "&#x%04X;", unsigned(*p));
    out.append(ref, ref + std::strlen(ref));
  }
  return ZaString(out.c_str());
}

bool readBool(const ZaDgXMLNode& node, const wchar_t* key, bool fileDefault) {
  return node.getProperty(ZaString(key), fileDefault ? kTrue : kFalse).asBool(kTrue, kFalse, false);
}
std::uint32_t readInt(const ZaDgXMLNode& node, const wchar_t* key, const wchar_t* def) {
  return node.getProperty(ZaString(key), ZaString(def)).asUInt32();
}
double readReal(const ZaDgXMLNode& node, const wchar_t* key, const wchar_t* def) {
  return node.getProperty(ZaString(key), ZaString(def)).asDouble();
}

void readRoot(Impl& r, const ZaDgXMLNode& e) {
  r.m_name = e.getProperty(ZaString(L"Name"), ZaString()).asUtf16String();
  r.m_environmentTypeDisplayed = Record::ZaDgEnvironmentTypeDisplayed(readInt(e, L"EnvironmentTypeDisplayed", L"0"));
  r.m_environmentName = e.getProperty(ZaString(L"EnvironmentName"), ZaString()).asString();
  r.m_groundPlaneColor = {readReal(e, L"GroundPlaneColor.R", L"0.600000"), readReal(e, L"GroundPlaneColor.G", L"0.740000"),
                          readReal(e, L"GroundPlaneColor.B", L"0.560000")};
  r.m_groundPlaneHeight = readReal(e, L"GroundPlaneHeight", L"0.000000");
  r.m_groundPlaneTransparency = readReal(e, L"GroundPlaneTransparency", L"0.000000");
  r.setFlag(Record::kShowGroundFromBelow, readBool(e, L"ShowGroundFromBelow", false));
  const std::wstring usages(e.getProperty(ZaString(L"Usages"), ZaString(L"0")).asString().c_str());
  r.setFlag(Record::kUsableForViews, usages.find(L'0') != std::wstring::npos);
  r.setFlag(Record::kUsableForClipVolumes, usages.find(L'1') != std::wstring::npos);
}

void readOverrides(Impl& r, const ZaDgXMLNode& o) {
  r.m_displayMode = Record::ZaDgDisplayMode(readInt(o, L"DisplayMode", L"0"));
  r.m_visibleEdgeColor = readInt(o, L"VisibleEdgeColor", L"0");
  r.m_visibleEdgeWeight = readInt(o, L"VisibleEdgeWeight", L"0");
  r.m_backgroundColor = readInt(o, L"BackgroundColor", L"0");
  r.m_elementColor = readInt(o, L"FillColor", L"0");
  r.m_elementLineStyle = Record::ZaDgDisplayStyleLineType(readInt(o, L"LineStyle", L"0"));
  r.m_elementLineWeight = readInt(o, L"LineWeight", L"0");
  r.m_hiddenEdgeLineStyle = Record::ZaDgDisplayStyleLineType(readInt(o, L"HiddenEdgeLineStyle", L"0"));
  r.m_elementTransparency = readReal(o, L"Transparency", L"0.0");
  r.m_transparencyThreshold = readReal(o, L"HLineTransparencyThreshold", L"0.3");
  r.m_materialHandle = readInt(o, L"Material", L"0");
  r.m_displayHeader = Record::ZaDgDisplayStyleDisplayHeader(readInt(o, L"DisplayHandler", L"0"));
}

void readFlags(Impl& r, const ZaDgXMLNode& f) {
  for (const FlagKey& k : kFlagKeys) r.setFlag(k.flag, readBool(f, k.key, k.fileDefault));
}

const wchar_t* keyName(const wchar_t* key) { return key; }
const wchar_t* keyName(const FlagKey& key) { return key.key; }

// Reads the child element `name` of `e` with `read`, takes the mapped keys
// out of it and keeps the child only while other keys remain. A missing or
// text-valued child is left alone.
template <class Read, class Keys>
void readChild(Impl& r, ZaDgXMLNode& e, const wchar_t* name, Read read, const Keys& keys) {
  ZaDgXMLProperty child;
  if (!e.getProperty(ZaString(name), child) || !child.isXMLNode()) return;
  ZaDgXMLNode copy = child.asXMLNode();
  read(r, copy);
  for (const auto& key : keys) copy.deleteProperty(ZaString(keyName(key)));
  if (copy.getPropertiesCount() > 0) e.setProperty(ZaDgXMLProperty(copy));
  else e.deleteProperty(ZaString(name));
}

ZaString usageList(const Impl& r) {
  std::wstring text;
  if (r.flag(Record::kUsableForViews)) text = L"0";
  if (r.flag(Record::kUsableForClipVolumes)) text = text.empty() ? L"1" : text + L"-1";
  return ZaString(text.c_str());
}

void writeRoot(const Impl& r, ZaDgXMLNode& w) {
  const auto real = [](const wchar_t* key, double v) { return ZaDgXMLProperty(ZaString(key), v, 6); };
  w.setProperty(ZaDgXMLProperty(ZaString(L"Name"), xmlAnsiString(r.m_name)));
  w.setProperty(ZaDgXMLProperty(ZaString(L"EnvironmentName"), xmlAnsiString(r.m_environmentName)), ZaString());
  w.setProperty(ZaDgXMLProperty(ZaString(L"EnvironmentTypeDisplayed"), std::uint32_t(r.m_environmentTypeDisplayed)));
  w.setProperty(real(L"GroundPlaneColor.R", r.m_groundPlaneColor.red));
  w.setProperty(real(L"GroundPlaneColor.G", r.m_groundPlaneColor.green));
  w.setProperty(real(L"GroundPlaneColor.B", r.m_groundPlaneColor.blue));
  w.setProperty(real(L"GroundPlaneHeight", r.m_groundPlaneHeight));
  w.setProperty(real(L"GroundPlaneTransparency", r.m_groundPlaneTransparency));
  w.setProperty(ZaDgXMLProperty(ZaString(L"ShowGroundFromBelow"), r.flag(Record::kShowGroundFromBelow), kTrue, kFalse),
                kFalse);
  w.setProperty(ZaDgXMLProperty(ZaString(L"Usages"), usageList(r)));
}

ZaDgXMLNode flagsNode(const Impl& r) {
  ZaDgXMLNode flags(ZaString(L"Flags"));
  for (const FlagKey& k : kFlagKeys)
    if (r.flag(k.flag) != k.fileDefault) flags.addProperty(ZaDgXMLProperty(ZaString(k.key), r.flag(k.flag), kTrue, kFalse));
  return flags;
}

ZaDgXMLNode overridesNode(const Impl& r) {
  ZaDgXMLNode o(ZaString(L"Overrides"));
  const auto integer = [&o](const wchar_t* key, std::uint32_t v) { o.addProperty(ZaDgXMLProperty(ZaString(key), v)); };
  integer(L"DisplayMode", r.m_displayMode);
  integer(L"VisibleEdgeColor", r.m_visibleEdgeColor);
  integer(L"VisibleEdgeWeight", r.m_visibleEdgeWeight);
  integer(L"BackgroundColor", r.m_backgroundColor);
  integer(L"FillColor", r.m_elementColor);
  integer(L"LineStyle", r.m_elementLineStyle);
  integer(L"LineWeight", r.m_elementLineWeight);
  if (r.m_hiddenEdgeLineStyle != 0) integer(L"HiddenEdgeLineStyle", r.m_hiddenEdgeLineStyle);
  o.addProperty(ZaDgXMLProperty(ZaString(L"Transparency"), r.m_elementTransparency, 6));
  o.addProperty(ZaDgXMLProperty(ZaString(L"HLineTransparencyThreshold"), r.m_transparencyThreshold, 6));
  integer(L"Material", std::uint32_t(r.m_materialHandle & 0xFFFFFFFFu));
  integer(L"DisplayHandler", r.m_displayHeader);
  return o;
}

ZaRxObject* databaseOf(const Impl& r) {
  return r.elementId().isNull() || !r.elementId().database() ? r.ownDatabase() : r.elementId().database();
}
}  // namespace

void Impl::loadFromXData(const ZaSmartPtr<ZaDgDisplayStyleExtXAttribute>& xAttribute, std::uint32_t index) {
  m_extended = xAttribute->getRootNode();
  readRoot(*this, m_extended);
  for (const wchar_t* key : kRootKeys) m_extended.deleteProperty(ZaString(key));
  readChild(*this, m_extended, L"Flags", readFlags, kFlagKeys);
  readChild(*this, m_extended, L"Overrides", readOverrides, kOverrideKeys);
  m_entryId = index;
}

void Impl::saveToXData(const ZaSmartPtr<ZaDgDisplayStyleExtXAttribute>& xAttribute) const {
  ZaDgXMLNode w = m_extended;
  // A root read empty has no name; the record's own name serves.
  if (w.getName().isEmpty()) w.setName(ZaString(L"DisplayStyle"));
  writeRoot(*this, w);
  w.mergeXMLNode(ZaDgXMLProperty(flagsNode(*this)));
  w.mergeXMLNode(ZaDgXMLProperty(overridesNode(*this)));
  xAttribute->setRootNode(w);
  xAttribute->setXAttrId(m_entryId);
}

ZaResult Impl::dgnInXAttributes(ZaDgFiler*) {
  const ZaDgXAttributeSet* set = xAttributeSet();
  if (!set) return eOk;
  for (const ZaDgXAttributeData& block : set->blocks()) {
    if (block.m_handlerId != kZaDgDisplayStyleExtHandlerId) continue;
    ZaRxObjectPtr object =
        zadgGetXAttributeFactory()->createObject(block.m_handlerId, block.m_xAttrId, block.m_data, databaseOf(*this));
    if (object.isNull()) continue;
    ZaSmartPtr<ZaDgDisplayStyleExtXAttribute> ext = ZaDgDisplayStyleExtXAttribute::cast(object.get());
    if (ext.isNull()) throw ZaError_NotThatKindOfClass(object->isA(), ZaDgDisplayStyleExtXAttribute::desc());
    loadFromXData(ext, ext->getXAttrId());
    break;
  }
  return eOk;
}

ZaResult Impl::dgnOutXAttributes(ZaDgFiler*) const {
  if (!ZaDgDisplayStyleExtXAttribute::desc()) throw ZaError(eNotInitializedYet);
  ZaRxObjectPtr object = ZaDgDisplayStyleExtXAttribute::desc()->create();
  ZaSmartPtr<ZaDgDisplayStyleExtXAttribute> ext = ZaDgDisplayStyleExtXAttribute::cast(object.get());
  if (ext.isNull())
    throw ZaError_NotThatKindOfClass(object.isNull() ? nullptr : object->isA(), ZaDgDisplayStyleExtXAttribute::desc());
  saveToXData(ext);
  ZaDgXAttributeData block(kZaDgDisplayStyleExtHandlerId, ext->getXAttrId(), ZaBinaryData());
  ext->writeData(block.m_data);
  // The set of the element is the record's own storage: writing it is part
  // of filing the record out.
  ZaDgXAttributeSet* set = const_cast<Impl*>(this)->xAttributeSetForWrite();
  set->removeXAttributeData(kZaDgDisplayStyleExtHandlerId);
  set->addXAttributeData(block);
  return eOk;
}

// ----- Extended properties of the public record -----
std::uint32_t Record::getExtendedPropertyCount() const {
  return static_cast<const Impl*>(impl())->m_extended.getPropertiesCount();
}

ZaDgXMLProperty Record::getExtendedProperty(std::uint32_t index) const {
  return static_cast<const Impl*>(impl())->m_extended.getProperty(index);
}

bool Record::setExtendedProperty(std::uint32_t index, const ZaDgXMLProperty& property) {
  assertWriteEnabled(true, true);
  return static_cast<Impl*>(impl())->m_extended.setProperty(index, property);
}

void Record::addExtendedProperty(const ZaDgXMLProperty& property) {
  assertWriteEnabled(true, true);
  static_cast<Impl*>(impl())->m_extended.addProperty(property);
}

bool Record::deleteExtendedProperty(std::uint32_t index) {
  assertWriteEnabled(true, true);
  return static_cast<Impl*>(impl())->m_extended.deleteProperty(index);
}
