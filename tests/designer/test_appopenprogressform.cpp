// The "Open app" progress window.
#include "designer/progress/appopenprogressform.h"
#include "designer/documentsfixture.h"
#include "designer/shownlabel.h"
#include "project/appdata.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;

TEST(AppOpenProgressForm, StartsReadyAndCancelsOnce) {
  QWidget main;
  main.setGeometry(100, 100, 800, 600);
  // The form is given a parent window. Its title, size and texts are checked before any setter
  // runs.
  TAppOpenProgressForm form(&main);
  EXPECT_EQ(form.windowTitle(), "Open app");
  EXPECT_EQ(form.size(), QSize(386, 111));
  EXPECT_EQ(form.ProgressLabel->text(), "Loading app...");
  EXPECT_EQ(form.PositionLabel->text(), "0/0");
  EXPECT_EQ(form.CancelButton->text(), "Cancel");
  EXPECT_FALSE(form.Cancelled());
  // The title bar offers no close button.
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);

  form.SetCaption("Open Shop");
  form.SetMaximum(4);
  form.Show();
  EXPECT_TRUE(form.isVisible());
  // Two steps from zero give a value of 2 against the maximum of 4.
  form.Step();
  form.Step();
  EXPECT_EQ(form.ProgressBar->value(), 2);
  EXPECT_EQ(form.ProgressBar->maximum(), 4);
  form.SetProgressText("Loading views...");
  form.SetPositionText("main - 2 / 4");
  EXPECT_EQ(form.windowTitle(), "Open Shop");
  EXPECT_EQ(form.PositionLabel->text(), "main - 2 / 4");
  // Names from the project file are shown as written.
  form.SetProgressText("Loading <i>a</i><br>b...");
  form.SetPositionText("<b>main</b> - 2 / 4");
  EXPECT_EQ(Mavorin::Test::ShownText(form.ProgressLabel), "Loading <i>a</i><br>b...");
  EXPECT_EQ(Mavorin::Test::ShownText(form.PositionLabel), "<b>main</b> - 2 / 4");

  // reject() is what Escape calls on a QDialog, so this checks that Escape does not hide the
  // window.
  form.reject();
  EXPECT_TRUE(form.isVisible()) << "Escape does not close it";

  // One click on Cancel sets Cancelled, disables the button and puts "Cancelling..." into all four
  // texts. Position texts set later are ignored.
  form.CancelButton->click();
  EXPECT_TRUE(form.Cancelled());
  EXPECT_FALSE(form.CancelButton->isEnabled());
  for (const QString &text : {form.windowTitle(), form.CancelButton->text(),
                              form.ProgressLabel->text(), form.PositionLabel->text()})
    EXPECT_EQ(text, "Cancelling...");
  form.SetPositionText("main - 3 / 4");
  EXPECT_EQ(form.PositionLabel->text(), "Cancelling...");
}

namespace {

// The window of an app's open, noting each line it is given in `lines`.
class TNotingProgressForm : public TAppOpenProgressForm {
public:
  // Keeps a reference to the caller's list, so that list must outlive the form.
  explicit TNotingProgressForm(QStringList &lines) : lines_(lines) {}
  void SetProgressText(const QString &text) override {
    lines_ << text;
    TAppOpenProgressForm::SetProgressText(text);
  }

private:
  QStringList &lines_;
};

class TNotingHost : public TSilentAppHost {
public:
  // The host gives out a noting form, so every progress line set while the app loads ends up in
  // Lines.
  std::unique_ptr<IAppOpenProgress> CreateOpenProgress() override {
    return std::make_unique<TNotingProgressForm>(Lines);
  }
  QStringList Lines;
};

} // namespace

// Under es-ES the window speaks Spanish from the start of the open to a cancel: what is being
// loaded (the views, the dialogs, the frames) and the cancel.
TEST(AppOpenProgressForm, UnderSpanishEveryLineIsSpanish) {
  // The interface stays Spanish while this object lives, which is the whole test.
  const Mavorin::Test::TSpanishInterface spanish;
  Mavorin::Test::TempDir dir;
  const QString path = Mavorin::Test::CopySample("Showcase", dir.Path());
  TNotingHost host;
  TAppData app(&host);
  ASSERT_TRUE(app.LoadFromFile(path));
  // Loading the Showcase sample sets exactly these three progress lines, in this order.
  EXPECT_EQ(host.Lines, QStringList({"Cargando las vistas...", "Cargando los diálogos...",
                                     "Cargando los marcos..."}));

  // A form made while the interface is Spanish starts with Spanish text, and cancelling it gives
  // the Spanish cancel text in all four places.
  TAppOpenProgressForm form;
  EXPECT_EQ(form.ProgressLabel->text(), "Cargando la app...");
  form.CancelButton->click();
  for (const QString &text : {form.windowTitle(), form.CancelButton->text(),
                              form.ProgressLabel->text(), form.PositionLabel->text()})
    EXPECT_EQ(text, "Cancelando...");
}
