// What a right click in a view shows. Pages draw their own menus where they
// want one (and WebKit then asks nothing); elsewhere WebKit's own English
// menu (copy, link and media entries) is not ours to show. Only text fields
// keep their editing entries: cut, copy, paste and select all, in Chinese.
// Main thread only.
#pragma once

#include <webkit2/webkit2.h>

namespace kavro::shell::gtk {

// Reshapes `menu` for a click in a text field (`editable`) or elsewhere;
// false when nothing is to be shown.
bool shape_context_menu(WebKitContextMenu* menu, bool editable);

}  // namespace kavro::shell::gtk
