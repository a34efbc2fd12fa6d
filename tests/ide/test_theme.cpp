// The interface theme: Fusion with the light or the dark palette, which every widget takes.
#include "ide/contrast.h"
#include "ide/theme.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace Mavorin::Ide;

namespace {

class Theme : public ::testing::Test {
protected:
  void TearDown() override { ApplyInterfaceTheme(false); }

  // A window like a document's: a tab bar with its scroll buttons and a tool button.
  static std::unique_ptr<QWidget> Window() {
    auto window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    auto *tabs = new QTabBar(window.get());
    tabs->setUsesScrollButtons(true);
    for (int i = 0; i < 30; ++i)
      tabs->addTab(QStringLiteral("Event %1").arg(i));
    layout->addWidget(tabs);
    layout->addWidget(new QToolButton(window.get()));
    window->resize(200, 80);
    window->show();
    return window;
  }

  static QList<QWidget *> WidgetsOf(QWidget *window) {
    return QList<QWidget *>{window} + window->findChildren<QWidget *>();
  }
};

} // namespace

// Every widget takes the theme's colours, all of them one palette: the style keeps the pictures it
// caches (the frames of buttons, the tab bars' arrows) under the palette's key, so that a palette
// of each widget's own would keep them again for every widget ever shown, closed documents' too.
// A widget made before the theme changed takes the new theme's palette too.
TEST_F(Theme, EveryWidgetSharesTheThemesPalette) {
  ApplyInterfaceTheme(false);
  const std::unique_ptr<QWidget> before = Window();
  for (const bool dark : {false, true, false}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    ApplyInterfaceTheme(dark);
    const QPalette theme = dark ? DarkPalette() : LightPalette();
    const std::unique_ptr<QWidget> first = Window(), second = Window();
    const QList<QWidget *> widgets =
        WidgetsOf(before.get()) + WidgetsOf(first.get()) + WidgetsOf(second.get());
    ASSERT_GE(widgets.size(), 12);
    for (QWidget *widget : widgets) {
      const QPalette &palette = widget->palette();
      for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                             QPalette::Text, QPalette::Button, QPalette::Highlight})
        EXPECT_EQ(palette.color(QPalette::Active, role), theme.color(QPalette::Active, role))
            << widget->metaObject()->className() << " role " << int(role);
      EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text),
                theme.color(QPalette::Disabled, QPalette::Text));
      EXPECT_EQ(palette.cacheKey(), widgets.first()->palette().cacheKey())
          << widget->metaObject()->className();
    }
  }
}

namespace {

// The strongest contrast of a picture's pixels against the colour most of them have (its ground).
double StrongestAgainstGround(const QImage &image) {
  return Mavorin::Test::Strongest(image, image.rect(), Mavorin::Test::Ground(image, image.rect()));
}

} // namespace

// A window too narrow for its menu bar and tool bar folds them behind a "»" button each: in both
// themes the button's chevrons stand out from its ground by at least 3:1, drawn in the theme's
// text colour (the pictures are in the test output folder).
TEST_F(Theme, TheFoldButtonsOfTheMenuBarAndTheToolBarStandOut) {
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    ApplyInterfaceTheme(dark);
    QMainWindow window;
    for (int i = 0; i < 12; ++i)
      window.menuBar()->addMenu(QStringLiteral("Menu %1").arg(i))->addAction(QStringLiteral("x"));
    QToolBar *tools = window.addToolBar(QStringLiteral("Main"));
    for (int i = 0; i < 30; ++i)
      tools->addAction(QStringLiteral("Command %1").arg(i));
    window.resize(240, 200);
    window.show();
    QApplication::processEvents();
    for (const char *name : {"qt_menubar_ext_button", "qt_toolbar_ext_button"}) {
      SCOPED_TRACE(name);
      auto *button = window.findChild<QWidget *>(QString::fromLatin1(name));
      ASSERT_NE(button, nullptr);
      ASSERT_TRUE(button->isVisible()) << "the bar does not fold";
      const QImage picture = button->grab().toImage();
      picture.save(Mavorin::Test::OutputDir() +
                   QStringLiteral("%1-%2.png")
                       .arg(QString::fromLatin1(name),
                            dark ? QStringLiteral("dark") : QStringLiteral("light")));
      EXPECT_GE(StrongestAgainstGround(picture), 3.0);
    }
  }
}
