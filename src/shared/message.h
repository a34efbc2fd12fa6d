#pragma once
// A message of the code the IDE shares with the compiler and the console (files, XML, plug-ins):
// an English pattern, a text for Tr(), and the values that fill it. English() is the message as
// the compile's lines, the console and the logs print it; Translated() is the message as the IDE
// shows it, the pattern's translation filled with the same values. A value may be a message
// itself (the reason inside a message): it is taken in the same language as the whole.
#include "shared/format.h"

#include <QString>
#include <initializer_list>

namespace Mavorin::Shared {

class TMessage {
public:
  TMessage() = default;
  template <typename... Args> explicit TMessage(const char *pattern, const Args &...values) {
    FillPattern(pattern, {EnglishOf(values)...}, {TranslatedOf(values)...});
  }

  // A text made whole elsewhere (translated where it was made, or a system's own reason): the
  // same in both languages.
  static TMessage Verbatim(const QString &text) {
    TMessage m;
    m.english_ = m.translated_ = text;
    return m;
  }

  const QString &English() const { return english_; }
  const QString &Translated() const { return translated_; }
  bool IsEmpty() const { return english_.isEmpty(); }

private:
  void FillPattern(const char *pattern, std::initializer_list<mvr::FormatArg> english,
                   std::initializer_list<mvr::FormatArg> translated);
  static const QString &EnglishOf(const TMessage &value) { return value.english_; }
  static const QString &TranslatedOf(const TMessage &value) { return value.translated_; }
  template <typename T> static const T &EnglishOf(const T &value) { return value; }
  template <typename T> static const T &TranslatedOf(const T &value) { return value; }

  QString english_;
  QString translated_;
};

} // namespace Mavorin::Shared
