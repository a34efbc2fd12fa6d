#pragma once
// The HTTP client (6001): a non-visual control performing one HTTP request.
#include "controls/ctl_kindbase.h"
#include "controls/ctl_valuelists.h"

namespace Mavorin::Designtime {

class THttpClientControl : public Kinds::TNonVisualKind {
  MAVORIN_PROPERTIES
public:
  static constexpr int ControlRole = Shared::Roles::Http;
  THttpClientControl(IControlOwner *owner, const QRect &viewRect);

  QString FUrl;
  QString FUserName;
  // Stored in the view file as the format requires; never logged or shown in the clear.
  QString FPassword;
  bool FCache = false;
  int FTimeout = 0;
  THttpMethodProperty FMethod;
  THttpContentTypeProperty FContentType;
  THttpResponseTypeProperty FResponseType;

  // Property names whose values the inspector masks.
  static const QStringList &SecretProperties();

  void FillPropsInspectors(TInspectorDescription &inspector) const override;
  void FillStyleInspectors(TStyleInspectorDescription &styles) const override;
};

} // namespace Mavorin::Designtime
