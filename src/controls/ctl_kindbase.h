#pragma once
// The shared frame of the concrete kinds: event storage, the declarative element of the kind's
// own properties (written in declaration order, read with the property setters) and the table of
// translation keys.
#include "controls/ctl_common.h"
#include "controls/nonvisualcontrol.h"
#include "controls/visualcontrol.h"
#include "shared/controltypes.h"
#include "shared/strutils.h"

#include <vector>

namespace Mavorin::Designtime::Kinds {

// How a translation key's untranslated value is given to the languages dock.
enum class TKeyForm {
  String, // a JavaScript string literal of the property's text
  Raw,    // the property's text as it is (JSON arrays)
  Lines   // a JavaScript array literal of the text's lines
};
struct TTranslationKey {
  QString Key;
  QString Property;
  TKeyForm Form = TKeyForm::String;
};
using TTranslationKeys = std::vector<TTranslationKey>;

// A kind's translation keys, built on first use and shared by all its controls (thousands of
// controls are in memory at once). Usage: SetTranslationKeys(MAVORIN_TRANSLATION_KEYS({"text",
// "Text"}, {"title", "Title"})).
#define MAVORIN_TRANSLATION_KEYS(...)                                                              \
  ([]() -> const ::Mavorin::Designtime::Kinds::TTranslationKeys & {                                \
    static const ::Mavorin::Designtime::Kinds::TTranslationKeys keys{__VA_ARGS__};                 \
    return keys;                                                                                   \
  }())

template <class Base> class TKindBase : public Base, public TEventStore {
public:
  using Base::Base;

  void GetTranslatableProps(QStringList &properties) const override {
    properties.clear();
    for (const TTranslationKey &k : Keys())
      properties.append(k.Key);
  }
  QString GetTranslatablePropValue(const QString &propName) const override {
    for (const TTranslationKey &k : Keys()) {
      if (k.Key != propName)
        continue;
      const QString value = this->GetPropValue(k.Property).toString();
      switch (k.Form) {
      case TKeyForm::String:
        return QLatin1Char('"') + Shared::TStrUtils::QuoteJavascript(value) + QLatin1Char('"');
      case TKeyForm::Raw:
        return value;
      case TKeyForm::Lines:
        return JsArrayOfLines(value);
      }
    }
    return QString();
  }
  // Common part, the kind's part, then the translations with the reading keys.
  void LoadFromXML(const pugi::xml_node &node, bool withName) override {
    typename Base::TQuiet quiet(*this);
    this->ReadCommonXML(node, withName);
    this->ReadOwnXML(node);
    ReadKindTranslations(node);
  }

protected:
  void WriteOwnXML(pugi::xml_node element) const override { WriteOwnFields(*this, element); }
  void ReadOwnXML(const pugi::xml_node &element) override { ReadOwnFields(*this, element); }

  // The translation keys offered (GetTranslatableProps order), kept for the program's life (a
  // MAVORIN_TRANSLATION_KEYS table); `readKeys`, when given, are the keys read from a Language
  // element, in their order (by default the offered keys).
  void SetTranslationKeys(const TTranslationKeys &keys, const QStringList &readKeys = {}) {
    keys_ = &keys;
    readKeys_ = readKeys;
  }
  void SetTranslationKeys(TTranslationKeys &&keys, const QStringList &readKeys = {}) = delete;
  QStringList ReadKeys() const {
    if (!readKeys_.isEmpty())
      return readKeys_;
    QStringList list;
    GetTranslatableProps(list);
    return list;
  }
  void ReadKindTranslations(const pugi::xml_node &node) {
    const QStringList keys = ReadKeys();
    if (!keys.isEmpty())
      ReadTranslations(this->Languages(), node, keys);
  }

private:
  const TTranslationKeys &Keys() const {
    static const TTranslationKeys none;
    return keys_ ? *keys_ : none;
  }
  const TTranslationKeys *keys_ = nullptr;
  QStringList readKeys_;
};

using TVisualKind = TKindBase<TVisualControl>;
using TNonVisualKind = TKindBase<TNonVisualControl>;

// The button-shadow system colour used by several tiles.
inline QColor BtnShadowColor() {
  return QColor(0xa0, 0xa0, 0xa0);
}
inline QColor TileBevelColor() {
  return QColor(0x99, 0x99, 0x99);
}
// The named tile of the kinds previewed as their icon and name (HTML, carousel, table, inline
// frame, media players).
inline void NamedTile(TPreviewLook &look, int role) {
  look.Margin = 10;
  look.Spacing = 10;
  look.GlyphLayout = TPreviewLook::TGlyphLayout::Center;
  look.CaptionLayout = TPreviewLook::TVLayout::Center;
  look.CaptionAlignment = TPreviewLook::THAlign::Left;
  look.EndEllipsis = true;
  look.Bevel = true;
  look.BevelWidth = 1;
  look.BevelShadowColor = TileBevelColor();
  look.BevelHighlightColor = TileBevelColor();
  look.GlyphIndex = Shared::TControlTypes::ImageIndexByControlRole(role);
}
inline QColor Rgb(unsigned rgb) {
  return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

} // namespace Mavorin::Designtime::Kinds
