// The view reader (controls created by role) on any bytes, then the view writer.
#include "fuzzsupport.h"
#include "project/appdata.h"
#include "project/viewdesigner.h"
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
  TViewDesigner view(&app, QStringLiteral("main"), 320, 480, false, false);
  QStringList problems;
  if (view.ReadViewDocument(doc, true, &problems))
    (void)view.BuildViewBytes();
  return 0;
}
