// The general element record, which embeds the element and display headers
// and reads and writes them with the element's linkage area, and the
// complex record, whose header is followed by its descendant count.
#pragma once

#include <cstdint>

#include "dgn/elements/ZaDgCollection.h"
#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgn/elements/ZaDgElementImpl.h"

class CDGElementGeneral : public ZaDgElementImpl {
 public:
  CDGElementGeneral() = default;

  ZaResult dgnInHeader(ZaDgRecordReader& in) override;
  void dgnOutHeader(ZaDgRecordWriter& out) const override;
  /// The range (from the extents of a graphics element whose range is
  /// marked modified), the complex-component flag and the two word counts
  /// for a record whose fixed part is `fixedBytes` and whole size
  /// `totalBytes`.
  void updateHeader(std::uint32_t fixedBytes, std::uint32_t totalBytes) override;
  /// Splits the linkage area (the bytes up to the record's end) into records.
  ZaResult dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) override;
  void dgnOutLinkages(ZaDgRecordWriter& out) const override;
  void setModified(bool modified) override;
  std::uint64_t getUniqueId() const override { return m_header.header().elementId; }
  void setUniqueId(std::uint64_t id) override { m_header.SetElementUniqueID(id); }
  std::uint32_t getLevelEntryId() const override { return m_header.header().level; }
  void setLevelEntryId(std::uint32_t level, bool) override;
  std::uint32_t getLineStyleEntryId() const override { return std::uint32_t(m_header.GetLineStyle()); }
  void setLineStyleEntryId(std::uint32_t style) override { m_header.SetLineStyle(std::int32_t(style)); }
  bool getLockedFlag() const override { return m_header.GetLocked() == 1; }
  void setLockedFlag(bool locked) override { m_header.SetLocked(locked ? 1 : 0); }
  double getLastModifiedTime() const override { return m_header.header().lastModified; }
  void setLastModifiedTime(double time) override { m_header.header().lastModified = time; }

  std::uint64_t GetElementID() const { return m_header.header().elementId; }
  std::uint32_t GetLevelID() const { return m_header.header().level; }
  void SetLevelID(std::uint32_t level) { m_header.header().level = level; }
  CDGDispHeader& getElementHeader() { return m_header; }
  const CDGDispHeader& getElementHeader() const { return m_header; }
  /// The header when display data is attached, else null.
  CDGDispHeader* getDisplayHeader() { return m_header.displayData() ? &m_header : nullptr; }
  bool Is3D() const;
  void Set3D(Dgn8::Bool is3d);
  /// Is3D, but true without display data.
  bool get3dFormatFlag() const { return m_header.displayData() ? Is3D() : true; }
  double getStoredScale() const { return m_scale; }
  void setScaleFactor(double scale) { m_scale = scale; }

 protected:
  void updateRange();

  CDGDispHeader m_header;
  double m_scale = 1.0;
};

class CDGComplexGeneral : public ZaDgCollection<CDGElementGeneral> {
 public:
  /// Marks the header complex.
  CDGComplexGeneral();

  /// Adds a child: a resident owner takes a child of its own database into
  /// its ids and becomes its owner; an owner that is not resident keeps the
  /// child in its other list, giving it a private stub unless it is
  /// resident.
  void add(ZaDgElement* child) override;
  /// Over the resident ids while the owner is resident, else the others.
  ZaDgElementIteratorPtr createIterator(bool atBeginning = true, bool skipErased = true) const override;

  ZaResult dgnInHeader(ZaDgRecordReader& in) override;
  void dgnOutHeader(ZaDgRecordWriter& out) const override;
  /// The descendants in the list in use, with theirs; while both lists are
  /// empty, the count the record was read with (its children stay in their
  /// chunk until the file reader attaches them).
  virtual std::int32_t getTotalCount(bool skipErased) const;
  std::int32_t storedCount() const { return m_storedCount; }

 private:
  std::int32_t m_storedCount = 0;
};
