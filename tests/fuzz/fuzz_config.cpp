// The configuration reader on any bytes, then the writer.
#include "fuzzsupport.h"
#include "shared/programconfig.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Mavorin::Fuzz::IsolateHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Mavorin::Shared::TProgramConfig config;
  (void)config.LoadFromBytes(Mavorin::Fuzz::Bytes(data, size));
  (void)config.SaveToBytes();
  return 0;
}
