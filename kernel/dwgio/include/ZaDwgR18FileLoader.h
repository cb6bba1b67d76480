// The loader of drawings in the paged R2004 container ("AC1018").
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "ZaDwgFileLoader.h"

class ZaDwgR18FileController;

/// Reads an R2004 drawing: the container's file header, page map and
/// section map, then the named sections' bodies through the steps shared
/// with the R13 to R2000 loader (object map, classes, header variables,
/// template) and the object records of "AcDb:AcDbObjects" at the offsets
/// of the object map. A missing object map, objects or header section is
/// ZaError(eDwgNeedsRecovery).
class ZaDwgR18FileLoader : public ZaDwgFileLoader {
 public:
  ZA_DECLARE_MEMBERS(ZaDwgR18FileLoader);
  ZaDwgR18FileLoader();
  ~ZaDwgR18FileLoader() override;

  const ZaDwgR18FileController* container() const { return m_container.get(); }

 protected:
  void loadStructure() override;
  /// The versions this loader reads.
  virtual ZaDb::DwgVersion firstVersion() const { return ZaDb::kDHL_1800a; }
  virtual ZaDb::DwgVersion lastVersion() const { return ZaDb::kDHL_1800; }
  /// The bytes of the section called `name`; false when the file has none
  /// or it is empty.
  bool sectionBytes(std::string_view name, std::vector<std::uint8_t>& out);
  /// The same for a section the drawing cannot do without.
  std::vector<std::uint8_t> requiredSection(std::string_view name);

 private:
  /// Header and classes sizes have a high part (2010 and 2013 files of a
  /// maintenance release above 3, 2018 files).
  bool wideSizes() const;
  void loadSections();
  void loadObjectMap();
  void loadClassTable();
  void loadHeaderSection();
  void loadTemplateSection();

  std::unique_ptr<ZaDwgR18FileController> m_container;
  std::vector<std::uint8_t> m_objects;
};

/// Reads 2010, 2013 and 2018 drawings ("AC1024", "AC1027", "AC1032"): the
/// R2004 container, with header, classes and object records split into
/// main data, texts and handles, and the type codes of these versions.
class ZaDwgR24FileLoader : public ZaDwgR18FileLoader {
 public:
  ZA_DECLARE_MEMBERS(ZaDwgR24FileLoader);

 protected:
  ZaDb::DwgVersion firstVersion() const override { return ZaDb::kDHL_2400a; }
  ZaDb::DwgVersion lastVersion() const override { return ZaDb::kDHL_1032; }
};
