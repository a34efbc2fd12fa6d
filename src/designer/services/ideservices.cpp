/*
 * Keeps one process-wide pointer per service, each starting at a silent fallback object, so
 * Messages(), FileDialogs(), HelpSink() and MainHost() always have something to dereference. The
 * Set functions swap a pointer in or, given null, put the fallback back; they take no ownership,
 * so an installed service has to stay alive until another replaces it. The message helpers
 * (ShowError, Confirm, Show) all go through whichever message service is installed, and guarded()
 * routes an escaping exception to ShowError. TScriptedMessages records each box and answers from
 * its queue.
 */
#include "designer/services/ideservices.h"

#include "shared/errors.h"
#include "shared/translate.h"

#include <QTabWidget>

namespace Mavorin::Designtime {

namespace {

class TSilentMessages : public IMessageService {
public:
  int Show(const QString &, TMsgDlgType, int buttons, int defaultButton, const QString &) override {
    // A given default button answers as if pressed; otherwise Cancel is chosen when offered, then
    // No, then OK. With mbYes|mbNo and no default this gives mrNo.
    if (defaultButton != 0)
      return ModalResultOfButton(defaultButton);
    if (buttons & mbCancel)
      return mrCancel;
    if (buttons & mbNo)
      return mrNo;
    return mrOk;
  }
};

// Every dialog returns an empty result, which callers read as the user cancelling.
class TSilentFileDialogs : public IFileDialogs {
public:
  QString GetOpenFileName(const QString &, const QString &, const QString &,
                          const TFileDialogLabels &) override {
    return {};
  }
  QStringList GetOpenFileNames(const QString &, const QString &, const QString &) override {
    return {};
  }
  QString GetSaveFileName(const QString &, const QString &, const QString &, const QString &,
                          const TFileDialogLabels &) override {
    return {};
  }
  QString GetExistingDirectory(const QString &, const QString &) override { return {}; }
};

class TSilentHelp : public IHelpSink {
public:
  void ShowHelpTopic(const QString &, const QString &) override {}
  void ShowAppPluginHelp(const QString &) override {}
};

// Reports no running app, no dock site and no actions; registered commands and handlers are
// dropped.
class TSilentHost : public IMainHost {
public:
  bool IsAppRunning() const override { return false; }
  void StopApp() override {}
  QTabWidget *DockSite() override { return nullptr; }
  QIcon ToolImage(int) const override { return {}; }
  QIcon ActionImage(int) const override { return {}; }
  void LogInfo(const QString &) override {}
  void LogError(const QString &) override {}
  void LogCompiler(const QString &) override {}
  QAction *Action(const QString &) override { return nullptr; }
  void RegisterCommand(const QString &, std::function<void()>, std::function<bool()>) override {}
  void SetOpenPathsHandler(std::function<void(const QStringList &)>) override {}
  void SetStartHandler(std::function<void(const QStringList &)>) override {}
};

// These objects have static storage, so the pointers below aim at them from start-up, before any
// Set call.
TSilentMessages gSilentMessages;
TSilentFileDialogs gSilentFileDialogs;
TSilentHelp gSilentHelp;
TSilentHost gSilentHost;

IMessageService *gMessages = &gSilentMessages;
IFileDialogs *gFileDialogs = &gSilentFileDialogs;
IHelpSink *gHelp = &gSilentHelp;
IMainHost *gHost = &gSilentHost;

} // namespace

IMessageService &Messages() { return *gMessages; }
IFileDialogs &FileDialogs() { return *gFileDialogs; }
IHelpSink &HelpSink() { return *gHelp; }
IMainHost &MainHost() { return *gHost; }

void SetMessageService(IMessageService *service) {
  // Null restores the fallback, which keeps the accessors from ever dereferencing null.
  gMessages = service ? service : &gSilentMessages;
}
void SetFileDialogs(IFileDialogs *dialogs) {
  gFileDialogs = dialogs ? dialogs : &gSilentFileDialogs;
}
void SetHelpSink(IHelpSink *sink) { gHelp = sink ? sink : &gSilentHelp; }
void SetMainHost(IMainHost *host) { gHost = host ? host : &gSilentHost; }

void RegisterMainCommand(const char *actionName, std::function<void()> does,
                         std::function<bool()> enabledWhen) {
  MainHost().RegisterCommand(QString::fromLatin1(actionName), std::move(does),
                             std::move(enabledWhen));
}

void ShowError(const QString &text) { Messages().Show(text, TMsgDlgType::mtError, mbOK); }
void ShowWarning(const QString &text) { Messages().Show(text, TMsgDlgType::mtWarning, mbOK); }
void ShowMessage(const QString &text) {
  Messages().Show(text, TMsgDlgType::mtInformation, mbOK);
}
// Only mrYes counts as true, so a service answering Cancel or anything else reads as No.
bool Confirm(const QString &text, bool defaultYes, const QString &helpTopic) {
  return Messages().Show(text, TMsgDlgType::mtConfirmation, mbYes | mbNo,
                         defaultYes ? mbYes : mbNo, helpTopic) == mrYes;
}
int Show(const QString &text, TMsgDlgType type, int buttons, int defaultButton,
         const QString &helpTopic) {
  return Messages().Show(text, type, buttons, defaultButton, helpTopic);
}

// Anything else maps to mrNone: mbHelp, mbClose and combined sets such as mbYes|mbNo.
int ModalResultOfButton(int button) {
  switch (button) {
  case mbYes: return mrYes;
  case mbNo: return mrNo;
  case mbOK: return mrOk;
  case mbCancel: return mrCancel;
  case mbAbort: return mrAbort;
  case mbRetry: return mrRetry;
  case mbIgnore: return mrIgnore;
  case mbAll: return mrAll;
  case mbNoToAll: return mrNoToAll;
  case mbYesToAll: return mrYesToAll;
  default: return mrNone;
  }
}

// OnShow runs before this box is appended, so it sees Shown without it. A queued answer wins over
// the default button. With an empty queue, mbYes|mbNo and no default, the result is mrCancel,
// because mbOK is not in the set.
int TScriptedMessages::Show(const QString &text, TMsgDlgType type, int buttons, int defaultButton,
                            const QString &) {
  if (OnShow)
    OnShow();
  Shown.append({text, type, buttons, defaultButton});
  if (!Answers.isEmpty())
    return Answers.takeFirst();
  if (defaultButton != 0)
    return ModalResultOfButton(defaultButton);
  return (buttons & mbOK) ? mrOk : mrCancel;
}

// The noexcept holds because reporting is wrapped too: an exception thrown by ShowError itself is
// swallowed, and false is still returned.
bool guarded(const std::function<void()> &action) noexcept {
  try {
    action();
    return true;
  } catch (const std::exception &e) {
    try {
      ShowError(Shared::ShownText(e));
    } catch (...) {
    }
  } catch (...) {
    try {
      ShowError(Shared::Tr("Unexpected error"));
    } catch (...) {
    }
  }
  return false;
}

} // namespace Mavorin::Designtime
