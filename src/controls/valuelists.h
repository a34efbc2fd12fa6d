#pragma once
// Value lists: a property that offers a list of values (a pick list in the inspector) but keeps
// any text as its Value. The twelve lists of the styles and views live here; the lists of one
// control kind are declared with that kind (derive from TStringsProperty with the protected
// constructor).
#include <QString>
#include <QStringList>
#include <functional>

namespace Mavorin::Designtime {

class TStringsProperty {
public:
  virtual ~TStringsProperty() = default;
  TStringsProperty(const TStringsProperty &) = delete;
  TStringsProperty &operator=(const TStringsProperty &) = delete;

  const QString &Value() const { return value_; }
  // Stores the text and notifies OnSelectedChange, only when it differs (case-sensitive) from
  // the current Value. The text need not be one of the lines.
  void SetValue(const QString &value);

  // Notified with the list as sender after Value changed; one handler at a time.
  std::function<void(TStringsProperty *sender)> OnSelectedChange;

  // The values offered, in display order.
  const QStringList &Lines() const { return lines_; }
  int Count() const { return int(lines_.size()); }
  QString operator[](int index) const { return lines_.at(index); }
  void Add(const QString &line) { lines_.append(line); }

protected:
  TStringsProperty(const QStringList &lines, const QString &value) : value_(value), lines_(lines) {}

private:
  QString value_;
  QStringList lines_;
};

#define MAVORIN_VALUE_LIST(Name)                                                                   \
  class Name : public TStringsProperty {                                                           \
  public:                                                                                          \
    Name();                                                                                        \
  };

MAVORIN_VALUE_LIST(TResizeProperty)
MAVORIN_VALUE_LIST(TCursorProperty)
MAVORIN_VALUE_LIST(TOverflowProperty)
MAVORIN_VALUE_LIST(TFontStyleProperty)
MAVORIN_VALUE_LIST(TFontWeightProperty)
MAVORIN_VALUE_LIST(TFontFamilyProperty)
MAVORIN_VALUE_LIST(TTextAlignStyleProperty)
MAVORIN_VALUE_LIST(TObjectFitStyleProperty)
MAVORIN_VALUE_LIST(TInAnimationProperty)
MAVORIN_VALUE_LIST(TOutAnimationProperty)
MAVORIN_VALUE_LIST(TBootstrapSizeProperty) // Value "md"
MAVORIN_VALUE_LIST(TTransitionModeProperty)

} // namespace Mavorin::Designtime
