/*
 * Replaces WebKit's proposed menu for a text field with a fixed order of editing entries, using
 * the stock actions found in it as the test of what applies. Outside a text field the menu is left
 * untouched and refused.
 */
#include "shell/gtk/context_menu.h"

#include <algorithm>
#include <vector>

namespace kavro::shell::gtk {

bool shape_context_menu(WebKitContextMenu* menu, bool editable) {
  if (!editable) return false;
  struct Entry {
    WebKitContextMenuAction action;
    const char* label;
  };
  static constexpr Entry kEditing[] = {
      {WEBKIT_CONTEXT_MENU_ACTION_CUT, "剪切"},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY, "复制"},
      {WEBKIT_CONTEXT_MENU_ACTION_PASTE, "粘贴"},
      {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, "全选"},
  };
  // WebKit offers only what applies here; keep those of ours among them.
  std::vector<WebKitContextMenuAction> offered;
  for (GList* item = webkit_context_menu_get_items(menu); item; item = item->next) {
    offered.push_back(webkit_context_menu_item_get_stock_action(WEBKIT_CONTEXT_MENU_ITEM(item->data)));
  }
  // The actions must be read before this, since it empties the list they come from.
  webkit_context_menu_remove_all(menu);
  for (const auto& entry : kEditing) {
    if (std::ranges::find(offered, entry.action) == offered.end()) continue;
    // Select all on its own gets no separator, as there is nothing above it to divide.
    if (entry.action == WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL && webkit_context_menu_get_n_items(menu) > 0) {
      webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
    }
    webkit_context_menu_append(menu, webkit_context_menu_item_new_from_stock_action_with_label(entry.action, entry.label));
  }
  return webkit_context_menu_get_n_items(menu) > 0;
}

}  // namespace kavro::shell::gtk
