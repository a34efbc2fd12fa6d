// The Build programs page of the app options panel: the programs run before and after a build.
#include "designer/appoptions/appoptionsform.h"

#include "designer/documents/appmodule.h"
#include "designer/services/ideservices.h"
#include "shared/i18n.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

// Builds two rows, tag 0 for the program before the build and tag 1 for the one after; captions,
// names, dialogLabels and fields are parallel arrays indexed by that tag.
void TAppOptionsDockForm::BuildBuildProgramsPage() {
  QWidget *body = AddPage("Build programs", "Build options");
  auto *form = new QFormLayout(body);
  const char *const captions[] = {"Execute this program before build",
                                  "Execute this program after build"};
  const char *const names[] = {"BeforeBuildProgramEdit", "AfterBuildProgramEdit"};
  const char *const dialogLabels[] = {"Before build program:", "After build program:"};
  QString TAppData::*const fields[] = {&TAppData::BeforeBuildExec, &TAppData::AfterBuildExec};
  for (int tag = 0; tag < 2; ++tag) {
    auto *edit = new QLineEdit(body);
    // AppendBuildArgument finds the edit again by this object name, so both name lists must stay
    // in step.
    edit->setObjectName(QString::fromLatin1(names[tag]));
    auto *browse = new QToolButton(body);
    browse->setText(QStringLiteral("..."));
    browse->setAccessibleName(Tr("Choose a program executable file"));
    browse->setToolTip(Tr("Choose a program executable file"));
    auto *arguments = new QToolButton(body);
    arguments->setObjectName(
        QString::fromLatin1(tag == 0 ? "BeforeBuildArgumentsButton" : "AfterBuildArgumentsButton"));
    arguments->setText(Tr("Arguments"));
    arguments->setAccessibleName(Tr("Arguments"));
    arguments->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(arguments);
    const char *const items[] = {"App file path", "Output directory"};
    // Four items from two captions: 0 and 1 bare, 2 and 3 in double quotes after a separator; item
    // % 2 picks the caption, so item 3 is the output directory caption quoted.
    for (int item = 0; item < 4; ++item) {
      if (item == 2)
        menu->addSeparator();
      const QString caption = Tr(items[item % 2]);
      QAction *action = menu->addAction(item < 2 ? caption : QStringLiteral("\"%1\"").arg(caption));
      connect(action, &QAction::triggered, this,
              [this, tag, item] { guarded([&] { AppendBuildArgument(tag, item); }); });
    }
    arguments->setMenu(menu);
    auto *row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(browse);
    row->addWidget(arguments);
    auto *label = Buddy(captions[tag], edit);
    label->setWordWrap(true);
    form->addRow(label, row);
    // The field is a pointer to member, so one set of lambdas reads and writes either
    // BeforeBuildExec or AfterBuildExec.
    const auto field = fields[tag];
    Bind(
        edit, [this, field] { return QVariant(app_.data()->*field); },
        [edit](const QVariant &value) { edit->setText(value.toString()); },
        [this, edit, field] { EditOptions([&] { app_.data()->*field = edit->text(); }); });
    // dialogLabel points at a string literal, so capturing the pointer stays valid after the loop.
    const char *dialogLabel = dialogLabels[tag];
    connect(browse, &QToolButton::clicked, this, [edit, dialogLabel] {
      guarded([&] {
        const QString file = FileDialogs().GetOpenFileName(
            Tr("Choose a program executable file"), QString(),
            Tr("All files") + QStringLiteral(" (*)"), {Tr("Choose"), Tr(dialogLabel)});
        // An empty file name leaves the edit as it was.
        if (!file.isEmpty())
          edit->setText(file);
      });
    });
  }
}

void TAppOptionsDockForm::AppendBuildArgument(int tag, int item) {
  auto *edit = Control<QLineEdit>(tag == 0 ? "BeforeBuildProgramEdit" : "AfterBuildProgramEdit");
  // Returns quietly for a missing edit or an item outside 0..3.
  if (!edit || item < 0 || item > 3)
    return;
  // Even items insert the app path macro, odd items the output directory; items 2 and 3 add
  // quotes. With item 3 and the text run.sh the edit becomes run.sh "$OUTPUT_DIR$"; an empty edit
  // gains a leading space.
  const QString macro =
      item % 2 == 0 ? QStringLiteral("$APP_PATH$") : QStringLiteral("$OUTPUT_DIR$");
  edit->setText(edit->text() + QLatin1Char(' ') +
                (item < 2 ? macro : QStringLiteral("\"%1\"").arg(macro)));
  // Focus and caret move to the end, right after the inserted macro.
  edit->setFocus();
  edit->setCursorPosition(int(edit->text().size()));
}

} // namespace Mavorin::Designtime
