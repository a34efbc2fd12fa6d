#pragma once
// Value lists: a property that offers a list of values (a pick list in the inspector) but keeps
// any text as its Value. The twelve lists of the styles and views live here; the lists of one
// control kind are declared with that kind (derive from TStringsProperty with the protected
// constructor).
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace Mavorin::Designtime {

// A notification with any number of listeners, called in the order they were added. A listener
// may add or remove listeners while it runs; the call in progress still reaches the listeners
// it started with.
template <class... Args> class TListeners {
public:
  using TSlot = std::function<void(Args...)>;
  // Adds a listener; the number returned removes it again.
  int Add(TSlot slot) {
    slots_.emplace_back(++last_, std::move(slot));
    return last_;
  }
  void Remove(int id) {
    std::erase_if(slots_, [id](const auto &s) { return s.first == id; });
  }
  int Count() const { return int(slots_.size()); }
  void operator()(Args... args) const {
    const auto current = slots_;
    for (const auto &s : current)
      if (s.second)
        s.second(args...);
  }

private:
  std::vector<std::pair<int, TSlot>> slots_;
  int last_ = 0;
};

class TStringsProperty {
public:
  virtual ~TStringsProperty() = default;
  TStringsProperty(const TStringsProperty &) = delete;
  TStringsProperty &operator=(const TStringsProperty &) = delete;

  const QString &Value() const { return value_; }
  // Stores the text and notifies OnSelectedChange, only when it differs (case-sensitive) from
  // the current Value. The text need not be one of the lines.
  void SetValue(const QString &value);

  // Notified with the list as sender after Value changed. Several listeners: the control that
  // owns the list listens (its preview and its change notification), a panel adds its own.
  TListeners<TStringsProperty *> OnSelectedChange;

  // The values offered, in display order. Every list of one kind shares the same lines, built
  // once (see MAVORIN_SHARED_LINES); Add gives this list its own copy first.
  const QStringList &Lines() const { return lines_; }
  int Count() const { return int(lines_.size()); }
  QString operator[](int index) const { return lines_.at(index); }
  void Add(const QString &line) { lines_.append(line); }

protected:
  // `lines` and `value` are usually the kind's shared constants: copying them only takes a
  // reference (QStringList and QString are implicitly shared).
  TStringsProperty(const QStringList &lines, const QString &value) : value_(value), lines_(lines) {}

private:
  QString value_;
  QStringList lines_;
};

// A QStringList (or QString) built on first use and kept for the program's life: the lines and
// the initial value of a value-list kind, shared by all its instances so that creating a list
// allocates nothing. Usage: TStringsProperty(MAVORIN_SHARED_LINES("a", "b"),
// MAVORIN_SHARED_TEXT("a")).
#define MAVORIN_SHARED_LINES(...)                                                                  \
  ([]() -> const QStringList & {                                                                   \
    static const QStringList lines{__VA_ARGS__};                                                   \
    return lines;                                                                                  \
  }())
#define MAVORIN_SHARED_TEXT(text)                                                                  \
  ([]() -> const QString & {                                                                       \
    static const QString value(QStringLiteral(text));                                              \
    return value;                                                                                  \
  }())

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
