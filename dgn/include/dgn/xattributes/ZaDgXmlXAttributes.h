// The shared bases of the XAttribute kinds that keep text or XML: an XML
// document as compressed UTF-16 text, the same with its parsed tree, any
// payload stored zlib-compressed, and two forms of one UTF-16 string. The
// concrete kinds add their handler id and their reading of the content.
//
// The XML text "ab" is stored as 03 00 00 00 | 06 00 00 00 | zlib of
// 61 00 62 00 00 00 (method 3, six bytes of UTF-16 with a zero unit).
#pragma once

#include <cstdint>

#include "database/object/ZaBinaryData.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/xattributes/ZaDgXAttribute.h"
#include "dgn/xattributes/ZaDgXMLNode.h"
#include "runtime/base/ZaResult.h"

/// An XML document held as text. A payload cut short throws
/// ZaError(eEndOfFile); one that does not inflate gives an empty text.
class ZaDgXmlXAttribute : public ZaDgXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgXmlXAttribute);
  std::uint32_t getXAttrId() const override { return m_xAttrId; }
  void setXAttrId(std::uint32_t id) override { m_xAttrId = id; }
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  void writeData(ZaBinaryData& payload) const override;
  virtual ZaString getXmlString() const { return m_xml; }
  virtual bool setXmlString(const ZaString& xml);

 protected:
  std::uint32_t m_xAttrId = 0;
  // Regenerated from the tree by the processed kind's (const) write.
  mutable ZaString m_xml;
};

/// An XML document held as text and as a parsed tree. A tree set by
/// `setRootNode` replaces the text at the next write.
class ZaDgProcessedXmlXAttribute : public ZaDgXmlXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgProcessedXmlXAttribute);
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  void writeData(ZaBinaryData& payload) const override;
  const ZaDgXMLNode& getRootNode() const { return m_root; }
  void setRootNode(const ZaDgXMLNode& root);
  bool isModified() const { return m_modified; }

 private:
  ZaDgXMLNode m_root;
  // Cleared by a write that regenerates the text, which keeps `writeData`
  // const for callers.
  mutable bool m_modified = false;
};

/// Any payload stored zlib-compressed (method 3) or plain (method 2).
class ZaDgZippedXAttribute : public ZaDgXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgZippedXAttribute);
  std::uint32_t getXAttrId() const override { return m_xAttrId; }
  void setXAttrId(std::uint32_t id) override { m_xAttrId = id; }
  /// A payload shorter than its 8-byte head throws ZaError(eEndOfFile).
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  void writeData(ZaBinaryData& payload) const override;
  /// The bytes are shared, not copied.
  virtual void getUnzippedData(ZaBinaryData& data) const { data = m_unzipped; }
  virtual void setUnzippedData(const ZaBinaryData& data) { m_unzipped = data; }

 protected:
  std::uint32_t m_xAttrId = 0;
  // Kinds that rebuild their bytes on a (const) write store them here.
  mutable ZaBinaryData m_unzipped;
};

/// The stored forms of the compressed payloads.
class ZaDgZippedXAttributeImpl {
 public:
  /// Compresses `size` bytes into `out`; eInvalidInput (out untouched)
  /// for no input, eOutOfMemory when zlib fails otherwise.
  static ZaResult _zip(const std::uint8_t* bytes, std::uint32_t size, ZaBinaryData& out);
  /// Inflates a zlib stream (bounded); eInvalidInput for no input,
  /// eOutOfMemory when it does not inflate.
  static ZaResult _unzip(const std::uint8_t* bytes, std::uint32_t size, ZaBinaryData& out);
  /// Method, size and content: the content itself for method 2 with a
  /// matching size, else inflated (empty when that fails). Throws
  /// ZaError(eEndOfFile) for a payload under 8 bytes.
  static ZaBinaryData readContent(const ZaBinaryData& payload);
  /// Method 3, the size and the compressed bytes; 3, 0 for no content.
  static void writeContent(const ZaBinaryData& content, ZaBinaryData& payload);
};

/// A versioned string: version (32 bits), byte count, UTF-16 units and a
/// zero unit. Only version 1 is read.
class ZaDgStringXAttribute : public ZaDgXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgStringXAttribute);
  std::uint32_t getXAttrId() const override { return m_xAttrId; }
  void setXAttrId(std::uint32_t id) override { m_xAttrId = id; }
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  void writeData(ZaBinaryData& payload) const override;
  virtual const ZaString& getString() const { return m_string; }
  virtual void setString(const ZaString& text) { m_string = text; }

 protected:
  std::uint32_t m_xAttrId = 0;
  std::uint32_t m_version = 1;
  ZaString m_string;
};

/// A string after a 16-bit version, running to the end of the payload.
class ZaDgSingleStringXAttribute : public ZaDgXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgSingleStringXAttribute);
  std::uint32_t getXAttrId() const override { return m_xAttrId; }
  void setXAttrId(std::uint32_t id) override { m_xAttrId = id; }
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  void writeData(ZaBinaryData& payload) const override;
  virtual const ZaString& getString() const { return m_string; }
  virtual void setString(const ZaString& text) { m_string = text; }

 protected:
  std::uint32_t m_xAttrId = 0;
  std::uint16_t m_version = 1;
  ZaString m_string;
};

/// UTF-16 helpers of these payloads: one unit per character (low 16 bits
/// kept), and back, a final zero unit dropped.
void zadgAppendUtf16(ZaDgRecordWriter& out, const ZaString& text);
ZaString zadgReadUtf16(const std::uint8_t* bytes, std::uint32_t byteCount);

/// The registration of the XML and zipped bases, and of the two string
/// bases, each at its place in the module's class order.
void zadgInitXmlXAttributeBaseClasses();
void zadgUninitXmlXAttributeBaseClasses();
void zadgInitStringXAttributeClasses();
void zadgUninitStringXAttributeClasses();
