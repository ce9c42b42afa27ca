// The right-click menu as WebKit offers it, reshaped: nothing outside text
// fields; in a text field only cut, copy, paste and select all, of those
// WebKit offered, labelled in Chinese.
#include "shell/gtk/context_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavro::shell::gtk {
namespace {

// Stands in for WebKit's proposal: stock items in the order given. The caller owns the menu and
// releases it with g_object_unref.
WebKitContextMenu* menu_of(std::initializer_list<WebKitContextMenuAction> actions) {
  WebKitContextMenu* menu = webkit_context_menu_new();
  for (auto action : actions) webkit_context_menu_append(menu, webkit_context_menu_item_new_from_stock_action(action));
  return menu;
}

// Describes the menu by action number rather than by label, so the order and choice of entries can
// be checked apart from their wording.
std::vector<std::string> labels_of(WebKitContextMenu* menu) {
  std::vector<std::string> out;
  for (GList* item = webkit_context_menu_get_items(menu); item; item = item->next) {
    auto* entry = WEBKIT_CONTEXT_MENU_ITEM(item->data);
    // Separators are told apart first, because they stand for no action and would otherwise appear
    // as a number.
    if (webkit_context_menu_item_is_separator(entry)) {
      out.emplace_back("-");
      continue;
    }
    out.push_back(std::to_string(webkit_context_menu_item_get_stock_action(entry)));
  }
  return out;
}

// All four entries are ones WebKit could offer on a link or plain page. Copy is among them to show
// that even an editing action is refused when the click is not in a text field.
TEST(ContextMenu, ShowsNothingOutsideTextFields) {
  WebKitContextMenu* menu =
      menu_of({WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD,
               WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_RELOAD});
  EXPECT_FALSE(shape_context_menu(menu, false));
  g_object_unref(menu);
}

TEST(ContextMenu, TextFieldsKeepTheirEditingEntries) {
  // Writes an action as the same decimal text labels_of produces, so the two lists compare
  // directly.
  const auto n = [](WebKitContextMenuAction a) { return std::to_string(a); };
  struct Case {
    std::initializer_list<WebKitContextMenuAction> offered;
    std::vector<std::string> shown;
  } cases[] = {
      {{WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE, WEBKIT_CONTEXT_MENU_ACTION_DELETE, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
        WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI, WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS,
        WEBKIT_CONTEXT_MENU_ACTION_UNICODE, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       {n(WEBKIT_CONTEXT_MENU_ACTION_CUT), n(WEBKIT_CONTEXT_MENU_ACTION_COPY), n(WEBKIT_CONTEXT_MENU_ACTION_PASTE), "-",
        n(WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL)}},
      // What WebKit does not offer (nothing to paste) stays out.
      {{WEBKIT_CONTEXT_MENU_ACTION_PASTE, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL},
       {n(WEBKIT_CONTEXT_MENU_ACTION_PASTE), "-", n(WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL)}},
      {{WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL}, {n(WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL)}},
  };
  // In the first case ten offered entries shrink to cut, copy, paste, a separator and select all.
  // The last case has select all alone and expects no separator.
  for (const auto& c : cases) {
    WebKitContextMenu* menu = menu_of(c.offered);
    EXPECT_TRUE(shape_context_menu(menu, true));
    EXPECT_EQ(labels_of(menu), c.shown);
    g_object_unref(menu);
  }
  // A field with nothing to edit shows no menu at all.
  WebKitContextMenu* bare = menu_of({WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS});
  // Input methods is not among the four kept actions, so the rebuilt menu is empty and the answer
  // is false even though the field is editable.
  EXPECT_FALSE(shape_context_menu(bare, true));
  g_object_unref(bare);
}

TEST(ContextMenu, EditingEntriesAreLabelledInChinese) {
  WebKitContextMenu* menu = menu_of({WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY,
                                     WEBKIT_CONTEXT_MENU_ACTION_PASTE, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL});
  // Stops the test here on failure, since the labels below are worth reading only from a reshaped
  // menu.
  ASSERT_TRUE(shape_context_menu(menu, true));
  std::vector<std::string> labels;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS  // the label lives on the GtkAction in this WebKit
  for (GList* item = webkit_context_menu_get_items(menu); item; item = item->next) {
    auto* entry = WEBKIT_CONTEXT_MENU_ITEM(item->data);
    // Skipped because only the wording is under test here; the separator's place is covered above.
    if (webkit_context_menu_item_is_separator(entry)) continue;
    labels.emplace_back(gtk_action_get_label(webkit_context_menu_item_get_action(entry)));
  }
  G_GNUC_END_IGNORE_DEPRECATIONS
  EXPECT_EQ(labels, (std::vector<std::string>{"剪切", "复制", "粘贴", "全选"}));
  g_object_unref(menu);
}

}  // namespace
}  // namespace kavro::shell::gtk
