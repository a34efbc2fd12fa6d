// The program and app options panels in both interface themes: every page (and every tab of a
// page) is drawn into a picture in the test output folder; in the dark theme the pictures are
// measured: the rim of every radio button and check box (those of list items too), every check
// mark and every slider's tick marks stand out from their ground by at least 3:1 (controls that
// are disabled are not measured).
#include "designer/appoptions/appoptionsform.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documentsfixture.h"
#include "ide/programoptionsform.h"
#include "ide/contrast.h"
#include "ide/theme.h"
#include "shared/appplugins.h"
#include "shared/programconfig.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using namespace Mavorin::Ide;
using Mavorin::Test::OutputDir;
using Mavorin::Test::Contrast;
using Mavorin::Test::Ground;
using Mavorin::Test::Strongest;

namespace {

// What the measures of one theme found, and the lines of its report.
struct TMeasures {
  int rims = 0, marks = 0, ticks = 0, itemChecks = 0;
  QStringList lines, faint;
  void Note(const QString &what, double contrast) {
    const QString line = what + QStringLiteral(": ") + QString::number(contrast, 'f', 2);
    lines << line;
    if (contrast < 3)
      faint << line;
  }
};

// The widget's rectangle in the picture of `root`, or an empty one when part of it is not shown.
QRect Shown(QWidget *w, QWidget *root, const QRect &inWidget) {
  if ((QRegion(inWidget) - w->visibleRegion()).isEmpty())
    return inWidget.translated(w->mapTo(root, QPoint(0, 0)));
  return QRect();
}

void MeasureButtons(const QImage &image, QWidget *root, const QString &page, TMeasures &m) {
  for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
    const bool radio = qobject_cast<QRadioButton *>(b) != nullptr;
    if ((!radio && !qobject_cast<QCheckBox *>(b)) || !b->isVisible() || !b->isEnabled())
      continue;
    QStyleOptionButton option;
    option.initFrom(b);
    const QRect indicator = Shown(b, root,
                                  b->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator
                                                                   : QStyle::SE_CheckBoxIndicator,
                                                             &option, b));
    const QRect whole = Shown(b, root, b->rect());
    if (indicator.isEmpty() || whole.isEmpty())
      continue;
    const QString name = page + QStringLiteral(" ") + b->objectName();
    // The rim: the band along the indicator's edges.
    const QRgb ground = Ground(image, whole);
    m.Note(name + QStringLiteral(" rim"), Strongest(image, indicator, ground, [&](int x, int y) {
             return std::min({x - indicator.left(), indicator.right() - x, y - indicator.top(),
                              indicator.bottom() - y}) <= 2;
           }));
    ++m.rims;
    if (b->isChecked()) {
      // The mark against the field it sits in.
      const QRect inner = indicator.adjusted(3, 3, -3, -3);
      m.Note(name + QStringLiteral(" mark"), Strongest(image, inner, Ground(image, inner)));
      ++m.marks;
    }
  }
}

// The check boxes of the items of a list (the app's plug-ins).
void MeasureItemChecks(const QImage &image, QWidget *root, const QString &page, TMeasures &m) {
  for (QListWidget *list : root->findChildren<QListWidget *>()) {
    if (!list->isVisible() || !list->isEnabled())
      continue;
    for (int i = 0; i < list->count(); ++i) {
      QListWidgetItem *item = list->item(i);
      if (!(item->flags() & Qt::ItemIsUserCheckable))
        continue;
      QStyleOptionViewItem option;
      option.initFrom(list->viewport());
      option.rect = list->visualItemRect(item);
      option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
      option.checkState = item->checkState();
      option.text = item->text();
      QWidget *viewport = list->viewport();
      const QRect indicator = Shown(
          viewport, root,
          list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list));
      const QRect row = Shown(viewport, root, option.rect);
      if (indicator.isEmpty() || row.isEmpty())
        continue;
      const QString name = page + QStringLiteral(" ") + item->text();
      m.Note(name + QStringLiteral(" rim"),
             Strongest(image, indicator, Ground(image, row), [&](int x, int y) {
               return std::min({x - indicator.left(), indicator.right() - x, y - indicator.top(),
                                indicator.bottom() - y}) <= 2;
             }));
      ++m.rims;
      if (item->checkState() == Qt::Checked) {
        const QRect inner = indicator.adjusted(3, 3, -3, -3);
        m.Note(name + QStringLiteral(" mark"), Strongest(image, inner, Ground(image, inner)));
        ++m.marks;
        ++m.itemChecks;
      }
    }
  }
}

void MeasureSliders(const QImage &image, QWidget *root, const QString &page, TMeasures &m) {
  for (QSlider *s : root->findChildren<QSlider *>()) {
    if (!s->isVisible() || !s->isEnabled() || s->tickPosition() == QSlider::NoTicks)
      continue;
    QStyleOptionSlider option;
    option.initFrom(s);
    option.orientation = s->orientation();
    option.minimum = s->minimum();
    option.maximum = s->maximum();
    option.sliderPosition = s->sliderPosition();
    option.sliderValue = s->value();
    option.singleStep = s->singleStep();
    option.pageStep = s->pageStep();
    option.tickPosition = s->tickPosition();
    option.tickInterval = s->tickInterval();
    option.upsideDown = s->invertedAppearance();
    option.subControls = QStyle::SC_All;
    const QRect handle =
        s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s);
    const QRect whole = Shown(s, root, s->rect());
    if (whole.isEmpty())
      continue;
    const QString name = page + QStringLiteral(" ") + s->objectName() + QStringLiteral(" ticks");
    // The ticks lie beside the handle's path: the rows above or below it.
    QRect band = s->rect();
    if (s->orientation() == Qt::Horizontal) {
      if (s->tickPosition() == QSlider::TicksAbove)
        band.setBottom(handle.top() - 1);
      else
        band.setTop(handle.bottom() + 1);
    } else if (s->tickPosition() == QSlider::TicksLeft) {
      band.setRight(handle.left() - 1);
    } else {
      band.setLeft(handle.right() + 1);
    }
    band = Shown(s, root, band);
    if (band.isEmpty()) {
      m.faint << name + QStringLiteral(": no room beside the handle");
      continue;
    }
    m.Note(name, Strongest(image, band, Ground(image, whole)));
    ++m.ticks;
  }
}

// Draws `root` into a picture named after the page, and in the dark theme measures it.
void Picture(QWidget *root, const QString &page, bool dark, TMeasures &m) {
  QApplication::processEvents();
  const QImage image = root->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QString file = page;
  file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
  const QString path =
      OutputDir() + QStringLiteral("options-") + (dark ? "dark-" : "light-") + file + ".png";
  EXPECT_TRUE(image.save(path)) << path.toStdString();
  if (!dark)
    return;
  MeasureButtons(image, root, page, m);
  MeasureSliders(image, root, page, m);
  MeasureItemChecks(image, root, page, m);
}

// Every node of a panel's tree, and every tab of a page that has tabs.
void EveryPage(QWidget *root, QTreeWidget *tree, const QString &panel, bool dark, TMeasures &m) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    tree->setCurrentItem(*it);
    QApplication::processEvents();
    const QString page = panel + QStringLiteral(" ") + (*it)->text(0);
    QList<QTabWidget *> tabs;
    for (QTabWidget *t : root->findChildren<QTabWidget *>())
      if (t->isVisible())
        tabs << t;
    if (tabs.isEmpty()) {
      Picture(root, page, dark, m);
      continue;
    }
    for (QTabWidget *t : tabs)
      for (int i = 0; i < t->count(); ++i) {
        t->setCurrentIndex(i);
        Picture(root, page + QStringLiteral(" ") + t->tabText(i).remove(QLatin1Char('&')), dark, m);
      }
  }
}

class OptionsContrast : public Mavorin::Test::TDocumentsTest {
protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    Mavorin::Shared::AppPluginsModule = &plugins;
  }
  void TearDown() override {
    ApplyInterfaceTheme(false);
    TDocumentsTest::TearDown();
    Mavorin::Shared::AppPluginsModule = nullptr;
  }
  Mavorin::Test::TempDir folder;
  Mavorin::Shared::TAppPluginsModule plugins{Mavorin::Test::FixturePath("controls/plugins")};
};

} // namespace

TEST_F(OptionsContrast, IndicatorsMarksAndTicksStandOutInTheDarkTheme) {
  Mavorin::Shared::ProgramConfig().ResetToDefaults();
  TMeasures light, dark;
  for (const bool isDark : {false, true}) {
    ApplyInterfaceTheme(isDark);
    TMeasures &m = isDark ? dark : light;
    {
      TProgramOptionsDockForm program;
      program.resize(1400, 1300);
      program.show();
      program.FirstShow();
      EveryPage(&program, program.Tree(), QStringLiteral("program"), isDark, m);
    }
    TAppModule *app = AppsModule().CreateApp(360, 640);
    // One plug-in, included: its list item shows a check mark.
    app->IncludedAppPlugins = {plugins.Plugins.at(0)->ID};
    dialogs.saveAnswers << folder.Path() + (isDark ? "/Dark/Dark.mvr" : "/Light/Light.mvr");
    ASSERT_TRUE(app->Save());
    TAppOptionsDockForm::ShowAppOptions(app);
    TAppOptionsDockForm *form = TAppOptionsDockForm::Of(app);
    ASSERT_NE(form, nullptr);
    form->window()->resize(1400, 1300);
    form->window()->show();
    EveryPage(form, form->findChild<QTreeWidget *>(QStringLiteral("OptionsTreeView")),
              QStringLiteral("app"), isDark, m);
  }
  QFile report(OutputDir() + QStringLiteral("options-dark-contrast.txt"));
  ASSERT_TRUE(report.open(QIODevice::WriteOnly | QIODevice::Truncate));
  report.write(dark.lines.join(QLatin1Char('\n')).toUtf8() + '\n');
  // Each kind was found, so a page that stopped showing them would not pass unmeasured.
  EXPECT_GT(dark.rims, 20);
  EXPECT_GT(dark.marks, 5);
  EXPECT_GT(dark.ticks, 0);
  EXPECT_GT(dark.itemChecks, 0);
  EXPECT_TRUE(dark.faint.isEmpty()) << dark.faint.join(QLatin1Char('\n')).toStdString();
}
