// The iterator over a hidden-line remover's records, which also restores
// the drawable path each record was made under.
#include "gi/nodes/GiHLRemoverImpl.h"

#include "runtime/rx/ZaError.h"

// Hands out the remover's records in order, up to the count found at construction, and holds a
// reference on the remover until destruction.
ZaGiHLRemoverImpl::DataIterator::DataIterator(ZaGiHLRemoverImpl& remover)
    : m_remover(remover), m_recordEnd(remover.m_results.size()), m_pathEnd(remover.m_paths.size()) {
  m_remover.addRef();
}

ZaGiHLRemoverImpl::DataIterator::~DataIterator() { m_remover.release(); }

void ZaGiHLRemoverImpl::DataIterator::start() { m_record = m_path = 0; }

ZaGiHlrResults::Data* ZaGiHLRemoverImpl::DataIterator::next() {
  if (m_record >= m_recordEnd) return nullptr;
  if (m_record >= m_remover.m_results.size()) throw ZaError(eInvalidIndex);
  ZaGiHlrResults::Data* record = &m_remover.m_results[m_record++];
  // Paths are matched by record address and in record order, so one forward cursor is enough. A
  // record without an entry leaves the previous path current.
  if (m_path < m_pathEnd && m_path < m_remover.m_paths.size() && m_remover.m_paths[m_path].first == record)
    m_remover.setCurrentDrawablePath(m_remover.m_paths[m_path++].path);
  return record;
}

ZaGiHlrDrawablePath ZaGiHLRemoverImpl::DataIterator::currentDrawablePath() const {
  return m_remover.currentDrawablePath();
}
