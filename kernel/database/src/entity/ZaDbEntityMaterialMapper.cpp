// An entity's material mapper, kept in the extended data of two
// applications and decoded into a cache on first use.
#include "gi/materials/GiMapper.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntity.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace zadb_entity_mapper {
namespace L = ZaDbFileLiterals;
constexpr std::uint16_t kMapperXDataLimit = 16384;

/// The item after `rb` of group `code`; ZaError(eInvalidResBuf) otherwise.
ZaSmartPtr<ZaResBuf> nextOf(const ZaSmartPtr<ZaResBuf>& rb, int code) {
  ZaSmartPtr<ZaResBuf> next = rb ? rb->next() : ZaSmartPtr<ZaResBuf>();
  if (!next || next->restype() != code) throw ZaError(eInvalidResBuf);
  return next;
}

/// The mapper of an "ACAD_MATERIAL_MAPPER" chain (from its 1001 item);
/// null for no chain or a damaged one.
std::unique_ptr<ZaGiMapper> readMaterialMapper(const ZaSmartPtr<ZaResBuf>& chain) {
  if (!chain) return nullptr;
  try {
    auto mapper = std::make_unique<ZaGiMapper>();
    ZaSmartPtr<ZaResBuf> rb = nextOf(chain, 1070);
    mapper->setProjection(ZaGiMapper::Projection(rb->getInt16()));
    rb = nextOf(rb, 1070);
    mapper->setUTiling(ZaGiMapper::Tiling(rb->getInt16()));
    mapper->setVTiling(ZaGiMapper::Tiling(rb->getInt16()));
    rb = nextOf(rb, 1070);
    mapper->setAutoTransform(ZaGiMapper::AutoTransform(rb->getInt16()));
    while (rb->next() && rb->next()->restype() == 1070) rb = rb->next();
    ZaGePoint3d p[4];
    for (ZaGePoint3d& point : p) point = (rb = nextOf(rb, 1011))->getPoint3d();
    mapper->transform().setCoordSystem(p[0], p[1] - p[0], p[2] - p[0], p[3] - p[0]);
    return mapper;
  } catch (const ZaError&) {
    return nullptr;
  }
}

/// The u and v tilings of an "ACAD_MATERIAL_MAPPER_2" chain; a missing or
/// wrong item stops the reading.
void readMaterialMapper2(ZaGiMapper* mapper, const ZaSmartPtr<ZaResBuf>& chain) {
  if (!mapper || !chain) return;
  ZaSmartPtr<ZaResBuf> u = chain->next();
  if (!u || u->restype() != 1070) return;
  mapper->setUTiling(ZaGiMapper::Tiling(u->getInt16()));
  ZaSmartPtr<ZaResBuf> v = u->next();
  if (v && v->restype() == 1070) mapper->setVTiling(ZaGiMapper::Tiling(v->getInt16()));
}

/// Appends an item of `code` after `tail` and returns it.
ZaSmartPtr<ZaResBuf> append(ZaSmartPtr<ZaResBuf>& tail, int code) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  tail->setNext(rb.get());
  tail = rb;
  return rb;
}

ZaSmartPtr<ZaResBuf> appHead(const wchar_t* app) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(app);
  return head;
}

ZaSmartPtr<ZaResBuf> writeMaterialMapper(const ZaGiMapper& m) {
  ZaSmartPtr<ZaResBuf> head = appHead(L::kRegAppMaterialMapper), tail = head;
  for (int value : {int(m.projection()), int(m.uTiling()), int(m.autoTransform())})
    append(tail, 1070)->setInt16(std::int16_t(value));
  ZaGePoint3d o;
  ZaGeVector3d x, y, z;
  m.transform().getCoordSystem(o, x, y, z);
  for (const ZaGePoint3d& p : {o, o + x, o + y, o + z}) append(tail, 1011)->setPoint3d(p);
  return head;
}

/// Null when both tilings are equal.
ZaSmartPtr<ZaResBuf> writeMaterialMapper2(const ZaGiMapper& m) {
  if (m.uTiling() == m.vTiling()) return ZaSmartPtr<ZaResBuf>();
  ZaSmartPtr<ZaResBuf> head = appHead(L::kRegAppMaterialMapper2), tail = head;
  append(tail, 1070)->setInt16(std::int16_t(m.uTiling()));
  append(tail, 1070)->setInt16(std::int16_t(m.vTiling()));
  return head;
}

/// A chain cut after its application item, which removes its data.
ZaSmartPtr<ZaResBuf> cut(const ZaSmartPtr<ZaResBuf>& chain) {
  if (chain) chain->setNext(nullptr);
  return chain;
}
}  // namespace zadb_entity_mapper

// TODO-INTEGRATION: waits for multi-threaded reading (the runtime reporting
// its running threads): several readers then decode into a local mapper and
// publish it with a compare-and-swap of the flags word; one thread runs now.
const ZaGiMapper* ZaDbEntityImpl::materialMapper() {
  if (!(m_entityFlags & kMapperCacheValid)) {
    m_mapper = zadb_entity_mapper::readMaterialMapper(xData(ZaDbFileLiterals::kRegAppMaterialMapper, false));
    zadb_entity_mapper::readMaterialMapper2(m_mapper.get(), xData(ZaDbFileLiterals::kRegAppMaterialMapper2, false));
    m_entityFlags |= kMapperCacheValid;
  }
  return m_mapper.get();
}

void ZaDbEntityImpl::setMaterialMapper(const ZaGiMapper* mapper) {
  namespace M = zadb_entity_mapper;
  ZaSmartPtr<ZaResBuf> first = xData(ZaDbFileLiterals::kRegAppMaterialMapper, false);
  ZaSmartPtr<ZaResBuf> second = xData(ZaDbFileLiterals::kRegAppMaterialMapper2, false);
  ZaDbDatabase* db = database();
  if (mapper) {
    if (!m_mapper) m_mapper = std::make_unique<ZaGiMapper>();
    *m_mapper = *mapper;
    if (db) db->addRegApp(ZaDbFileLiterals::kRegAppMaterialMapper);
    first = M::writeMaterialMapper(*mapper);
    if (ZaSmartPtr<ZaResBuf> tilings = M::writeMaterialMapper2(*mapper)) {
      if (db) db->addRegApp(ZaDbFileLiterals::kRegAppMaterialMapper2);
      second = tilings;
    } else {
      second = M::cut(second);
    }
  } else {
    m_mapper.reset();
    first = M::cut(first);
    second = M::cut(second);
  }
  for (const ZaSmartPtr<ZaResBuf>& chain : {first, second})
    if (chain) setXData(chain.get(), false, M::kMapperXDataLimit, false, false);
  m_entityFlags |= kMapperCacheValid;
}

const ZaGiMapper* ZaDbEntity::materialMapper() const {
  assertReadEnabled();
  return entityImpl()->materialMapper();
}

ZaResult ZaDbEntity::setMaterialMapper(const ZaGiMapper* mapper, bool doSubents) {
  assertWriteEnabled();
  entityImpl()->setMaterialMapper(mapper);
  if (ZaEntityContainer* c = subents(doSubents)) c->setSubentsMaterialMapper(mapper);
  return eOk;
}
