// Fuzz target of the proxy graphics player: the input is a whole graphics
// stream, played into the recording draw context. Any input must play to
// its end or stop quietly; the player answers true either way.
#include <cstdint>

#include "database/testsupport/GiDrawRecorder.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "dwgio/proxy/ZaGiProxyGraphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GiDrawRecorder rec;
  GrDataDrawer player(data, size, nullptr);
  zafuzz::check(player.worldDraw(&rec.worldDraw()), "the player reported a failure");
  zafuzz::check(!player.damaged() || player.pushedTransforms() <= 0, "a damaged stream left transforms pushed");
  return 0;
}
