/*
 * Reads and writes the layout file as XML. Save builds the whole document in memory (the dock
 * state as base64 text in a State element, the document names inside a Documents element whose
 * Active attribute names the active one) and writes the bytes in one call. Load parses the same
 * shape into a scratch value and copies it into this object only when the whole file was read.
 */
#include "idecore/programlayout.h"

#include "shared/programpaths.h"
#include "shared/textfile.h"
#include "shared/translate.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Mavorin::Ide {

QString TProgramLayout::FilePath() {
  return Mavorin::Shared::TProgramPaths::GetUserConfigDir() + QStringLiteral("ProgramLayout.xml");
}

bool TProgramLayout::Save(const QString &path, QString *error) const {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(2);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("ProgramLayout"));
  xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("1"));
  xml.writeTextElement(QStringLiteral("State"), QString::fromLatin1(State.toBase64()));
  xml.writeStartElement(QStringLiteral("Documents"));
  xml.writeAttribute(QStringLiteral("Active"), Active);
  for (const QString &d : Documents)
    xml.writeTextElement(QStringLiteral("Document"), d);
  xml.writeEndElement();
  xml.writeEndElement();
  xml.writeEndDocument();
  if (xml.hasError()) {
    if (error)
      *error = Shared::Tr("XML writer error");
    return false;
  }
  // The file is written only after the XML writer reported no error, so a writer failure leaves
  // any existing file as it was.
  try {
    Mavorin::Shared::WriteFileBytes(path, bytes);
  } catch (const Mavorin::Shared::EFileError &e) {
    if (error)
      *error = e.Translated();
    return false;
  }
  return true;
}

bool TProgramLayout::Load(const QString &path) {
  *this = TProgramLayout();
  QFile file(path);
  if (!Shared::OpenRegularFile(file, QIODevice::ReadOnly))
    return false;
  QXmlStreamReader xml(&file);
  TProgramLayout read;
  bool root = false, state = false;
  while (xml.readNextStartElement()) {
    if (!root) {
      if (xml.name() != QLatin1String("ProgramLayout"))
        return false;
      root = true;
      continue;
    }
    if (xml.name() == QLatin1String("State")) {
      const QByteArray text = xml.readElementText().trimmed().toLatin1();
      // With AbortOnBase64DecodingErrors, any character outside base64 fails the whole load
      // instead of producing partial state bytes.
      auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
      if (!decoded)
        return false;
      read.State = *decoded;
      state = true;
    } else if (xml.name() == QLatin1String("Documents")) {
      read.Active = xml.attributes().value(QStringLiteral("Active")).toString();
      // Reads the children of Documents up to its end tag; elements other than Document are
      // skipped, so they never reach the list.
      while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Document"))
          read.Documents.append(xml.readElementText().trimmed());
        else
          xml.skipCurrentElement();
      }
    } else {
      xml.skipCurrentElement();
    }
  }
  // A file without a State element counts as damaged, while Documents may be absent. The Version
  // attribute is never checked.
  if (xml.hasError() || !root || !state)
    return false;
  *this = read;
  return true;
}

} // namespace Mavorin::Ide
