// The "Compile" progress window (it shares its base with the "Open app" window).
#include "designer/progress/appcompileprogressform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;

TEST(AppCompileProgressForm, ShowsStatusAndCancelsOnce) {
  QWidget main;
  main.setGeometry(100, 100, 900, 700);
  main.show();
  TAppCompileProgressForm form(&main);
  int requests = 0;
  QObject::connect(&form, &TProgressFormBase::CancelRequested, [&] { ++requests; });
  EXPECT_EQ(form.objectName(), "AppCompileProgressForm");
  EXPECT_EQ(form.windowTitle(), "Compile");
  EXPECT_EQ(form.ProgressLabel->text(), "Compile app...");
  EXPECT_EQ(form.CancelButton->text(), "Cancel");
  EXPECT_EQ(form.ProgressBar->maximum(), 0); // running bar
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);

  form.setWindowTitle("Compile Hello");
  form.ShowCentred();
  EXPECT_TRUE(form.isVisible());
  form.SetStatusText("Generating views...");
  EXPECT_EQ(form.ProgressLabel->text(), "Generating views...");
  form.SetStatusText(QString(400, QLatin1Char('x')));
  EXPECT_LE(form.ProgressLabel->sizeHint().width(), form.width()) << "long texts are cut";

  form.reject();
  QCloseEvent close;
  QApplication::sendEvent(&form, &close);
  EXPECT_TRUE(form.isVisible()) << "only Cancel or the end of the compile closes it";

  form.CancelButton->click();
  form.CancelButton->click();
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(form.IsCancelled());
  EXPECT_FALSE(form.CancelButton->isEnabled());
  for (const QString &text :
       {form.windowTitle(), form.CancelButton->text(), form.ProgressLabel->text()})
    EXPECT_EQ(text, "Cancelling...");
  form.SetStatusText("Generating dialogs...");
  EXPECT_EQ(form.ProgressLabel->text(), "Cancelling...");
}

// The window is a panel inside the main window, not a window of its own: the window system gives
// it no buttons, and a question asked while it is up (a window) comes above it. It shows its
// caption itself, stays centred as the main window is resized, and is above the main window's
// other controls.
TEST(AppCompileProgressForm, IsAPanelCentredInsideTheMainWindow) {
  QWidget main;
  main.setGeometry(100, 100, 900, 700);
  auto *control = new QLabel("a control", &main);
  control->setGeometry(main.rect());
  main.show();
  TAppCompileProgressForm form(&main);
  form.setWindowTitle("Compile Hello");
  form.ShowCentred();
  QApplication::processEvents();

  EXPECT_FALSE(form.isWindow());
  EXPECT_EQ(form.window(), &main);
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(main.rect().contains(form.geometry()));
  EXPECT_LE((form.geometry().center() - main.rect().center()).manhattanLength(), 2);
  QWidget *seen = main.childAt(form.geometry().center());
  EXPECT_TRUE(seen == &form || form.isAncestorOf(seen)) << "above the other controls";
  auto *caption = form.findChild<QLabel *>("ProgressCaption");
  ASSERT_NE(caption, nullptr);
  EXPECT_TRUE(caption->isVisible());
  EXPECT_EQ(caption->text(), "Compile Hello");
  form.CancelButton->click();
  EXPECT_EQ(caption->text(), "Cancelling...");

  main.resize(1200, 500);
  QApplication::processEvents();
  EXPECT_TRUE(main.rect().contains(form.geometry()));
  EXPECT_LE((form.geometry().center() - main.rect().center()).manhattanLength(), 2);
}
