// The true colour XAttribute: the extended colours of a design file as a
// one-line XML document on the design-file header.
//
// <ExtendedColors><Entry Color="(255,0,0)" Book="B" Name="Red" /></ExtendedColors>
// holds one colour, pure red, named Red from the book B.
#pragma once

#include "dgn/colors/ZaDgCmColor.h"
#include "dgn/xattributes/ZaDgXmlXAttributes.h"
#include "runtime/base/ZaArray.h"

inline constexpr std::uint32_t kZaDgTrueColorHandlerId = 0x57090000u;

class ZaDgTrueColorXAttribute : public ZaDgXmlXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgTrueColorXAttribute);
  std::uint32_t getHandlerId() const override { return kZaDgTrueColorHandlerId; }
  /// Stores the text only when it holds at least one colour.
  bool setXmlString(const ZaString& xml) override = 0;
  /// The colours of the stored text; false when it holds none.
  virtual bool getTrueColors(ZaArray<ZaDgCmColor>& colors) const = 0;
  /// Stores the text of the colours (empty for none).
  virtual void setTrueColors(const ZaArray<ZaDgCmColor>& colors) = 0;
};

class ZaDgTrueColorXAttributeImpl : public ZaDgTrueColorXAttribute {
 public:
  bool setXmlString(const ZaString& xml) override;
  bool getTrueColors(ZaArray<ZaDgCmColor>& colors) const override { return parseXmlString(m_xml, colors); }
  void setTrueColors(const ZaArray<ZaDgCmColor>& colors) override { m_xml = createXmlString(colors); }

  static ZaString createXmlString(const ZaArray<ZaDgCmColor>& colors);
  /// Replaces `colors` by the entries of the text whose colour reads as
  /// three numbers; true when there is at least one.
  static bool parseXmlString(const ZaString& text, ZaArray<ZaDgCmColor>& colors);
};

void zadgInitTrueColorXAttributeClass();
void zadgUninitTrueColorXAttributeClass();
