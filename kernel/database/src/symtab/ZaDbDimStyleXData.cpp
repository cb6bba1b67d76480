// The three values of a dimension style that have no field of the record:
// the jog symbol height, DIMTALN and DIMBREAK live at every file version in
// the record's extended data, each under an application of its own as a
// list of (1070 code, value) pairs.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaResBuf.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"

namespace {
using Rb = ZaSmartPtr<ZaResBuf>;
constexpr int kJogHeightCode = 388;
constexpr int kTalnCode = 392;
constexpr int kBreakCode = 391;

/// The value item of `code` in a chain that starts with its 1001 item;
/// null when the list holds no such pair. The code items are read as
/// 16-bit integers (ZaError_InvalidResBuf for another kind).
Rb findDimXdataValue(Rb chain, int code) {
  if (!chain) return Rb();
  for (Rb rb = chain->next(); rb; rb = rb->next()) {
    if (rb->getInt16() == code) return rb->next();
    rb = rb->next();
    if (!rb) return Rb();
  }
  return Rb();
}

/// Sets the pair of `code` (appending it, and the chain, when missing)
/// and stores the chain as the record's data of `app`; other pairs keep
/// their places.
void storeDimXdataValue(ZaDbObject* record, const wchar_t* app, int code, int valueType,
                        void (*fill)(ZaResBuf&, double), double value) {
  record->assertWriteEnabled();
  Rb chain = record->xData(app);
  if (!chain) {
    if (ZaDbDatabase* db = record->database())
      if (db->regAppIdOf(app).isNull()) db->addRegApp(app);
    chain = ZaResBuf::newRb(1001);
    chain->setString(app);
  }
  Rb item = findDimXdataValue(chain, code);
  if (!item) {
    Rb key = ZaResBuf::newRb(1070);
    key->setInt16(std::int16_t(code));
    item = ZaResBuf::newRb(valueType);
    key->setNext(item.get());
    chain->last()->setNext(key.get());
  }
  fill(*item, value);
  record->setXData(chain.get());
}

void fillReal(ZaResBuf& item, double value) { item.setDouble(value); }
void fillFlag(ZaResBuf& item, double value) { item.setInt16(value != 0.0 ? 1 : 0); }
}  // namespace

double ZaDbDimStyleTableRecordImpl::jogSymbolHeight(const ZaDbObject* record) {
  record->assertReadEnabled();
  const Rb value = findDimXdataValue(record->xData(ZaDbFileLiterals::kDimJagApp), kJogHeightCode);
  return value ? value->getDouble() : 0.0;
}

void ZaDbDimStyleTableRecordImpl::setJogSymbolHeight(ZaDbObject* record, double height) {
  storeDimXdataValue(record, ZaDbFileLiterals::kDimJagApp, kJogHeightCode, 1040, fillReal, height);
}

bool ZaDbDimStyleTableRecordImpl::getDimTALN(const ZaDbObject* record) {
  record->assertReadEnabled();
  const Rb value = findDimXdataValue(record->xData(ZaDbFileLiterals::kDimTalnApp), kTalnCode);
  return value && value->getInt16() != 0;
}

void ZaDbDimStyleTableRecordImpl::setDimTALN(ZaDbObject* record, bool on) {
  storeDimXdataValue(record, ZaDbFileLiterals::kDimTalnApp, kTalnCode, 1070, fillFlag, on ? 1.0 : 0.0);
}

// The default follows the drawing's measurement: a record of no drawing
// takes the imperial one.
double ZaDbDimStyleTableRecordImpl::getDimBREAK(const ZaDbObject* record) const {
  record->assertReadEnabled();
  const Rb value = findDimXdataValue(record->xData(ZaDbFileLiterals::kDimBreakApp), kBreakCode);
  if (value) return value->getDouble();
  ZaDbDatabase* db = database();
  return db && ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT() == ZaDb::kMetric ? 3.75 : 0.125;
}

void ZaDbDimStyleTableRecordImpl::setDimBREAK(ZaDbObject* record, double size) {
  storeDimXdataValue(record, ZaDbFileLiterals::kDimBreakApp, kBreakCode, 1040, fillReal, size);
}

double ZaDbDimStyleTableRecord::jogSymbolHeight() const {
  const double height = ZaDbDimStyleTableRecordImpl::jogSymbolHeight(this);
  return height > 1e-10 || height < -1e-10 ? height : 1.5;
}
void ZaDbDimStyleTableRecord::setJogSymbolHeight(double height) {
  ZaDbDimStyleTableRecordImpl::setJogSymbolHeight(this, height);
}
bool ZaDbDimStyleTableRecord::getDIMTALN() const { return ZaDbDimStyleTableRecordImpl::getDimTALN(this); }
void ZaDbDimStyleTableRecord::setDIMTALN(bool on) { ZaDbDimStyleTableRecordImpl::setDimTALN(this, on); }
double ZaDbDimStyleTableRecord::getDIMBREAK() const { return dimStyleImpl()->getDimBREAK(this); }
void ZaDbDimStyleTableRecord::setDIMBREAK(double size) { dimStyleImpl()->setDimBREAK(this, size); }
