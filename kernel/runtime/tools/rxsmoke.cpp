// Smoke program of the runtime core: brings up the pieces that exist and
// prints what it checked. Used until the converter's driver exists.
#include <cstdio>

#include "ZaMemory.h"
#include "ZaResult.h"

int main() {
  void* p = zarxAlloc(64);
  std::printf("runtime smoke: heap block %s, %d result codes\n", p ? "ok" : "FAILED", kZaResultCount);
  zarxFree(p);
  return p ? 0 : 1;
}
