// The string-expression (DIESEL) evaluator: "$(" function calls in text,
// evaluated into a bounded output with the drawing's settings, variables
// and properties read through a small service interface.
#pragma once

#include "runtime/text/ZaString.h"

class ZaDbDatabase;

/// What an evaluation reads from its surroundings.
class ZaDieselService {
 public:
  virtual bool getSystemVariable(const ZaString& name, ZaString& value) = 0;
  /// Each output may be null.
  virtual void getUnits(int* aunits, int* auprec, int* lunits, int* luprec, int* dimzin, int* unitmode) = 0;
  virtual bool getEnvironmentVariable(const ZaString& name, ZaString& value) = 0;
  virtual bool getDrawingProperty(const ZaString& name, ZaString& value) = 0;
  virtual ~ZaDieselService() = default;
};

/// The service over one drawing; it keeps a reference on the database.
class ZaDbDieselServiceImpl : public ZaDieselService {
 public:
  explicit ZaDbDieselServiceImpl(ZaDbDatabase* db);
  ~ZaDbDieselServiceImpl() override;
  bool getSystemVariable(const ZaString& name, ZaString& value) override;
  void getUnits(int* aunits, int* auprec, int* lunits, int* luprec, int* dimzin, int* unitmode) override;
  bool getEnvironmentVariable(const ZaString& name, ZaString& value) override;
  bool getDrawingProperty(const ZaString& name, ZaString& value) override;

 private:
  ZaDbDatabase* m_db;
};

/// Buffers of 256 characters hold at most this many characters of text.
inline constexpr int kZaDieselMaxText = 236;

/// Evaluates `input` into `output` (room for 256 characters): 0 when the
/// whole text was read, -1 when it ended inside quotes, else the count of
/// input characters read up to where evaluation stopped.
int ZaDieselEvaluate(const wchar_t* input, wchar_t* output, ZaDieselService* service);
int ZaDieselEvaluate(const wchar_t* input, wchar_t* output, ZaDbDatabase* db);
