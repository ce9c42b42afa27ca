// Functional: the configured windows as GTK builds them. A file dropped on
// "main" reaches the page (its view stays a drop target); the tray panel's
// shell takes drops (its view is none). Every window carries the program's
// own icon.
#include <gtest/gtest.h>

#include <memory>

#include "context/app_icon.h"
#include "shell/gtk/gtk_window.h"
#include "shell/gtk/test_display.h"
#include "shell/gtk/test_window_host.h"
#include "shell/window_definition.h"

// X11 headers last: their macros clash with GoogleTest.
#include <gdk/gdkx.h>

namespace kavro::shell::gtk {
namespace {

TEST(GtkShellWindow, FileDropsReachThePageOnlyWhereTheShellDoesNotTakeThem) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  NoHost host;
  struct Case {
    const char* label;
    bool page_gets_drops;
  } cases[] = {{"main", true}, {"tray-panel", false}};
  for (const auto& c : cases) {
    const context::WindowDefinition* definition = context::find_window(c.label);
    ASSERT_NE(definition, nullptr) << c.label;
    auto window = std::make_unique<GtkShellWindow>(host, window_spec_from(*definition), context, false);
    const bool drop_target = gtk_drag_dest_get_target_list(GTK_WIDGET(window->view())) != nullptr;
    EXPECT_EQ(drop_target, c.page_gets_drops) << c.label;
  }
  g_object_unref(context);
}

// The icon as the window manager reads it: _NET_WM_ICON holds width, height
// and the pixels of each size, here the program's 32 x 32 drawing.
TEST(GtkShellWindow, WindowsCarryTheProgramsIcon) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
  ASSERT_TRUE(set_default_window_icon(context::window_icon_png()));
  EXPECT_FALSE(set_default_window_icon(std::span<const std::uint8_t>{}));
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  NoHost host;
  for (const char* label : {"main", "tray-panel"}) {
    auto window = std::make_unique<GtkShellWindow>(host, window_spec_from(*context::find_window(label)), context, false);
    gtk_widget_realize(GTK_WIDGET(window->gtk_window()));
    Display* d = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const ::Window xid = GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(window->gtk_window())));
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, rest = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(d, xid, XInternAtom(d, "_NET_WM_ICON", False), 0, 4096, False, AnyPropertyType, &type,
                                 &format, &count, &rest, &data),
              Success);
    ASSERT_NE(data, nullptr) << label << " has no icon";
    const auto* cardinals = reinterpret_cast<const unsigned long*>(data);
    ASSERT_GE(count, 2u + 32u * 32u) << label;
    EXPECT_EQ(cardinals[0], 32u) << label;
    EXPECT_EQ(cardinals[1], 32u) << label;
    // The top left corner is transparent, the middle of the top edge is not (the crown).
    EXPECT_EQ(cardinals[2] >> 24, 0u) << label;
    EXPECT_GT(cardinals[2 + 16 * 32 + 2] >> 24, 0u) << label << ": the square's left edge";
    XFree(data);
  }
  g_object_unref(context);
}

// The web inspector is off in every build until the app allows it; then
// windows made before and after have it, and toggling shows and hides it.
TEST(GtkShellWindow, TheInspectorIsOffUntilAllowed) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  NoHost host;
  auto extras = [](const GtkShellWindow& w) {
    return webkit_settings_get_enable_developer_extras(webkit_web_view_get_settings(w.view())) != FALSE;
  };
  auto before = std::make_unique<GtkShellWindow>(host, window_spec_from(*context::find_window("main")), context, false);
  EXPECT_FALSE(extras(*before));
  before->toggle_inspector();
  EXPECT_EQ(webkit_web_inspector_get_web_view(webkit_web_view_get_inspector(before->view())), nullptr);

  host.developer_tools = true;
  before->enable_developer_tools();
  EXPECT_TRUE(extras(*before));
  auto after = std::make_unique<GtkShellWindow>(host, window_spec_from(*context::find_window("tray-panel")), context, false);
  EXPECT_TRUE(extras(*after));

  WebKitWebInspector* inspector = webkit_web_view_get_inspector(before->view());
  auto shown = [&] { return webkit_web_inspector_get_web_view(inspector) != nullptr; };
  auto settle = [&](bool want) {
    for (int i = 0; i < 500 && shown() != want; ++i) {
      while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
      g_usleep(10'000);
    }
    return shown();
  };
  before->toggle_inspector();
  EXPECT_TRUE(settle(true)) << "the inspector did not open";
  before->toggle_inspector();
  EXPECT_FALSE(settle(false)) << "the inspector did not close";
  after.reset();
  before.reset();
  g_object_unref(context);
}

// A page that asks before it unloads, once it has been clicked (WebKit asks only then).
constexpr const char* kAskingPage =
    "<!doctype html><body style='margin:0;height:100vh' onmousedown=\"document.title='clicked'\">"
    "<script>addEventListener('beforeunload', (e) => { e.preventDefault(); e.returnValue = ''; });</script>";

// WebKit's own dialogs are native ones: the window shows none. Each would hold the page (an
// alert's call, a reload) until someone answered it; instead the page's alert, confirm and
// prompt answer at once as dismissed, and a page that asks before unloading lets a reload go on.
TEST(GtkShellWindow, PagesGetNoScriptDialogOfWebKitsOwn) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  webkit_web_context_register_uri_scheme(
      context, "kavro",
      [](WebKitURISchemeRequest* request, gpointer) {
        GInputStream* stream = g_memory_input_stream_new_from_data(kAskingPage, -1, nullptr);
        webkit_uri_scheme_request_finish(request, stream, -1, "text/html");
        g_object_unref(stream);
      },
      nullptr, nullptr);
  NoHost host;
  auto window = test_main_window(host, context, "script dialogs", {300, 200});
  WebKitWebView* view = window->view();
  int loads = 0;
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer count) {
                     if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(count);
                   }),
                   &loads);
  ASSERT_TRUE(test_display::pump_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(window->gtk_window())) && loads == 1; }, 20))
      << "the page never loaded";

  // A press and release handed to the view itself: other tests' windows on the shared display
  // cannot take it, as they could a click on the screen.
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* click = gdk_event_new(type);
    click->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(view))));
    click->button.x = click->button.y = 40;
    click->button.button = 1;
    click->button.time = GDK_CURRENT_TIME;
    gdk_event_set_device(click, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(GTK_WIDGET(view), click);
    gdk_event_free(click);
  }
  ASSERT_TRUE(test_display::pump_until(
      [&] {
        const char* title = webkit_web_view_get_title(view);
        return title && std::string_view(title) == "clicked";
      },
      20))
      << "the click never reached the page";

  std::string answers;
  webkit_web_view_evaluate_javascript(
      view, "JSON.stringify([alert('a'), confirm('b'), prompt('c', 'd')])", -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer out) {
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        char* text = value ? jsc_value_to_string(value) : nullptr;
        *static_cast<std::string*>(out) = text ? text : "(failed)";
        g_free(text);
        if (value) g_object_unref(value);
      },
      &answers);
  ASSERT_TRUE(test_display::pump_until([&] { return !answers.empty(); }, 20)) << "a dialog held the page";
  EXPECT_EQ(answers, "[null,false,null]");

  window->reload();
  EXPECT_TRUE(test_display::pump_until([&] { return loads == 2; }, 20)) << "the page held the reload";

  window.reset();
  g_object_unref(context);
}

}  // namespace
}  // namespace kavro::shell::gtk
