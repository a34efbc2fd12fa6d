// Windows under a window manager that draws title bars (openbox, started on the test's own X
// display): what the user sees of a window's frame is where the program put it, whatever state the
// window closed in. And on a display without a window manager, where nobody maximizes a window.
#include "designer/documents/appdockhost.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/codedocument.h"
#include "designer/documents/codeeditorsmodule.h"
#include "designer/documentsfixture.h"
#include "designer/editor/codeeditorform.h"
#include "designer/services/dockingutils.h"
#include "designer/services/ideservices.h"
#include "designer/services/normalplace.h"
#include "ide/compilefixture.h"
#include "ide/ideprogram.h"
#include "ide/keystoretoolform.h"
#include "ide/mainform.h"
#include "ide/placedwindows.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QBoxLayout>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <Qsci/qsciscintilla.h>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>
#if defined(MAVORIN_TEST_XCB)
#include <xcb/xcb.h>
#endif

using namespace Mavorin::Designtime;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TFormPosition;
using Mavorin::Test::BinDir;
using Mavorin::Test::DrawnFrame;
using Mavorin::Test::kWindowStates;
using Mavorin::Test::PlacedDialogs;
using Mavorin::Test::PlacedKinds;
using Mavorin::Test::SpinUntil;
using Mavorin::Test::StoredPlace;
using Mavorin::Test::StorePlace;
using Mavorin::Test::TPlacedDialog;
using Mavorin::Test::TPlacedKind;

namespace {

std::string Text(const QRect &r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
      .toStdString();
}

class UnderAWindowManager : public ::testing::Test {
protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable("openbox").isEmpty())
      MAVORIN_SKIP_WITHOUT_TOOL("openbox, the window manager that frames the windows");
    Mavorin::Shared::TProgramPaths::SetProgramDir(BinDir());
    SetMessageService(&messages_);
    ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  }
  void TearDown() override {
    SetMessageService(nullptr);
    StopWindowManager();
  }

  // Starts the window manager. With a `workArea` smaller than the screen it keeps windows to that
  // part of the screen (its margins, where a desktop has its panels): the screen's available area
  // is then a screen of that size at the screen's corner.
  void StartWindowManager(const QSize &workArea = QSize()) {
    QStringList arguments{QStringLiteral("--sm-disable")};
    if (workArea.isValid()) {
      const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
      const QString config = configDir_.File(QStringLiteral("rc.xml"));
      Mavorin::Test::WriteBytes(
          config, QStringLiteral("<?xml version=\"1.0\"?>\n"
                                 "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                                 "  <margins><top>0</top><bottom>%1</bottom><left>0</left>"
                                 "<right>%2</right></margins>\n"
                                 "</openbox_config>\n")
                      .arg(screen.height() - workArea.height())
                      .arg(screen.width() - workArea.width())
                      .toUtf8());
      arguments << QStringLiteral("--config-file") << config;
    }
    // A window manager of the display already running keeps it; this one then ends at once.
    wm_.start(QStringLiteral("openbox"), arguments);
    ASSERT_TRUE(wm_.waitForStarted(Mavorin::Test::kHangGuardMs));
    // Ready once it frames a window. It says it runs on the root window early in its start (and
    // one that ran in an earlier test may have left its word there), and a window shown before
    // it is done starting may be left unshown: shown again until it is framed.
    ASSERT_TRUE(SpinUntil([] { return WindowsAreManaged(); }))
        << "the window manager did not start";
    // Each time it waits twice as long as before, so that a slow machine frames it too.
    QWidget probe;
    probe.resize(60, 40);
    QElapsedTimer shown;
    qint64 patience = 250;
    ASSERT_TRUE(SpinUntil([&] {
      if (probe.isVisible() && probe.geometry().top() > DrawnFrame(probe).top())
        return true;
      if (!probe.isVisible() || shown.elapsed() > patience) {
        probe.hide();
        probe.show();
        shown.start();
        patience *= 2;
      }
      return false;
    })) << "the window manager frames no window";
    if (workArea.isValid()) {
      ASSERT_TRUE(SpinUntil(
          [&] {
            return QGuiApplication::primaryScreen()->availableGeometry() ==
                   QRect(QPoint(0, 0), workArea);
          }))
          << "the window manager keeps windows to "
          << Text(QGuiApplication::primaryScreen()->availableGeometry());
    }
  }
  void StopWindowManager() {
    if (wm_.state() != QProcess::NotRunning) {
      wm_.terminate();
      if (!wm_.waitForFinished(5000))
        wm_.kill();
      wm_.waitForFinished(Mavorin::Test::kHangGuardMs);
    }
  }

  TScriptedMessages messages_;
  QProcess wm_;
  Mavorin::Test::TempDir configDir_;
};

} // namespace

// Each dialog with a stored place opens where it was closed, time after time: the place stored
// is its frame's, and the frame comes back there (not the inside of the window, which would put
// the frame a title bar higher at every open).
TEST_F(UnderAWindowManager, DialogsOpenWhereTheyWereClosed) {
  Mavorin::Test::TempDir dir;
  const QPoint place(210, 140);
  // Large enough for every dialog's rows.
  const QSize size(800, 700);
  for (const TPlacedDialog &d : PlacedDialogs(dir.Path())) {
    SCOPED_TRACE(d.Name);
    d.Position->Left = place.x();
    d.Position->Top = place.y();
    d.Position->Width = size.width();
    d.Position->Height = size.height();
    d.Position->State = 0;
    for (int open = 1; open <= 3; ++open) {
      SCOPED_TRACE(open);
      std::unique_ptr<QDialog> form = d.Make(nullptr);
      form->show();
      // Framed by the window manager: a title bar above the inside.
      EXPECT_TRUE(SpinUntil(
          [&] { return form->geometry().top() > DrawnFrame(*form).top(); }))
          << "no frame: is a window manager running?";
      SpinUntil([&] { return DrawnFrame(*form).topLeft() == place; });
      EXPECT_EQ(DrawnFrame(*form).topLeft(), place);
      EXPECT_EQ(form->size(), size);
      form->reject();
      EXPECT_EQ(QPoint(d.Position->Left, d.Position->Top), place);
      EXPECT_EQ(d.Position->Width, size.width());
      EXPECT_EQ(d.Position->Height, size.height());
    }
  }
  EXPECT_TRUE(messages_.Shown.isEmpty());
}

namespace {

// The window manager has done what a state asks of the window.
bool InState(QWidget &w, Qt::WindowState state) {
  const QRect screen = w.screen()->geometry();
  switch (state) {
  case Qt::WindowMaximized:
    // The inside as wide as the area: the frame's margins Qt knows may still be the normal
    // window's for a while after the window manager maximized it.
    return w.isMaximized() && w.geometry().width() == w.screen()->availableGeometry().width();
  case Qt::WindowFullScreen:
    return w.isFullScreen() && w.geometry() == screen;
  case Qt::WindowMinimized:
    return w.isMinimized() && w.windowHandle() && !w.windowHandle()->isExposed();
  default:
    return !(w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
  }
}

} // namespace

#if defined(MAVORIN_TEST_XCB)

namespace {

// Whether the window manager has done all the program asked of it so far (a new minimum size, a
// place): asked through the root window, as a pager asks, to keep `window` above the others and
// then not, it answers in the order it was asked, so once both answers are seen on the window,
// every earlier one has reached the program too.
bool WindowManagerCaughtUp(QWidget &window) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QApplication::processEvents();
  auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
  if (!connection)
    return false;
  const auto atom = [&](const char *name) {
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
  };
  const xcb_atom_t state = atom("_NET_WM_STATE"), above = atom("_NET_WM_STATE_ABOVE");
  const auto id = xcb_window_t(window.winId());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const auto ask = [&](bool keepAbove) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = state;
    message.data.data32[0] = keepAbove ? 1 : 0;
    message.data.data32[1] = above;
    message.data.data32[3] = 2;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
  };
  const auto isAbove = [&] {
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 32), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
      const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
      for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
        found = found || atoms[i] == above;
    }
    std::free(reply);
    return found;
  };
  ask(true);
  if (!SpinUntil(isAbove))
    return false;
  ask(false);
  if (!SpinUntil([&] { return !isAbove(); }))
    return false;
  QApplication::processEvents();
  return true;
}

// The frame the window manager draws around `w` as it is now.
QMargins FrameOf(const QWidget &w) {
  const QRect inside = w.geometry(), frame = DrawnFrame(w);
  return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                  frame.right() - inside.right(), frame.bottom() - inside.bottom());
}

} // namespace

#endif

namespace {

// Whether the window manager has answered all the program asked of `window` so far. (Without
// libxcb's headers the test has no way to ask it for a word: what reached the program by now.)
bool WindowManagerAnswered(QWidget &window) {
#if defined(MAVORIN_TEST_XCB)
  return WindowManagerCaughtUp(window);
#else
  QApplication::processEvents();
  return true;
#endif
}

// Waits until the window manager has framed `dialog` and placed it as `placed` says, and has
// answered whatever the program asked of it since.
void SettleDialog(QWidget &dialog, const std::function<bool()> &placed) {
  EXPECT_TRUE(SpinUntil(placed)) << "the window manager never framed and placed the dialog: frame "
                                 << Text(DrawnFrame(dialog)) << ", inside "
                                 << Text(dialog.geometry());
  EXPECT_TRUE(WindowManagerAnswered(dialog));
}

} // namespace

// Whatever state the main window or a dialog is in when it closes, the place stored is its normal
// one, the frame's corner where the user saw it, and it opens there again, time after time (a
// window minimized at Exit does not come back a title bar lower at each start). One stored
// maximized opens maximized and goes back to that place when made normal.
TEST_F(UnderAWindowManager, WindowsStoreTheirNormalPlaceWhateverTheirState) {
  Mavorin::Test::TempHome home;
  EXPECT_TRUE(WindowsAreManaged());
  // Tall enough for the dialog's rows at that width.
  const QRect place(301, 170, 900, 700);
  for (const auto &c : kWindowStates) {
    SCOPED_TRACE(c.Name);
    for (const TPlacedKind &kind : PlacedKinds()) {
      SCOPED_TRACE(kind.Name);
      StorePlace(*kind.Position, place, 0);
      for (int open = 1; open <= 3; ++open) {
        SCOPED_TRACE(open);
        const bool maximized = kind.Position->State == 2;
        std::unique_ptr<QWidget> window = kind.Open();
        if (maximized) {
          EXPECT_TRUE(SpinUntil([&] { return InState(*window, Qt::WindowMaximized); }));
        } else {
          EXPECT_TRUE(SpinUntil(
              [&] {
                return window->geometry().top() > DrawnFrame(*window).top() &&
                       DrawnFrame(*window).topLeft() == place.topLeft();
              }))
              << "opened at " << Text(DrawnFrame(*window));
          EXPECT_EQ(window->size(), place.size());
        }
        window->setWindowState(c.State);
        EXPECT_TRUE(SpinUntil([&] { return InState(*window, c.State); }))
            << "state " << int(window->windowState()) << " at " << Text(DrawnFrame(*window));
        kind.Close(*window);
        EXPECT_EQ(StoredPlace(*kind.Position), place) << Text(StoredPlace(*kind.Position));
        EXPECT_EQ(kind.Position->State, c.Stored);
      }
      if (c.State == Qt::WindowMaximized) {
        std::unique_ptr<QWidget> window = kind.Open();
        EXPECT_TRUE(SpinUntil([&] { return InState(*window, Qt::WindowMaximized); }));
        window->showNormal();
        EXPECT_TRUE(SpinUntil(
            [&] {
              return DrawnFrame(*window).topLeft() == place.topLeft() &&
                     window->size() == place.size();
            }))
            << "made normal at " << Text(DrawnFrame(*window));
      }
    }
  }
  EXPECT_TRUE(messages_.Shown.isEmpty());
}

// A window stored maximized at a place larger than the screen (stored on a larger one) opens
// maximized and, made normal, is within the screen, its frame included.
TEST_F(UnderAWindowManager, AWindowStoredMaximizedLargerThanTheScreenIsMadeNormalWithinIt) {
  Mavorin::Test::TempHome home;
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  for (const TPlacedKind &kind : PlacedKinds()) {
    SCOPED_TRACE(kind.Name);
    StorePlace(*kind.Position, QRect(QPoint(50, 50), area.size() * 2), 2);
    std::unique_ptr<QWidget> window = kind.Open();
    EXPECT_TRUE(SpinUntil([&] { return InState(*window, Qt::WindowMaximized); }));
    window->showNormal();
    EXPECT_TRUE(SpinUntil(
        [&] {
          return InState(*window, Qt::WindowNoState) &&
                 window->geometry().top() > DrawnFrame(*window).top() &&
                 area.contains(DrawnFrame(*window));
        }))
        << "made normal at " << Text(DrawnFrame(*window));
    kind.Close(*window);
    EXPECT_TRUE(area.contains(StoredPlace(*kind.Position))) << Text(StoredPlace(*kind.Position));
  }
}

// A dialog whose rows need nearly the screen's whole height opens within the screen with its frame
// (the window manager's title bar and borders): its buttons on the screen, the place stored as it
// closes on the screen too, and it opens there again.
TEST_F(UnderAWindowManager, ADialogTallerThanTheScreenWithItsFrameOpensWithinIt) {
  Mavorin::Test::TempHome home;
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    const char *Name;
    QRect Stored; // none: never stored
  } places[] = {
      {"never stored", QRect()},
      {"stored taller than the screen", QRect(100, 40, 590, area.height() + 80)},
  };
  // Opened alone, and over a framed window (as the program opens it, over the main window).
  QWidget owner;
  owner.setGeometry(area.adjusted(60, 60, -60, -60));
  owner.show();
  ASSERT_TRUE(
      SpinUntil([&] { return owner.geometry().top() > DrawnFrame(owner).top(); }));
  for (const auto &place : places)
    for (QWidget *over : {static_cast<QWidget *>(nullptr), &owner}) {
      SCOPED_TRACE(place.Name);
      SCOPED_TRACE(over ? "over a window" : "alone");
      TFormPosition &position = ProgramConfig().KeyStoreToolForm.Position;
      StorePlace(position, place.Stored);
      for (int open = 1; open <= 2; ++open) {
        SCOPED_TRACE(open);
        Mavorin::Ide::TKeyStoreToolForm dialog(over);
        // Rows above the buttons that leave the inside a little less than the screen's height.
        auto *rows = new QWidget(&dialog);
        ASSERT_NE(dialog.Body, nullptr);
        auto *layout = qobject_cast<QBoxLayout *>(dialog.Body->widget()->layout());
        ASSERT_NE(layout, nullptr);
        layout->insertWidget(0, rows);
        rows->setMinimumHeight(area.height() - 10 - dialog.minimumSizeHint().height());
        // The layouts hear of it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ASSERT_GT(dialog.minimumSizeHint().height(), area.height() - 20);
        ASSERT_LE(dialog.minimumSizeHint().height(), area.height());
        dialog.show();
        EXPECT_TRUE(SpinUntil(
            [&] {
              return dialog.geometry().top() > DrawnFrame(dialog).top() &&
                     area.contains(DrawnFrame(dialog));
            }))
            << "opened at " << Text(DrawnFrame(dialog)) << " on " << Text(area);
        for (QPushButton *button : {dialog.HelpButton, dialog.OkButton, dialog.CancelButton}) {
          const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
          EXPECT_TRUE(area.contains(shown))
              << button->text().toStdString() << " at " << Text(shown);
        }
        dialog.reject();
        EXPECT_TRUE(area.contains(StoredPlace(position))) << Text(StoredPlace(position));
      }
    }
  EXPECT_TRUE(messages_.Shown.isEmpty());
}

// Every dialog with a stored place, on a small, a common and a large screen (the window manager
// keeps the windows to that much of the display), framed by the window manager (its title bar
// takes part of the screen too), in English and in Spanish (longer texts), from every place it
// can open from: within the screen, frame and all, its Help / OK / Cancel row in view and every
// row at its own size; on a screen too small for its rows (the Key Store's on 800 x 600) its rows
// scroll rather than being squeezed. Where it fits it has the size and corner it was stored at
// and shows no scroll bar.
TEST_F(UnderAWindowManager, EveryDialogShowsItsRowsAndButtonsOnEveryScreen) {
  Mavorin::Test::TempHome home;
  Mavorin::Test::TempDir dir;
  const Mavorin::Test::TSilentUpdateServer server;
  for (const QSize &size : Mavorin::Test::kScreenSizes) {
    StopWindowManager();
    ASSERT_NO_FATAL_FAILURE(StartWindowManager(size));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    SCOPED_TRACE(Text(area));
    // The program opens its dialogs over the main window.
    QWidget owner;
    owner.setGeometry(area.adjusted(40, 40, -40, -40));
    owner.show();
    ASSERT_TRUE(
        SpinUntil([&] { return owner.geometry().top() > DrawnFrame(owner).top(); }));
    for (const bool spanish : {false, true}) {
      SCOPED_TRACE(spanish ? "es-ES" : "en-US");
      std::unique_ptr<Mavorin::Test::TSpanishInterface> es;
      if (spanish)
        es = std::make_unique<Mavorin::Test::TSpanishInterface>();
      for (const TPlacedDialog &d : PlacedDialogs(dir.Path()))
        for (const Mavorin::Test::TDialogPlaceCase &place : Mavorin::Test::kDialogPlaces) {
          SCOPED_TRACE(d.Name);
          SCOPED_TRACE(place.Name);
          Mavorin::Test::CheckDialogOnScreen(d, place, owner, area, SettleDialog);
        }
    }
  }
  EXPECT_TRUE(messages_.Shown.isEmpty());
}

// A main window that never stored a place opens at its built-in size cut to the screen, centred in
// the screen's available area with its frame (the title bar and the borders the window manager
// draws around it), so that all of it is on the screen; that is the place it stores.
TEST_F(UnderAWindowManager, AMainWindowNeverPlacedOpensCentredWithinTheScreen) {
  Mavorin::Test::TempHome home;
  for (const QSize &size : {QSize(800, 600), QSize(1024, 768)}) {
    StopWindowManager();
    ASSERT_NO_FATAL_FAILURE(StartWindowManager(size));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    SCOPED_TRACE(Text(area));
    ProgramConfig().MainForm.Position = TFormPosition();
    Mavorin::Ide::TMvIdeMainForm form;
    form.LoadFormPosition();
    form.show();
    const auto centred = [&] {
      const QRect frame = DrawnFrame(form);
      return std::abs((frame.left() - area.left()) - (area.right() - frame.right())) <= 1 &&
             std::abs((frame.top() - area.top()) - (area.bottom() - frame.bottom())) <= 1;
    };
    EXPECT_TRUE(SpinUntil(
        [&] {
          return form.geometry().top() > DrawnFrame(form).top() &&
                 area.contains(DrawnFrame(form)) && centred();
        }))
        << "opened at " << Text(DrawnFrame(form)) << ", inside " << Text(form.geometry());
    form.SaveFormPosition();
    EXPECT_EQ(Text(StoredPlace(ProgramConfig().MainForm.Position)),
              Text(QRect(DrawnFrame(form).topLeft(), form.size())));
  }
  StopWindowManager();
  ASSERT_NO_FATAL_FAILURE(StartWindowManager(QGuiApplication::primaryScreen()->geometry().size()));
}

// A floated panel maximized, minimized or full screen when the arrangement is stored comes back
// at its normal place.
TEST_F(UnderAWindowManager, AFloatedPanelStoresItsNormalPlaceWhateverItsState) {
  Mavorin::Test::TempHome home;
  const QRect floated(420, 260, 360, 240);
  for (const auto &c : kWindowStates) {
    SCOPED_TRACE(c.Name);
    {
      Mavorin::Ide::TMvIdeMainForm form;
      form.setGeometry(100, 100, 1000, 700);
      form.show();
      QDockWidget *dock = form.MessagesDockPanel();
      // Floated, then moved once the window manager has placed it (as the user drags it).
      dock->setFloating(true);
      ASSERT_TRUE(SpinUntil(
          [&] { return dock->windowHandle() && dock->windowHandle()->isExposed(); }));
      QApplication::processEvents();
      dock->setGeometry(floated);
      SpinUntil([&] { return dock->geometry() == floated; });
      ASSERT_EQ(dock->geometry(), floated) << Text(dock->geometry());
      dock->setWindowState(c.State);
      if (c.State == Qt::WindowFullScreen) {
        // This window manager keeps a floated panel, a tool window, out of full screen: that row
        // asks only that, once it has answered, the state asked for changes nothing of the place.
        EXPECT_TRUE(WindowManagerAnswered(*dock));
      } else {
        EXPECT_TRUE(SpinUntil([&] { return InState(*dock, c.State); }));
      }
      ASSERT_TRUE(form.SaveLayout());
    }
    Mavorin::Ide::TMvIdeMainForm form;
    form.setGeometry(100, 100, 1000, 700);
    form.show();
    ASSERT_TRUE(form.LoadLayout());
    QDockWidget *dock = form.MessagesDockPanel();
    ASSERT_TRUE(dock->isFloating());
    SpinUntil([&] { return dock->geometry() == floated; });
    EXPECT_EQ(dock->geometry(), floated) << Text(dock->geometry());
    EXPECT_FALSE(dock->isMaximized() || dock->isFullScreen());
  }
}

namespace {

// An X display where no window manager runs (each test program has a display of its own).
class WithoutAWindowManager : public ::testing::Test {
protected:
  void SetUp() override {
    Mavorin::Shared::TProgramPaths::SetProgramDir(BinDir());
    SetMessageService(&messages_);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_FALSE(WindowsAreManaged()) << "a window manager runs on this display";
  }
  void TearDown() override { SetMessageService(nullptr); }
  Mavorin::Test::TempHome home_;
  TScriptedMessages messages_;
};

} // namespace

// Nobody maximizes a window here: one stored maximized takes the screen's available area itself,
// keeps its stored normal place (stored back unchanged) and goes there when made normal; full
// screen takes the whole screen and gives the place back as well.
TEST_F(WithoutAWindowManager, AWindowMaximizedTakesTheAvailableAreaAndKeepsItsPlace) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect place(50, 50, 1000, 700);
  for (const TPlacedKind &kind : PlacedKinds()) {
    SCOPED_TRACE(kind.Name);
    StorePlace(*kind.Position, place, 2);
    {
      std::unique_ptr<QWidget> window = kind.Open();
      EXPECT_TRUE(SpinUntil([&] { return window->geometry() == area; }))
          << "opened at " << Text(window->geometry());
      EXPECT_TRUE(window->isMaximized());
      kind.Close(*window);
      EXPECT_EQ(StoredPlace(*kind.Position), place) << Text(StoredPlace(*kind.Position));
      EXPECT_EQ(kind.Position->State, 2);
    }
    std::unique_ptr<QWidget> window = kind.Open();
    EXPECT_TRUE(SpinUntil([&] { return window->geometry() == area; }));
    window->showNormal();
    EXPECT_TRUE(SpinUntil([&] { return window->geometry() == place; }))
        << "made normal at " << Text(window->geometry());
    window->showFullScreen();
    EXPECT_TRUE(SpinUntil(
        [&] { return window->geometry() == QGuiApplication::primaryScreen()->geometry(); }))
        << "full screen at " << Text(window->geometry());
    window->showNormal();
    EXPECT_TRUE(SpinUntil([&] { return window->geometry() == place; }))
        << "made normal at " << Text(window->geometry());
    kind.Close(*window);
    EXPECT_EQ(StoredPlace(*kind.Position), place) << Text(StoredPlace(*kind.Position));
    EXPECT_EQ(kind.Position->State, 0);
  }
}

#if defined(MAVORIN_TEST_XCB)

namespace {

// Plays a window manager's part on this display, one step at a time, so that the test decides in
// which order a window hears of what the manager does (a manager that frames the window tells it
// its new corner and its new size in two events, in either order). It says that it runs, as a
// window manager says so to the program, and it changes a window's state (the window's
// _NET_WM_STATE) and its place (configured from outside) as a manager does; the program's own
// requests reach the display unchanged.
class TScriptedWindowManager {
public:
  TScriptedWindowManager() {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    connection_ = x11 ? x11->connection() : nullptr;
    if (!connection_)
      return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    check_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, check_, root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t supporting = Atom("_NET_SUPPORTING_WM_CHECK");
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, check_, supporting, XCB_ATOM_WINDOW, 32,
                        1, &check_);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, supporting, XCB_ATOM_WINDOW, 32,
                        1, &check_);
    xcb_flush(connection_);
  }
  ~TScriptedWindowManager() {
    if (!connection_)
      return;
    xcb_delete_property(connection_, root_, Atom("_NET_SUPPORTING_WM_CHECK"));
    xcb_destroy_window(connection_, check_);
    xcb_flush(connection_);
  }

  // Maximized or made normal, as the window's state says (what the window manager did).
  void SetMaximized(QWidget &window, bool maximized) {
    const xcb_atom_t states[] = {Atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                 Atom("_NET_WM_STATE_MAXIMIZED_HORZ")};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                        Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, maximized ? 2 : 0, states);
    xcb_flush(connection_);
  }
  // The window's corner, its size, or both, in one change.
  void Configure(QWidget &window, const QRect &place, bool corner, bool size) {
    uint16_t mask = 0;
    std::vector<uint32_t> values;
    if (corner) {
      mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
      values.push_back(uint32_t(place.x()));
      values.push_back(uint32_t(place.y()));
    }
    if (size) {
      mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
      values.push_back(uint32_t(place.width()));
      values.push_back(uint32_t(place.height()));
    }
    xcb_configure_window(connection_, xcb_window_t(window.winId()), mask, values.data());
    xcb_flush(connection_);
  }

private:
  xcb_atom_t Atom(const char *name) {
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
  }

  xcb_connection_t *connection_ = nullptr;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_window_t check_ = XCB_WINDOW_NONE;
};

} // namespace

// A window stored maximized, made normal by the window manager, which tells it the state, its
// corner and its size one after the other in whatever order: the program puts the window nowhere
// itself on the way (a place put together from the normal corner and the maximized size is no
// place of the window), so it ends at its normal place and stores that. Every order, for the main
// window and a dialog.
TEST_F(WithoutAWindowManager, AWindowMadeNormalInStepsEndsAtItsNormalPlace) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect place(300, 200, 1000, 700);
  enum TStep { State, Corner, Size, Both };
  const struct {
    const char *Name;
    std::vector<TStep> Steps;
  } orders[] = {
      {"the state, the corner, the size", {State, Corner, Size}},
      {"the state, the size, the corner", {State, Size, Corner}},
      {"the state, then corner and size at once", {State, Both}},
      {"the corner, the size, the state", {Corner, Size, State}},
      {"the corner, the state, the size", {Corner, State, Size}},
  };
  TScriptedWindowManager manager;
  ASSERT_TRUE(WindowsAreManaged());
  // A window of the test's own, moved through the program's connection to the display: it comes
  // to its new place only after every change the program asked for before.
  QWidget probe;
  probe.setGeometry(0, 0, 20, 20);
  probe.show();
  ASSERT_TRUE(SpinUntil([&] { return probe.windowHandle() && probe.windowHandle()->isExposed(); }));
  const auto afterTheProgramsAnswers = [&] {
    QCoreApplication::processEvents();
    const QRect next = probe.geometry().translated(probe.geometry().left() > 0 ? -1 : 1, 0);
    manager.Configure(probe, next, true, false);
    return SpinUntil([&] { return probe.geometry().topLeft() == next.topLeft(); });
  };
  for (const auto &order : orders) {
    SCOPED_TRACE(order.Name);
    for (const TPlacedKind &kind : PlacedKinds()) {
      SCOPED_TRACE(kind.Name);
      StorePlace(*kind.Position, place, 2);
      std::unique_ptr<QWidget> window = kind.Open();
      ASSERT_TRUE(SpinUntil(
          [&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
      ASSERT_TRUE(window->isMaximized());
      // Where the window is after each step: the manager's doing alone.
      QRect expected = area;
      manager.Configure(*window, area, true, true);
      ASSERT_TRUE(SpinUntil([&] { return window->geometry() == area; }))
          << "maximized at " << Text(window->geometry());
      for (const TStep step : order.Steps) {
        switch (step) {
        case State:
          manager.SetMaximized(*window, false);
          ASSERT_TRUE(SpinUntil([&] { return !window->isMaximized(); }));
          break;
        case Corner:
          expected.moveTopLeft(place.topLeft());
          manager.Configure(*window, place, true, false);
          break;
        case Size:
          expected.setSize(place.size());
          manager.Configure(*window, place, false, true);
          break;
        case Both:
          expected = place;
          manager.Configure(*window, place, true, true);
          break;
        }
        SpinUntil([&] { return window->geometry() == expected; });
        // Whatever the program does on hearing of it, it has done by now.
        ASSERT_TRUE(afterTheProgramsAnswers());
        EXPECT_EQ(Text(window->geometry()), Text(expected)) << "after step " << int(step);
      }
      EXPECT_FALSE(window->isMaximized());
      kind.Close(*window);
      EXPECT_EQ(StoredPlace(*kind.Position), place) << Text(StoredPlace(*kind.Position));
      EXPECT_EQ(kind.Position->State, 0);
    }
  }
  EXPECT_TRUE(messages_.Shown.isEmpty());
}

#else

TEST_F(WithoutAWindowManager, AWindowMadeNormalInStepsEndsAtItsNormalPlace) {
  MAVORIN_SKIP_WITHOUT_TOOL("libxcb's headers, through which the test plays a window manager");
}

#endif

#if defined(MAVORIN_TEST_XCB)

namespace {

// The area an app's tab scrolls its tool panels in, when `w` is inside one.
QScrollArea *AppTabArea(QWidget *w) {
  for (QWidget *p = w; p; p = p->parentWidget())
    if (auto *area = qobject_cast<QScrollArea *>(p);
        area && qobject_cast<TAppDockHost *>(area->widget()))
      return area;
  return nullptr;
}

// What of `part` the widgets that hold it, up to `top`, leave to be seen.
QRegion LeftBy(QWidget &part, QWidget &top) {
  QRect seen = part.rect();
  for (QWidget *w = part.parentWidget(); w; w = w->parentWidget()) {
    seen &= QRect(part.mapFrom(w, QPoint(0, 0)), w->size());
    if (w == &top)
      break;
  }
  return QRegion(seen);
}

// The parts of the code editor's search bar that are shown but cannot be seen whole (cut by the
// panel that holds them, under another part), or that lie over the text; and the options neither
// shown as buttons nor held by the button whose menu holds them. Empty: every part can be clicked.
// In an app's tab smaller than the app's panels, the edges of the tab cut no part: the user
// scrolls the tab to it.
std::string SearchBarFaults(TCodeEditorForm &editor) {
  std::string faults;
  QWidget *bar = editor.SearchPanel;
  QScrollArea *area = AppTabArea(bar);
  const QList<QWidget *> parts = bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget *part : parts) {
    if (part->isWindow() || !part->isVisible())
      continue;
    QRegion seen = area ? LeftBy(*part, *area->widget()) : part->visibleRegion();
    if (area)
      for (QWidget *other : parts)
        if (other != part && !other->isWindow() && other->isVisible())
          seen -= QRegion(QRect(part->mapFrom(bar, other->pos()), other->size()));
    const QRegion hidden = QRegion(part->rect()) - seen;
    if (!hidden.isEmpty())
      faults += part->objectName().toStdString() + " " + Text(part->geometry()) + " is cut to " +
                Text(seen.boundingRect()) + "\n";
  }
  if (bar->geometry().intersects(editor.Editor()->geometry()))
    faults += "the bar " + Text(bar->geometry()) + " lies over the text " +
              Text(editor.Editor()->geometry()) + "\n";
  const bool buttons = editor.UseMatchCaseButton->isVisible() &&
                       editor.UseWholeWordsButton->isVisible() && editor.UseRegExpButton->isVisible();
  const bool folded = editor.SearchOptionsButton->isVisible() &&
                      editor.SearchOptionsButton->menu()->actions().size() == 3;
  if (!buttons && !folded)
    faults += "the options are neither shown nor held by the options button\n";
  return faults;
}

// What keeps a part of an app's tab from being used: a tool panel docked beside the app's
// document area but squeezed below its minimum, lying over another panel or out of its host; a
// part of the host that the tab neither shows nor scrolls to; a scroll bar shown where the tab
// holds the host whole. Empty: every panel can be reached with the mouse.
std::string AppTabFaults(TAppModule &app) {
  std::string faults;
  auto *host = qobject_cast<QMainWindow *>(app.DockForm());
  if (!host)
    return "the app has no dock host\n";
  const QSize least = host->minimumSizeHint();
  if (host->width() < least.width() || host->height() < least.height())
    faults += "the host " + Text(host->geometry()) + " is smaller than its panels need, " +
              std::to_string(least.width()) + "x" + std::to_string(least.height()) + "\n";
  std::vector<QDockWidget *> docked;
  for (QDockWidget *dock : host->findChildren<QDockWidget *>())
    if (!dock->isFloating() && dock->isVisible())
      docked.push_back(dock);
  if (docked.empty())
    faults += "no tool panel is docked\n";
  for (QDockWidget *dock : docked) {
    const std::string name = dock->objectName().toStdString();
    if (!host->rect().contains(dock->geometry()))
      faults += name + " " + Text(dock->geometry()) + " lies out of the host\n";
    if (dock->width() < dock->minimumSizeHint().width() ||
        dock->height() < dock->minimumSizeHint().height())
      faults += name + " " + Text(dock->geometry()) + " is squeezed below its minimum\n";
    for (QDockWidget *other : docked)
      if (other != dock && dock->geometry().intersects(other->geometry()))
        faults += name + " lies over " + other->objectName().toStdString() + "\n";
  }
  // The host in a scrolling area, or laid out in the tab itself.
  QWidget *tab = app.DockPanel();
  QScrollArea *area = AppTabArea(host);
  if (!area) {
    if (!tab->rect().contains(host->geometry()))
      faults += "the host " + Text(host->geometry()) + " is cut by its tab " +
                Text(tab->geometry()) + "\n";
    return faults;
  }
  const QWidget *viewport = area->viewport();
  const struct {
    const char *Way;
    QScrollBar *Bar;
    int Host, Shown;
  } ways[] = {
      {"wide", area->horizontalScrollBar(), host->width(), viewport->width()},
      {"high", area->verticalScrollBar(), host->height(), viewport->height()},
  };
  for (const auto &way : ways) {
    const int reached = way.Shown + (way.Bar->isVisible() ? way.Bar->maximum() : 0);
    if (reached < way.Host)
      faults += std::string("the tab shows ") + std::to_string(reached) + " pixels of a host " +
                std::to_string(way.Host) + " " + way.Way + "\n";
  }
  if (tab->width() >= least.width() && tab->height() >= least.height() &&
      (area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible()))
    faults += "a scroll bar shows in a tab " + Text(tab->geometry()) + " that holds the host whole\n";
  return faults;
}

} // namespace

// On a small and a common screen, in English and in Spanish, with the main window normal (at a
// stored place nearly as large as the screen, at 560 x 440, at its smallest size, with an app
// open or none, or at a place smaller than an app's tool panels need, with none) or maximized: an
// app opened (File > Open) where none was, the code editor's search bar (Ctrl+F) and replace bar
// (Ctrl+H) in an app's events document and in a file's, the app's Functions and files managers,
// languages, options, search and resources, the program options, the app's tab entered again and
// the app closed leave the window as it was: its place, size and state, and what it asks of the
// window manager. A page that needs more room than it has scrolls within it: an app's tab too,
// every tool panel at its size and reached by the scroll bars, which show only where the panels
// need them; and every part of the search bar can be clicked. Exit stores the normal place the
// window had.
TEST_F(UnderAWindowManager, NoBarOrPageChangesTheMainWindow) {
  Mavorin::Test::TempDir dir;
  QApplication::setQuitOnLastWindowClosed(false);
  const QString showcase = Mavorin::Test::CopySample("Showcase", dir.Path());
  const QString hello = Mavorin::Test::CopySample("Hello", dir.Path());
  Mavorin::Test::TFakeFileDialogs dialogs;
  SetFileDialogs(&dialogs);
  const std::shared_ptr<void> uninstall(nullptr, [](void *) { SetFileDialogs(nullptr); });
  const auto isOpen = [](const TAppModule *app) {
    for (const auto &open : AppsModule().AppsList())
      if (open.get() == app)
        return true;
    return false;
  };
  struct TAction {
    const char *Name;
    // Done with the app open, or none.
    std::function<void(TAppModule *)> Do;
    // What shows it was done.
    std::function<bool(TAppModule *)> Done;
    // The code editor whose search bar it shows (none: no bar).
    std::function<TCodeEditorForm *(TAppModule *)> Bar;
    // Only with an app open.
    bool OfApp = true;
    // Opens the app the rows after it act on (only where no app is open), or closes it.
    bool Opens = false;
    bool Closes = false;
  };
  // The code editor of the app's events document, and that of a new JS file.
  const auto eventsEditor = [](TAppModule *app) -> TCodeEditorForm * {
    if (app->ControlEventsModules().isEmpty())
      app->ShowControlCode(app);
    TAppCodeDocument *document = app->ControlEventsModules().value(0);
    return document ? document->findChild<TCodeEditorForm *>() : nullptr;
  };
  const auto fileEditor = [](TAppModule *) -> TCodeEditorForm * {
    for (int attempt = 0; attempt < 2; ++attempt) {
      for (const auto &document : CodeEditorsModule().EditorsList())
        if (document->CodeEditorForm()->IsFileEditor)
          return document->CodeEditorForm();
      MainHost().Action(QStringLiteral("NewJsFileAction"))->trigger();
    }
    return nullptr;
  };
  // The key pressed in the editor's text, the text holding the focus.
  const auto pressIn = [](const auto &editorOf, Qt::Key key) {
    return [editorOf, key](TAppModule *app) {
      TCodeEditorForm *editor = editorOf(app);
      ASSERT_NE(editor, nullptr);
      editor->HideSearchBar();
      TDockingUtils::BringForward(editor);
      editor->window()->activateWindow();
      editor->Editor()->setFocus();
      ASSERT_TRUE(SpinUntil([&] { return editor->Editor()->hasFocus(); }));
      QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    };
  };
  const auto barShown = [](const auto &editorOf, bool replace) {
    return [editorOf, replace](TAppModule *app) {
      TCodeEditorForm *editor = editorOf(app);
      return editor && editor->SearchPanel->isVisible() && editor->IsReplaceMode() == replace;
    };
  };
  const auto command = [](const char *id) {
    return [id](TAppModule *) {
      QAction *action = MainHost().Action(QString::fromLatin1(id));
      ASSERT_NE(action, nullptr) << id;
      action->trigger();
    };
  };
  const auto panelShown = [](const char *panel) {
    return [panel](TAppModule *app) {
      return app->DockForm() && app->DockForm()->IsDocumentPanelShowing(QString::fromLatin1(panel));
    };
  };
  const TAction actions[] = {
      {"File > Open of an app",
       [&](TAppModule *) {
         dialogs.openManyAnswers << QStringList{hello};
         MainHost().Action(QStringLiteral("OpenAction"))->trigger();
       },
       [&](TAppModule *) {
         TAppModule *app = AppsModule().CurrentApp();
         return app && QFileInfo(app->FilePath) == QFileInfo(hello) &&
                MainHost().DockSite()->currentWidget() == app->DockPanel();
       },
       {}, false, true},
      {"Ctrl+F in the events document", pressIn(eventsEditor, Qt::Key_F),
       barShown(eventsEditor, false), eventsEditor},
      {"Ctrl+H in the events document", pressIn(eventsEditor, Qt::Key_H),
       barShown(eventsEditor, true), eventsEditor},
      {"Functions manager", command("ShowAppFunctionsManagerAction"),
       panelShown("AppFunctionsDockPanel")},
      {"Files manager", command("ShowAppFilesManagerAction"), panelShown("AppFilesDockPanel")},
      {"App languages", command("AppLanguagesDockViewAction"), panelShown("AppLanguagesDockPanel")},
      {"App options", command("AppOptionsDockViewAction"), panelShown("AppOptionsDockPanel")},
      {"App search", command("AppSearchDockViewAction"), panelShown("AppSearchDockPanel")},
      {"App resources", command("AppResourcesDockViewAction"), panelShown("AppResourcesDockPanel")},
      // The app's commands act on the app in front: from here on a file's tab is.
      {"Ctrl+F in a new JS file", pressIn(fileEditor, Qt::Key_F), barShown(fileEditor, false),
       fileEditor, false},
      {"Ctrl+H in a new JS file", pressIn(fileEditor, Qt::Key_H), barShown(fileEditor, true),
       fileEditor, false},
      {"Program options", command("ProgramOptionsAction"),
       [](TAppModule *) {
         QWidget *page = MainHost().DockSite()->currentWidget();
         return page && page->objectName() == QLatin1String("ProgramOptionsDockPanel");
       },
       {}, false},
      {"The app's tab entered again",
       [](TAppModule *app) {
         MainHost().DockSite()->setCurrentWidget(app->DockPanel());
       },
       [](TAppModule *app) {
         return AppsModule().CurrentApp() == app &&
                MainHost().DockSite()->currentWidget() == app->DockPanel();
       },
       {}},
      {"The app closed", command("CloseAction"),
       [&](TAppModule *app) { return !isOpen(app); }, {}, true, false, true},
  };
  // The normal place the window is stored at: its size (none: nearly the screen), or its
  // smallest; with the app open, or none.
  const struct {
    const char *Name;
    QSize Size;
    bool Smallest;
    bool App;
  } places[] = {
      {"nearly the screen", QSize(), false, true},
      {"560 x 440", QSize(560, 440), false, true},
      {"its smallest size", QSize(), true, true},
      {"its smallest size, no app open", QSize(), true, false},
      {"420 x 400, smaller than an app's panels, no app open", QSize(420, 400), false, false},
  };
  for (const QSize &size : {QSize(800, 600), QSize(1024, 768)}) {
    StopWindowManager();
    ASSERT_NO_FATAL_FAILURE(StartWindowManager(size));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    SCOPED_TRACE(Text(area));
    for (const bool spanish : {false, true})
      for (const bool maximized : {false, true})
        for (const auto &normal : places) {
          if (maximized && normal.Smallest)
            continue;
          SCOPED_TRACE(spanish ? "es-ES" : "en-US");
          SCOPED_TRACE(maximized ? "maximized" : "normal");
          SCOPED_TRACE(normal.Name);
          Mavorin::Test::TempHome home;
          QRect place(area.topLeft() + QPoint(20, 15), area.size() - QSize(70, 80));
          if (normal.Size.isValid())
            place.setSize(normal.Size);
          {
            QDir().mkpath(Mavorin::Shared::TProgramPaths::GetUserConfigDir());
            Mavorin::Shared::TProgramConfig config;
            config.GUI.Language = spanish ? "es-ES" : "en-US";
            config.Behaviour.ShowWelcomePage = false;
            config.Behaviour.StartWithLastApp = false;
            config.Behaviour.StartWithNewApp = false;
            StorePlace(config.MainForm.Position, place, maximized ? 2 : 0);
            config.SaveToFile(Mavorin::Shared::TProgramConfig::ConfigFilePath());
          }
          {
            Mavorin::Ide::TIdeProgram program(normal.App ? QStringList{showcase} : QStringList(),
                                              Mavorin::Test::ProgramTestOptions());
            ASSERT_EQ(program.Start(), -1);
            Mavorin::Ide::TMvIdeMainForm *form = program.MainForm();
            TAppModule *app = nullptr;
            if (normal.App) {
              ASSERT_TRUE(SpinUntil([] { return AppsModule().CurrentApp() != nullptr; }));
              app = AppsModule().CurrentApp();
            }
            ASSERT_TRUE(SpinUntil(
                [&] {
                  if (form->geometry().top() <= DrawnFrame(*form).top())
                    return false;
                  return maximized ? InState(*form, Qt::WindowMaximized)
                                   : DrawnFrame(*form).topLeft() == place.topLeft() &&
                                         form->size() == place.size();
                }))
                << "opened at " << Text(DrawnFrame(*form));
            ASSERT_TRUE(WindowManagerCaughtUp(*form));
            if (normal.Smallest) {
              // Made as small as it goes, as the user makes it.
              form->resize(1, 1);
              ASSERT_TRUE(SpinUntil([&] { return form->size() == form->minimumSize(); }))
                  << Text(form->geometry()) << ", its minimum "
                  << form->minimumSize().width() << "x" << form->minimumSize().height();
              ASSERT_TRUE(WindowManagerCaughtUp(*form));
              place = QRect(DrawnFrame(*form).topLeft(), form->size());
            }
            const QRect opened = DrawnFrame(*form);
            ASSERT_TRUE(area.contains(opened)) << Text(opened);
            const QSize asked = form->minimumSizeHint();
            for (const TAction &action : actions) {
              if ((action.OfApp && !app) || (action.Opens && app))
                continue;
              SCOPED_TRACE(action.Name);
              action.Do(app);
              ASSERT_TRUE(SpinUntil([&] { return action.Done(app); }));
              if (action.Opens)
                app = AppsModule().CurrentApp();
              if (action.Closes)
                app = nullptr;
              ASSERT_TRUE(WindowManagerCaughtUp(*form));
              // The window asks the window manager for what it asked before, and is where it
              // was, at its size, in its state.
              EXPECT_EQ(form->minimumSizeHint().width(), asked.width());
              EXPECT_EQ(form->minimumSizeHint().height(), asked.height());
              EXPECT_EQ(form->isMaximized(), maximized);
              EXPECT_EQ(Text(DrawnFrame(*form)), Text(opened));
              // The page shown has the room it asks for (what it holds beyond that scrolls).
              QTabWidget *site = MainHost().DockSite();
              QWidget *page = site->currentWidget();
              if (app && page == app->DockPanel()) {
                EXPECT_EQ(AppTabFaults(*app), "");
                page = app->DockForm()->AppDockSite()->currentWidget();
              }
              ASSERT_NE(page, nullptr);
              EXPECT_GE(page->width(), page->minimumSizeHint().width())
                  << page->objectName().toStdString();
              EXPECT_GE(page->height(), page->minimumSizeHint().height())
                  << page->objectName().toStdString();
              if (action.Bar) {
                TCodeEditorForm *editor = action.Bar(app);
                if (QScrollArea *area = AppTabArea(editor)) {
                  // In an app's tab smaller than its panels, the text the keys go to is scrolled
                  // into view.
                  QWidget *focus = QApplication::focusWidget();
                  ASSERT_NE(focus, nullptr);
                  const QRect shown(focus->mapTo(area->viewport(), QPoint(0, 0)), focus->size());
                  EXPECT_TRUE(area->viewport()->rect().contains(shown))
                      << focus->objectName().toStdString() << " " << Text(shown) << " out of "
                      << Text(area->viewport()->rect());
                }
                EXPECT_EQ(SearchBarFaults(*editor), "");
              }
            }
            ASSERT_TRUE(form->close());
          }
          Mavorin::Shared::TProgramConfig stored;
          stored.LoadFromFile(Mavorin::Shared::TProgramConfig::ConfigFilePath());
          EXPECT_EQ(Text(StoredPlace(stored.MainForm.Position)), Text(place));
          EXPECT_EQ(stored.MainForm.Position.State, maximized ? 2 : 0);
        }
  }
  // The window manager's last word on the screen's available area outlives it: the whole screen
  // again for the tests that follow.
  StopWindowManager();
  ASSERT_NO_FATAL_FAILURE(StartWindowManager(QGuiApplication::primaryScreen()->geometry().size()));
  EXPECT_TRUE(messages_.Shown.isEmpty());
}

// Every dialog with a stored place, opened over a maximized window on a small screen (whose frame
// has no borders, a narrower one than a dialog's): within the screen with its own frame, its rows
// and buttons in view, and the place it stores within the screen too. Over a window maximized
// since it opened, and over one that was normal before.
TEST_F(UnderAWindowManager, ADialogOverAMaximizedWindowOpensWithinTheScreenFrameAndAll) {
  Mavorin::Test::TempHome home;
  Mavorin::Test::TempDir dir;
  const Mavorin::Test::TSilentUpdateServer server;
  StopWindowManager();
  ASSERT_NO_FATAL_FAILURE(StartWindowManager(QSize(800, 600)));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  for (const bool normalBefore : {false, true}) {
    SCOPED_TRACE(normalBefore ? "normal before" : "maximized since it opened");
    // The program's main window follows its normal place (and frame).
    QWidget owner;
    TNormalPlace::Of(&owner);
    owner.setGeometry(area.adjusted(40, 40, -40, -40));
    if (normalBefore) {
      owner.show();
      ASSERT_TRUE(SpinUntil(
          [&] { return owner.geometry().top() > DrawnFrame(owner).top(); }));
      owner.setWindowState(Qt::WindowMaximized);
    } else {
      owner.showMaximized();
    }
    ASSERT_TRUE(SpinUntil([&] { return InState(owner, Qt::WindowMaximized); }));
    ASSERT_TRUE(WindowManagerCaughtUp(owner));
    for (const TPlacedDialog &d : PlacedDialogs(dir.Path()))
      for (const Mavorin::Test::TDialogPlaceCase &place : Mavorin::Test::kDialogPlaces) {
        SCOPED_TRACE(d.Name);
        SCOPED_TRACE(place.Name);
        Mavorin::Test::CheckDialogOnScreen(d, place, owner, area, SettleDialog);
      }
  }
  StopWindowManager();
  ASSERT_NO_FATAL_FAILURE(StartWindowManager(QGuiApplication::primaryScreen()->geometry().size()));
  EXPECT_TRUE(messages_.Shown.isEmpty());
}

// A page larger than the screen asks the main window for no room at all; should a panel of the
// window's own (the Messages panel) ask for more room than the screen holds, the main window asks
// the window manager for no more than the screen: maximized, it keeps its state and its normal
// place; normal, it grows no larger than the screen and stays on it, frame and all.
TEST_F(UnderAWindowManager, APageLargerThanTheScreenLeavesTheMainWindowWithinIt) {
  Mavorin::Test::TempHome home;
  StopWindowManager();
  ASSERT_NO_FATAL_FAILURE(StartWindowManager(QSize(800, 600)));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect place(area.topLeft() + QPoint(20, 15), area.size() - QSize(70, 80));
  for (const bool maximized : {false, true}) {
    SCOPED_TRACE(maximized ? "maximized" : "normal");
    StorePlace(ProgramConfig().MainForm.Position, place, maximized ? 2 : 0);
    {
      Mavorin::Ide::TMvIdeMainForm form;
      form.LoadFormPosition();
      form.show();
      ASSERT_TRUE(SpinUntil(
          [&] {
            return form.geometry().top() > DrawnFrame(form).top() &&
                   (maximized ? InState(form, Qt::WindowMaximized)
                              : DrawnFrame(form).topLeft() == place.topLeft());
          }));
      ASSERT_TRUE(WindowManagerCaughtUp(form));
      const QRect opened = DrawnFrame(form);
      const QSize asked = form.minimumSizeHint();
      auto *page = new QWidget;
      page->setObjectName(QStringLiteral("LargePage"));
      page->setMinimumSize(area.size() * 2);
      form.DockSite()->addTab(page, QStringLiteral("Large"));
      ASSERT_TRUE(WindowManagerCaughtUp(form));
      EXPECT_EQ(form.minimumSizeHint().width(), asked.width());
      EXPECT_EQ(form.minimumSizeHint().height(), asked.height());
      EXPECT_EQ(Text(DrawnFrame(form)), Text(opened));
      form.MessagesDockPanel()->widget()->setMinimumSize(area.size() * 2);
      ASSERT_TRUE(WindowManagerCaughtUp(form));
      const QSize room = area.size().shrunkBy(FrameOf(form));
      ASSERT_GT(form.minimumSizeHint().width(), room.width()) << "the panel asks for no more";
      EXPECT_LE(form.minimumWidth(), room.width());
      EXPECT_LE(form.minimumHeight(), room.height());
      EXPECT_EQ(form.isMaximized(), maximized);
      if (maximized) {
        EXPECT_EQ(Text(DrawnFrame(form)), Text(opened));
      } else {
        EXPECT_TRUE(SpinUntil([&] { return area.contains(DrawnFrame(form)); }))
            << Text(DrawnFrame(form));
      }
      form.SaveFormPosition();
    }
    if (maximized) {
      EXPECT_EQ(Text(StoredPlace(ProgramConfig().MainForm.Position)), Text(place));
    } else {
      EXPECT_TRUE(area.contains(StoredPlace(ProgramConfig().MainForm.Position)))
          << Text(StoredPlace(ProgramConfig().MainForm.Position));
    }
    EXPECT_EQ(ProgramConfig().MainForm.Position.State, maximized ? 2 : 0);
  }
  StopWindowManager();
  ASSERT_NO_FATAL_FAILURE(StartWindowManager(QGuiApplication::primaryScreen()->geometry().size()));
}

#else

TEST_F(UnderAWindowManager, NoBarOrPageChangesTheMainWindow) {
  MAVORIN_SKIP_WITHOUT_TOOL("libxcb's headers, through which the test asks the window manager");
}

TEST_F(UnderAWindowManager, APageLargerThanTheScreenLeavesTheMainWindowWithinIt) {
  MAVORIN_SKIP_WITHOUT_TOOL("libxcb's headers, through which the test asks the window manager");
}

TEST_F(UnderAWindowManager, ADialogOverAMaximizedWindowOpensWithinTheScreenFrameAndAll) {
  MAVORIN_SKIP_WITHOUT_TOOL("libxcb's headers, through which the test asks the window manager");
}

#endif
