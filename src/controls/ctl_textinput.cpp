#include "controls/ctl_textinput.h"

namespace Mavorin::Designtime {

using namespace Kinds;

namespace {

const QStringList kInputEvents = {"Change",    "Cut",        "Copy",       "Paste",
                                  "Blur",      "Focus",      "KeyUp",      "KeyDown",
                                  "Click",     "DblClick",   "MouseUp",    "MouseMove",
                                  "MouseDown", "MouseEnter", "MouseLeave", "ContextMenu"};

void AddInputLook(TPreviewLook &look, int role) {
  look.GlyphIndex = RoleImageIndex(role);
  look.Bevel = true;
  look.BevelWidth = 1;
  look.BevelShadowColor = BtnShadowColor();
  look.BevelHighlightColor = BtnShadowColor();
}

void AddInputStyleGroups(TStyleInspectorDescription &styles) {
  for (TStyleGroup g :
       {TStyleGroup::Animation, TStyleGroup::Color, TStyleGroup::Interface, TStyleGroup::Font,
        TStyleGroup::Border, TStyleGroup::BoxShort, TStyleGroup::Layout})
    styles.AddGroup(g);
}

} // namespace

// ---- text input -----------------------------------------------------------------------------

const TPropertyTable &TTextInputControl::StaticPropertyTable() {
  using T = TTextInputControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.Boolean("ReadOnly", &T::FReadOnly).Xml();
    b.List("Size", &T::FSize).Xml().Default("sm");
    b.Integer("TabIndex", &T::FTabIndex).Xml().Default(-1);
    b.Text("Value", TPropType::String, &T::FValue).Xml().OnChange(&T::RenderHtml);
    b.Integer("Min", &T::FMin).Xml().Default(0);
    b.Integer("Max", &T::FMax).Xml().Default(100);
    b.Integer("Step", &T::FStep).Xml().Default(1);
    b.Text("PlaceHolder", TPropType::String, &T::FPlaceHolder).Xml().OnChange(&T::RenderHtml);
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    DeclareEvents(b, kInputEvents);
    return b.Take();
  }());
  return table;
}

QString TTextInputControl::RoleToInputType(int role) {
  switch (role) {
  case 4001:
    return "text";
  case 4002:
    return "number";
  case 4003:
    return "password";
  case 4004:
    return "search";
  case 4005:
    return "email";
  case 4006:
    return "color";
  case 4007:
    return "tel";
  case 4008:
    return "date";
  case 4009:
    return "time";
  default:
    return QString();
  }
}

bool TTextInputControl::AcceptsReadOnly(int role) {
  return role >= 4001 && role <= 4009 && role != 4006;
}

TTextInputControl::TTextInputControl(IControlOwner *owner, const QRect &viewRect, int inputRole)
    : TVisualKind(owner, viewRect) {
  SetRole(inputRole);
  SetTranslationKeys({{"title", "Title"}, {"placeholder", "PlaceHolder"}});
  FSize.OnSelectedChange = [this](TStringsProperty *) { RenderHtml(); };
  FSize.SetValue("sm");
  NormalStyle().TextAlign().OnSelectedChange = [this](TStringsProperty *) { RenderHtml(); };
  Look().CaptionLayout = TPreviewLook::TVLayout::Center;
  AddInputLook(Look(), inputRole);
  RenderHtml();
}

bool TTextInputControl::Stores(const TPropertyInfo &info) const {
  if (info.Name == QLatin1String("ReadOnly"))
    return AcceptsReadOnly(Role());
  if (info.Name == QLatin1String("Min") || info.Name == QLatin1String("Max") ||
      info.Name == QLatin1String("Step"))
    return Role() == 4002;
  return true;
}

void TTextInputControl::WriteOwnXML(pugi::xml_node element) const {
  WriteOwnFields(*this, element, [this](const TPropertyInfo &i) { return Stores(i); });
}

void TTextInputControl::ReadOwnXML(const pugi::xml_node &element) {
  ReadOwnFields(*this, element, [this](const TPropertyInfo &i) { return Stores(i); });
}

void TTextInputControl::SetValue(const QString &value) {
  if (value == FValue)
    return;
  FValue = value;
  RenderHtml();
}

void TTextInputControl::SetPlaceHolder(const QString &value) {
  if (value == FPlaceHolder)
    return;
  FPlaceHolder = value;
  RenderHtml();
}

void TTextInputControl::RenderHtml() {
  TPreviewLook &look = Look();
  const QString align = NormalStyle().TextAlign().Value();
  if (align == QLatin1String("center"))
    look.CaptionAlignment = TPreviewLook::THAlign::Center;
  else if (align == QLatin1String("right"))
    look.CaptionAlignment = TPreviewLook::THAlign::Right;
  else
    look.CaptionAlignment = TPreviewLook::THAlign::Left;
  look.FontSize = FontSizeForSize(FSize.Value(), look.FontSize, 8, 10, 12);
  look.Caption = FValue.isEmpty() ? Name() : FValue;
  PreviewChanged();
}

void TTextInputControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  QStringList names = {"Name",        "Size",    "TabIndex", "Value",
                       "PlaceHolder", "Classes", "Hidden",   "Disabled"};
  if (Role() == 4002)
    names << "Min"
          << "Max"
          << "Step"
          << "ReadOnly";
  else if (AcceptsReadOnly(Role()))
    names << "ReadOnly";
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory("Runtime", names, this);
}

void TTextInputControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  AddInputStyleGroups(styles);
}

// ---- text area ------------------------------------------------------------------------------

const TPropertyTable &TTextareaInputControl::StaticPropertyTable() {
  using T = TTextareaInputControl;
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<T> b;
    b.Boolean("ReadOnly", &T::FReadOnly).Xml();
    b.List("Size", &T::FSize).Xml().Default("sm");
    b.Integer("TabIndex", &T::FTabIndex).Xml().Default(-1);
    b.Text("Value", TPropType::MultilineText, &T::FValue).Xml().OnChange(&T::RenderHtml);
    b.Text("PlaceHolder", TPropType::String, &T::FPlaceHolder).Xml().OnChange(&T::RenderHtml);
    b.Text("Title", TPropType::String, &T::FTitle).Xml();
    DeclareEvents(b, kInputEvents);
    return b.Take();
  }());
  return table;
}

TTextareaInputControl::TTextareaInputControl(IControlOwner *owner, const QRect &viewRect)
    : TVisualKind(owner, viewRect) {
  SetRole(ControlRole);
  SetTranslationKeys({{"title", "Title"}, {"placeholder", "PlaceHolder"}});
  FSize.OnSelectedChange = [this](TStringsProperty *) { RenderHtml(); };
  FSize.SetValue("sm");
  AddInputLook(Look(), ControlRole);
  RenderHtml();
}

void TTextareaInputControl::SetValue(const QString &value) {
  if (value == FValue)
    return;
  FValue = value;
  RenderHtml();
}

void TTextareaInputControl::SetPlaceHolder(const QString &value) {
  if (value == FPlaceHolder)
    return;
  FPlaceHolder = value;
  RenderHtml();
}

void TTextareaInputControl::RenderHtml() {
  TPreviewLook &look = Look();
  look.FontSize = FontSizeForSize(FSize.Value(), look.FontSize, 8, 10, 12);
  look.Caption = FValue.isEmpty() ? Name() : FValue;
  PreviewChanged();
}

void TTextareaInputControl::FillPropsInspectors(TInspectorDescription &inspector) const {
  TVisualControl::FillPropsInspectors(inspector);
  inspector.AddCategory("Runtime",
                        {"Name", "Size", "TabIndex", "Value", "PlaceHolder", "Classes", "Hidden",
                         "Disabled", "ReadOnly", "Title"},
                        this);
}

void TTextareaInputControl::FillStyleInspectors(TStyleInspectorDescription &styles) const {
  TVisualControl::FillStyleInspectors(styles);
  AddInputStyleGroups(styles);
}

} // namespace Mavorin::Designtime
