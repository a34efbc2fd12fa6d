// Windows whose stored place lies off the screen or is larger than it (stored on a larger screen,
// edited by hand) open within the screen's available area, without a window manager to move
// them: the main window, a dialog and a floated panel.
#include "designer/services/ideservices.h"
#include "ide/keystoretoolform.h"
#include "ide/mainform.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDockWidget>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <memory>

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
    position.Left = place.left();
    position.Top = place.top();
    position.Width = place.width();
    position.Height = place.height();
    position.State = 0;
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
  const QRect within(area.topLeft() + QPoint(10, 20), QSize(400, 300));
  Store(ProgramConfig().MainForm.Position, within);
  TMvIdeMainForm form;
  form.LoadFormPosition();
  form.show();
  Settle();
  EXPECT_EQ(form.frameGeometry().topLeft(), within.topLeft()) << Text(form.frameGeometry());
  EXPECT_EQ(form.size(), within.size());
}

// A program panel floated off the screen in the stored arrangement comes back within it.
TEST_F(WindowPlaces, AFloatedPanelStoredOffTheScreenOpensWithinIt) {
  {
    TMvIdeMainForm form;
    form.show();
    QDockWidget *messagesDock = form.MessagesDockPanel();
    messagesDock->setFloating(true);
    messagesDock->setGeometry(5000, 5000, 400, 200);
    Settle();
    ASSERT_TRUE(form.SaveLayout());
  }
  TMvIdeMainForm form;
  form.show();
  ASSERT_TRUE(form.LoadLayout());
  Settle();
  QDockWidget *messagesDock = form.MessagesDockPanel();
  ASSERT_TRUE(messagesDock->isFloating());
  EXPECT_TRUE(area.contains(messagesDock->frameGeometry())) << Text(messagesDock->frameGeometry());
}
