#pragma once
// The parts of the large app files: where each frame's, view's and dialog's code and style rules
// lie in app.js, fixed.css and scaled.css (as UTF-8 bytes of the files written), with a
// fingerprint of each part's bytes. After an error-free compile the places are recorded beside
// the output stamp ("output.parts"); a compile that finds only view or dialog files changed since
// then makes just those parts and puts them into the previous bytes instead of assembling the
// three files from every cached part. Anything not as recorded (a record damaged or cut short, a
// part whose bytes are not where the record puts them) falls back to the full assembly.
#include "shared/fileidentity.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace Mavorin::Shared {

// The three files, in this order everywhere below.
enum TSplicedFile { kSpliceJs = 0, kSpliceFixed = 1, kSpliceScaled = 2, kSplicedFiles = 3 };

struct TAppSplicePart {
  char kind = 'V'; // 'F' frame, 'V' view, 'D' dialog
  QString name;
  std::array<qsizetype, kSplicedFiles> at{};   // first byte (the files' byte-order mark counted)
  std::array<qsizetype, kSplicedFiles> size{}; // bytes
  std::array<quint64, kSplicedFiles> print{};   // fingerprint of those bytes and the part's name
  QStringList pictures;
  // While a full assembly runs: the part's place in the texts, in characters, and a hash of its
  // script text (checked once the script is complete: a later stage may have moved or changed it).
  std::array<qsizetype, kSplicedFiles> charAt{};
  std::array<qsizetype, kSplicedFiles> chars{};
  size_t jsHash = 0;
};

// A part made again by a splicing compile.
struct TAppSpliceMade {
  std::array<QString, kSplicedFiles> text;
  QStringList pictures;
};

struct TAppSplice {
  // The record of the previous compile (planned) and the parts of this one.
  std::vector<TAppSplicePart> parts;
  std::array<qsizetype, kSplicedFiles> body{}; // bytes between the mark and an added last line end
  QSet<QString> changedFiles;                  // base names of the changed view files
  // The files as recorded, open: their bytes outlive the template refresh that replaces them.
  std::array<std::unique_ptr<QFile>, kSplicedFiles> previous;
  bool planned = false; // the record matches and only view files changed
  bool decided = false;
  bool active = false;  // this compile splices
  bool notesValid = true; // a full assembly whose parts can all be recorded
  QHash<QString, TAppSpliceMade> made; // by kind + name
  QByteArray record; // written beside the stamp, when one is written

  // applangs.js. The record names, per translation language, the cache entry of the block the
  // previous compile put into the file ("<size> <modified> <inode> <changed>", by code); a splice
  // whose changed views leave every block's entry as it was keeps the file as it is.
  QHash<QString, QByteArray> plannedLangs;
  bool plannedLangsValid = false; // the record lists every block
  bool langsFileKept = false;     // the template refresh left the previous applangs.js
  bool langsKept = false;         // this compile leaves applangs.js as it is
  QHash<QString, QByteArray> langNotes; // this compile's blocks, for its record
  bool langNotesValid = false;
};

// A fingerprint of bytes: tells a part, or a record, from one damaged or edited since. Not a
// defence against a forger, who could as well edit the app files themselves.
quint64 BytesPrint(const char *data, size_t size);

// The records beside the cache (the output stamp, the parts record) end with a line holding the
// fingerprint of everything before it: a record cut short or changed in any byte is no record.
QByteArray SealedRecord(const QByteArray &body);
// The body of a sealed record; empty when the seal is missing or does not match.
QByteArray OpenedRecord(const QByteArray &sealed);

} // namespace Mavorin::Shared
