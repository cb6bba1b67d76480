// The document properties of a V8 design file: the property values, the
// property-set sections they are written to and read from, and the summary
// and document summary information objects, each kept as one property-set
// stream of the root storage.
#pragma once

#include <cstdint>
#include <map>

#include "database/object/ZaBinaryData.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxVariant.h"
#include "runtime/text/ZaString.h"
#include "runtime/text/ZaTimeStamp.h"

class ZaDgDatabase;
class ZaDgFile;

/// One property: id, property-set type code (VT), value and the name a
/// dictionary gives it.
class ZaDgPropertyValue : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgPropertyValue);
  virtual std::uint32_t getId() const = 0;
  virtual void setId(std::uint32_t id) = 0;
  virtual std::uint16_t getType() const = 0;
  virtual void setType(std::uint16_t type) = 0;
  virtual const ZaVariant& getValue() const = 0;
  virtual void setValue(const ZaVariant& value) = 0;
  virtual ZaString getDictionaryString() const = 0;
  virtual void setDictionaryString(const ZaString& name) = 0;

  /// A value with no id yet (0xFFFFFFFF) and no name.
  static ZaSmartPtr<ZaDgPropertyValue> createObject(std::uint16_t type, const ZaVariant& value);
};
using ZaDgPropertyValuePtr = ZaSmartPtr<ZaDgPropertyValue>;

class ZaDgPropertyValueImpl : public ZaDgPropertyValue {
 public:
  std::uint32_t getId() const override { return m_id; }
  void setId(std::uint32_t id) override { m_id = id; }
  std::uint16_t getType() const override { return m_type; }
  void setType(std::uint16_t type) override { m_type = type; }
  const ZaVariant& getValue() const override { return m_value; }
  void setValue(const ZaVariant& value) override { m_value = value; }
  ZaString getDictionaryString() const override { return m_name; }
  void setDictionaryString(const ZaString& name) override { m_name = name; }

  static ZaDgPropertyValuePtr createObject(std::uint32_t id, std::uint16_t type, const ZaVariant& value);

 private:
  std::uint32_t m_id = 0xFFFFFFFF;
  std::uint16_t m_type = 0;
  ZaVariant m_value;
  ZaString m_name;
};

/// Properties by ascending (unsigned) id.
using ZaDgPropertyMap = std::map<std::uint32_t, ZaDgPropertyValuePtr>;

/// One entry of a section being written: the id and the offset of its value
/// in the value area.
struct SPropID {
  std::uint32_t id;
  std::uint32_t offset;
};

/// One section being written: the typed values appended to a value area,
/// then the section written as size, count, entries and values.
class ZaDgSumSectionIO {
 public:
  /// Appends the typed value; kinds without a stored form (none, run-time
  /// objects, arrays other than bytes) record nothing.
  void writeItem(std::uint32_t id, std::uint16_t type, const ZaVariant& value);
  /// The names of the dictionary (keys of ZaDgPropertyValue entries) as
  /// property `id`, in the 16-bit form for code page 1200 and the 8-bit
  /// form otherwise, then the values themselves.
  void writeDictionary(std::uint32_t id, ZaRxDictionary* dictionary, std::uint16_t codePage);
  /// Names by property id as property `id`, in the 16-bit form, each entry
  /// ending on a multiple of 4.
  void writeNameDictionary(std::uint32_t id, const std::map<std::uint32_t, ZaString>& names);
  void writeSection(ZaDgRecordWriter& out) const;

  /// One typed value at the reader's position; null for a type code the
  /// reader does not know.
  static ZaDgPropertyValuePtr readItem(ZaDgRecordReader& in, std::uint32_t id);
  static ZaString readWString(ZaDgRecordReader& in);

 private:
  void record(std::uint32_t id) { m_entries.append(SPropID{id, m_values.tell()}); }

  ZaDgRecordWriter m_values;
  ZaArray<SPropID> m_entries;
};

/// A dictionary in the 16-bit form at the reader's position into `names`.
void readStringDictionary(ZaDgRecordReader& in, std::map<std::uint32_t, ZaString>& names);
/// The dictionary strings of the properties that have one, by id.
void createDictionaryMap(const ZaDgPropertyMap& properties, std::map<std::uint32_t, ZaString>& names);

/// The property map both objects share, with its string and time access.
class ZaDgSumPropertiesImpl {
 public:
  ZaString getString(std::uint32_t id) const;
  void setString(std::uint32_t id, const ZaString& value);
  ZaTimeStamp getTime(std::uint32_t id) const;
  void setTime(std::uint32_t id, const ZaTimeStamp& time);
  void put(std::uint32_t id, std::uint16_t type, const ZaVariant& value);

  ZaDgPropertyMap m_properties;
};

class ZaDgSummaryInformation : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgSummaryInformation);
  virtual ZaString getTitle() const = 0;
  virtual void setTitle(const ZaString& value) = 0;
  virtual ZaString getSubject() const = 0;
  virtual void setSubject(const ZaString& value) = 0;
  virtual ZaString getAuthor() const = 0;
  virtual void setAuthor(const ZaString& value) = 0;
  virtual ZaString getKeywords() const = 0;
  virtual void setKeywords(const ZaString& value) = 0;
  virtual ZaString getComments() const = 0;
  virtual void setComments(const ZaString& value) = 0;
  virtual ZaString getTemplate() const = 0;
  virtual void setTemplate(const ZaString& value) = 0;
  virtual ZaString getLastSavedBy() const = 0;
  virtual void setLastSavedBy(const ZaString& value) = 0;
  virtual ZaString getRevisionNumber() const = 0;
  virtual void setRevisionNumber(const ZaString& value) = 0;
  virtual ZaString getApplicationName() const = 0;
  virtual void setApplicationName(const ZaString& value) = 0;
  /// The device-independent bitmap of the thumbnail, or nothing.
  virtual void getThumbnailBitmap(ZaBinaryData& out) const = 0;
  virtual void setThumbnailBitmap(const ZaBinaryData& bitmap) = 0;
  virtual bool getRetainOriginalThumbnailBitmapFlag() const = 0;
  virtual void setRetainOriginalThumbnailBitmapFlag(bool retain) = 0;
  /// A duration: Julian day and milliseconds of whole seconds.
  virtual ZaTimeStamp getTotalEditingTime() const = 0;
  virtual ZaTimeStamp getLastPrintedTime() const = 0;
  virtual ZaTimeStamp getCreatedTime() const = 0;
  virtual ZaTimeStamp getLastSavedTime() const = 0;
  virtual std::uint32_t getSecurity() const = 0;
  virtual ZaDgPropertyValuePtr getProperty(std::uint32_t id) const = 0;
  /// ZaError(eNotApplicable) for the ids 10 to 13 and 19.
  virtual void setProperty(std::uint32_t id, ZaDgPropertyValue* value) = 0;
  virtual void setTotalEditingTime(const ZaTimeStamp& time) = 0;
  virtual void setLastPrintedTime(const ZaTimeStamp& time) = 0;
  virtual void setCreatedTime(const ZaTimeStamp& time) = 0;
  virtual void setLastSavedTime(const ZaTimeStamp& time) = 0;
  virtual void setSecurity(std::uint32_t security) = 0;
};
using ZaDgSummaryInformationPtr = ZaSmartPtr<ZaDgSummaryInformation>;

class ZaDgSummaryInformationImpl : public ZaDgSummaryInformation, public ZaDgSumPropertiesImpl {
 public:
  /// The defaults: code page 1200, locale 1033, the library's name as the
  /// application, revision "1", no editing time, created and last saved now.
  ZaDgSummaryInformationImpl();

  ZaString getTitle() const override { return getString(2); }
  void setTitle(const ZaString& value) override { setString(2, value); }
  ZaString getSubject() const override { return getString(3); }
  void setSubject(const ZaString& value) override { setString(3, value); }
  ZaString getAuthor() const override { return getString(4); }
  void setAuthor(const ZaString& value) override { setString(4, value); }
  ZaString getKeywords() const override { return getString(5); }
  void setKeywords(const ZaString& value) override { setString(5, value); }
  ZaString getComments() const override { return getString(6); }
  void setComments(const ZaString& value) override { setString(6, value); }
  ZaString getTemplate() const override { return getString(7); }
  void setTemplate(const ZaString& value) override { setString(7, value); }
  ZaString getLastSavedBy() const override { return getString(8); }
  void setLastSavedBy(const ZaString& value) override { setString(8, value); }
  ZaString getRevisionNumber() const override { return getString(9); }
  void setRevisionNumber(const ZaString& value) override { setString(9, value); }
  ZaString getApplicationName() const override { return getString(18); }
  void setApplicationName(const ZaString& value) override { setString(18, value); }
  void getThumbnailBitmap(ZaBinaryData& out) const override;
  void setThumbnailBitmap(const ZaBinaryData& bitmap) override;
  bool getRetainOriginalThumbnailBitmapFlag() const override { return m_retainThumbnail; }
  void setRetainOriginalThumbnailBitmapFlag(bool retain) override { m_retainThumbnail = retain; }
  ZaTimeStamp getTotalEditingTime() const override;
  ZaTimeStamp getLastPrintedTime() const override { return getTime(11); }
  ZaTimeStamp getCreatedTime() const override { return getTime(12); }
  ZaTimeStamp getLastSavedTime() const override { return getTime(13); }
  std::uint32_t getSecurity() const override;
  ZaDgPropertyValuePtr getProperty(std::uint32_t id) const override;
  void setProperty(std::uint32_t id, ZaDgPropertyValue* value) override;
  void setTotalEditingTime(const ZaTimeStamp& time) override;
  void setLastPrintedTime(const ZaTimeStamp& time) override { setTime(11, time); }
  void setCreatedTime(const ZaTimeStamp& time) override { setTime(12, time); }
  void setLastSavedTime(const ZaTimeStamp& time) override { setTime(13, time); }
  void setSecurity(std::uint32_t security) override;

  /// Merges the file's summary stream, when it has one.
  void read(ZaDgFile* file);
  void write(ZaDgFile* file);
  /// The stream: header, section list and one section. Properties in the
  /// stream replace those of the same ids; nothing is cleared first.
  void readData(ZaDgRecordReader& in);
  /// Sets the last-saved time to now, then writes the stream.
  void writeData(ZaDgRecordWriter& out);

 private:
  bool m_retainThumbnail = true;
};

class ZaDgDocumentSummaryInformation : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgDocumentSummaryInformation);
  virtual ZaString getCategory() const = 0;
  virtual void setCategory(const ZaString& value) = 0;
  virtual ZaString getManager() const = 0;
  virtual void setManager(const ZaString& value) = 0;
  virtual ZaString getCompany() const = 0;
  virtual void setCompany(const ZaString& value) = 0;
  virtual ZaDgPropertyValuePtr getProperty(std::uint32_t id) const = 0;
  virtual void setProperty(std::uint32_t id, ZaDgPropertyValue* value) = 0;
  /// Null when there is no such name; ZaError_NotThatKindOfClass for an
  /// entry that is not a property value.
  virtual ZaDgPropertyValuePtr getCustomProperty(const ZaString& name) const = 0;
  /// Null removes the name.
  virtual void setCustomProperty(const ZaString& name, ZaDgPropertyValue* value) = 0;
  virtual ZaRxDictionaryPtr getCustomProperties() const = 0;
  virtual void setCustomProperties(ZaRxDictionary* properties) = 0;
};
using ZaDgDocumentSummaryInformationPtr = ZaSmartPtr<ZaDgDocumentSummaryInformation>;

class ZaDgDocumentSummaryInformationImpl : public ZaDgDocumentSummaryInformation, public ZaDgSumPropertiesImpl {
 public:
  /// The defaults: code page 1200, locale 1033, the library's company, no
  /// custom properties.
  ZaDgDocumentSummaryInformationImpl();

  ZaString getCategory() const override { return getString(2); }
  void setCategory(const ZaString& value) override { setString(2, value); }
  ZaString getManager() const override { return getString(14); }
  void setManager(const ZaString& value) override { setString(14, value); }
  ZaString getCompany() const override { return getString(15); }
  void setCompany(const ZaString& value) override { setString(15, value); }
  ZaDgPropertyValuePtr getProperty(std::uint32_t id) const override;
  void setProperty(std::uint32_t id, ZaDgPropertyValue* value) override;
  ZaDgPropertyValuePtr getCustomProperty(const ZaString& name) const override;
  void setCustomProperty(const ZaString& name, ZaDgPropertyValue* value) override;
  ZaRxDictionaryPtr getCustomProperties() const override { return m_custom; }
  void setCustomProperties(ZaRxDictionary* properties) override;

  void read(ZaDgFile* file);
  void write(ZaDgFile* file);
  /// The stream: the first section into the property map, the named
  /// properties of the user-defined section into the custom properties and
  /// its unnamed ones into the second map.
  void readData(ZaDgRecordReader& in);
  void writeData(ZaDgRecordWriter& out);

 private:
  std::uint16_t userCodePage() const;
  void readUserSection(ZaDgRecordReader& in, std::uint32_t offset);
  void readUserDictionary(ZaDgRecordReader& in, std::uint64_t at);

  ZaDgPropertyMap m_userProperties;
  ZaRxDictionaryPtr m_custom;
};

/// The database's objects (shared), or null for a null database.
ZaDgSummaryInformationPtr zadgGetSummaryInformation(ZaDgDatabase* database);
ZaDgDocumentSummaryInformationPtr zadgGetDocumentSummaryInformation(ZaDgDatabase* database);
/// The objects read straight from a file; null when the file has no root
/// storage; ZaError(eNullObjectPointer) when it has no such stream.
ZaDgSummaryInformationPtr zadgGetSummaryInformation(const ZaString& path);
ZaDgDocumentSummaryInformationPtr zadgGetDocumentSummaryInformation(const ZaString& path);
