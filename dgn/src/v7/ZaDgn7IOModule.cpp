// The module "VN_Dgn7IO".
#include "dgn/v7/ZaDgn7IOModule.h"

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/v7/ZaDgIsffLoader.h"
#include "dgn/v7/ZaDgV7Complexity.h"
#include "dgn/v7/ZaDgV7Convert.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Reads V7 design files into a database and keeps the lists that belong to the read in progress.
// Both readFile overloads run inside guardedRead, which stacks the current lists, lets the file
// load and be converted, and takes them back whether or not the work threw. A read started within
// another one thus begins with empty lists and leaves the outer ones intact. The module also loads
// VN_Db at start-up when the linker does not have it yet, and holds it until uninitApp.
void ZaDgn7IOModuleImpl::initApp() {
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  if (!linker) return;
  if (linker->getModule(ZaString(L"VN_Db")).isNull()) m_dbModule = linker->loadApp(L"VN_Db", true);
  zadgAttachComplexityExtensions();
}

void ZaDgn7IOModuleImpl::uninitApp() {
  zadgDetachComplexityExtensions();
  m_dbModule = ZaRxModulePtr();
  m_associativeRecords.clear();
  m_tagElementIds.clear();
}

void ZaDgn7IOModuleImpl::prepareToReadFile() {
  m_contents.push_back({std::move(m_associativeRecords), std::move(m_tagElementIds)});
  m_associativeRecords.clear();
  m_tagElementIds.clear();
}

void ZaDgn7IOModuleImpl::endOfReadFile() {
  // A call without a matching prepareToReadFile changes nothing, as back() on an empty stack would
  // be undefined.
  if (m_contents.empty()) return;
  m_associativeRecords = std::move(m_contents.back().associativeRecords);
  m_tagElementIds = std::move(m_contents.back().tagElementIds);
  m_contents.pop_back();
}

template <class Load>
void ZaDgn7IOModuleImpl::guardedRead(Load load) {
  prepareToReadFile();
  try {
    load();
  } catch (const ZaError& e) {
    endOfReadFile();
    throw ZaError(const_cast<ZaErrorContext*>(e.context()));
  } catch (...) {
    endOfReadFile();
    throw;
  }
  endOfReadFile();
}

void ZaDgn7IOModuleImpl::fillAssociationArray(const CIsffRecordsList& records) {
  // The list holds positions in the file's record list, not records, so positions of an earlier
  // file must go first.
  m_associativeRecords.clear();
  for (std::uint32_t p = 0; p < records.GetCount(); ++p)
    if (Dgn7to8::HasAssociatedOrigin(records.GetRecordAt(p))) m_associativeRecords.push_back(p);
}

void ZaDgn7IOModuleImpl::writeToZuv(CDGFile7& file, ZaDgDatabase* database) {
  if (file.getRecords()) fillAssociationArray(*file.getRecords());
  Dgn7to8::writeToZav(file, database);
}

void ZaDgn7IOModuleImpl::readFile(ZaDgDatabase* database, const ZaString& path) {
  // Must be taken before guardedRead: that pushes an entry, so inside the lambda the stack is no
  // longer empty and each read would look nested.
  const bool nested = !m_contents.empty();
  guardedRead([&] {
    // The flag is the previous one again when the read ends, failed or not.
    struct Restore {
      bool& flag;
      bool saved;
      ~Restore() { flag = saved; }
    } restore{m_bMultithreadLoading, m_bMultithreadLoading};
    // Only an outermost read may load with several threads; a nested one turns the flag off until
    // it ends.
    m_bMultithreadLoading = !nested && database && database->multiThreadedMode() == 1;
    // The host services give no thread count: the thread pool decides.
    if (m_bMultithreadLoading) m_nThreads = 0;
    CDGFile7 file;
    file.load(path);
    writeToZuv(file, database);
  });
}

void ZaDgn7IOModuleImpl::readFile(ZaDgDatabase* database, ZaSmartPtr<ZaStreamBuf>& stream) {
  guardedRead([&] {
    CDGFile7 file;
    file.load(stream.get());
    writeToZuv(file, database);
  });
}

void ZaDgn7IOModuleImpl::writeFile(ZaDgDatabase*, const ZaString&) { throw ZaError(eNotImplementedYet); }

ZaRxModule* zarxCreateModuleObject_For_ZaDgn7IOModuleImpl(const ZaString& moduleName) {
  return ZaRxStaticModule<ZaDgn7IOModuleImpl>::createModule(moduleName);
}
