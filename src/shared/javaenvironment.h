#pragma once
// The environment every Java program is started with (the code minimizer, keytool). A Java
// runtime decodes and encodes file names with the character set of its locale: under a C or
// POSIX locale a name with a letter outside ASCII becomes question marks and the file is not
// found. The user's locale is kept when it is a UTF-8 one this machine has; otherwise the program
// runs with LC_ALL=C.UTF-8, which every glibc has.
#include <QProcessEnvironment>
#include <QString>

namespace Mavorin::Shared {

// The locale that decides the character set under `env`: the first of LC_ALL, LC_CTYPE and LANG
// that is set and not empty; empty when none is (the C locale).
QString CharacterLocale(const QProcessEnvironment &env);

// `base` with a UTF-8 locale for a Java program.
QProcessEnvironment
JavaEnvironment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment());

} // namespace Mavorin::Shared
