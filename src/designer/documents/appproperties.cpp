// The app document's own properties: the table through which the inspectors and the property
// editors read and write them, and the rows the property and style inspectors show of the app.
#include "designer/documents/appmodule.h"

namespace Mavorin::Designtime {

using A = TAppModule;

// ---- the property table -------------------------------------------------------------------------

namespace {

// Builds a table row for a QString field of TAppData; Get and Set cast the host to TAppModule, so
// the row is only valid for an app module. Text rows carry the caller's type (String, Css, Html,
// SidebarItems).
TPropertyInfo AppText(const char *name, TPropType type, QString TAppData::*field,
                      void (A::*setter)(const QString &) = nullptr) {
  TPropertyInfo i;
  i.Name = QString::fromLatin1(name);
  i.Type = type;
  i.Get = [field](const TPropertyHost &h) { return QVariant(static_cast<const A &>(h).*field); };
  // With a setter, a write goes through that member function (as AppName does), which announces
  // the change itself; without one, the field is assigned directly.
  if (setter)
    i.Set = [setter](TPropertyHost &h, const QVariant &v) {
      (static_cast<A &>(h).*setter)(v.toString());
    };
  else
    i.Set = [field](TPropertyHost &h, const QVariant &v) {
      static_cast<A &>(h).*field = v.toString();
    };
  return i;
}

// Same as AppText for int fields; a value that is no number turns into 0 through QVariant::toInt
// before it reaches the setter or field.
TPropertyInfo AppInt(const char *name, int TAppData::*field, void (A::*setter)(int) = nullptr) {
  TPropertyInfo i;
  i.Name = QString::fromLatin1(name);
  i.Type = TPropType::Integer;
  i.Get = [field](const TPropertyHost &h) { return QVariant(static_cast<const A &>(h).*field); };
  if (setter)
    i.Set = [setter](TPropertyHost &h, const QVariant &v) {
      (static_cast<A &>(h).*setter)(v.toInt());
    };
  else
    i.Set = [field](TPropertyHost &h, const QVariant &v) {
      static_cast<A &>(h).*field = v.toInt();
    };
  return i;
}

// Boolean rows have no setter form: every write assigns the field directly.
TPropertyInfo AppBool(const char *name, bool TAppData::*field) {
  TPropertyInfo i;
  i.Name = QString::fromLatin1(name);
  i.Type = TPropType::Boolean;
  i.Get = [field](const TPropertyHost &h) { return QVariant(static_cast<const A &>(h).*field); };
  i.Set = [field](TPropertyHost &h, const QVariant &v) {
    static_cast<A &>(h).*field = v.toBool();
  };
  return i;
}

// Rows for value-list fields: L must offer Value(), SetValue(QString) and convert to
// TStringsProperty*. Get and Set pass the selected value as text.
template <class L> TPropertyInfo AppList(const char *name, L TAppData::*field) {
  TPropertyInfo i;
  i.Name = QString::fromLatin1(name);
  i.Type = TPropType::ValueList;
  i.Get = [field](const TPropertyHost &h) {
    return QVariant((static_cast<const A &>(h).*field).Value());
  };
  i.Set = [field](TPropertyHost &h, const QVariant &v) {
    (static_cast<A &>(h).*field).SetValue(v.toString());
  };
  // Hands the editors the field object itself, so it stays valid only as long as this app lives.
  i.List = [field](TPropertyHost &h) -> TStringsProperty * { return &(static_cast<A &>(h).*field); };
  return i;
}

// The 15 names the General category shows, in this order; each must match a row's name in the
// table below, or the inspector gets a name with no row.
const char *const kGeneralProps[] = {"ID",       "AppName",   "ShortName", "Description",
                                     "Scale",    "Theme",     "Width",     "Height",
                                     "MaxWidth", "MaxHeight", "Style",     "Metatags",
                                     "TextDirection", "Language", "LanguageName"};
// The 6 names the Sidebar category shows.
const char *const kSidebarProps[] = {"SidebarDirection",  "SidebarImageUrl",   "SidebarHeader",
                                     "SidebarHeaderKind", "SidebarHeaderAlign", "SidebarItems"};

// Copies `count` Latin-1 names into a list; the caller passes std::size of the array.
QStringList Names(const char *const *names, size_t count) {
  QStringList list;
  for (size_t i = 0; i < count; ++i)
    list << QString::fromLatin1(names[i]);
  return list;
}

} // namespace

// Built once, on the first call, as a function-local static and shared by every app; the 21 fixed
// rows come first, then one row per app event.
const TPropertyTable &A::StaticPropertyTable() {
  static const TPropertyTable table(nullptr, [] {
    std::vector<TPropertyInfo> p;
    p.push_back(AppText("ID", TPropType::String, &TAppData::ID));
    // Only AppName, Width and Height go through setters; the other rows write their fields
    // directly.
    p.push_back(AppText("AppName", TPropType::String, &TAppData::AppName, &A::SetAppName));
    p.push_back(AppText("ShortName", TPropType::String, &TAppData::ShortName));
    p.push_back(AppText("Description", TPropType::String, &TAppData::Description));
    p.push_back(AppBool("Scale", &TAppData::Scale));
    p.push_back(AppList("Theme", &TAppData::Theme));
    p.push_back(AppInt("Width", &TAppData::Width, &A::SetWidth));
    p.push_back(AppInt("Height", &TAppData::Height, &A::SetHeight));
    p.push_back(AppInt("MaxWidth", &TAppData::MaxWidth));
    p.push_back(AppInt("MaxHeight", &TAppData::MaxHeight));
    p.push_back(AppText("Style", TPropType::Css, &TAppData::Style));
    p.push_back(AppText("Metatags", TPropType::Html, &TAppData::Metatags));
    p.push_back(AppList("TextDirection", &TAppData::TextDirection));
    p.push_back(AppText("Language", TPropType::String, &TAppData::Language));
    p.push_back(AppText("LanguageName", TPropType::String, &TAppData::LanguageName));
    p.push_back(AppList("SidebarDirection", &TAppData::SidebarDirection));
    p.push_back(AppText("SidebarImageUrl", TPropType::String, &TAppData::SidebarImageUrl));
    p.push_back(AppText("SidebarHeader", TPropType::String, &TAppData::SidebarHeader));
    p.push_back(AppList("SidebarHeaderKind", &TAppData::SidebarHeaderKind));
    p.push_back(AppList("SidebarHeaderAlign", &TAppData::SidebarHeaderAlign));
    p.push_back(AppText("SidebarItems", TPropType::SidebarItems, &TAppData::SidebarItems));
    // Event code rows are plain strings named by each event's Property; they appear in neither
    // category list below.
    for (const auto &event : TAppData::AppEvents())
      p.push_back(AppText(event.Property, TPropType::String, event.Member));
    return p;
  }());
  return table;
}

// ---- inspectors -----------------------------------------------------------------------------

void TAppModule::FillPropsInspectors(TInspectorDescription &inspector) const {
  // Both categories point at this app, so their cells read and write it through the table above.
  inspector.AddCategory(QStringLiteral("General"),
                        Names(kGeneralProps, std::size(kGeneralProps)), this);
  inspector.AddCategory(QStringLiteral("Sidebar"),
                        Names(kSidebarProps, std::size(kSidebarProps)), this);
}

void TAppModule::FillStyleInspectors(TStyleInspectorDescription &styles) {
  // The inspectors get pointers to the app's own style fields and edit them in place; the pointers
  // stay valid while the app lives.
  styles.NormalStyle = &NormalStyle;
  styles.HoverStyle = &HoverStyle;
  styles.FocusStyle = &FocusStyle;
  for (TStyleGroup group : {TStyleGroup::Color, TStyleGroup::Interface, TStyleGroup::Font,
                            TStyleGroup::Background})
    styles.AddGroup(group);
  // The app's border list has no box effects.
  QStringList border = StyleGroupProperties(TStyleGroup::Border);
  // removeAll drops every copy of the name and does nothing when it is absent.
  border.removeAll(QStringLiteral("BoxDecorationBreak"));
  border.removeAll(QStringLiteral("BoxShadow"));
  // Pushed directly with the trimmed list instead of AddGroup, which would add the full border
  // list.
  styles.Groups.push_back({StyleGroupCaption(TStyleGroup::Border), border});
}

} // namespace Mavorin::Designtime
