#pragma once
// Descriptor tables of the project file's App element and its value sections.
#include "project/xmlfields.h"

namespace Mavorin::Designtime {

class TAppData;

// App's single values from ID to Style, in writing order.
const TFieldTable<TAppData> &AppHeadFields();
// The three app styles (style strings) written after Sidebar.
const TFieldTable<TAppData> &AppStyleFields();
// Sidebar's single values (its Languages list is written after them).
const TFieldTable<TAppData> &SidebarFields();
// Metadata.
const TFieldTable<TAppData> &MetadataFields();
// Events: one CDATA element per non-empty event.
const TFieldTable<TAppData> &EventFields();

} // namespace Mavorin::Designtime
