/*
 * Implements the Qt side of the IDE services: message boxes, file dialogs and desktop shell
 * helpers. Each dialog entry point picks a parent with DialogParent and holds a TReactivateOwner
 * while the dialog runs modally, so the owner window gets the keyboard back afterwards. Build tags
 * every message box button with its mask bit, so Show can turn the clicked button back into a
 * modal result and keep looping when Help is pressed. The shell helpers use process-wide hooks and
 * a fake session bus when tests set them, and otherwise go to QDesktopServices, QProcess or the
 * D-Bus file manager.
 */
#include "designer/services/qtservices.h"

#include "shared/i18n.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDesktopServices>
#include <QFileDialog>
#include <QPointer>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

namespace {

// Buttons in the order a box shows them.
constexpr int kButtonOrder[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore,
                                mbAll, mbNoToAll, mbYesToAll, mbClose, mbHelp};

// Maps a button bit to the role Qt uses for placement and for accept or reject; any bit not
// listed, such as mbRetry or mbIgnore, becomes an action role.
QMessageBox::ButtonRole RoleOf(int button) {
  switch (button) {
  case mbYes: case mbYesToAll: case mbAll: return QMessageBox::YesRole;
  case mbNo: case mbNoToAll: return QMessageBox::NoRole;
  case mbOK: return QMessageBox::AcceptRole;
  case mbCancel: case mbClose: case mbAbort: return QMessageBox::RejectRole;
  case mbHelp: return QMessageBox::HelpRole;
  default: return QMessageBox::ActionRole;
  }
}

// Picks the window a dialog belongs to: the active window first, then a modal widget, then a
// visible main window; nullptr leaves the dialog as a top-level window of its own.
QWidget *DialogParent() {
  if (QWidget *w = QApplication::activeWindow())
    return w;
  if (QWidget *w = QApplication::activeModalWidget())
    return w;
  // No window is active (a dialog just closed and nothing reactivated its owner): the program's
  // main window, so the dialog still belongs to it.
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->inherits("QMainWindow"))
      return w;
  return nullptr;
}

// Function-local statics hold the test replacements, so they exist on first use whatever the order
// of static initialization; both start empty, which means the real bus and desktop.
TShellUtils::TSessionBus &fakeBus() {
  static TShellUtils::TSessionBus bus;
  return bus;
}

TShellUtils::THooks &shellHooks() {
  static TShellUtils::THooks hooks;
  return hooks;
}

} // namespace

// Keeps the owner's top-level window rather than the widget itself, since activation works on
// windows; the QPointer member becomes null if that window is destroyed while the dialog runs.
TReactivateOwner::TReactivateOwner(QWidget *owner) : owner_(owner ? owner->window() : nullptr) {}

TReactivateOwner::~TReactivateOwner() {
  // Without a window manager the closed dialog may still count as the active window.
  const QWidget *active = QApplication::activeWindow();
  // Reactivates only when the owner is still shown and no visible window is active, so a window
  // that something else activated in the meantime keeps the focus.
  if (owner_ && owner_->isVisible() && (!active || !active->isVisible())) {
    owner_->activateWindow();
    QApplication::setActiveWindow(owner_);
  }
}

QString TQtMessageService::Caption(TMsgDlgType type) {
  switch (type) {
  case TMsgDlgType::mtWarning: return Tr("Warning");
  case TMsgDlgType::mtError: return Tr("Error");
  case TMsgDlgType::mtInformation: return Tr("Information");
  case TMsgDlgType::mtConfirmation: return Tr("Confirm");
  case TMsgDlgType::mtCustom: break;
  }
  // mtCustom, and any value outside the enum, falls through to the program's fixed caption, which
  // is not translated.
  return QStringLiteral("Quenlix Mavorin");
}

QString TQtMessageService::ButtonCaption(int button) {
  switch (button) {
  case mbYes: return Tr("&Yes");
  case mbNo: return Tr("&No");
  case mbOK: return Tr("OK");
  case mbCancel: return Tr("Cancel");
  case mbAbort: return Tr("&Abort");
  case mbRetry: return Tr("&Retry");
  case mbIgnore: return Tr("&Ignore");
  case mbAll: return Tr("&All");
  case mbNoToAll: return Tr("N&o to All");
  case mbYesToAll: return Tr("Yes to &All");
  case mbHelp: return Tr("&Help");
  case mbClose: return Tr("&Close");
  // Any value that is not a single known bit, including a combined mask, gets an empty caption.
  default: return QString();
  }
}

QMessageBox *TQtMessageService::Build(const QString &text, TMsgDlgType type, int buttons,
                                      int defaultButton, bool withHelp, QWidget *parent) {
  auto *box = new QMessageBox(parent);
  box->setWindowTitle(Caption(type));
  // Messages quote names, values and paths as the user or a project file gave them: never as
  // markup.
  box->setTextFormat(Qt::PlainText);
  // The text is translated here, so callers pass in the untranslated message.
  box->setText(Tr(text));
  switch (type) {
  case TMsgDlgType::mtWarning: box->setIcon(QMessageBox::Warning); break;
  case TMsgDlgType::mtError: box->setIcon(QMessageBox::Critical); break;
  case TMsgDlgType::mtInformation: box->setIcon(QMessageBox::Information); break;
  case TMsgDlgType::mtConfirmation: box->setIcon(QMessageBox::Question); break;
  case TMsgDlgType::mtCustom: box->setIcon(QMessageBox::NoIcon); break;
  }
  if (withHelp)
    buttons |= mbHelp;
  // A box with no buttons besides Help still gets OK, so a result button is always present; for
  // example, buttons = mbHelp alone gives Help and OK.
  if ((buttons & ~mbHelp) == 0)
    buttons |= mbOK;
  QPushButton *first = nullptr, *escape = nullptr, *def = nullptr;
  int escapeRank = 0;
  // Buttons are added in kButtonOrder, not in bit order, and each one carries its bit in mvrButton
  // for Show to read back.
  for (int b : kButtonOrder) {
    if (!(buttons & b))
      continue;
    QPushButton *pb = box->addButton(ButtonCaption(b), RoleOf(b));
    pb->setProperty("mvrButton", b);
    // The first button other than Help is the default whenever defaultButton is 0 or is not among
    // the buttons.
    if (b != mbHelp && !first)
      first = pb;
    if (b == defaultButton)
      def = pb;
    // The button with the highest rank gets Escape. For mbYes|mbNo|mbCancel, No ranks 2 and Cancel
    // ranks 4, so Escape presses Cancel; with only Yes and Retry every rank is 0 and no escape
    // button is set.
    const int rank = b == mbCancel ? 4 : b == mbClose ? 3 : b == mbNo ? 2 : b == mbOK ? 1 : 0;
    if (rank > escapeRank) {
      escapeRank = rank;
      escape = pb;
    }
  }
  box->setDefaultButton(def ? def : first);
  if (escape)
    box->setEscapeButton(escape);
  return box;
}

// Runs the same box again after each Help click, so its default and escape buttons stay as built;
// only a result button or a window close ends the loop.
int TQtMessageService::Show(const QString &text, TMsgDlgType type, int buttons, int defaultButton,
                            const QString &helpTopic) {
  // A non-empty help topic adds a Help button even when the mask lacks mbHelp.
  const bool withHelp = (buttons & mbHelp) || !helpTopic.isEmpty();
  QWidget *parent = DialogParent();
  // Declared before box, so box is destroyed first and the dialog is gone before the owner is
  // reactivated.
  const TReactivateOwner reactivate(parent);
  std::unique_ptr<QMessageBox> box(Build(text, type, buttons, defaultButton, withHelp, parent));
  for (;;) {
    box->exec();
    QAbstractButton *clicked = box->clickedButton();
    if (!clicked) // closed by the window manager
      return (buttons & mbCancel) ? mrCancel : (buttons & mbNo) ? mrNo : mrOk;
    const int b = clicked->property("mvrButton").toInt();
    if (b == mbHelp) {
      HelpSink().ShowHelpTopic(helpTopic);
      continue;
    }
    return ModalResultOfButton(b);
  }
}

namespace {

// Builds the non-native dialog shared by open and save: open mode requires one existing file, save
// mode accepts any name. Empty labels keep Qt's own texts.
std::unique_ptr<QFileDialog> NewFileDialog(QWidget *parent, const QString &caption,
                                           const QString &location, const QString &filter,
                                           QFileDialog::AcceptMode mode,
                                           const TFileDialogLabels &labels) {
  auto dialog = std::make_unique<QFileDialog>(parent, caption, location, filter);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(mode);
  dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
  if (!labels.Accept.isEmpty())
    dialog->setLabelText(QFileDialog::Accept, labels.Accept);
  if (!labels.FileName.isEmpty())
    dialog->setLabelText(QFileDialog::FileName, labels.FileName);
  return dialog;
}

// The chosen file; empty when cancelled.
QString ChosenFile(QFileDialog &dialog) {
  // Returns empty on rejection or when nothing is selected; otherwise only the first path is
  // returned, since both file modes allow a single file.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return dialog.selectedFiles().first();
}

} // namespace

std::unique_ptr<QFileDialog> TQtFileDialogs::BuildOpen(const QString &caption, const QString &dir,
                                                       const QString &filter,
                                                       const TFileDialogLabels &labels,
                                                       QWidget *parent) {
  return NewFileDialog(parent, caption, dir, filter, QFileDialog::AcceptOpen, labels);
}

std::unique_ptr<QFileDialog> TQtFileDialogs::BuildSave(const QString &caption,
                                                       const QString &proposed,
                                                       const QString &filter,
                                                       const QString &defaultSuffix,
                                                       const TFileDialogLabels &labels,
                                                       QWidget *parent) {
  // The proposed name is the starting location and, when not empty, is also preselected as the
  // file.
  auto dialog = NewFileDialog(parent, caption, proposed, filter, QFileDialog::AcceptSave, labels);
  // QFileDialog appends this suffix when the typed name has none.
  dialog->setDefaultSuffix(defaultSuffix);
  if (!proposed.isEmpty())
    dialog->selectFile(proposed);
  return dialog;
}

QString TQtFileDialogs::GetOpenFileName(const QString &caption, const QString &dir,
                                        const QString &filter, const TFileDialogLabels &labels) {
  QWidget *parent = DialogParent();
  const TReactivateOwner reactivate(parent);
  // The temporary dialog lives until the end of this full expression, after ChosenFile has run it,
  // and is destroyed before reactivate.
  return ChosenFile(*BuildOpen(caption, dir, filter, labels, parent));
}

QStringList TQtFileDialogs::GetOpenFileNames(const QString &caption, const QString &dir,
                                             const QString &filter) {
  QWidget *parent = DialogParent();
  const TReactivateOwner reactivate(parent);
  // Multiple selection uses Qt's static helper, still forced to the non-native dialog and parented
  // on the chosen window.
  return QFileDialog::getOpenFileNames(parent, caption, dir, filter, nullptr,
                                       QFileDialog::DontUseNativeDialog);
}

QString TQtFileDialogs::GetSaveFileName(const QString &caption, const QString &proposed,
                                        const QString &filter, const QString &defaultSuffix,
                                        const TFileDialogLabels &labels) {
  QWidget *parent = DialogParent();
  const TReactivateOwner reactivate(parent);
  return ChosenFile(*BuildSave(caption, proposed, filter, defaultSuffix, labels, parent));
}

QString TQtFileDialogs::GetExistingDirectory(const QString &caption, const QString &dir) {
  QWidget *parent = DialogParent();
  const TReactivateOwner reactivate(parent);
  return QFileDialog::getExistingDirectory(
      parent, caption, dir, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

// Replaces both hooks at once; empty functions restore the real desktop.
void TShellUtils::SetHooks(THooks hooks) { shellHooks() = std::move(hooks); }

void TShellUtils::SetSessionBus(TSessionBus bus) { fakeBus() = std::move(bus); }

bool TShellUtils::ShellOpen(const QString &filePath) {
  if (filePath.isEmpty())
    return false;
  // A set open hook receives the raw path, before any URL conversion.
  if (shellHooks().open)
    return shellHooks().open(filePath);
  const QString lower = filePath.toLower();
  QUrl url;
  // Only http, https and mailto prefixes, matched case-insensitively, count as URLs. Anything else
  // is a local path made absolute against the current directory, so "docs/a.txt" becomes a file
  // URL under it.
  if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")) ||
      lower.startsWith(QLatin1String("mailto:")))
    url = QUrl(filePath);
  else
    url = QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath());
  return url.isValid() && QDesktopServices::openUrl(url);
}

bool TShellUtils::ShellExec(const QString &filePath, const QStringList &arguments) {
  if (filePath.isEmpty())
    return false;
  const QFileInfo info(filePath);
  // Falls back to opening only when there are no arguments and the path exists but is not an
  // executable regular file, such as a document or a folder; a missing path still goes on to exec.
  if (arguments.isEmpty() && info.exists() && !(info.isFile() && info.isExecutable()))
    return ShellOpen(filePath);
  // The exec hook sees only calls that reach a launch, not those redirected to ShellOpen.
  if (shellHooks().exec)
    return shellHooks().exec(filePath, arguments);
  // The argument list is passed as is, so no shell parses it.
  return QProcess::startDetached(filePath, arguments);
}

namespace {

const QString kFileManagerName = QStringLiteral("org.freedesktop.FileManager1");

// A fake bus, or none at all while the desktop is faked.
bool BusFaked() {
  // Any shell hook also counts as faking the bus, so tests that set only hooks never reach the
  // real session bus; an empty fake bus then reports no owner and refuses ShowItems.
  return fakeBus().hasOwner || fakeBus().showItems || shellHooks().open ||
         shellHooks().exec;
}

bool BusNameHasOwner(const QString &name) {
  if (BusFaked())
    return fakeBus().hasOwner && fakeBus().hasOwner(name);
  const QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface())
    return false;
  const QDBusReply<bool> reply = bus.interface()->isServiceRegistered(name);
  // An invalid reply, such as a bus error, counts as no owner.
  return reply.isValid() && reply.value();
}

bool ShowItemsInFileManager(const QStringList &uris) {
  if (BusFaked())
    return fakeBus().showItems && fakeBus().showItems(uris);
  QDBusMessage call = QDBusMessage::createMethodCall(
      kFileManagerName, QStringLiteral("/org/freedesktop/FileManager1"), kFileManagerName,
      QStringLiteral("ShowItems"));
  call << uris << QString(); // no startup notification id
  // A file manager that hangs must not freeze the IDE for the bus's default 25 seconds.
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
  // Only a method reply counts as success; an error reply or a timeout returns false.
  return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool TShellUtils::ShellExplore(const QString &filePath) {
  if (filePath.isEmpty())
    return false;
  const QFileInfo info(filePath);
  if (!info.exists())
    return false;
  if (info.isDir())
    return ShellOpen(info.absoluteFilePath());
  // The file is sent as a fully percent-encoded file URI.
  if (BusNameHasOwner(kFileManagerName) &&
      ShowItemsInFileManager(
          {QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)}))
    return true;
  // Falls back to opening the containing folder when no file manager owns the name or its
  // ShowItems call failed.
  return ShellOpen(info.absolutePath());
}

} // namespace Mavorin::Designtime
