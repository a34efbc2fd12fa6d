// The Apache Cordova pages of the app options panel: the Cordova project, its platforms, scripts,
// tool paths, splash screen, signing and the PhoneGap version.
#include "designer/appoptions/appoptionsform.h"

#include "designer/documents/appmodule.h"
#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::TProgramPaths;
using Mavorin::Shared::Tr;

namespace {

// A field of the app's Cordova options.
#define CORDOVA(member) [](TAppData &a) -> decltype(auto) { return (a.CordovaOptions.member); }

// Turns C strings into a QStringList; with translate set each line goes through Tr. The AddCoded
// lists, which bind an index, are translated; the AddChoice lists, which bind QString fields, are
// passed untranslated.
QStringList Lines(std::initializer_list<const char *> lines, bool translate = false) {
  QStringList list;
  for (const char *line : lines)
    list << (translate ? Tr(line) : QString::fromLatin1(line));
  return list;
}

// A tab of a page with sub-pages; returns its body.
QWidget *AddTab(QTabWidget *tabs, const char *caption) {
  // The tab widget is the parent, so it owns the new tab; the caption goes through Tr.
  auto *tab = new QWidget(tabs);
  tabs->addTab(tab, Tr(caption));
  return tab;
}

// A link-like button.
QPushButton *AddLink(QLayout *into, QWidget *parent, const char *caption) {
  auto *link = new QPushButton(Tr(caption), parent);
  link->setFlat(true);
  link->setCursor(Qt::PointingHandCursor);
  // palette(link) takes the link colour of the current palette, so the flat button looks like a
  // hyperlink in any theme.
  link->setStyleSheet(QStringLiteral("color: palette(link); text-decoration: underline;"));
  into->addWidget(link);
  return link;
}

// These suffixes must match the names the Android signing groups build from base plus suffix,
// since CopySigning finds the edits only by object name.
const char *const kSigningSuffixes[] = {"KeyStorePathEdit", "KeyStorePassEdit", "KeyAliasEdit",
                                        "KeyPassEdit"};
// The same rule holds for the Windows signing groups of the Electron page.
const char *const kElectronSigningSuffixes[] = {"CertFileEdit", "CertPassEdit"};

} // namespace

void TAppOptionsDockForm::CopySigning(const char *fromGroup, const char *toGroup, bool electron) {
  // The prefix picks the Electron Windows or the Android names; e.g. fromGroup Release, toGroup
  // Debug and suffix KeyAliasEdit copy CordovaAndroidSignReleaseKeyAliasEdit into
  // CordovaAndroidSignDebugKeyAliasEdit.
  const QString prefix =
      QString::fromLatin1(electron ? "CordovaElectronSignWindows" : "CordovaAndroidSign");
  const auto copy = [&](const char *suffix) {
    auto *from = findChild<QLineEdit *>(prefix + QLatin1String(fromGroup) + QLatin1String(suffix));
    auto *to = findChild<QLineEdit *>(prefix + QLatin1String(toGroup) + QLatin1String(suffix));
    // A pair that is not found is skipped quietly; only the text of the edit is copied.
    if (from && to)
      to->setText(from->text());
  };
  if (electron)
    for (const char *suffix : kElectronSigningSuffixes)
      copy(suffix);
  else
    for (const char *suffix : kSigningSuffixes)
      copy(suffix);
}

// ---- page 9: General ------------------------------------------------------------------------

void TAppOptionsDockForm::BuildCordovaGeneralPage(QTreeWidgetItem *parent) {
  QWidget *body = AddPage("General", "Apache Cordova", parent);
  auto *layout = new QVBoxLayout(body);
  // CORDOVA(member) passes a lambda that returns a reference to that member of the app's Cordova
  // options, so one accessor serves both showing and setting the value.
  AddCheck(layout, body, "CordovaConfigCheckBox", "Create a Cordova config file",
           CORDOVA(CreateConfig));

  auto *columns = new QHBoxLayout;
  layout->addLayout(columns);
  auto *plugins = new QGroupBox(Tr("Plugins"), body);
  auto *pluginsGrid = new QGridLayout(plugins);
  struct TPlugin {
    const char *Name;
    const char *Caption;
    // A std::function, so the distinct CORDOVA lambda types fit one array element type.
    std::function<bool &(TAppData &)> Field;
  };
  const TPlugin list[] = {
      {"FilePluginCheckBox", "File", CORDOVA(Plugins.Files)},
      {"DevicePluginCheckBox", "Device", CORDOVA(Plugins.Device)},
      {"DialogsPluginCheckBox", "Dialogs", CORDOVA(Plugins.Dialogs)},
      {"VibrationPluginCheckBox", "Vibration", CORDOVA(Plugins.Vibration)},
      {"CameraPluginCheckBox", "Camera", CORDOVA(Plugins.Camera)},
      {"BrowserPluginCheckBox", "InAppBrowser", CORDOVA(Plugins.InAppBrowser)},
      {"LocationPluginCheckBox", "Geolocation", CORDOVA(Plugins.GeoLocation)},
      {"BatteryPluginCheckBox", "Battery status", CORDOVA(Plugins.BatteryStatus)},
      {"NetworkPluginCheckBox", "Network information", CORDOVA(Plugins.NetworkInformation)},
      {"StatusBarPluginCheckBox", "Statusbar", CORDOVA(Plugins.StatusBar)},
      {"OrientationPluginCheckBox", "Screen orientation", CORDOVA(Plugins.ScreenOrientation)},
      {"RecorderPluginCheckBox", "Media capture", CORDOVA(Plugins.MediaCapture)},
      {"MediaPluginCheckBox", "Media", CORDOVA(Plugins.Media)},
  };
  auto *left = new QVBoxLayout;
  auto *right = new QVBoxLayout;
  pluginsGrid->addLayout(left, 0, 0);
  pluginsGrid->addLayout(right, 0, 1);
  int i = 0;
  // Even positions go left and odd ones right, so the thirteen plugins fill seven rows on the left
  // and six on the right, reading across.
  for (const TPlugin &plugin : list)
    AddCheck(i++ % 2 == 0 ? left : right, plugins, plugin.Name, plugin.Caption, plugin.Field);
  left->addStretch();
  right->addStretch();
  // The plugins box gets stretch 2 against the side column's 1, so it takes the larger share of
  // the row.
  columns->addWidget(plugins, 2);

  auto *side = new QVBoxLayout;
  columns->addLayout(side, 1);
  auto *platforms = new QGroupBox(Tr("Platforms"), body);
  auto *platformsLayout = new QVBoxLayout(platforms);
  AddCheck(platformsLayout, platforms, "WindowsPlatformCheckBox", "Windows",
           CORDOVA(Platforms.Windows));
  AddCheck(platformsLayout, platforms, "ElectronPlatformCheckBox", "Electron",
           CORDOVA(Platforms.Electron));
  AddCheck(platformsLayout, platforms, "IOSPlatformCheckBox", "Apple iOS", CORDOVA(Platforms.IOS));
  AddCheck(platformsLayout, platforms, "BrowserPlatformCheckBox", "Browser",
           CORDOVA(Platforms.Browser));
  AddCheck(platformsLayout, platforms, "AndroidPlatformCheckBox", "Android",
           CORDOVA(Platforms.Android));
  side->addWidget(platforms);

  // The getter maps ShellEOL to an index, 0 for sseolNL and 1 for any other value; choosing the
  // first button writes sseolNL, the second sseolCR.
  AddRadioPair(
      side, body, "Shell files", {"NewLineRadioButton", "Use new line (NL)"},
      {"CarriageReturnRadioButton", "Use carriage return (CR)"},
      [this] { return app_->CordovaOptions.Config.ShellEOL == sseolNL ? 0 : 1; },
      [this](bool first) {
        EditOptions([&] { app_->CordovaOptions.Config.ShellEOL = first ? sseolNL : sseolCR; });
      });
  side->addStretch();

  // Stretch 1 gives the custom plugins editor the height the controls above leave over.
  layout->setStretchFactor(AddCodeGroup(layout, body, "Custom plugins",
                                        "CustomCorvovaPluginsEditor", "One plugin ID per line",
                                        TEditorKind::ekTxt, CORDOVA(Plugins.CustomPlugins)),
                           1);
}

// ---- page 10: Configuration -----------------------------------------------------------------

void TAppOptionsDockForm::BuildCordovaConfigurationPage(QTreeWidgetItem *parent) {
  QWidget *body = AddPage("Configuration", "Configuration", parent);
  auto *layout = new QVBoxLayout(body);
  auto *form = new QFormLayout;
  layout->addLayout(form);
  // The line index is cast straight to TAppOrientation and back to int, so the three lines must
  // stay in the order of that enum.
  AddCoded(
      form, body, "AppOrientationComboBox", "Orientation",
      Lines({"Default behaviour", "Fixed to portrait", "Fixed to landscape"}, true),
      [](TAppData &a) { return int(a.CordovaOptions.General.Orientation); },
      [](TAppData &a, int line) {
        a.CordovaOptions.General.Orientation = static_cast<TAppOrientation>(line);
      });
  AddCheck(layout, body, "RunAtFullScreenCheckBox", "Run at full screen",
           CORDOVA(General.Fullscreen));
  AddCheck(layout, body, "DisallowOverScrollCheckBox", "Disallow over scroll",
           CORDOVA(General.OverScroll), true);

  auto *status = new QGroupBox(Tr("Statusbar"), body);
  auto *statusForm = new QFormLayout(status);
  // These values stay untranslated, since the combo binds the QString field StatusBarStyle.
  AddChoice(statusForm, status, "CordovaStatusBarStyleComboBox", "Style",
            Lines({"default", "lightcontent", "blacktranslucent", "blackopaque"}),
            CORDOVA(General.StatusBarStyle));
  AddColor(statusForm, status, "CordovaStatusBarGbColorComboBox", "Background color",
           CORDOVA(General.StatusBarBackgroundColor));
  auto *overlay = new QVBoxLayout;
  // Added as a whole row so the check box spans both columns of the form.
  statusForm->addRow(overlay);
  AddCheck(overlay, status, "CordovaStatusbarOverlayWebViewCheckBox", "Overlay WebView at startup",
           CORDOVA(General.StatusBarOverlaysWebView));
  layout->addWidget(status);

  // Like the custom plugins editor, the extra XML editor takes the leftover height.
  layout->setStretchFactor(AddCodeGroup(layout, body, "Extra XML", "ExtraXMLSynEdit",
                                        "XML added to the config file", TEditorKind::ekXml,
                                        CORDOVA(Config.ExtraXML)),
                           1);
}

// ---- pages 11 and 12: Batch files, Shell files ----------------------------------------------

void TAppOptionsDockForm::BuildCordovaScriptPages(QTreeWidgetItem *parent) {
  struct TScript {
    const char *Name;
    const char *Tab;
    const char *Caption;
    std::function<QString &(TAppData &)> Field;
  };
  // page builds one tabbed page per script kind; each script gets its own tab holding one code
  // editor of the page's kind, bound to its own field.
  const auto page = [&](const char *node, const char *header, TEditorKind kind,
                        const std::vector<TScript> &scripts) {
    QTabWidget *tabs = AddTabsPage(node, header, parent);
    for (const TScript &script : scripts) {
      QWidget *tab = AddTab(tabs, script.Tab);
      auto *tabLayout = new QVBoxLayout(tab);
      AddCode(tabLayout, tab, script.Name, script.Caption, kind, script.Field);
    }
  };
  // Batch and shell pages mirror each other: Start, After and End tabs, each bound to a separate
  // field.
  page("Batch files", "Batch files", TEditorKind::ekBatch,
       {{"BatchStartSynEdit", "Start", "Batch commands at the start", CORDOVA(Config.BatchStart)},
        {"BatchAfterSynEdit", "After", "Batch commands after the platforms are added",
         CORDOVA(Config.BatchAfter)},
        {"BatchEndSynEdit", "End", "Batch commands at the end", CORDOVA(Config.BatchEnd)}});
  page("Shell files", "Shell files", TEditorKind::ekShell,
       {{"ShellStartSynEdit", "Start", "Shell commands at the start", CORDOVA(Config.ShellStart)},
        {"ShellAfterSynEdit", "After", "Shell commands after the platforms are added",
         CORDOVA(Config.ShellAfter)},
        {"ShellEndSynEdit", "End", "Shell commands at the end", CORDOVA(Config.ShellEnd)}});
}

// ---- pages 13 and 14: Tools paths, Splash screen --------------------------------------------

void TAppOptionsDockForm::BuildCordovaToolsPathsPage(QTreeWidgetItem *parent) {
  QWidget *body = AddPage("Tools paths", "Tools paths", parent);
  auto *form = new QFormLayout(body);
  AddText(form, body, "JavaHomePathEdit", "Java home", CORDOVA(Paths.JavaHome), TBrowse::Folder);
  AddText(form, body, "AntHomePathEdit", "Ant home", CORDOVA(Paths.AntHome), TBrowse::Folder);
  AddText(form, body, "AndroidHomePathEdit", "Android home", CORDOVA(Paths.AndroidHome),
          TBrowse::Folder);
}

void TAppOptionsDockForm::BuildCordovaSplashPage(QTreeWidgetItem *parent) {
  QWidget *body = AddPage("Splash screen", "Splash screen", parent);
  auto *layout = new QVBoxLayout(body);
  auto *form = new QFormLayout;
  // WrapLongRows lets the long duration caption put its field on the next line instead of
  // squeezing it.
  form->setRowWrapPolicy(QFormLayout::WrapLongRows);
  layout->addLayout(form);
  AddSpin(form, body, "SplashDurationEdit",
          "Duration in milliseconds (set to zero to disable the splash screen)",
          CORDOVA(SplashScreen.Duration));
  AddText(form, body, "SplashScreenEdit", "Splash screen file path",
          CORDOVA(SplashScreen.ImagePath), TBrowse::Picture);
  // The next statement relies on AddText appending its binding last, so bindings_.back() is this
  // edit's binding; any binding added between the two would get the replacement instead.
  QLineEdit *dark = AddText(form, body, "DarkSplashScreenEdit", "Dark splash screen file path",
                            CORDOVA(SplashScreen.DarkImagePath), TBrowse::Picture);
  // The dark splash edit stays enabled for an app never saved.
  bindings_.back().Show = [dark](const QVariant &value) {
    dark->setText(value.toString());
    // Puts the caret back at the start so the beginning of a long path stays in view.
    dark->setCursorPosition(0);
  };
  AddColor(form, body, "SplashSpinnerColorButton", "Spinner color",
           CORDOVA(SplashScreen.SpinnerColor));
  AddColor(form, body, "SplashBgColorButton", "Background color",
           CORDOVA(SplashScreen.SplashBgColor));
  AddSpin(form, body, "SplashWidthEdit", "Splashscreen width", CORDOVA(SplashScreen.SplashWidth));
  AddSpin(form, body, "SplashHeightEdit", "Splashscreen height",
          CORDOVA(SplashScreen.SplashHeight));
  AddCheck(layout, body, "SplashFadeCheckBox",
           "Fading in and out when the splash screen display state changes",
           CORDOVA(SplashScreen.FadeInOut));
  AddCheck(layout, body, "SplashSpinnerCheckBox",
           "Show the native spinner progress while the splash screen is showing",
           CORDOVA(SplashScreen.ShowSpinner));
  layout->addStretch();
}

// ---- page 15: Android -----------------------------------------------------------------------

void TAppOptionsDockForm::BuildCordovaAndroidPage(QTreeWidgetItem *parent) {
  QTabWidget *tabs = AddTabsPage("Android", "Android", parent);

  QWidget *general = AddTab(tabs, "General");
  auto *generalLayout = new QVBoxLayout(general);
  AddCheck(generalLayout, general, "AndroidKeepRunningCheckBox", "Keep running",
           CORDOVA(Android.KeepRunning));
  AddCheck(generalLayout, general, "AndroidShowTitleCheckBox", "Show app title",
           CORDOVA(Android.ShowTitle));
  auto *form = new QFormLayout;
  generalLayout->addLayout(form);
  // The version code is limited to 1 through 9999999.
  AddSpin(form, general, "AndroidVersionCodeEdit", "Version code", CORDOVA(Android.VersionCode), 1,
          9999999);
  AddText(form, general, "AndroidAppIDEdit", "App ID", CORDOVA(Android.AppID));
  // The first entry is API level 14 and each entry adds one, up to API level 29; the same 14 is
  // passed to AddCoded for both SDK combos.
  const QStringList sdks = Lines(
      {"Android 4.0 - 4.0.2 Ice Cream Sandwich (API level 14)",
       "Android 4.0.3 - 4.0.4 Ice Cream Sandwich (API level 15)",
       "Android 4.1 - 4.1.2 Jelly Bean (API level 16)",
       "Android 4.2 - 4.2.2 Jelly Bean (API level 17)",
       "Android 4.3 - 4.3.1 Jelly Bean (API level 18)", "Android 4.4 - 4.4.4 KitKat (API level 19)",
       "Android 4.4W - 4.4W.2 KitKat (API level 20)", "Android 5 - 5.0.2 Lollipop (API level 21)",
       "Android 5.1 - 5.1.1 Lollipop (API level 22)",
       "Android 6 - 6.0.1 Marshmallow (API level 23)", "Android 7 Nougat (API level 24)",
       "Android 7.1 - 7.1.1 Nougat (API level 25)", "Android 8.0 Oreo (API level 26)",
       "Android 8.1 Oreo (API level 27)", "Android 9 Pie (API level 28)",
       "Android 10 (API level 29)"},
      true);
  // Minimum and target share one translated list, and each combo binds its own field.
  AddCoded(form, general, "AndroidMinSdkComboBox", "Minimum SDK", sdks,
           CORDOVA(Android.MinSdkVersion), 14);
  AddCoded(form, general, "AndroidTargetSdkComboBox", "Target SDK", sdks,
           CORDOVA(Android.TargetSdkVersion), 14);
  AddText(form, general, "CordovaAndroidVersionEdit", "Cordova version",
          CORDOVA(Android.CordovaVersion));
  AddCheck(generalLayout, general, "AndroidSplashMaintainAspectRatioCheckbox",
           "Maintain aspect ratio", CORDOVA(Android.SplashAspectRatio));
  generalLayout->addStretch();

  QWidget *signing = AddTab(tabs, "Signing");
  auto *signingLayout = new QVBoxLayout(signing);
  // group builds one signing box; title, prefix, copyCaption and from are string literals, so the
  // click lambda may keep the pointers.
  const auto group = [&](const char *title, const char *prefix, const char *copyCaption,
                         const char *from, auto sign) {
    auto *box = new QGroupBox(Tr(title), signing);
    auto *boxForm = new QFormLayout(box);
    // base plus the kSigningSuffixes entries gives the names CopySigning looks up, e.g.
    // CordovaAndroidSignDebugKeyStorePathEdit.
    const QString base = QStringLiteral("CordovaAndroidSign") + QLatin1String(prefix);
    const QByteArray names[] = {
        (base + "KeyStorePathEdit").toLatin1(), (base + "KeyStorePassEdit").toLatin1(),
        (base + "KeyAliasEdit").toLatin1(), (base + "KeyPassEdit").toLatin1()};
    // sign returns the app's Debug or Release sign record by reference; each field lambda reaches
    // one member of it.
    AddText(
        boxForm, box, names[0].constData(), "Key store file path",
        [sign](TAppData &a) -> QString & { return sign(a).KeyStoreFilePath; }, TBrowse::KeyStore);
    // AddText returns the edit it made, so the password fields hide their text here.
    AddText(boxForm, box, names[1].constData(), "Key store password",
            [sign](TAppData &a) -> QString & { return sign(a).KeyStorePassword; })
        ->setEchoMode(QLineEdit::Password);
    AddText(boxForm, box, names[2].constData(), "Private key alias",
            [sign](TAppData &a) -> QString & { return sign(a).PrivateKeyAlias; });
    AddText(boxForm, box, names[3].constData(), "Private key password",
            [sign](TAppData &a) -> QString & { return sign(a).PrivateKeyPassword; })
        ->setEchoMode(QLineEdit::Password);
    auto *links = new QHBoxLayout;
    QPushButton *link = AddLink(links, box, copyCaption);
    links->addStretch();
    boxForm->addRow(links);
    // The box copies into itself: the Debug box takes the Release values and the Release box the
    // Debug ones.
    const char *to = prefix;
    connect(link, &QPushButton::clicked, this,
            [this, from, to] { guarded([&] { CopySigning(from, to, false); }); });
    signingLayout->addWidget(box);
  };
  // Debug first, then Release, so the boxes stack in that order.
  group("Debug", "Debug", "Copy from Release", "Release",
        [](TAppData &a) -> TCordovaAndroidSign & { return a.CordovaOptions.Android.DebugSign; });
  group("Release", "Release", "Copy from Debug", "Debug",
        [](TAppData &a) -> TCordovaAndroidSign & { return a.CordovaOptions.Android.ReleaseSign; });
  signingLayout->addStretch();

  QWidget *icons = AddTab(tabs, "Adaptative icons");
  auto *iconsForm = new QFormLayout(icons);
  // Both icon paths use the picture browse button.
  AddText(iconsForm, icons, "CordovaAndroidBackgroundIconEdit", "Background icon path",
          CORDOVA(Android.BackgroundIconPath), TBrowse::Picture);
  AddText(iconsForm, icons, "CordovaAndroidForegroundIconEdit", "Foreground icon path",
          CORDOVA(Android.ForegroundIconPath), TBrowse::Picture);
}

// ---- page 16: Apple iOS ---------------------------------------------------------------------

void TAppOptionsDockForm::BuildCordovaIOSPage(QTreeWidgetItem *parent) {
  QTabWidget *tabs = AddTabsPage("Apple iOS", "Apple iOS", parent);

  QWidget *general = AddTab(tabs, "General");
  auto *generalLayout = new QVBoxLayout(general);
  auto *form = new QFormLayout;
  generalLayout->addLayout(form);
  AddText(form, general, "IOSBundleVersionEdit", "Bundle version", CORDOVA(IOS.BundleVersion));
  AddText(form, general, "IOSDeploymentTargetEdit", "Deployment target",
          CORDOVA(IOS.DeploymentTarget));
  AddChoice(form, general, "IOSTargetDeviceCombo", "Target device",
            Lines({"universal", "handset", "tablet"}), CORDOVA(IOS.TargetDevice), true);
  AddText(form, general, "IOSAppIDEdit", "App ID", CORDOVA(IOS.AppID));
  AddText(form, general, "CordovaIOSVersionEdit", "Cordova version", CORDOVA(IOS.CordovaVersion));
  AddCheck(generalLayout, general, "IOSWKWebViewCheckBox", "Use the modern WKWebView",
           CORDOVA(IOS.UseWKWebView));
  generalLayout->addStretch();

  // signing adds one tab per sign record; base plus IdentityEdit, TeamEdit, PackageCombo and
  // BuildFlagsMemo names its widgets.
  const auto signing = [&](const char *tab, const char *prefix, auto sign) {
    QWidget *page = AddTab(tabs, tab);
    auto *pageLayout = new QVBoxLayout(page);
    auto *pageForm = new QFormLayout;
    pageLayout->addLayout(pageForm);
    const QString base = QStringLiteral("CordovaIOSSign") + QLatin1String(prefix);
    const QByteArray names[] = {(base + "IdentityEdit").toLatin1(), (base + "TeamEdit").toLatin1(),
                                (base + "PackageCombo").toLatin1(),
                                (base + "BuildFlagsMemo").toLatin1()};
    AddText(pageForm, page, names[0].constData(), "Code sign identity",
            [sign](TAppData &a) -> QString & { return sign(a).CodeIdentity; });
    AddText(pageForm, page, names[1].constData(), "Development team",
            [sign](TAppData &a) -> QString & { return sign(a).DevelopmentTeam; });
    AddChoice(
        pageForm, page, names[2].constData(), "Package type",
        Lines({"development", "enterprise", "ad-hoc", "app-store"}),
        [sign](TAppData &a) -> QString & { return sign(a).PackageType; }, true);
    // The memo is bound by hand: the getter gives the QStringList of flags, shown one flag per
    // line.
    auto *memo = new QPlainTextEdit(page);
    memo->setObjectName(QString::fromLatin1(names[3]));
    // The label is made in place so it sits above the memo, names the memo as its buddy and lends
    // it its accessible name.
    pageLayout->addWidget([&] {
      auto *label = new QLabel(Tr("Build flags (one per line)"), page);
      label->setBuddy(memo);
      memo->setAccessibleName(label->text());
      return label;
    }());
    pageLayout->addWidget(memo, 1);
    Bind(
        memo, [this, sign] { return QVariant(sign(*app_).BuildFlags); },
        [memo](const QVariant &value) { memo->setPlainText(value.toStringList().join('\n')); },
        [this, memo, sign] {
          EditOptions([&] {
            const QString text = memo->toPlainText();
            // An empty memo stores an empty list rather than the one empty flag split would give;
            // "a\nb" stores two flags, and a trailing newline leaves an empty last flag.
            sign(*app_).BuildFlags = text.isEmpty() ? QStringList() : text.split('\n');
          });
        });
  };
  signing("Signing for Debug", "Debug",
          [](TAppData &a) -> TCordovaIOSSign & { return a.CordovaOptions.IOS.DebugSign; });
  signing("Signing for Release", "Release",
          [](TAppData &a) -> TCordovaIOSSign & { return a.CordovaOptions.IOS.ReleaseSign; });
}

// ---- page 17: Electron ----------------------------------------------------------------------

void TAppOptionsDockForm::BuildCordovaElectronPage(QTreeWidgetItem *parent) {
  QTabWidget *tabs = AddTabsPage("Electron", "Electron", parent);

  QWidget *settings = AddTab(tabs, "Settings");
  auto *settingsLayout = new QVBoxLayout(settings);
  // The JSON is highlighted in the dark theme only.
  QsciScintilla *json = AddCode(
      settingsLayout, settings, "CordovaElectronSettingsJsonEdit", "JSON",
      Mavorin::Shared::ProgramConfig().GUI.DarkTheme ? TEditorKind::ekJson : TEditorKind::ekTxt,
      CORDOVA(Electron.SettingsJson));
  auto *links = new QHBoxLayout;
  QPushButton *sample = AddLink(links, settings, "Load config sample");
  QPushButton *docs = AddLink(links, settings, "Electron's Docs - BrowserWindow Options");
  links->addStretch();
  settingsLayout->addLayout(links);
  // The sample replaces the whole editor text, read as UTF-8; when the file cannot be opened an
  // error is shown and the text is kept.
  connect(sample, &QPushButton::clicked, this, [json] {
    guarded([&] {
      QFile file(TProgramPaths::GetDefaultElectronSettingJsonPath());
      if (!Shared::OpenRegularFile(file, QIODevice::ReadOnly)) {
        ShowError(Tr("Missing JSON settings sample file. Please, reinstall Quenlix Mavorin!"));
        return;
      }
      json->setText(QString::fromUtf8(file.readAll()));
    });
  });
  connect(docs, &QPushButton::clicked, this, [] {
    guarded([] {
      // Opens the BrowserWindow options page through the shell.
      TShellUtils::ShellOpen(
          QStringLiteral("https://www.electronjs.org/docs/latest/api/browser-window"));
    });
  });

  QWidget *windows = AddTab(tabs, "Signing for Windows");
  auto *windowsLayout = new QVBoxLayout(windows);
  // The title doubles as the group name in the widget names, so CopySigning called with electron
  // true finds, e.g., CordovaElectronSignWindowsDebugCertFileEdit.
  const auto windowsGroup = [&](const char *title, const char *copyCaption, const char *from,
                                auto sign) {
    auto *box = new QGroupBox(Tr(title), windows);
    auto *boxForm = new QFormLayout(box);
    const QString base = QStringLiteral("CordovaElectronSignWindows") + QLatin1String(title);
    const QByteArray names[] = {(base + "CertFileEdit").toLatin1(),
                                (base + "CertPassEdit").toLatin1()};
    AddText(
        boxForm, box, names[0].constData(), "Certificate (PFX) file path",
        [sign](TAppData &a) -> QString & { return sign(a).CertificateFilePath; },
        TBrowse::Certificate);
    AddText(boxForm, box, names[1].constData(), "Certificate password",
            [sign](TAppData &a) -> QString & { return sign(a).CertificatePassword; })
        ->setEchoMode(QLineEdit::Password);
    auto *row = new QHBoxLayout;
    QPushButton *link = AddLink(row, box, copyCaption);
    row->addStretch();
    boxForm->addRow(row);
    // from and title are literals captured as pointers; the copy goes into this box.
    connect(link, &QPushButton::clicked, this,
            [this, from, title] { guarded([&] { CopySigning(from, title, true); }); });
    windowsLayout->addWidget(box);
  };
  windowsGroup("Debug", "Copy from Release", "Release",
               [](TAppData &a) -> TCordovaElectronWindowsSign & {
                 return a.CordovaOptions.Electron.DebugWindowsSign;
               });
  windowsGroup("Release", "Copy from Debug", "Debug",
               [](TAppData &a) -> TCordovaElectronWindowsSign & {
                 return a.CordovaOptions.Electron.ReleaseWindowsSign;
               });
  windowsLayout->addStretch();

  QWidget *mac = AddTab(tabs, "Signing for MacOS");
  auto *macLayout = new QVBoxLayout(mac);
  // With requirements false the Requirements row is left out, so the Store box has four edits and
  // Debug and Release have five.
  const auto macGroup = [&](const char *title, bool requirements, auto sign) {
    auto *box = new QGroupBox(Tr(title), mac);
    auto *boxForm = new QFormLayout(box);
    const QString base = QStringLiteral("CordovaElectronSignMac") + QLatin1String(title);
    struct TRow {
      const char *Suffix;
      const char *Caption;
      QString TCordovaElectronMacSign::*Field;
    };
    const TRow rows[] = {
        {"EntitlementsEdit", "Entitlements file", &TCordovaElectronMacSign::Entitlements},
        {"EntitlementsInheritEdit", "Entitlements inherit file",
         &TCordovaElectronMacSign::EntitlementsInherit},
        {"IdentityEdit", "Identity (name of the certificate)", &TCordovaElectronMacSign::Identity},
        {"RequirementsEdit", "Requirements file", &TCordovaElectronMacSign::Requirements},
        {"ProvisioningEdit", "Provisioning profile file",
         &TCordovaElectronMacSign::ProvisioningFile},
    };
    for (const TRow &row : rows) {
      if (!requirements && row.Field == &TCordovaElectronMacSign::Requirements)
        continue;
      const QByteArray name = (base + QLatin1String(row.Suffix)).toLatin1();
      // The pointer to member is copied into the lambda, so each row reads and writes its own
      // field of the sign record.
      const auto field = row.Field;
      AddText(boxForm, box, name.constData(), row.Caption,
              [sign, field](TAppData &a) -> QString & { return sign(a).*field; });
    }
    macLayout->addWidget(box);
  };
  macGroup("Debug", true, [](TAppData &a) -> TCordovaElectronMacSign & {
    return a.CordovaOptions.Electron.DebugMacOsSign;
  });
  macGroup("Release", true, [](TAppData &a) -> TCordovaElectronMacSign & {
    return a.CordovaOptions.Electron.ReleaseMacOsSign;
  });
  macGroup("Store", false, [](TAppData &a) -> TCordovaElectronMacSign & {
    return a.CordovaOptions.Electron.StoreMacOsSign;
  });
  macLayout->addStretch();
}

// ---- pages 18 and 19: Windows, Phonegap -----------------------------------------------------

void TAppOptionsDockForm::BuildCordovaWindowsPage(QTreeWidgetItem *parent) {
  QWidget *body = AddPage("Windows", "Windows", parent);
  auto *form = new QFormLayout(body);
  // Both combos bind QString fields and pass untranslated lines.
  AddChoice(form, body, "WindowsTargetComboBox", "Version", Lines({"8.1", "10.0"}),
            CORDOVA(Windows.TargetVersion));
  AddChoice(form, body, "WindowsArchitectureTypeComboBox", "Type", Lines({"x86", "x64", "ARM"}),
            CORDOVA(Windows.ArchitectureType));
}

void TAppOptionsDockForm::BuildCordovaPhonegapPage(QTreeWidgetItem *parent) {
  QWidget *body = AddPage("Phonegap", "Phonegap", parent);
  auto *form = new QFormLayout(body);
  // The page holds this single field.
  AddText(form, body, "AppPhonegapCLIVersionEdit", "CLI version", CORDOVA(Phonegap.CLIVersion));
}

#undef CORDOVA

} // namespace Mavorin::Designtime
