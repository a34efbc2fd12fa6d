#pragma once
// The themed pages of the program options panel: the designer colours and grid with a live preview,
// the code editor's general settings and its gutter. Each page edits one theme's settings; the
// panel holds a light and a dark instance of each, the dark widgets' object names prefixed with
// "Dark".
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace Mavorin::Shared {
class TDesignerConfig;
class TEditorGeneralConfig;
class TEditorGutterConfig;
} // namespace Mavorin::Shared

namespace Mavorin::Designtime {
class TDesignSurface;
class TDesignControl;
} // namespace Mavorin::Designtime

namespace Mavorin::Ide {

class TSamplePreviewView;

// A number field (a spin box or a track bar) and the stored setting it shows. A stored value the
// field cannot hold (beyond its range, or one the program reads as another, as a port that is no
// port number) is shown as `shown`, and saving gives the stored value back unchanged while the
// field still shows that: a setting is changed by its own field only, never by the save of
// another option.
template <class Field> void ShowSetting(Field *field, int stored, int shown) {
  field->setValue(shown);
  field->setProperty("storedSetting", stored);
  field->setProperty("shownSetting", field->value());
}
template <class Field> void ShowSetting(Field *field, int stored) {
  ShowSetting(field, stored, stored);
}
// The value to store for the field's setting.
template <class Field> int SettingToSave(const Field *field) {
  const QVariant stored = field->property("storedSetting");
  if (stored.isValid() && field->value() == field->property("shownSetting").toInt())
    return stored.toInt();
  return field->value();
}
// The field's setting was written: what it saved is the stored value from now on.
template <class Field> void SettingSaved(Field *field) {
  if (!field->property("storedSetting").isValid())
    return;
  field->setProperty("storedSetting", SettingToSave(field));
  field->setProperty("shownSetting", field->value());
}

// The controls of a page bound to their settings: each control adds how it loads and saves its
// setting when it is built.
template <class C> struct TOptionBindings {
  std::vector<std::function<void(const C &)>> Loaders;
  std::vector<std::function<void(C &)>> Savers;
  void Load(const C &config) const {
    for (const auto &load : Loaders)
      load(config);
  }
  void Save(C &config) const {
    for (const auto &save : Savers)
      save(config);
  }
};

class TDesignerOptionsPage : public QWidget {
  Q_OBJECT
public:
  explicit TDesignerOptionsPage(bool dark, QWidget *parent = nullptr);
  ~TDesignerOptionsPage() override;
  // Copies the settings into the controls (and into the preview once it is prepared).
  void LoadOptions(const Shared::TDesignerConfig &config);
  // Copies the controls into the settings.
  void SaveOptions(Shared::TDesignerConfig &config) const;
  // Activates the preview the first time (two sample buttons under a selection) with the loaded
  // settings; later changes of the page's controls apply to it at once.
  void PreparePreview();
  bool PreviewActive() const { return previewActive_; }

private:
  enum class TShownHandles { Keep, Single, Multiple };
  // The page's settings to the preview; `shown` selects the sample buttons whose handles show the
  // colours just changed.
  void ApplyPreview(TShownHandles shown = TShownHandles::Keep);

  bool dark_;
  bool previewActive_ = false;
  bool loading_ = false;
  TOptionBindings<Shared::TDesignerConfig> bindings_;
  QWidget *previewHost_;
  // The preview's view outlives its surface: the surface is deleted first, by the destructor.
  std::unique_ptr<TSamplePreviewView> previewView_;
  Designtime::TDesignSurface *previewSurface_ = nullptr;
  Designtime::TDesignControl *sample1_ = nullptr, *sample2_ = nullptr;
};

class TEditorGeneralOptionsPage : public QWidget {
  Q_OBJECT
public:
  explicit TEditorGeneralOptionsPage(bool dark, QWidget *parent = nullptr);
  void LoadOptions(const Shared::TEditorGeneralConfig &config);
  void SaveOptions(Shared::TEditorGeneralConfig &config) const;

private:
  TOptionBindings<Shared::TEditorGeneralConfig> bindings_;
};

class TEditorGutterOptionsPage : public QWidget {
  Q_OBJECT
public:
  explicit TEditorGutterOptionsPage(bool dark, QWidget *parent = nullptr);
  void LoadOptions(const Shared::TEditorGutterConfig &config);
  void SaveOptions(Shared::TEditorGutterConfig &config) const;

private:
  TOptionBindings<Shared::TEditorGutterConfig> bindings_;
};

} // namespace Mavorin::Ide
