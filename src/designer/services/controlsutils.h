#pragma once
// Shared look-ups about controls for the designer panels: the help page and palette image of a
// control kind, the help anchors of properties and events, which long properties open in which
// editor flavour, and which controls have no events.
#include <QString>

namespace Mavorin::Designtime {

class TDesignControl;

// The flavour of a code editor document; it fixes the highlighter.
enum class TEditorKind { ekJs, ekCss, ekHtml, ekJson, ekPhp, ekXml, ekBatch, ekShell, ekTxt, ekUnknow };

class TControlsUtils {
public:
  TControlsUtils() = delete;

  // The help page of a built-in role ("control-label.html"); "index.html" for any other number.
  static QString HelpTopicByControlRole(int role);
  // The image of a built-in role in the control-kind image list; -1 for any other number.
  static int ImageIndexByControlRole(int role);
  // The role image of a built-in control; the component's palette image of a plug-in control
  // (the default plug-in picture when its component is not installed); -1 for anything else.
  static int ImageIndexByControl(const TDesignControl *control);

  // "Style" -> ekCss; "Html", "Metatags", "Rows", "Header" -> ekHtml; others ekTxt (letter case
  // counts).
  static TEditorKind GetEditorKindFromControlProp(const QString &propName);

  // "#<text>-variable" / "#<text>-event" in lower case (built-in controls' help pages).
  static QString GetControlHelpVariableAnchor(const QString &inspectorItemText);
  static QString GetControlHelpEventAnchor(const QString &tabEventText);
  // The same without "#" (plug-in help pages).
  static QString GetAppPluginHelpVariableAnchor(const QString &inspectorItemText);
  static QString GetAppPluginHelpEventAnchor(const QString &tabEventText);

  // A plug-in control whose component declares no events, or a designer comment.
  static bool IsControlWithoutEvents(const TDesignControl *control);
  static bool IsControlWithoutEvents(int controlRole); // role 7001 only
  // The designer comment (role 7001).
  static bool IsDesignerControl(int controlRole);
  static bool IsDesignerControl(const TDesignControl *control);

  static constexpr int DesignerCommentRole = 7001;
};

} // namespace Mavorin::Designtime
