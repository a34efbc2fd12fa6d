#pragma once
// Descriptor tables of the option sections of the project file: Webapp, ProWebApp, WebExtension
// and the eleven sections of Cordova.
#include "project/appoptions.h"
#include "project/xmlfields.h"

namespace Mavorin::Designtime {

const TFieldTable<TWebappOptions> &WebappFields();
const TFieldTable<TProWebAppOptions> &ProWebAppFields();
const TFieldTable<TWebExtOptions> &WebExtFields();

struct TCordovaSection {
  const char *Element;
  const TFieldTable<TCordovaOptions> *Fields;
};
// The eleven sections of Cordova in writing order.
const std::vector<TCordovaSection> &CordovaSections();

// A present section is read with its table (missing elements take the table's defaults); a
// missing section leaves the values as they are.
void WriteOptionSections(pugi::xml_node app, const TWebappOptions &webapp,
                         const TProWebAppOptions &proWebApp, const TWebExtOptions &webExt);
void ReadOptionSections(const pugi::xml_node &app, TWebappOptions &webapp,
                        TProWebAppOptions &proWebApp, TWebExtOptions &webExt);
void WriteCordovaSection(pugi::xml_node app, const TCordovaOptions &options);
void ReadCordovaSection(const pugi::xml_node &app, TCordovaOptions &options);

} // namespace Mavorin::Designtime
