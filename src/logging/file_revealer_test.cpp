/*
 * Runs reveal_file against a real session bus and real GLib application lookup, with substitutes
 * only for the programs at the far end. The first test registers an object and owns the file
 * manager's name in this same process, then checks the URI that arrives. The second leaves the
 * name unowned and lets a shell command write down the folder it was given. Both turn the default
 * main context by hand, since the callbacks run only while it iterates.
 */
#include "logging/file_revealer.h"

#include <gio/gio.h>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kavro::logging {
namespace {

// A stand-in file manager on the test session bus.
struct FakeFileManager {
  std::vector<std::string> shown;
  bool owned = false;
};

constexpr const char* kIntrospection =
    "<node><interface name='org.freedesktop.FileManager1'>"
    "<method name='ShowItems'><arg type='as' name='uris' direction='in'/>"
    "<arg type='s' name='startupId' direction='in'/></method>"
    "</interface></node>";

void on_method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* params,
               GDBusMethodInvocation* invocation, gpointer data) {
  auto* fm = static_cast<FakeFileManager*>(data);
  if (std::string(method) == "ShowItems") {
    GVariantIter* uris = nullptr;
    const gchar* startup = nullptr;
    // The iterator is allocated here and must be freed, while "&s" only borrows text from params,
    // so each URI is copied into shown.
    g_variant_get(params, "(as&s)", &uris, &startup);
    const gchar* uri = nullptr;
    while (g_variant_iter_next(uris, "&s", &uri)) fm->shown.emplace_back(uri);
    g_variant_iter_free(uris);
  }
  // A null value is sent as an empty reply. Without an answer the caller would wait for its
  // timeout and then open the folder.
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

TEST(RevealFile, AsksTheFileManagerOverDBusToShowTheFile) {
  if (!g_getenv("DBUS_SESSION_BUS_ADDRESS")) GTEST_SKIP() << "needs a session bus (dbus-run-session)";
  GError* error = nullptr;
  // The session connection is shared within the process, so reveal_file gets this same one and its
  // call comes back through the bus.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  ASSERT_NE(bus, nullptr) << (error ? error->message : "");
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  FakeFileManager fm;
  const GDBusInterfaceVTable vtable = {on_method, nullptr, nullptr, {}};
  const guint object = g_dbus_connection_register_object(bus, "/org/freedesktop/FileManager1", info->interfaces[0],
                                                         &vtable, &fm, nullptr, nullptr);
  ASSERT_GT(object, 0u);
  const guint name = g_bus_own_name_on_connection(
      bus, "org.freedesktop.FileManager1", G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, gpointer d) { static_cast<FakeFileManager*>(d)->owned = true; }, nullptr,
      &fm, nullptr);
  GMainContext* context = g_main_context_default();
  // The name is granted asynchronously. 500 turns with 2 ms pauses give it about one second.
  for (int i = 0; i < 500 && !fm.owned; ++i) g_main_context_iteration(context, FALSE), g_usleep(2000);
  ASSERT_TRUE(fm.owned);

  reveal_file("/tmp/Down loads/virodozid-logs-1.txt");
  // 2500 turns of 2 ms come to about five seconds, and the loop ends at the first URI received.
  for (int i = 0; i < 2500 && fm.shown.empty(); ++i) g_main_context_iteration(context, FALSE), g_usleep(2000);
  EXPECT_EQ(fm.shown, std::vector<std::string>{"file:///tmp/Down%20loads/virodozid-logs-1.txt"});

  g_bus_unown_name(name);
  g_dbus_connection_unregister_object(bus, object);
  g_dbus_node_info_unref(info);
  g_object_unref(bus);
}

// With no file manager on the bus the folder goes to its default handler: a
// stand-in application registered for folders in temporary XDG folders.
TEST(RevealFile, WithoutAFileManagerOpensTheFolderWithItsDefaultHandler) {
  if (!g_getenv("DBUS_SESSION_BUS_ADDRESS")) GTEST_SKIP() << "needs a session bus (dbus-run-session)";
  char pattern[] = "/tmp/kavro-reveal-XXXXXX";
  // mkdtemp replaces the X characters in place, so root can be built from pattern only after this
  // call.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path root = pattern, opened = root / "opened.txt", folder = root / "Down loads";
  std::filesystem::create_directories(root / "data/applications");
  std::filesystem::create_directories(root / "config");
  std::filesystem::create_directories(folder);
  // The backslashes are consumed in layers: four in this literal are two in the file, one after
  // the desktop entry's string escapes, and none after the Exec quoting, so the shell sees a plain
  // $0. The argument that replaces %u follows the script and therefore becomes $0.
  std::ofstream(root / "data/applications/kavro-test-folders.desktop")
      << "[Desktop Entry]\nType=Application\nName=Folders\nMimeType=inode/directory;\n"
      << "Exec=sh -c \"echo \\\\$0 > " << opened.string() << "\" %u\n";
  std::ofstream(root / "config/mimeapps.list") << "[Default Applications]\ninode/directory=kavro-test-folders.desktop\n";
  // GLib reads these once per process, at its first use of them.
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  // Replacing the system data folders as well keeps installed applications out of the lookup.
  setenv("XDG_DATA_DIRS", (root / "data").c_str(), 1);

  reveal_file(folder / "virodozid-logs-1.txt");
  GMainContext* context = g_main_context_default();
  for (int i = 0; i < 2500 && !std::filesystem::exists(opened); ++i) g_main_context_iteration(context, FALSE), g_usleep(2000);
  ASSERT_TRUE(std::filesystem::exists(opened)) << "the folder was not opened";
  std::string got;
  // The shell creates the file before echo fills it, so an existing file may still be empty and is
  // read again until a line appears.
  for (int i = 0; i < 500 && got.empty(); ++i, g_usleep(2000)) {
    std::ifstream in(opened);
    std::getline(in, got);
  }
  // GLib hands a local folder to the handler as a path or as its URI.
  EXPECT_TRUE(got == folder.string() || got == "file://" + root.string() + "/Down%20loads") << got;
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kavro::logging
