/*
 * Declares the WebSocket and designer comment tile kinds, both built on the non-visual kind base,
 * with public fields that the property tables bind by member pointer. The comment kind exposes its
 * three texts through getters and names Comment as its editable property. It keeps KindChanged and
 * ApplyColors private; they run from its kind handler, its colour change handlers, its constructor
 * and its render and load steps.
 */
#pragma once
// The WebSocket (6003) and the designer comment (7001): non-visual tiles.
#include "controls/ctl_kindbase.h"
#include "controls/ctl_valuelists.h"

namespace Mavorin::Designtime {

class TWebsocketControl : public Kinds::TNonVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Websocket;
  TWebsocketControl(IControlOwner *owner, const QRect &viewRect);

  QString FUrl;
  QString FProtocols; // one sub-protocol per line

  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

class TDesignerCommentControl : public Kinds::TNonVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Comment;
  TDesignerCommentControl(IControlOwner *owner, const QRect &viewRect);

  QString Comment() const { return FComment; }
  QString Background() const { return FBackground; }
  QString Foreground() const { return FForeground; }

  // A pick list of the Bootstrap kinds; changing its selection overwrites FBackground and
  // FForeground.
  TBootstrapKindProperty FKind;
  QString FComment;
  // These starting texts equal the table's defaults, which decide whether the colours are written
  // to XML.
  QString FBackground = QStringLiteral("#e6e6e6");
  QString FForeground = QStringLiteral("#000000");

  void RenderHtml() override;
  // Comment is the one property the designer edits in place.
  QString GetEditableProps() const override { return QStringLiteral("Comment"); }
  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
  void LoadFromXML(const pugi::xml_node &node, bool withName) override;

private:
  void KindChanged();
  void ApplyColors();
};

} // namespace Mavorin::Designtime
