#pragma once
// The printer set-up of the code editor's printing: which printer (an installed one, or a PDF
// file asked for at each print), the paper and the orientation. It edits the printer it is
// given, and only when confirmed.
#include <QDialog>
#include <QPageLayout>
#include <QPageSize>

class QComboBox;
class QDialogButtonBox;
class QRadioButton;

namespace Mavorin::Designtime {

// What the set-up chooses.
struct TPrinterChoice {
  QString PrinterName; // empty: a PDF file
  QPageSize PageSize = QPageSize(QPageSize::A4);
  QPageLayout::Orientation Orientation = QPageLayout::Portrait;
};

class TPrinterSetupForm : public QDialog {
  Q_OBJECT
public:
  // Shows the `current` choice.
  explicit TPrinterSetupForm(const TPrinterChoice &current, QWidget *parent = nullptr);

  QComboBox *PrinterComboBox = nullptr;
  QComboBox *PaperComboBox = nullptr;
  QRadioButton *PortraitButton = nullptr;
  QRadioButton *LandscapeButton = nullptr;
  QDialogButtonBox *Buttons = nullptr;

  // The choice the fields show.
  TPrinterChoice Choice() const;

  // The papers offered for a printer (empty name: a PDF file): those the printer knows, else
  // the common sizes.
  static QList<QPageSize> PapersOf(const QString &printerName);

private:
  void FillPapers(const QPageSize &keep);

  QList<QPageSize> papers_;
};

} // namespace Mavorin::Designtime
