#pragma once
// The base of the errors this system raises for the user to read (file errors, control-model
// errors). An error of code the IDE shares with the compiler and the console is made from a
// TMessage: What() is its English text, as the compile's lines and the console print it, and
// Translated() its translation, as the IDE shows it. An error made from a text (translated where
// it was made, by code only the IDE runs) gives that text in both. It is a std::exception (what()
// is What()), so a boundary that catches std::exception still catches every one of them; the IDE
// shows such a catch's ShownText().
#include "shared/message.h"

#include <QString>
#include <exception>
#include <stdexcept>

namespace Mavorin::Shared {

class EMavorinError : public std::runtime_error {
public:
  explicit EMavorinError(const QString &message) : EMavorinError(TMessage::Verbatim(message)) {}
  explicit EMavorinError(const TMessage &message)
      : std::runtime_error(message.English().toStdString()), message_(message) {}
  QString What() const { return message_.English(); }
  QString Translated() const { return message_.Translated(); }

private:
  TMessage message_;
};

// The text of a caught error as the IDE shows it: an EMavorinError's translated message, any
// other exception's own text.
inline QString ShownText(const std::exception &e) {
  if (const auto *error = dynamic_cast<const EMavorinError *>(&e))
    return error->Translated();
  return QString::fromUtf8(e.what());
}

} // namespace Mavorin::Shared
