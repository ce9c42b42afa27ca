// Functional: right clicks in a real view on an X server of this test's own.
// Outside text fields WebKit's menu is asked for but nothing is shown; in a
// text field the menu holds only the Chinese editing entries. Neither logs a
// GTK or GDK critical.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/gtk/context_menu.h"
#include "shell/gtk/gtk_window.h"
#include "shell/gtk/test_display.h"
#include "shell/gtk/test_window_host.h"

// X11 headers last: their macros clash with GoogleTest.
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace kavro::shell::gtk {
namespace {

constexpr const char* kPage =
    "<!doctype html><meta charset='utf-8'><body style='margin:0'>"
    "<input id='field' value='文字' style='position:fixed;left:0;top:0;width:300px;height:60px'>"
    "<p style='position:fixed;left:0;top:150px;width:300px;height:60px;margin:0'>纯文本</p>";

// The waits here allow longer than the default: each one waits on a WebKit web process.
bool pump_until(const std::function<bool()>& done, double seconds = 20) { return test_display::pump_until(done, seconds); }

void serve_page(WebKitURISchemeRequest* request, gpointer) {
  GInputStream* stream = g_memory_input_stream_new_from_data(kPage, -1, nullptr);
  webkit_uri_scheme_request_finish(request, stream, -1, "text/html");
  g_object_unref(stream);
}

int g_criticals = 0;
int g_menus_asked = 0;

// The menu WebKit put on screen, as its entries' labels ("-" for separators).
std::vector<std::string> shown_menu() {
  std::vector<std::string> labels;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* t = toplevels; t; t = t->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(t->data));
    if (!child || !GTK_IS_MENU(child) || !gtk_widget_get_mapped(child)) continue;
    GList* items = gtk_container_get_children(GTK_CONTAINER(child));
    for (GList* i = items; i; i = i->next) {
      if (GTK_IS_SEPARATOR_MENU_ITEM(i->data)) labels.emplace_back("-");
      else if (gtk_widget_get_visible(GTK_WIDGET(i->data))) labels.emplace_back(gtk_menu_item_get_label(GTK_MENU_ITEM(i->data)));
    }
    g_list_free(items);
  }
  g_list_free(toplevels);
  return labels;
}

void right_click(int x, int y) {
  Display* d = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(d, 3, True, CurrentTime);
  XTestFakeButtonEvent(d, 3, False, CurrentTime);
  XFlush(d);
}

TEST(ContextMenuClicks, OnlyTextFieldsShowTheirEditingEntries) {
  GPid xvfb = 0, bus = 0;
  ASSERT_TRUE(test_display::start_session_bus(bus));
  ASSERT_TRUE(test_display::start_xvfb(xvfb));
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  g_log_set_always_fatal(GLogLevelFlags(G_LOG_FATAL_MASK));
  for (const char* domain : {"Gdk", "Gtk", "GLib-GObject"}) {
    g_log_set_handler(domain, G_LOG_LEVEL_CRITICAL, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) { ++g_criticals; },
                      nullptr);
  }
  // Every time WebKit asks what to show, whatever the answer.
  g_type_class_unref(g_type_class_ref(WEBKIT_TYPE_WEB_VIEW));  // the signal exists once the class does
  g_signal_add_emission_hook(g_signal_lookup("context-menu", WEBKIT_TYPE_WEB_VIEW), 0,
                             [](GSignalInvocationHint*, guint, const GValue*, gpointer) -> gboolean {
                               ++g_menus_asked;
                               return TRUE;
                             },
                             nullptr, nullptr);

  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  webkit_web_context_register_uri_scheme(context, "kavro", serve_page, nullptr, nullptr);
  NoHost host;
  auto window = test_main_window(host, context, "context menu test", {400, 300});
  ASSERT_TRUE(pump_until([&] {
    return gtk_widget_get_mapped(GTK_WIDGET(window->gtk_window())) && !webkit_web_view_is_loading(window->view()) &&
           webkit_web_view_get_estimated_load_progress(window->view()) == 1.0;
  })) << "the page never loaded";
  int ox = 0, oy = 0;
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(window->view())), &ox, &oy);

  // Plain text: asked, nothing shown.
  right_click(ox + 50, oy + 180);
  ASSERT_TRUE(pump_until([] { return g_menus_asked == 1; })) << "the click never reached the view";
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_TRUE(shown_menu().empty());

  // The text field: its editing entries, in Chinese, nothing else.
  right_click(ox + 50, oy + 30);
  ASSERT_TRUE(pump_until([] { return g_menus_asked == 2 && !shown_menu().empty(); })) << "no menu in the field";
  const std::vector<std::string> entries = shown_menu();
  for (const auto& label : entries) {
    EXPECT_TRUE(label == "剪切" || label == "复制" || label == "粘贴" || label == "全选" || label == "-") << label;
  }
  EXPECT_EQ(entries.back(), "全选");
  EXPECT_EQ(g_criticals, 0);

  window.reset();
  g_object_unref(context);
  test_display::stop_child(xvfb);
  test_display::stop_child(bus);
}

}  // namespace
}  // namespace kavro::shell::gtk
