#pragma once
// The text field of an inspector cell's editor: a line edit, a dialog cell's field or a
// drop-down's field (nullptr for any other editor).
#include "designer/inspectors/inspectoritems.h"

#include <QComboBox>
#include <QLineEdit>

namespace Mavorin::Test {

inline QLineEdit *FieldOf(QWidget *editor) {
  if (auto *ellipsis = qobject_cast<Designtime::TEllipsisEditor *>(editor))
    return ellipsis->Edit;
  if (auto *combo = qobject_cast<QComboBox *>(editor))
    return combo->lineEdit();
  return qobject_cast<QLineEdit *>(editor);
}

} // namespace Mavorin::Test
