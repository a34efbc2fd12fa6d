/*
 * Provides a control owner whose answers come from public fields, plus a visual and a non-visual
 * control kind that each register a property table chained to their base kind's table.
 * ElementBytes writes one control as XML, and TParsed reads a control's element back out of such
 * bytes. Tests build a TTestOwner first, then pass it to the control constructors.
 */
#pragma once
// Small control kinds and a view owner used by the control-model tests.
#include "controls/controlnames.h"
#include "controls/controlowner.h"
#include "controls/nonvisualcontrol.h"
#include "controls/visualcontrol.h"
#include "shared/strutils.h"
#include "shared/xmlcodec.h"
#include "support/testsupport.h"

#include <QStringList>

namespace Mavorin::Designtime::Test {

// Each answer is a public field the test can set; Changes counts every ControlChanged call.
class TTestOwner : public IControlOwner {
public:
  TNameScope Scope;
  QStringList Languages;
  QString Prefix = "views.main";
  Shared::TNamePlace Place = Shared::TNamePlace::ViewControl;
  int Changes = 0;
  TNameScope *NameScope() override { return &Scope; }
  Shared::TNamePlace ControlNamePlace() const override { return Place; }
  bool TranslationLanguageExists(const QString &code) const override {
    return Languages.contains(code); // exact
  }
  QString ProjectFolder() const override { return QString(); }
  QString CodeCompletionPrefix() const override { return Prefix; }
  void ControlChanged(TDesignControl &, const TControlChange &) override { ++Changes; }
};

// A visual kind with one field of every encoding.
class TTestVisual : public TVisualControl {
  MAVORIN_PROPERTIES
public:
  TTestVisual(IControlOwner *owner, const QRect &rect = QRect()) : TVisualControl(owner, rect) {
    SetRole(1010);
  }
  // Renders counts the calls, and the caption takes FText, so a test can see whether a Text change
  // reached the rendered caption.
  void RenderHtml() override {
    ++Renders;
    SetCaption(FText);
  }
  // The Text's change hook.
  void TextChanged() {
    // One Text change through the table therefore raises both Hooks and Renders by one.
    ++Hooks;
    RenderHtml();
  }
  // Replaces the caller's list rather than appending to it.
  void GetTranslatableProps(QStringList &p) const override { p = {"text", "title"}; }
  QString GetTranslatablePropValue(const QString &key) const override {
    // "text" gives FText quoted as a JavaScript string inside double quotes; any other key,
    // "title" included, gives an empty QString.
    return key == "text" ? "\"" + Shared::TStrUtils::QuoteJavascript(FText) + "\"" : QString();
  }
  QString FText, FTitle, FEventOnClick;
  TBootstrapSizeProperty FSize;
  int FTabIndex = 0;
  double FVolume = 1;
  bool FChecked = false;
  int Renders = 0;
  int Hooks = 0;
};

// The local static builds the table once, on the first call, with TVisualControl's table as its
// parent.
inline const TPropertyTable &TTestVisual::StaticPropertyTable() {
  static const TPropertyTable table(&TVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<TTestVisual> b;
    // The Text field is written as CDATA, and a change to it runs TextChanged.
    b.Text("Text", TPropType::MultilineText, &TTestVisual::FText)
        .CData()
        .OnChange(&TTestVisual::TextChanged);
    b.Text("Title", TPropType::Translatable, &TTestVisual::FTitle).Xml();
    // The "md" default is the same text a TBootstrapSizeProperty holds when it is made.
    b.List("Size", &TTestVisual::FSize).Xml().Default("md");
    b.Integer("TabIndex", &TTestVisual::FTabIndex).Xml();
    b.Real("Volume", &TTestVisual::FVolume).Xml().Default(1.0);
    b.Boolean("Checked", &TTestVisual::FChecked).Xml();
    b.Event("Click", &TTestVisual::FEventOnClick);
    return b.Take();
  }());
  return table;
}

class TTestNonVisual : public TNonVisualControl {
  MAVORIN_PROPERTIES
public:
  TTestNonVisual(IControlOwner *owner, const QRect &rect = QRect())
      : TNonVisualControl(owner, rect) {
    SetRole(6002);
  }
  QString FEventOnTimer;
};

// The same pattern as above, with the non-visual base table as parent and only a Timer event
// added.
inline const TPropertyTable &TTestNonVisual::StaticPropertyTable() {
  static const TPropertyTable table(&TNonVisualControl::StaticPropertyTable(), [] {
    TPropertyTableBuilder<TTestNonVisual> b;
    b.Event("Timer", &TTestNonVisual::FEventOnTimer);
    return b.Take();
  }());
  return table;
}

// One control written into a bare <Controls> document, serialized without BOM/declaration.
inline QByteArray ElementBytes(const TDesignControl &control) {
  pugi::xml_document doc;
  pugi::xml_node controls = doc.append_child("Controls");
  // The control writes itself as a child of the <Controls> node, which is what TParsed looks under
  // first.
  control.SaveToXML(controls);
  Shared::Xml::SerializeOptions o;
  o.byteOrderMarks = 0;
  o.declaration = false;
  return Shared::Xml::Serialize(doc, o);
}

// The golden bytes of a fixture (rewritten from `actual` with MAVORIN_UPDATE_GOLDEN=1).
inline QByteArray Golden(const QString &fixture, const QByteArray &actual) {
  return Mavorin::Test::Golden(fixture, actual);
}

// The first <Control> of a parsed text.
struct TParsed {
  pugi::xml_document Doc;
  pugi::xml_node Control;
  // Looks for the control under the first top-level element (a wrapper like the one ElementBytes
  // writes), then at the top level. If neither exists, Control stays a null node.
  explicit TParsed(const QByteArray &bytes) {
    Shared::Xml::ParseBytes(Doc, bytes);
    Control = Doc.first_child().child("Control");
    if (!Control)
      Control = Doc.child("Control");
  }
};

} // namespace Mavorin::Designtime::Test
