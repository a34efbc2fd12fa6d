// The project reader on any bytes, then the writer on what it read.
#include "fuzzsupport.h"
#include "project/appdata.h"
#include "shared/xmlcodec.h"

using namespace Mavorin::Designtime;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Mavorin::Fuzz::IsolateHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  pugi::xml_document doc;
  if (!Mavorin::Shared::Xml::ParseBytes(doc, Mavorin::Fuzz::Bytes(data, size)))
    return 0;
  TAppData app;
  std::vector<TAppData::TViewEntry> views;
  QString error;
  if (app.ReadProjectDocument(doc, views, &error))
    (void)app.BuildProjectBytes();
  return 0;
}
