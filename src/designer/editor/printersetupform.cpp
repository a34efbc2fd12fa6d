/*
 * Builds a dialog whose printer list holds the installed printers, each item carrying the bare
 * printer name as its data, followed by a PDF entry whose data is empty. The paper list is rebuilt
 * from papers_ whenever the printer changes. papers_ stays parallel to the paper combo's rows, so
 * a row index picks a QPageSize, and the paper chosen before is kept when the new printer has an
 * equivalent size. Choice() reads the printer data, the paper row and the orientation buttons back
 * into a TPrinterChoice.
 */
#include "designer/editor/printersetupform.h"

#include "shared/format.h"
#include "shared/i18n.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Shared::Tr;

TPrinterSetupForm::TPrinterSetupForm(const TPrinterChoice &current, QWidget *parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("PrinterSetupForm"));
  setWindowTitle(Tr("Printer set-up"));
  setMinimumWidth(380);
  auto *layout = new QVBoxLayout(this);
  auto *form = new QFormLayout;
  layout->addLayout(form);

  PrinterComboBox = new QComboBox(this);
  PrinterComboBox->setObjectName(QStringLiteral("PrinterComboBox"));
  PrinterComboBox->setAccessibleName(Tr("Printer"));
  const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
  // The default printer's label gets a suffix, but its data stays the bare name, so findData below
  // and Choice() still match the stored name.
  for (const QString &name : QPrinterInfo::availablePrinterNames())
    PrinterComboBox->addItem(
        name == defaultPrinter ? mvr::format(Tr("%s (default printer)"), name) : name, name);
  // The PDF entry is always the last row; its empty data is what Choice() returns as PrinterName
  // for a PDF file.
  PrinterComboBox->addItem(Tr("PDF file"), QString());
  // An empty stored name selects the PDF row; a stored printer that is no longer installed gives
  // findData -1, and the check below then falls back to the PDF row as well.
  const int printerRow = current.PrinterName.isEmpty()
                             ? PrinterComboBox->count() - 1
                             : PrinterComboBox->findData(current.PrinterName);
  PrinterComboBox->setCurrentIndex(printerRow >= 0 ? printerRow : PrinterComboBox->count() - 1);
  auto *printerLabel = new QLabel(Tr("&Printer"), this);
  printerLabel->setBuddy(PrinterComboBox);
  form->addRow(printerLabel, PrinterComboBox);

  PaperComboBox = new QComboBox(this);
  PaperComboBox->setObjectName(QStringLiteral("PaperComboBox"));
  PaperComboBox->setAccessibleName(Tr("Paper"));
  auto *paperLabel = new QLabel(Tr("P&aper"), this);
  paperLabel->setBuddy(PaperComboBox);
  form->addRow(paperLabel, PaperComboBox);

  PortraitButton = new QRadioButton(Tr("P&ortrait"), this);
  PortraitButton->setObjectName(QStringLiteral("PortraitButton"));
  LandscapeButton = new QRadioButton(Tr("&Landscape"), this);
  LandscapeButton->setObjectName(QStringLiteral("LandscapeButton"));
  (current.Orientation == QPageLayout::Landscape ? LandscapeButton : PortraitButton)
      ->setChecked(true);
  auto *orientation = new QHBoxLayout;
  orientation->addWidget(PortraitButton);
  orientation->addWidget(LandscapeButton);
  orientation->addStretch(1);
  auto *orientationLabel = new QLabel(Tr("Orientation"), this);
  orientationLabel->setBuddy(PortraitButton);
  form->addRow(orientationLabel, orientation);

  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->button(QDialogButtonBox::Ok)->setText(Tr("OK"));
  Buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Cancel"));
  layout->addStretch(1);
  layout->addWidget(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // The first fill keeps the stored paper. The signal is connected only afterwards, so setting the
  // printer row above never ran the lambda while PaperComboBox was still null.
  FillPapers(current.PageSize);
  connect(PrinterComboBox, &QComboBox::currentIndexChanged, this, [this] {
    // The paper row still indexes the previous printer's papers_ here, so this passes the paper
    // shown before the switch; with no row (-1) it passes A4.
    FillPapers(papers_.value(PaperComboBox->currentIndex(), QPageSize(QPageSize::A4)));
  });
  PrinterComboBox->setFocus();
}

// Falls back to eight common sizes when the name is empty or the printer reports no sizes.
QList<QPageSize> TPrinterSetupForm::PapersOf(const QString &printerName) {
  QList<QPageSize> papers;
  if (!printerName.isEmpty())
    papers = QPrinterInfo::printerInfo(printerName).supportedPageSizes();
  if (papers.isEmpty())
    for (QPageSize::PageSizeId id :
         {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::Letter,
          QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid})
      papers << QPageSize(id);
  return papers;
}

void TPrinterSetupForm::FillPapers(const QPageSize &keep) {
  const QString printer = PrinterComboBox->currentData().toString();
  papers_ = PapersOf(printer);
  // Blocks the paper combo's signals while its rows are cleared and refilled.
  const QSignalBlocker block(PaperComboBox);
  PaperComboBox->clear();
  int row = -1;
  for (const QPageSize &paper : papers_) {
    // When several papers are equivalent to keep, the last of them is selected.
    if (paper.isEquivalentTo(keep))
      row = PaperComboBox->count();
    PaperComboBox->addItem(paper.name());
  }
  // A paper this printer lacks: its default one.
  if (row < 0 && !printer.isEmpty()) {
    const QPageSize fallback = QPrinterInfo::printerInfo(printer).defaultPageSize();
    for (int i = 0; i < papers_.size() && row < 0; ++i)
      if (papers_[i].isEquivalentTo(fallback))
        row = i;
  }
  // With no match at all the first paper is chosen; papers_ is never empty, since PapersOf fills
  // in the common sizes.
  PaperComboBox->setCurrentIndex(std::max(row, 0));
}

TPrinterChoice TPrinterSetupForm::Choice() const {
  TPrinterChoice choice;
  choice.PrinterName = PrinterComboBox->currentData().toString();
  // With no paper row selected (-1), the page size is A4.
  choice.PageSize = papers_.value(PaperComboBox->currentIndex(), QPageSize(QPageSize::A4));
  choice.Orientation =
      LandscapeButton->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
  return choice;
}

} // namespace Mavorin::Designtime
