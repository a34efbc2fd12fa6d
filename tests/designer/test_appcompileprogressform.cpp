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
