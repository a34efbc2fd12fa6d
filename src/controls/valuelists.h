#pragma once
// Value lists: a property that offers a list of values (a pick list in the inspector) but keeps
// any text as its Value. The twelve lists of the styles and views live here; the lists of one
// control kind are declared with that kind (derive from TStringsProperty with the protected
// constructor).
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Mavorin::Designtime {

class TStringsProperty;

// A notification with any number of listeners, called in the order they were added. A listener
// may add or remove listeners while it runs; the call in progress still reaches the listeners
// it started with.
template <class... Args> class TListeners {
public:
  using TSlot = std::function<void(Args...)>;
  // Adds a listener; the number returned removes it again.
  int Add(TSlot slot) {
    if (!data_)
      data_ = std::make_unique<TData>();
    data_->Slots.emplace_back(++data_->Last, std::move(slot));
    return data_->Last;
  }
  void Remove(int id) {
    if (data_)
      std::erase_if(data_->Slots, [id](const auto &s) { return s.first == id; });
  }
  int Count() const { return data_ ? int(data_->Slots.size()) : 0; }
  void operator()(Args... args) const {
    if (!data_)
      return;
    const auto current = data_->Slots;
    for (const auto &s : current)
      if (s.second)
        s.second(args...);
  }

private:
  // Made with the first listener: most notifications of the control model (thirty value lists
  // a control) never get one, and an empty one costs a pointer.
  struct TData {
    std::vector<std::pair<int, TSlot>> Slots;
    int Last = 0;
  };
  std::unique_ptr<TData> data_;
};

// The one owner of a value list (the style or the control that holds it), told of a change
// before the listeners without a listener of its own: thousands of controls hold lists.
class TValueListOwner {
public:
  virtual void ValueListChanged(TStringsProperty *list) = 0;

protected:
  ~TValueListOwner() = default;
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

  // The owner told first after Value changed (at most one; null for none).
  void SetOwner(TValueListOwner *owner) { owner_ = owner; }
  TValueListOwner *Owner() const { return owner_; }

protected:
  // `lines` and `value` are usually the kind's shared constants: copying them only takes a
  // reference (QStringList and QString are implicitly shared).
  TStringsProperty(const QStringList &lines, const QString &value) : value_(value), lines_(lines) {}

private:
  QString value_;
  QStringList lines_;
  TValueListOwner *owner_ = nullptr;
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
