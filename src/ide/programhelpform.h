#pragma once
// The program help panel: the help pages of the interface language (en-US when the language has
// no help folder) and installed plug-ins' help. Pages call back for the theme (10001) and the
// installed plug-ins with their help (10002).
#include "ide/programbrowserpanel.h"

namespace Mavorin::Ide {

class TProgramHelpDockForm : public TProgramBrowserPanel {
  Q_OBJECT
public:
  explicit TProgramHelpDockForm(QWidget *parent = nullptr);

  // Shows the panel and the help page `topic` at `anchor` ("#events" or "events"); an empty
  // topic opens "index.html" without the anchor. A topic that is not a plain relative path
  // inside the help folder is refused (false).
  bool ShowHelpTopic(const QString &topic, const QString &anchor = QString());
  // Shows the panel and a file of an installed plug-in's help folder; false (nothing shown) for
  // any other file.
  bool ShowAppPluginHelp(const QString &indexFilePath);

  // The page address of a help topic in the interface language (empty when refused).
  static QUrl HelpTopicUrl(const QString &topic, const QString &anchor = QString());

  IdeCore::TBridgeFacts Facts() const override;

protected:
  void GoHome() override;
};

} // namespace Mavorin::Ide
