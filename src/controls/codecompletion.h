#pragma once
// The six completion lists and the reader of a control's completion catalogue file.
#include <QString>
#include <QStringList>
#include <functional>

namespace Mavorin::Designtime {

// The six parallel lists that travel from the app, its views and controls to the code editor.
// Items/Inserts, HintItems/HintInserts and ParamsItems/ParamsInserts are pairs of equal length.
struct TCodeCompletionLists {
  QStringList Items;         // CodeCompletionItemList
  QStringList Inserts;       // CodeCompletionInsertList
  QStringList HintItems;     // CodeCompletionHintsItemList
  QStringList HintInserts;   // CodeCompletionHintsInsertList
  QStringList ParamsItems;   // CodeCompletionParamsItemList
  QStringList ParamsInserts; // CodeCompletionParamsInsertList

  void Clear();
  // Appends each list of `other` to its namesake.
  void Append(const TCodeCompletionLists &other);
  bool IsEmpty() const;
  bool operator==(const TCodeCompletionLists &) const = default;
};

// A cached copy of completion entries with its validity flag (ReloadCodeCompletion: true means
// the copy is valid).
struct TCodeCompletionCache {
  bool ReloadCodeCompletion = false;
  TCodeCompletionLists Lists;
};

class TCodeCompletion {
public:
  // Appends the entries of a control's catalogue file: first the object line
  // "\color{$FF0000}<prefix>.<name>" / "<prefix>.<name>", then one entry per section in file
  // order (a `head` gives the header "\color{$000000E1}<name> <head>" with an empty insert; the
  // section "control" gives the control's hint; any other section S gives
  // "<prefix>.<name>.S" / "<prefix>.<name>.<exec or S>", its args in double quotes and its hint).
  // Throws EControlError "Missing code completion file \"%s\"" when the file does not exist.
  static void AppendControlEntries(const QString &filePath, const QString &prefix,
                                   const QString &controlName, TCodeCompletionLists &lists);

  // Appends the entries of a view, dialog or frame catalogue file: first the object line
  // "\color{$FF0000}<prefix>" / "<prefix>" with the hint "Object variable. Store all the
  // properties and methods of the app <kind>.", then per section S "<prefix>.S" /
  // "<prefix>.<exec or S>", its args under the bare S and its hint (no group headers).
  // Throws EControlError "The specified INI file do not exists!" when the file does not exist.
  static void AppendViewEntries(const QString &filePath, const QString &prefix,
                                const QString &kindWord, TCodeCompletionLists &lists);
  // Appends the entries of an app-level catalogue file (app, window, Cordova and plug-in
  // objects): a `head` gives the header "\color{$000000E1}<head>" with an empty insert, any
  // other section S gives S / <exec or S>, its args under S and its hint under S. A file that
  // does not exist adds nothing.
  static void AppendCatalogueFile(const QString &filePath, TCodeCompletionLists &lists);

  // The catalogue file of a base name ("app", "window", "view", "3001"):
  // <program folder>/Editor/<interface language>/<name>.ini.
  static QString CatalogueFilePath(const QString &fileName);
  // The completion file of a built-in role: <program folder>/Editor/<interface language>/
  // <role>.ini (no fallback to another language).
  static QString ControlFilePath(int role);
  // Replaces how ControlFilePath finds a catalogue file by its base name ("3001", "app"); the
  // files read so far are forgotten.
  static void SetFileResolver(std::function<QString(const QString &fileName)> resolver);

  // Each catalogue file is read from disk once and kept (they are the program's and its plug-ins'
  // files): all controls of a kind, and every app and view, take their entries from that one
  // reading. Forgets what was read; the next use of a file reads it again.
  static void ForgetCatalogueFiles();
  // Counts catalogue files read from disk (tests check that the caches avoid re-reading).
  static int FilesRead();
};

} // namespace Mavorin::Designtime
