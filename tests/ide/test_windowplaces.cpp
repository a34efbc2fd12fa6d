// Windows whose stored place lies off the screen or is larger than it (stored on a larger screen,
// edited by hand) open within the screen's available area, without a window manager to move
// them: the main window, a dialog and a floated panel. And each of them stores its normal place
// whatever state it is in when it closes.
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documentsfixture.h"
#include "designer/panels/appmaindockform.h"
#include "designer/services/ideservices.h"
#include "ide/keystoretoolform.h"
#include "ide/mainform.h"
#include "ide/placedwindows.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace Mavorin::Designtime;
using namespace Mavorin::Ide;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TFormPosition;

namespace {

class WindowPlaces : public ::testing::Test {
protected:
  void SetUp() override {
    Mavorin::Shared::TProgramPaths::SetProgramDir(Mavorin::Test::BinDir());
    SetMessageService(&messages);
    area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_FALSE(area.isEmpty());
  }
  void TearDown() override {
    SetMessageService(nullptr);
    Mavorin::Shared::TProgramPaths::SetProgramDir(QString());
  }
  // The window system has framed what was shown (the offscreen one draws a thin frame too).
  static void Settle() {
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
  }
  static void Store(TFormPosition &position, const QRect &place) {
    Mavorin::Test::StorePlace(position, place);
  }
  static QRect Stored(const TFormPosition &position) {
    return Mavorin::Test::StoredPlace(position);
  }
  // Stores an arrangement with the Messages panel floated at `place` (the inside's rectangle), then
  // put in `state`.
  static void StoreFloatedMessages(const QRect &place, Qt::WindowStates state = Qt::WindowNoState) {
    TMvIdeMainForm form;
    form.show();
    QDockWidget *dock = form.MessagesDockPanel();
    dock->setFloating(true);
    dock->setGeometry(place);
    Settle();
    if (state != Qt::WindowNoState) {
      dock->setWindowState(state);
      Settle();
    }
    ASSERT_TRUE(form.SaveLayout());
  }
  static std::string Text(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
        .toStdString();
  }

  Mavorin::Test::TempHome home;
  TScriptedMessages messages;
  QRect area;
};

} // namespace

TEST_F(WindowPlaces, StoredPlacesOffOrLargerThanTheScreenOpenWithinIt) {
  const QSize larger = area.size() * 2 + QSize(200, 200); // 3000 x 2000 on a 1400 x 900 screen
  const struct {
    const char *Name;
    QRect Stored;
  } places[] = {
      {"larger than the screen", QRect(QPoint(0, 0), larger)},
      {"larger and off to the right", QRect(QPoint(area.right() - 100, 40), larger)},
      {"far off", QRect(5000, 5000, 500, 300)},
      {"above and left", QRect(-2000, -900, 500, 300)},
  };
  for (const auto &place : places) {
    SCOPED_TRACE(place.Name);
    {
      Store(ProgramConfig().MainForm.Position, place.Stored);
      TMvIdeMainForm form;
      form.LoadFormPosition();
      form.show();
      Settle();
      EXPECT_TRUE(area.contains(form.frameGeometry())) << Text(form.frameGeometry());
    }
    {
      Store(ProgramConfig().KeyStoreToolForm.Position, place.Stored);
      TKeyStoreToolForm dialog;
      dialog.show();
      Settle();
      EXPECT_TRUE(area.contains(dialog.frameGeometry())) << Text(dialog.frameGeometry());
      const QRect ok(dialog.OkButton->mapToGlobal(QPoint(0, 0)), dialog.OkButton->size());
      EXPECT_TRUE(area.contains(ok)) << "OK off the screen at " << Text(ok);
      // Closing it stores the place it was seen at.
      dialog.reject();
      const TFormPosition &stored = ProgramConfig().KeyStoreToolForm.Position;
      EXPECT_TRUE(area.contains(QRect(stored.Left, stored.Top, stored.Width, stored.Height)));
    }
  }

  // A place within the screen stays as stored.
  const QRect within(area.topLeft() + QPoint(10, 20), QSize(500, 400));
  Store(ProgramConfig().MainForm.Position, within);
  TMvIdeMainForm form;
  form.LoadFormPosition();
  form.show();
  Settle();
  EXPECT_EQ(form.frameGeometry().topLeft(), within.topLeft()) << Text(form.frameGeometry());
  EXPECT_EQ(form.size(), within.size());
}

// A dialog whose rows need more height than the screen has (a small screen) opens within the
// screen's available area, frame, buttons and all, wherever it was stored or when never stored;
// the place stored as it closes is that place, and it opens there again.
TEST_F(WindowPlaces, ADialogTallerThanTheScreenOpensWithinItButtonsAndAll) {
  const struct {
    const char *Name;
    QRect Stored; // none: never stored
  } places[] = {
      {"never stored", QRect()},
      {"stored within the screen", QRect(area.topLeft() + QPoint(60, 20), QSize(590, 680))},
      {"stored larger than the screen", QRect(area.topLeft(), area.size() * 2)},
  };
  // Opened alone, and over a window (as the program opens it, over the main window).
  QWidget owner;
  owner.setGeometry(area.adjusted(40, 40, -40, -40));
  owner.show();
  Settle();
  for (const auto &place : places)
    for (QWidget *over : {static_cast<QWidget *>(nullptr), &owner}) {
      SCOPED_TRACE(place.Name);
      SCOPED_TRACE(over ? "over a window" : "alone");
      TFormPosition &position = ProgramConfig().KeyStoreToolForm.Position;
      Store(position, place.Stored);
      for (int open = 1; open <= 2; ++open) {
        SCOPED_TRACE(open);
        TKeyStoreToolForm dialog(over);
        // Rows that need the screen's whole height, above the buttons.
        auto *rows = new QWidget(&dialog);
        rows->setMinimumHeight(area.height());
        ASSERT_NE(dialog.Body, nullptr);
        auto *layout = qobject_cast<QBoxLayout *>(dialog.Body->widget()->layout());
        ASSERT_NE(layout, nullptr);
        layout->insertWidget(0, rows);
        ASSERT_GT(dialog.minimumSizeHint().height(), area.height());
        dialog.show();
        Settle();
        EXPECT_TRUE(area.contains(dialog.frameGeometry())) << Text(dialog.frameGeometry());
        for (QPushButton *button : {dialog.HelpButton, dialog.OkButton, dialog.CancelButton}) {
          const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
          EXPECT_TRUE(area.contains(shown))
              << button->text().toStdString() << " at " << Text(shown);
          EXPECT_GE(button->height(), button->minimumSizeHint().height());
        }
        const QRect seen(dialog.frameGeometry().topLeft(), dialog.size());
        dialog.reject();
        EXPECT_EQ(Stored(position), seen) << Text(Stored(position));
      }
    }
}

// Every dialog with a stored place, on a small, a common and a large screen, in English and in
// Spanish (longer texts), from every place it can open from: within the screen, frame and all, its
// Help / OK / Cancel row in view and every row at its own size; on a screen too small for its rows
// (the Key Store's on 800 x 600) its rows scroll rather than being squeezed. Where it fits it has
// the size and corner it was stored at and shows no scroll bar.
TEST_F(WindowPlaces, EveryDialogShowsItsRowsAndButtonsOnEveryScreen) {
  Mavorin::Test::TempDir dir;
  const Mavorin::Test::TSilentUpdateServer server;
  for (const QSize &size : Mavorin::Test::kScreenSizes) {
    QScreen *screen = nullptr;
    for (QScreen *s : QGuiApplication::screens())
      if (s->availableGeometry().size() == size)
        screen = s;
    ASSERT_NE(screen, nullptr) << "no screen of " << size.width() << " x " << size.height()
                               << ": the program runs on the screens of tests/ide/screens.json "
                                  "(QT_QPA_PLATFORM=offscreen:configfile=...), as ctest runs it";
    const QRect area = screen->availableGeometry();
    SCOPED_TRACE(Text(area));
    // The program opens its dialogs over the main window.
    QWidget owner;
    owner.setGeometry(area.adjusted(40, 40, -40, -40));
    owner.show();
    Settle();
    for (const bool spanish : {false, true}) {
      SCOPED_TRACE(spanish ? "es-ES" : "en-US");
      std::unique_ptr<Mavorin::Test::TSpanishInterface> es;
      if (spanish)
        es = std::make_unique<Mavorin::Test::TSpanishInterface>();
      for (const Mavorin::Test::TPlacedDialog &d : Mavorin::Test::PlacedDialogs(dir.Path()))
        for (const Mavorin::Test::TDialogPlaceCase &place : Mavorin::Test::kDialogPlaces) {
          SCOPED_TRACE(d.Name);
          SCOPED_TRACE(place.Name);
          Mavorin::Test::CheckDialogOnScreen(d, place, owner, area,
                                             [](QWidget &, const std::function<bool()> &) { Settle(); });
        }
    }
  }
  EXPECT_TRUE(messages.Shown.isEmpty());
}

// The Key Store dialog on a small screen, its rows scrolling (more of them, made taller than the
// screen by a filler between its groups): Tab goes through its fields in the order it always did,
// each field it reaches scrolled into view, a field given the focus is scrolled into view, and
// Enter in a field is OK (which checks what was typed: an empty key store path is warned about and
// takes the focus, scrolled into view again).
TEST_F(WindowPlaces, TabAndEnterInAScrollingDialog) {
  QScreen *small = nullptr;
  for (QScreen *s : QGuiApplication::screens())
    if (s->availableGeometry().size() == QSize(800, 600))
      small = s;
  ASSERT_NE(small, nullptr) << "the program runs on the screens of tests/ide/screens.json";
  const QRect smallArea = small->availableGeometry();
  QWidget owner;
  owner.setGeometry(smallArea.adjusted(40, 40, -40, -40));
  owner.show();
  Settle();
  Store(ProgramConfig().KeyStoreToolForm.Position, QRect());
  TKeyStoreToolForm dialog(&owner);
  // Whether `w` is seen whole in the body (one outside the body is).
  const auto inView = [&](QWidget *w) {
    if (!dialog.Body->isAncestorOf(w))
      return true;
    const QRect shown(w->mapTo(dialog.Body->viewport(), QPoint(0, 0)), w->size());
    return dialog.Body->viewport()->rect().contains(shown);
  };
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, Mavorin::Test::kHangGuardMs));
  Settle();
  ASSERT_NE(dialog.Body, nullptr);
  auto *rows = qobject_cast<QBoxLayout *>(dialog.Body->widget()->layout());
  ASSERT_NE(rows, nullptr);
  auto *filler = new QWidget(&dialog);
  filler->setMinimumHeight(smallArea.height() / 2);
  rows->insertWidget(2, filler);
  Settle();
  ASSERT_TRUE(dialog.Body->verticalScrollBar()->isVisible()) << "the rows do not scroll here";
  ASSERT_FALSE(inView(dialog.KeyAliasEdit));
  dialog.KeytoolPathEdit->setText(QCoreApplication::applicationFilePath());
  dialog.KeyStorePathEdit->clear();

  // The named widget that has the focus (a spin box's own line edit is the spin box).
  const auto focused = [] {
    QWidget *w = QApplication::focusWidget();
    while (w && w->objectName().isEmpty())
      w = w->parentWidget();
    return w;
  };
  const QStringList order = {"KeytoolPathEdit",
                             "KeytoolPathButton",
                             "KeyStorePathEdit",
                             "KeyStorePathButton",
                             "KeyStorePassword1Edit",
                             "KeyStorePassword2Edit",
                             "KeyAliasEdit",
                             "KeyPassword1Edit",
                             "KeyPassword2Edit",
                             "KeyValidityEdit",
                             "KeyFirstLastNameEdit",
                             "KeyOrgUnitEdit",
                             "KeyOrganizationEdit",
                             "KeyCityEdit",
                             "KeyStateEdit",
                             "KeyCountryEdit",
                             "HelpButton",
                             "OkButton",
                             "CancelButton",
                             "KeytoolPathEdit"};
  ASSERT_EQ(focused(), dialog.KeytoolPathEdit);
  QStringList reached = {focused()->objectName()};
  for (int i = 1; i < order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *w = focused();
    ASSERT_NE(w, nullptr);
    reached << w->objectName();
    EXPECT_TRUE(inView(w)) << w->objectName().toStdString() << " out of view";
  }
  EXPECT_EQ(reached, order);

  // Enter in the last field, at the foot of the rows.
  dialog.KeyCountryEdit->setFocus();
  Settle();
  ASSERT_TRUE(inView(dialog.KeyCountryEdit));
  ASSERT_GT(dialog.Body->verticalScrollBar()->value(), 0);
  QTest::keyClick(dialog.KeyCountryEdit, Qt::Key_Return);
  Settle();
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(focused(), dialog.KeyStorePathEdit);
  EXPECT_TRUE(inView(dialog.KeyStorePathEdit));
  EXPECT_TRUE(dialog.isVisible());
  dialog.reject();
}

// A program panel floated off the screen in the stored arrangement comes back within it.
TEST_F(WindowPlaces, AFloatedPanelStoredOffTheScreenOpensWithinIt) {
  ASSERT_NO_FATAL_FAILURE(StoreFloatedMessages(QRect(5000, 5000, 400, 200)));
  TMvIdeMainForm form;
  form.show();
  ASSERT_TRUE(form.LoadLayout());
  Settle();
  QDockWidget *messagesDock = form.MessagesDockPanel();
  ASSERT_TRUE(messagesDock->isFloating());
  EXPECT_TRUE(area.contains(messagesDock->frameGeometry())) << Text(messagesDock->frameGeometry());
}

using Mavorin::Test::kWindowStates;
using Mavorin::Test::PlacedKinds;
using Mavorin::Test::TPlacedKind;
using Mavorin::Test::TStateCase;

// Whatever state a window is in when it closes, what is stored is its normal place (the frame's
// corner and the inside's size), and for a floated panel the inside of its normal place: none of
// them comes back at the maximized or full-screen size, or a frame's width off its place.
TEST_F(WindowPlaces, EachWindowStoresItsNormalPlaceWhateverItsState) {
  // Tall enough for the dialog's rows at that width.
  const QRect place(area.topLeft() + QPoint(40, 30),
                    QSize(area.width() * 3 / 4, area.height() - 80));
  const QRect floated(area.topLeft() + QPoint(70, 90), QSize(300, 200));
  for (const TStateCase &c : kWindowStates) {
    SCOPED_TRACE(c.Name);
    for (const TPlacedKind &kind : PlacedKinds()) {
      SCOPED_TRACE(kind.Name);
      Store(*kind.Position, place);
      std::unique_ptr<QWidget> window = kind.Open();
      Settle();
      ASSERT_EQ(QRect(window->frameGeometry().topLeft(), window->size()), place)
          << Text(window->frameGeometry());
      window->setWindowState(c.State);
      Settle();
      kind.Close(*window);
      EXPECT_EQ(Stored(*kind.Position), place) << Text(Stored(*kind.Position));
      EXPECT_EQ(kind.Position->State, c.Stored);
    }
    {
      SCOPED_TRACE("floated panel");
      ASSERT_NO_FATAL_FAILURE(StoreFloatedMessages(floated, c.State));
      TMvIdeMainForm form;
      form.show();
      ASSERT_TRUE(form.LoadLayout());
      Settle();
      QDockWidget *dock = form.MessagesDockPanel();
      ASSERT_TRUE(dock->isFloating());
      EXPECT_EQ(dock->geometry(), floated) << Text(dock->geometry());
    }
  }
}

// A window stored maximized opens maximized, over the screen's available area, and keeps the
// normal place stored with it: closed at once it stores the same again, start after start, and
// made normal it goes there.
TEST_F(WindowPlaces, AWindowStoredMaximizedKeepsItsNormalPlace) {
  // Tall enough for the dialog's rows at that width.
  const QRect place(area.topLeft() + QPoint(40, 30),
                    QSize(area.width() * 3 / 4, area.height() - 80));
  for (const TPlacedKind &kind : PlacedKinds()) {
    SCOPED_TRACE(kind.Name);
    Store(*kind.Position, place);
    kind.Position->State = 2;
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE(start);
      std::unique_ptr<QWidget> window = kind.Open();
      Settle();
      EXPECT_TRUE(window->isMaximized());
      EXPECT_EQ(window->frameGeometry(), area) << Text(window->frameGeometry());
      kind.Close(*window);
      EXPECT_EQ(Stored(*kind.Position), place) << Text(Stored(*kind.Position));
      EXPECT_EQ(kind.Position->State, 2);
    }
    std::unique_ptr<QWidget> window = kind.Open();
    Settle();
    window->showNormal();
    Settle();
    EXPECT_EQ(QRect(window->frameGeometry().topLeft(), window->size()), place)
        << Text(window->frameGeometry());
  }
}

// A panel floated at a place larger than the screen (stored on a larger one) opens within the
// screen at its default floated size: usable whatever it holds as it opens (an app's inspectors
// show no object yet), over a part of the main window only, and at that size again when docked
// and floated anew; at every start. Every panel of the program's arrangement and of an app's.
TEST_F(WindowPlaces, AFloatedPanelStoredLargerThanTheScreenOpensAtAUsableSize) {
  const QRect larger(area.topLeft(), area.size() * 2);
  const auto expectUsable = [&](QDockWidget *dock, const QWidget &main) {
    ASSERT_TRUE(dock->isFloating());
    EXPECT_TRUE(dock->isVisible());
    const QRect panel = dock->frameGeometry();
    EXPECT_TRUE(area.contains(panel)) << Text(panel);
    EXPECT_GE(dock->width(), area.width() / 4) << Text(panel);
    EXPECT_GE(dock->height(), area.height() / 4) << Text(panel);
    EXPECT_LE(dock->width(), std::max(area.width() / 2, dock->minimumSizeHint().width()));
    EXPECT_LE(dock->height(), std::max(area.height() / 2, dock->minimumSizeHint().height()));
    EXPECT_FALSE(panel.contains(main.frameGeometry()))
        << "the panel " << Text(panel) << " hides the main window " << Text(main.frameGeometry());
    const QRect floated = dock->geometry();
    dock->setFloating(false);
    Settle();
    dock->setFloating(true);
    Settle();
    EXPECT_EQ(dock->geometry(), floated) << "floated again at " << Text(dock->geometry());
  };

  {
    SCOPED_TRACE("the program's Messages panel");
    ASSERT_NO_FATAL_FAILURE(StoreFloatedMessages(larger));
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE(start);
      TMvIdeMainForm form;
      form.LoadFormPosition();
      form.show();
      ASSERT_TRUE(form.LoadLayout());
      Settle();
      ASSERT_NO_FATAL_FAILURE(expectUsable(form.MessagesDockPanel(), form));
      ASSERT_TRUE(form.SaveLayout());
    }
  }

  TMvIdeMainForm form;
  SetMainHost(&form);
  form.LoadFormPosition();
  form.show();
  for (const QString &name : TAppMainDockForm::ToolPanelNames()) {
    SCOPED_TRACE(name.toStdString());
    {
      TAppModule *app = AppsModule().CreateApp(360, 640);
      Settle();
      QDockWidget *dock = TAppMainDockForm::Of(app)->ToolPanel(name);
      dock->setFloating(true);
      dock->setGeometry(larger);
      Settle();
      ASSERT_TRUE(app->Close()); // the arrangement is stored as the app closes
    }
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE(start);
      TAppModule *app = AppsModule().CreateApp(360, 640);
      Settle();
      ASSERT_NO_FATAL_FAILURE(expectUsable(TAppMainDockForm::Of(app)->ToolPanel(name), form));
      ASSERT_TRUE(app->Close());
    }
    ASSERT_TRUE(QFile::remove(TAppMainDockForm::LayoutFilePath())); // the built-in arrangement
  }
  FreeAppsModule();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  SetMainHost(nullptr);
}

// Several panels floated at places that do not fit the screen (the program's Messages and three of
// an app's panels): larger than the screen (stored on a larger one), or off the screen and smaller
// than it, a few pixels apart (stored at the corner of a larger one). Each comes at a place of its
// own within the screen, cascading, so that none hides another whole and each shows its title.
TEST_F(WindowPlaces, FloatedPanelsStoredOutOfTheScreenCanEachBeSeen) {
  const QStringList appPanels = {"AppViewsListDockPanel", "AppDialogsListDockPanel",
                                 "AppControlPropsDockPanel"};
  const struct {
    const char *Name;
    // The place the n-th panel was stored at.
    std::function<QRect(int)> Stored;
  } cases[] = {
      {"larger than the screen", [&](int) { return QRect(area.topLeft(), area.size() * 2); }},
      {"off the screen, smaller than it",
       [&](int n) {
         return QRect(area.bottomRight() + QPoint(300 + 8 * n, 200), QSize(260, 200));
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_NO_FATAL_FAILURE(StoreFloatedMessages(c.Stored(0)));
    {
      TMvIdeMainForm form;
      SetMainHost(&form);
      form.show();
      TAppModule *app = AppsModule().CreateApp(360, 640);
      Settle();
      for (int i = 0; i < appPanels.size(); ++i) {
        QDockWidget *dock = TAppMainDockForm::Of(app)->ToolPanel(appPanels[i]);
        dock->setFloating(true);
        dock->setGeometry(c.Stored(i + 1));
      }
      Settle();
      ASSERT_TRUE(app->Close()); // the arrangement is stored as the app closes
      FreeAppsModule();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      SetMainHost(nullptr);
    }
    TMvIdeMainForm form;
    SetMainHost(&form);
    form.LoadFormPosition();
    form.show();
    ASSERT_TRUE(form.LoadLayout());
    TAppModule *app = AppsModule().CreateApp(360, 640);
    Settle();
    QList<QDockWidget *> docks = {form.MessagesDockPanel()};
    for (const QString &name : appPanels)
      docks << TAppMainDockForm::Of(app)->ToolPanel(name);
    for (int i = 0; i < docks.size(); ++i) {
      SCOPED_TRACE(docks[i]->objectName().toStdString());
      ASSERT_TRUE(docks[i]->isFloating());
      EXPECT_TRUE(docks[i]->isVisible());
      const QRect frame = docks[i]->frameGeometry();
      EXPECT_TRUE(area.contains(frame)) << Text(frame);
      // A title bar apart from every other one, at least.
      for (int j = 0; j < i; ++j) {
        const QPoint d = frame.topLeft() - docks[j]->frameGeometry().topLeft();
        EXPECT_TRUE(std::abs(d.x()) >= 20 || std::abs(d.y()) >= 20)
            << Text(frame) << " over " << docks[j]->objectName().toStdString() << " at "
            << Text(docks[j]->frameGeometry());
      }
    }
    ASSERT_TRUE(app->Close());
    FreeAppsModule();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetMainHost(nullptr);
    ASSERT_TRUE(QFile::remove(TAppMainDockForm::LayoutFilePath())); // the built-in arrangement
  }
}

// An app's panels come back as its last app left them: each docked panel at the place and size it
// had in its tab (an uneven split too), a floated one where it floated, app after app; and the
// tab shows them without a scroll bar where they fit, as before the tab scrolled.
TEST_F(WindowPlaces, AnAppsPanelsComeBackAsTheyWereLeft) {
  TMvIdeMainForm form;
  SetMainHost(&form);
  form.setGeometry(QRect(area.topLeft() + QPoint(20, 40), QSize(760, 570)));
  form.show();
  Settle();
  const QString floated = QStringLiteral("AppViewsListDockPanel");
  // Every tool panel's place: within its host while docked, on the screen while floated.
  const auto places = [](TAppModule *app) {
    std::map<std::string, std::string> found;
    TAppMainDockForm *host = TAppMainDockForm::Of(app);
    for (const QString &name : TAppMainDockForm::ToolPanelNames()) {
      QDockWidget *dock = host->ToolPanel(name);
      found[name.toStdString()] =
          (dock->isFloating() ? "floated at " : "docked at ") + Text(dock->geometry());
    }
    return found;
  };
  const auto noScrollBar = [](TAppModule *app) {
    const auto *area =
        app->DockPanel()->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
    return !area || (!area->horizontalScrollBar()->isVisible() &&
                     !area->verticalScrollBar()->isVisible());
  };
  std::map<std::string, std::string> left;
  {
    TAppModule *app = AppsModule().CreateApp(360, 640);
    Settle();
    TAppMainDockForm *host = TAppMainDockForm::Of(app);
    QDockWidget *views = host->ToolPanel(floated);
    views->setFloating(true);
    views->setGeometry(QRect(area.topLeft() + QPoint(400, 300), QSize(160, 170)));
    host->resizeDocks({host->ToolPanel(QStringLiteral("AppControlPropsDockPanel")),
                       host->ToolPanel(QStringLiteral("AppControlStyleDockPanel"))},
                      {90, 200}, Qt::Vertical);
    Settle();
    left = places(app);
    EXPECT_TRUE(noScrollBar(app));
    ASSERT_TRUE(app->Close()); // the arrangement is stored as the app closes
  }
  for (int again = 1; again <= 2; ++again) {
    SCOPED_TRACE(again);
    TAppModule *app = AppsModule().CreateApp(360, 640);
    Settle();
    EXPECT_EQ(places(app), left);
    EXPECT_TRUE(noScrollBar(app));
    ASSERT_TRUE(app->Close());
  }
  FreeAppsModule();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  SetMainHost(nullptr);
}
