/*
 * Implements the plug-in component controls. A control holds only its component's ID, its stored
 * property values and its event code, and it asks the plug-in registry for the component each time
 * it needs it. The preview look, inspector rows, translations and XML all walk the component's
 * declared properties and events, and they fill in declared defaults where nothing is stored. When
 * the registry has no component for the ID, the control keeps the raw Properties, Events and
 * Languages elements, writes them back, and previews with the orphan look. The visual subclass
 * adds classes and three styles through the WriteVisualXML and ReadVisualXML hooks.
 */
#include "controls/plugincontrols.h"

#include "controls/controlowner.h"
#include "controls/ctl_common.h"
#include "shared/appplugins.h"
#include "shared/format.h"
#include "shared/strutils.h"
#include "shared/translate.h"
#include "shared/xmlcodec.h"

namespace Mavorin::Designtime {

using Shared::TAppPluginComponent;
using Shared::TPluginCompProp;
namespace Xml = Shared::Xml;

namespace {

// The shifts unpack the colour with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; for
// example, rgb 0x336699 gives (0x33, 0x66, 0x99). Text that HtmlToRgb rejects gives an invalid
// QColor rather than black.
QColor HtmlColorOrNone(const QString &html) {
  unsigned rgb = 0;
  return Kinds::HtmlToRgb(html, rgb) ? QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff)
                                     : QColor();
}

// These are the only child elements an orphan copies. SaveToXML rewrites ID, geometry, Locked and
// the visual elements from the control's own fields.
const QStringList kOrphanElements = {"Properties", "Events", "Languages"};

} // namespace

TPluginControl::TPluginControl(IControlOwner *owner, const QRect &viewRect, const QString &id,
                               int role)
    : TDesignControl(owner, viewRect), id_(id) {
  SetRole(role);
  SetCaption(QString());
  TPreviewLook &look = Look();
  look.Margin = 10;
  look.Spacing = 10;
  look.FontSize = 10;
  look.WordWrap = true;
  look.Transparent = false;
  look.GlyphLayout = TPreviewLook::TGlyphLayout::Center;
  look.CaptionLayout = TPreviewLook::TVLayout::Center;
  // An empty ID skips the lookup and leaves the generic look. Any other ID must name an installed
  // component, or the constructor throws.
  if (!id_.isEmpty())
    ApplyLook(ComponentOrThrow());
}

TPluginControl::~TPluginControl() = default;

const TAppPluginComponent *TPluginControl::Component() const {
  // An empty ID and a missing registry module are both treated as "not installed", so IsOrphan is
  // also true in those cases.
  if (id_.isEmpty() || !Shared::AppPluginsModule)
    return nullptr;
  return Shared::AppPluginsModule->GetPluginComponentByID(id_);
}

const TAppPluginComponent &TPluginControl::ComponentOrThrow() const {
  const TAppPluginComponent *c = Component();
  if (!c)
    throw EControlError(Shared::Tr(Shared::kCannotLocatePluginComponentMsg));
  return *c;
}

// Only these fields are overwritten; the margins, font and layout set in the constructor stay. A
// colour text that does not parse becomes an invalid QColor.
void TPluginControl::ApplyLook(const TAppPluginComponent &component) {
  TPreviewLook &look = Look();
  look.GlyphIndex = component.ImageIndex;
  look.ToColor = HtmlColorOrNone(component.DegradeToColor);
  look.FromColor = HtmlColorOrNone(component.DegradeFromColor);
  look.EndEllipsis = true;
  look.CaptionAlignment = TPreviewLook::THAlign::Left;
  look.Bevel = true;
  look.BevelWidth = 1;
  look.BevelShadowColor = HtmlColorOrNone(component.BevelShadowColor);
  look.BevelHighlightColor = HtmlColorOrNone(component.BevelHighlightColor);
}

// Sets its own glyph, gradient, font colour and caption: the name and the missing ID on two lines,
// centred. It writes Caption, FontColor and OwnFontColor, which ApplyLook leaves alone.
void TPluginControl::ApplyOrphanLook() {
  TPreviewLook &look = Look();
  look.GlyphIndex = -1;
  look.FromColor = look.ToColor = QColor(0xf2, 0xde, 0xde);
  look.FontColor = QColor(0x84, 0x20, 0x29);
  look.OwnFontColor = true;
  look.CaptionAlignment = TPreviewLook::THAlign::Center;
  look.Bevel = true;
  look.BevelWidth = 1;
  look.BevelShadowColor = look.BevelHighlightColor = QColor(0xdc, 0x35, 0x45);
  look.Caption = mvr::format("%s\nMissing plug-in component: %s", Name(), id_);
}

// The component is looked up again on every render, so a plug-in installed or removed since
// loading switches the preview between the two looks.
void TPluginControl::RenderHtml() {
  if (const TAppPluginComponent *c = Component())
    ApplyLook(*c);
  else
    ApplyOrphanLook();
}

// ---- values ---------------------------------------------------------------------------------

void TPluginControl::SetCompPropValue(const QString &name, const QString &value) {
  // Parses the trimmed text as an int and calls the setter only on success. For example, " 42 "
  // sets 42, while "4.5" or "" leaves the geometry unchanged.
  auto setInt = [&value](auto setter) {
    bool ok = false;
    const int v = Xml::Trim(value).toInt(&ok);
    if (ok)
      setter(v);
  };
  if (name == QLatin1String("Name")) {
    SetName(value); // a rename also marks the completion cache stale
  } else if (name == QLatin1String("Top")) {
    setInt([this](int v) { SetTop(v); });
  } else if (name == QLatin1String("Left")) {
    setInt([this](int v) { SetLeft(v); });
  } else if (name == QLatin1String("Width")) {
    setInt([this](int v) { SetWidth(v); });
  } else if (name == QLatin1String("Height")) {
    setInt([this](int v) { SetHeight(v); });
  } else if (name == QLatin1String("Locked")) {
    // A case-insensitive "true" or any non-zero integer locks the control. Every other text, for
    // example "yes" or "", unlocks it, so the old flag is never kept.
    const QString t = Xml::Trim(value);
    bool locked = false;
    bool isNumber = false;
    const long long n = t.toLongLong(&isNumber);
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
      locked = true;
    else if (isNumber)
      locked = n != 0;
    SetLocked(locked);
  } else if (name == QLatin1String("Classes") && IsVisualClass()) {
    if (ClassesText() == value)
      return;
    SetClassesText(value);
    NotifyChange(TControlChange::Property(name));
  } else {
    QString old;
    // A name that was never stored counts as changed even when the value equals the component's
    // default, so the first set always stores and announces.
    if (properties_.TryGetValue(name, old) && old == value)
      return;
    properties_.AddOrSetValue(name, value);
    NotifyChange(TControlChange::Property(name));
  }
}

// A stored value wins over the declared default. A name the component does not declare and that
// was never set gives "" rather than an error.
QString TPluginControl::GetCompPropValue(const QString &name) const {
  QString value;
  if (properties_.TryGetValue(name, value))
    return value;
  if (const TAppPluginComponent *c = Component())
    for (const TPluginCompProp &p : c->Properties)
      if (p.Name == name)
        return p.DefaultValue;
  return QString();
}

// The names come from the component's declarations, not from events_, so an orphan lists none even
// if it holds code.
void TPluginControl::GetCompEventsNames(QStringList &eventsNames) const {
  eventsNames.clear();
  if (const TAppPluginComponent *c = Component())
    for (const auto &e : c->Events)
      eventsNames.append(e.Name);
}

QString TPluginControl::GetCompEventCode(const QString &name) const {
  // An event that was never set gives an empty string.
  return events_.Value(name);
}

void TPluginControl::SetCompEventCode(const QString &name, const QString &value) {
  QString old;
  if (events_.TryGetValue(name, old) && old == value)
    return;
  events_.AddOrSetValue(name, value);
  // The change is announced under a prefixed name; for example, setting the event "Click"
  // announces "EventOnClick".
  NotifyChange(TControlChange::Property(QStringLiteral("EventOn") + name));
}

// ---- translations ---------------------------------------------------------------------------

void TPluginControl::GetTranslatableProps(QStringList &properties) const {
  // Lists each translatable property's InsertName rather than its Name, because
  // GetTranslatablePropValue and the Languages resources are keyed by InsertName. An orphan yields
  // an empty list.
  properties.clear();
  if (const TAppPluginComponent *c = Component())
    for (const TPluginCompProp &p : c->Properties)
      if (p.Translatable)
        properties.append(p.InsertName);
}

QString TPluginControl::GetTranslatablePropValue(const QString &propInsertName) const {
  const TAppPluginComponent *c = Component();
  if (!c)
    return QString();
  // The declaration is found by InsertName to get its type. The value itself is then looked up
  // under the Name that the component maps this InsertName to.
  const TPluginCompProp *prop = nullptr;
  for (const TPluginCompProp &p : c->Properties)
    if (p.InsertName == propInsertName) {
      prop = &p;
      break;
    }
  if (!prop)
    return QString();
  const QString name = c->GetPropNameFromPropInsertName(propInsertName);
  QString value;
  if (!properties_.TryGetValue(name, value))
    value = c->GetPropDefaultValue(name);
  // Types compare without regard to case; JSON stays as written and colours are quoted.
  const QString type = prop->AType.toLower();
  // Text-like types come back as a JavaScript string literal: the value is escaped by
  // QuoteJavascript and wrapped in double quotes.
  if (type == QLatin1String("string") || type == QLatin1String("list") ||
      type == QLatin1String("icon") || type == QLatin1String("color"))
    return QLatin1Char('"') + Shared::TStrUtils::QuoteJavascript(value) + QLatin1Char('"');
  if (type == QLatin1String("array"))
    return Kinds::JsArrayOfLines(value);
  if (type == QLatin1String("boolean") || type == QLatin1String("json"))
    return value;
  // Any other type, such as a number, is returned in lower case; for example, "1E3" becomes "1e3".
  return value.toLower();
}

// ---- inspector ------------------------------------------------------------------------------

void TPluginControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  // Throws for an orphan, so the inspector is never filled for a control whose component is
  // missing.
  const TAppPluginComponent &c = ComponentOrThrow();
  using TRow = TValueListRow;
  auto add = [&inspector](const QString &key, const QString &value,
                          TRow::TEditKind kind = TRow::TEditKind::FreeText, QStringList pick = {},
                          QString editor = {}) {
    TRow row;
    row.Key = key;
    row.Value = value;
    row.Kind = kind;
    row.PickList = std::move(pick);
    row.EditorType = std::move(editor);
    inspector.Rows.push_back(std::move(row));
  };
  add("Name", Name());
  add("Top", QString::number(Top()));
  add("Left", QString::number(Left()));
  add("Width", QString::number(Width()));
  add("Height", QString::number(Height()));
  // Shows "True" or "False" but offers lowercase picks. SetCompPropValue accepts either form
  // because it compares "true" without regard to case.
  add("Locked", Locked() ? "True" : "False", TRow::TEditKind::PickList, {"true", "false"});
  if (IsVisualClass())
    add("Classes", ClassesText());
  for (const TPluginCompProp &p : c.Properties) {
    // Runtime-only properties get no inspector row. SaveToXML still writes them with their stored
    // or default value.
    if (p.RuntimeOnly)
      continue;
    QString value;
    if (!properties_.TryGetValue(p.Name, value))
      value = p.DefaultValue;
    // The lower-cased type picks the editor. Boolean and list get pick lists; a list's choices are
    // ListValue split on newlines. The structured types get an ellipsis editor named by the type,
    // and anything else gets free text.
    const QString type = p.AType.toLower();
    if (type == QLatin1String("boolean"))
      add(p.Name, value, TRow::TEditKind::PickList, {"true", "false"});
    else if (type == QLatin1String("list"))
      add(p.Name, value, TRow::TEditKind::PickList, p.ListValue.split(QLatin1Char('\n')));
    else if (type == QLatin1String("array") || type == QLatin1String("json") ||
             type == QLatin1String("icon") || type == QLatin1String("color"))
      add(p.Name, value, TRow::TEditKind::Ellipsis, {}, type);
    else
      add(p.Name, value);
  }
}

// ---- completion -----------------------------------------------------------------------------

bool TPluginControl::HasEvents() const {
  const TAppPluginComponent *c = Component();
  return c && !c->Events.isEmpty();
}

QString TPluginControl::CodeCompletionFilePath() const {
  if (!Shared::AppPluginsModule)
    throw EControlError(Shared::Tr(Shared::kCannotLocatePluginComponentMsg));
  try {
    // A plug-in error is rethrown as EControlError with its translated message, so callers deal
    // with one exception type. A missing module throws the same type before the call.
    return Shared::AppPluginsModule->GetPluginComponentEditorIniFile(id_);
  } catch (const Shared::EPluginError &e) {
    throw EControlError(e.Translated());
  }
}

// ---- XML ------------------------------------------------------------------------------------

pugi::xml_node TPluginControl::SaveToXML(pugi::xml_node parent) const {
  pugi::xml_node element = Xml::AddElement(parent, QStringLiteral("Control"));
  // The common part comes first, in a fixed order. Locked appears only when set, matching the
  // false default that LoadFromXML reads.
  Xml::SetAttr(element, QStringLiteral("Role"), QString::number(Role()));
  Xml::SetText(element, QStringLiteral("ID"), id_);
  Xml::SetText(element, QStringLiteral("Name"), Name());
  Xml::SetInt(element, QStringLiteral("Top"), Top());
  Xml::SetInt(element, QStringLiteral("Left"), Left());
  Xml::SetInt(element, QStringLiteral("Width"), Width());
  Xml::SetInt(element, QStringLiteral("Height"), Height());
  if (Locked())
    Xml::SetBool(element, QStringLiteral("Locked"), true);
  WriteVisualXML(element);

  const TAppPluginComponent *c = Component();
  // For an orphan, the saved children are copied verbatim after the common part. With no saved XML
  // and an empty ID, only the common part is written; with no saved XML and a non-empty ID, the
  // method throws.
  if (!c) {
    // An orphan writes back what it was read with; one never read has nothing to keep.
    if (orphanXml_) {
      for (pugi::xml_node n = orphanXml_->first_child(); n; n = n.next_sibling())
        element.append_copy(n);
    } else if (!id_.isEmpty()) {
      throw EControlError(Shared::Tr(Shared::kCannotLocatePluginComponentMsg));
    }
    return element;
  }
  pugi::xml_node props = Xml::AddElement(element, QStringLiteral("Properties"));
  // Every declared property is written, stored or default, so the saved file holds the default
  // value as it was at save time.
  for (const TPluginCompProp &p : c->Properties) {
    QString value;
    if (!properties_.TryGetValue(p.Name, value))
      value = p.DefaultValue;
    Xml::SetCData(props, p.Name, value);
  }
  pugi::xml_node events = Xml::AddElement(element, QStringLiteral("Events"));
  // Event code that is empty or only whitespace is not written, so it reads back as "".
  for (const auto &[name, code] : events_.Items())
    if (!Xml::Trim(code).isEmpty())
      Xml::SetCData(events, name, code);
  WriteLanguagesXML(element);
  return element;
}

void TPluginControl::LoadFromXML(const pugi::xml_node &node, bool withName) {
  TQuiet quiet(*this);
  // A control loaded without withName keeps its current name and geometry.
  if (withName)
    ReadIdentityXML(node, 200, 200);
  // Only the visual class reads Classes and the styles. Both branches read ID and Locked: a
  // missing ID keeps the current id_, and a missing Locked unlocks the control.
  if (IsVisualClass()) {
    id_ = Xml::ReadText(node, QStringLiteral("ID"), id_);
    SetLocked(Xml::ReadBool(node, QStringLiteral("Locked"), false));
    ReadVisualXML(node);
  } else {
    SetLocked(Xml::ReadBool(node, QStringLiteral("Locked"), false));
    id_ = Xml::ReadText(node, QStringLiteral("ID"), id_);
  }

  // The lookup uses the ID just read, so the file, not the constructor, decides whether the
  // control is an orphan.
  const TAppPluginComponent *c = Component();
  if (!c) {
    // A new document replaces any earlier saved XML and holds copies of whichever of the three
    // elements are present. The method then returns before anything goes into properties_ or
    // events_.
    orphanXml_ = std::make_unique<pugi::xml_document>();
    for (const QString &name : kOrphanElements)
      if (pugi::xml_node e = Xml::Child(node, name))
        orphanXml_->append_copy(e);
    ApplyOrphanLook();
    return;
  }
  // Drops orphan XML left from an earlier load, so that SaveToXML writes from the component again.
  orphanXml_.reset();
  ApplyLook(*c);
  if (pugi::xml_node props = Xml::Child(node, QStringLiteral("Properties"))) {
    // Only declared names are read. Other elements under Properties are dropped, and a declared
    // property missing from the file takes its default. If there is no Properties element at all,
    // the stored values are left as they were.
    for (const TPluginCompProp &p : c->Properties)
      properties_.AddOrSetValue(p.Name, Xml::ReadCData(props, p.Name, p.DefaultValue));
  }
  if (pugi::xml_node events = Xml::Child(node, QStringLiteral("Events"))) {
    for (const auto &e : c->Events)
      events_.AddOrSetValue(e.Name, Xml::ReadCData(events, e.Name, QString()));
  }
  pugi::xml_node langs = Xml::Child(node, QStringLiteral("Languages"));
  // Each Language with a non-empty Code is appended to Languages() as a new entry; entries already
  // there are not removed first. A missing Languages element gives a loop with no passes.
  for (pugi::xml_node l = langs.child("Language"); l; l = l.next_sibling("Language")) {
    const QString code = Xml::ReadAttr(l, QStringLiteral("Code"));
    if (code.isEmpty())
      continue;
    auto entry = std::make_unique<TAppLanguageDefinition>();
    entry->Code = code;
    // Each declared property's non-empty text goes into Resources, keyed by InsertName. The reader
    // runs through KeepUnreadOf together with the entry's Unknown.
    KeepUnreadOf(l, entry->Unknown, [&] {
      for (const TPluginCompProp &p : c->Properties) {
        const QString text = Xml::ReadCData(l, p.InsertName, QString());
        if (!text.isEmpty())
          entry->Resources.AddOrSetValue(p.InsertName, text);
      }
    });
    Languages().push_back(std::move(entry));
  }
}

// ---- the two classes ------------------------------------------------------------------------

TPluginVisualControl::TPluginVisualControl(IControlOwner *owner, const QRect &viewRect,
                                           const QString &id)
    : TPluginControl(owner, viewRect, id, ControlRole) {
  WatchStyle(normalStyle_, "NormalStyle");
}

void TPluginVisualControl::WriteVisualXML(pugi::xml_node element) const {
  if (!classes_.isEmpty())
    Xml::SetText(element, QStringLiteral("Classes"), classes_);
  const QString normal = normalStyle_.GetAsString();
  // StyleOrEmpty reads the hover and focus styles without making them, so saving does not create
  // them. A style whose text is empty writes no element.
  const QString hover = StyleOrEmpty(hoverStyle_).GetAsString();
  const QString focus = StyleOrEmpty(focusStyle_).GetAsString();
  if (!normal.isEmpty())
    Xml::SetText(element, QStringLiteral("NormalStyle"), normal);
  if (!hover.isEmpty())
    Xml::SetText(element, QStringLiteral("HoverStyle"), hover);
  if (!focus.isEmpty())
    Xml::SetText(element, QStringLiteral("FocusStyle"), focus);
}

void TPluginVisualControl::ReadVisualXML(const pugi::xml_node &element) {
  // Read even when absent, so a missing Classes element clears the classes and a missing
  // NormalStyle sets the style from "".
  classes_ = Xml::ReadText(element, QStringLiteral("Classes"), QString());
  normalStyle_.SetFromString(Xml::ReadText(element, QStringLiteral("NormalStyle"), QString()));
  ReadStyle(hoverStyle_, "HoverStyle",
            Xml::ReadText(element, QStringLiteral("HoverStyle"), QString()));
  ReadStyle(focusStyle_, "FocusStyle",
            Xml::ReadText(element, QStringLiteral("FocusStyle"), QString()));
}

void TPluginVisualControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  // The inspector gets writable pointers even though this method is const. Hover and focus go
  // through the non-const accessors, which make those styles through MakeStyle.
  styles.NormalStyle = const_cast<TControlStyle *>(&normalStyle_);
  styles.HoverStyle = &const_cast<TPluginVisualControl *>(this)->HoverStyle();
  styles.FocusStyle = &const_cast<TPluginVisualControl *>(this)->FocusStyle();
  for (TStyleGroup g :
       {TStyleGroup::Animation, TStyleGroup::Color, TStyleGroup::Interface, TStyleGroup::Font,
        TStyleGroup::Background, TStyleGroup::Border, TStyleGroup::BoxFull, TStyleGroup::Layout})
    styles.AddGroup(g);
}

TPluginNonVisualControl::TPluginNonVisualControl(IControlOwner *owner, const QRect &viewRect,
                                                 const QString &id)
    : TPluginControl(owner, viewRect, id, ControlRole) {}

} // namespace Mavorin::Designtime
