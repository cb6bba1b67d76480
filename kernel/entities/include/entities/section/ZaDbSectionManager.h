// The section manager: the one object per drawing, in the named objects
// dictionary, that lists the drawing's sections, finds one by name or the
// live one, and keeps at most one section's live section on. The list is a
// cache: built by a scan of every block on first need, kept up to date as
// sections close, and filed.
//
//   0 SECTION_MANAGER ... 100 AcDbSectionManager  70 0  90 1  330 2A5
//
// lists one section, the entity of handle 2A5.
#pragma once

#include "database/object/ZaDbObject.h"
#include "runtime/base/ZaArray.h"

class ZaDbSection;
class ZaDbSectionManager;

class ZaDbSectionManagerImpl : public ZaDbObjectImpl {
 public:
  static ZaDbSectionManagerImpl* getImpl(const ZaDbSectionManager* manager);
  /// Builds the list by a scan of the database when it is not built yet;
  /// throws when the block table cannot be opened.
  void initialize();
  /// Updates the list after a change of `section`, which is being closed.
  static void onSectionModified(ZaDbSectionManager* manager, ZaDbSection* section);

  bool m_needsScan = true;
  ZaArray<ZaDbObjectId> m_sections;
};

/// Walks the manager's list as it stands. The manager must stay open and
/// its list unchanged while the iterator is used.
class ZaDbSectionManagerIterator : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSectionManagerIterator);
  explicit ZaDbSectionManagerIterator(ZaDbSectionManagerImpl* manager = nullptr) : m_manager(manager) {}
  void start() { m_index = 0; }
  void step();
  bool done() const;
  ZaDbObjectId getSection() const;
  /// Null at the end or when the id cannot be opened; throws
  /// ZaError_NotThatKindOfClass for a listed object that is not a section.
  ZaSmartPtr<ZaDbSection> getSection(ZaDb::OpenMode mode) const;

 private:
  ZaDbSectionManagerImpl* m_manager;
  unsigned m_index = 0;
};

class ZaDbSectionManager : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSectionManager);
  ZaDbSectionManager();

  /// The first listed section of exactly that name (case counts), or null.
  ZaDbObjectId getSection(const ZaString& name) const;
  ZaSmartPtr<ZaDbSection> getSection(const ZaString& name, ZaDb::OpenMode mode) const;
  /// The first listed section whose live section is on, or null.
  ZaDbObjectId getLiveSection() const;
  ZaSmartPtr<ZaDbSection> getLiveSection(ZaDb::OpenMode mode) const;
  int numSections() const;
  /// Gives the base name back unchanged, with eOk.
  ZaResult getUniqueSectionName(const ZaString& baseName, ZaString& uniqueName) const;
  /// An iterator over the list as it stands; it builds nothing.
  ZaSmartPtr<ZaDbSectionManagerIterator> newIterator() const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbSectionManagerImpl* managerImpl() const {
    return static_cast<ZaDbSectionManagerImpl*>(ZaDbSystemInternals::getImpl(this));
  }

 private:
  template <class Match>
  ZaSmartPtr<ZaDbSection> find(ZaDb::OpenMode mode, Match&& match) const;
};
