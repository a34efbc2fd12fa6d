/*
 * Declares the HTTP client, a non-visual kind. Its table chains to the non-visual base and stores
 * the URL, credentials, cache flag, timeout and three list choices as Xml elements, followed by
 * the Fail and Done events. SecretProperties names the properties whose values the inspector
 * masks, and the inspector lists the request settings under Runtime.
 */
#include "controls/ctl_httpclient.h"

namespace Mavorin::Designtime {

using namespace Kinds;

const TPropertyTable &THttpClientControl::StaticPropertyTable() {
  using T = THttpClientControl;
  static const TPropertyTable table(&TNonVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.Text("Url", TPropType::String, &T::FUrl).Xml();
    b.Text("UserName", TPropType::String, &T::FUserName).Xml();
    // Password is stored as an ordinary element; masking in the inspector comes only from
    // SecretProperties.
    b.Text("Password", TPropType::String, &T::FPassword).Xml();
    b.Boolean("Cache", &T::FCache).Xml();
    // A missing Timeout reads as 0, the field's initial value.
    b.Integer("Timeout", &T::FTimeout).Xml().Default(0);
    b.List("Method", &T::FMethod).Xml().Default("GET");
    b.List("ContentType", &T::FContentType).Xml().Default("application/x-www-form-urlencoded");
    b.List("ResponseType", &T::FResponseType).Xml().Default("");
    DeclareEvents(b, {"Fail", "Done"});
    return b.Take();
  }());
  return table;
}

const QStringList &THttpClientControl::SecretProperties() {
  // Built once and holds a single name, Password.
  static const QStringList names = {"Password"};
  return names;
}

THttpClientControl::THttpClientControl(IControlOwner *owner, const QRect &viewRect)
    : TNonVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  // Url is the only property with a translation key.
  SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"url", "Url"}));
  Look().GlyphIndex = Shared::TControlTypes::ImageIndexByControlRole(ControlRole);
  WatchValueLists();
}

void THttpClientControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TNonVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory("Runtime",
                        {"Name", "Url", "Cache", "Method", "ContentType", "ResponseType", "Timeout",
                         "UserName", "Password"},
                        this);
}

void THttpClientControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  // Adds no style groups beyond those of the non-visual base.
  TNonVisualControl::FillStyleInspectors(styles);
}

} // namespace Mavorin::Designtime
