// The module "VN_Dgn7IO": reads V7 design files (ISFF) for the DGN
// database.
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/elements/ZaDgElementId.h"
#include "runtime/rx/RxDynamicLinker.h"

class CDGFile7;
class CIsffRecordsList;
class ZaDgDatabase;
class ZaStreamBuf;

class ZaDgn7IOModule : public ZaRxModule {
 public:
  virtual void readFile(ZaDgDatabase* database, const ZaString& path) = 0;
  virtual void readFile(ZaDgDatabase* database, ZaSmartPtr<ZaStreamBuf>& stream) = 0;
  virtual void writeFile(ZaDgDatabase* database, const ZaString& path) = 0;
  virtual bool getMultithreadLoadingFlag() const = 0;
  virtual void setMultithreadLoadingFlag(bool flag) = 0;
  virtual std::uint32_t getNumThreads() const = 0;
  virtual void setNumThreads(std::uint32_t count) = 0;
};

/// The saved per-read state of a read below the current one.
struct ZaDgn7IOModuleContent {
  std::vector<std::uint32_t> associativeRecords;
  std::vector<ZaDgElementId> tagElementIds;
};

class ZaDgn7IOModuleImpl : public ZaDgn7IOModule {
 public:
  /// Loads "VN_Db" when it is not there yet (keeping it, silently).
  void initApp() override;
  void uninitApp() override;
  /// Loads the file into a records list, then converts it into the
  /// database. Every ZaError reaches the caller as a plain ZaError of the
  /// same code.
  void readFile(ZaDgDatabase* database, const ZaString& path) override;
  void readFile(ZaDgDatabase* database, ZaSmartPtr<ZaStreamBuf>& stream) override;
  /// Writing V7 files is not offered: eNotImplementedYet.
  void writeFile(ZaDgDatabase* database, const ZaString& path) override;
  bool getMultithreadLoadingFlag() const override { return m_bMultithreadLoading; }
  void setMultithreadLoadingFlag(bool flag) override { m_bMultithreadLoading = flag; }
  std::uint32_t getNumThreads() const override { return m_nThreads; }
  void setNumThreads(std::uint32_t count) override { m_nThreads = count; }
  /// True when no read is in progress.
  bool allowMTLoading() const { return m_contents.empty(); }
  /// Saves the current read's lists and starts empty ones.
  void prepareToReadFile();
  /// Restores the lists of the read below; nothing when none is saved.
  void endOfReadFile();

  std::vector<std::uint32_t>& associativeRecords() { return m_associativeRecords; }
  /// The positions, ascending, of the top-level records whose points follow
  /// other elements (shared cell instances with an associated origin; the
  /// dimension, multiline and tag records are kept as bytes and not
  /// looked into).
  void fillAssociationArray(const CIsffRecordsList& records);
  std::vector<ZaDgElementId>& tagElementIds() { return m_tagElementIds; }

 private:
  template <class Load>
  void guardedRead(Load load);
  /// The loaded records list converted into the database.
  void writeToZuv(CDGFile7& file, ZaDgDatabase* database);

  ZaRxModulePtr m_dbModule;
  std::vector<ZaDgn7IOModuleContent> m_contents;
  std::vector<std::uint32_t> m_associativeRecords;
  std::vector<ZaDgElementId> m_tagElementIds;
  bool m_bMultithreadLoading = false;
  std::uint32_t m_nThreads = 0;
};

/// The module's entry function, for the static module map ("VN_Dgn7IO").
ZaRxModule* zarxCreateModuleObject_For_ZaDgn7IOModuleImpl(const ZaString& moduleName);
