// The loaders of paged drawings: R2004 ("AC1018"), R2007 ("AC1021") and
// 2010 to 2018 ("AC1024", "AC1027", "AC1032").
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "database/filing/ZaDbDate.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/paged/ZaDwgFileSecurity.h"

class ZaDwgR18FileController;
class ZaDwgR21FileController;

/// The number of gaps the file header of the R2004-family file `db` was
/// read from names (what an incremental save into it would fill); 0 for a
/// drawing read from any other file or made in memory.
std::uint32_t getGapsAmount(ZaDbDatabase* db);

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
  /// True once the container's maps are read: an incremental save can
  /// place pages into this file's gaps.
  bool hasIncrementalSaveInfo() const override { return m_container != nullptr; }
  ~ZaDwgR18FileLoader() override;

  const ZaDwgR18FileController* container() const { return m_container.get(); }

  // Questions answered from the loader's stream without reading the
  // drawing: only the container's maps and the section asked for are read.
  /// The update time of the summary information, in local time; an unset
  /// date when the file keeps none.
  ZaDbDate getStreamModTimeFromSummary();
  /// The first `count` bytes of the VBA project behind its 16-byte head
  /// into `bytes` (sized by the caller); nothing for 0. ZaError
  /// (eDwgNeedsRecovery) without the section or when it is shorter.
  void getVbaProjectData(std::uint32_t count, std::uint8_t* bytes);
  /// The verdict on the drawing's digital signature (kNoSignature for a
  /// drawing without one), as `zadwgVerifyPagedSignature` gives it.
  void verifyExistingSignature(ZaDwgSignatureCheck& check);

 protected:
  void loadStructure() override;
  void loadHeaderOnly() override;
  void setSectionThreads(unsigned threads) override;
  void loadPreviewOnly() override;
  bool sectionBytes(std::string_view name, std::vector<std::uint8_t>& out) override;
  /// The version, code page, maps and security of the container.
  void openContainer();
  /// The versions this loader reads.
  virtual ZaDb::DwgVersion firstVersion() const { return ZaDb::kDHL_1800a; }
  virtual ZaDb::DwgVersion lastVersion() const { return ZaDb::kDHL_1800; }

 private:
  /// The bytes of the section `name` of the loader's stream, its container
  /// opened without a database; false when it has none or it is empty.
  bool questionSection(std::string_view name, std::vector<std::uint8_t>& out);
  std::unique_ptr<ZaDwgR18FileController> m_container;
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

/// Reads an R2007 drawing: the Reed-Solomon coded container, then the
/// same section steps as R2004, with header, classes and object records
/// split into main data, texts and handles.
class ZaDwgR21FileLoader : public ZaDwgFileLoader {
 public:
  ZA_DECLARE_MEMBERS(ZaDwgR21FileLoader);
  ZaDwgR21FileLoader();
  ~ZaDwgR21FileLoader() override;

  const ZaDwgR21FileController* container() const { return m_container.get(); }

 protected:
  void loadStructure() override;
  void loadHeaderOnly() override;
  void setSectionThreads(unsigned threads) override;
  void loadPreviewOnly() override;
  bool sectionBytes(std::string_view name, std::vector<std::uint8_t>& out) override;

 private:
  void openContainer();
  std::unique_ptr<ZaDwgR21FileController> m_container;
};
