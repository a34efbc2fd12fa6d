#pragma once
// Tr(): the one way a text shown to the user is translated. Texts are written in English in the
// code; Tr() asks QCoreApplication::translate, which answers from the translator the translation
// set-up (i18n.h) installs, or gives the English text back unchanged without one.
#include <QString>

namespace Mavorin::Shared {

// The translation of an English text into the current culture.
QString Tr(const char *sourceText);
QString Tr(const QString &sourceText);

} // namespace Mavorin::Shared
