#pragma once
// The base of the errors this system raises for the user to read (file errors, control-model
// errors): What() is the message as the user sees it. It is a std::exception, so a boundary that
// catches std::exception still catches every one of them.
#include <QString>
#include <stdexcept>

namespace Mavorin::Shared {

class EMavorinError : public std::runtime_error {
public:
  explicit EMavorinError(const QString &message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  QString What() const { return message_; }

private:
  QString message_;
};

} // namespace Mavorin::Shared
