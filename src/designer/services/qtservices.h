#pragma once
// The real IDE services on Qt widgets: the translated message dialog, the file dialogs and the
// shell helpers (open with the desktop's handler, start a program with an argument list, show a
// file in its folder).
#include "designer/services/ideservices.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QFileDialog;
class QMessageBox;

namespace Mavorin::Designtime {

// Gives the keyboard back to a dialog's owner window once the dialog closed (hold one while the
// dialog runs); without a window manager nothing else does, and the owner's menu keys would stay
// dead.
class TReactivateOwner {
public:
  explicit TReactivateOwner(QWidget *owner);
  ~TReactivateOwner();
  TReactivateOwner(const TReactivateOwner &) = delete;
  TReactivateOwner &operator=(const TReactivateOwner &) = delete;

private:
  QPointer<QWidget> owner_;
};

// The translated message dialog: caption after the kind ("Warning", "Error", "Information",
// "Confirm"), buttons in the interface language, the default button focused, Escape on Cancel
// (else No, else OK). The Help button opens the topic in the help sink and keeps the box open.
class TQtMessageService : public IMessageService {
public:
  int Show(const QString &text, TMsgDlgType type, int buttons, int defaultButton = 0,
           const QString &helpTopic = QString()) override;

  // The caption of a kind and the caption of one button (translated).
  static QString Caption(TMsgDlgType type);
  static QString ButtonCaption(int button);
  // Builds the box without showing it (tests look at it); each button carries its TMsgDlgBtn in
  // the property "mvrButton".
  static QMessageBox *Build(const QString &text, TMsgDlgType type, int buttons, int defaultButton,
                            bool withHelp, QWidget *parent);
};

// Qt's own QFileDialog (never the desktop's, which would ignore the labels and speak the
// desktop's language) with the active window as parent.
class TQtFileDialogs : public IFileDialogs {
public:
  QString GetOpenFileName(const QString &caption, const QString &dir, const QString &filter,
                          const TFileDialogLabels &labels) override;
  QStringList GetOpenFileNames(const QString &caption, const QString &dir,
                               const QString &filter) override;
  QString GetSaveFileName(const QString &caption, const QString &proposed, const QString &filter,
                          const QString &defaultSuffix, const TFileDialogLabels &labels) override;
  QString GetExistingDirectory(const QString &caption, const QString &dir) override;
  // The dialogs as they are shown (tests look at them): one existing file to open, or a file to
  // save (asking before overwriting).
  static std::unique_ptr<QFileDialog> BuildOpen(const QString &caption, const QString &dir,
                                                const QString &filter,
                                                const TFileDialogLabels &labels, QWidget *parent);
  static std::unique_ptr<QFileDialog> BuildSave(const QString &caption, const QString &proposed,
                                                const QString &filter,
                                                const QString &defaultSuffix,
                                                const TFileDialogLabels &labels, QWidget *parent);
};

// The desktop's handlers. Nothing here builds a shell command line.
class TShellUtils {
public:
  // Opens a file, folder or web address (http, https, mailto) with the desktop's default handler.
  static bool ShellOpen(const QString &filePath);
  // Starts a program with an argument list, detached. A file that is not a program and gets no
  // arguments opens with its handler instead.
  static bool ShellExec(const QString &filePath, const QStringList &arguments = {});
  // Shows a file in its folder: the file manager opens the folder with the file selected when
  // one offers that on the session bus (org.freedesktop.FileManager1 has an owner and its
  // ShowItems call succeeds); otherwise the folder opens with its default handler. A folder
  // opens itself. False when nothing matches the path or neither way was accepted.
  static bool ShellExplore(const QString &filePath);

  // Tests replace what reaches the desktop: open(url-or-path), exec(program, arguments).
  struct THooks {
    std::function<bool(const QString &target)> open;
    std::function<bool(const QString &program, const QStringList &arguments)> exec;
  };
  static void SetHooks(THooks hooks); // empty hooks: the real desktop

  // The session bus as ShellExplore uses it: hasOwner(bus name), and the file manager's
  // ShowItems(file URIs), true when the call was answered without an error. Tests put a fake in
  // its place; while shell hooks are set and no fake bus is, no bus name has an owner.
  struct TSessionBus {
    std::function<bool(const QString &busName)> hasOwner;
    std::function<bool(const QStringList &uris)> showItems;
  };
  static void SetSessionBus(TSessionBus bus); // empty: the real session bus
};

} // namespace Mavorin::Designtime
