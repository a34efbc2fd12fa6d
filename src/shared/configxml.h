#pragma once
// The file form of a settings tree (General.xml): UTF-8 with a byte-order mark, no XML
// declaration, CR LF, two-space indent; <data PropFormat="node"><tree name> then one element per
// setting. Integers and Booleans are always written, empty strings, 0.0 doubles and 0 64-bit
// integers are left out, an object without any written child is left out, and a string list is
// written as Count="n" with one l<i> element per non-empty line. Reading also takes the
// attribute form (PropFormat="attr") and any letter case of the names.
#include "shared/configobject.h"

#include <QByteArray>
#include <QStringList>

namespace Mavorin::Shared {

// The file's bytes for `tree`, kept under the element `treeName`. Writing changes no setting.
QByteArray WriteConfigXml(TConfigObject &tree, const char *treeName);

// Reads what the file holds into `tree`; a setting the file does not hold keeps its value, and so
// does one whose text is no value of its kind (a problem is listed for it). A damaged document
// keeps what was parsed before the fault. Returns the problems found.
QStringList ReadConfigXml(const QByteArray &bytes, const char *treeName, TConfigObject &tree);

// True when `bytes` are a well-formed XML document.
bool IsWellFormedXml(const QByteArray &bytes);

} // namespace Mavorin::Shared
