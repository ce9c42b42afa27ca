/*
 * Builds a GtkMenu whose items report back to one callback by id, and decodes PNG bytes for the
 * tray backends. Each item's signal carries a pointer to an Entry holding the owner and the id, so
 * entries must outlive the GTK items.
 */
#include "tray/status_item_menu.h"

namespace kavro::tray {

StatusItemMenu::StatusItemMenu(const std::vector<StatusItemMenuEntry>& entries,
                               std::function<void(std::string_view)> on_menu)
    : menu_(GTK_MENU(gtk_menu_new())), on_menu_(std::move(on_menu)) {
  g_object_ref_sink(menu_);
  for (const auto& e : entries) {
    // Allocated separately so the pointer given to the signal stays valid when entries_ grows.
    auto entry = std::make_unique<Entry>(Entry{this, e.id});
    GtkWidget* item = gtk_menu_item_new_with_label(e.text.c_str());
    gtk_widget_set_name(item, e.id.c_str());
    g_signal_connect(item, "activate", G_CALLBACK(&StatusItemMenu::on_activate), entry.get());
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), item);
    entries_.push_back(std::move(entry));
  }
  gtk_widget_show_all(GTK_WIDGET(menu_));
}

StatusItemMenu::~StatusItemMenu() {
  // Destroying disconnects the items' handlers while entries_ still exists, even if another holder
  // keeps the menu referenced.
  gtk_widget_destroy(GTK_WIDGET(menu_));
  g_object_unref(menu_);
}

void StatusItemMenu::on_activate(GtkMenuItem*, gpointer data) {
  auto* entry = static_cast<Entry*>(data);
  if (entry->owner->on_menu_) entry->owner->on_menu_(entry->id);
}

Result<GdkPixbuf*> decode_png(std::span<const std::uint8_t> png) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!loader) return fail("png loader unavailable");
  GError* error = nullptr;
  if (!gdk_pixbuf_loader_write(loader, png.data(), png.size(), &error) || !gdk_pixbuf_loader_close(loader, &error)) {
    std::string message = error ? error->message : "invalid png";
    if (error) g_error_free(error);
    gdk_pixbuf_loader_close(loader, nullptr);
    g_object_unref(loader);
    return fail(std::move(message));
  }
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
  // The loader owns this pixbuf, so it needs its own reference to survive the unref below; the
  // caller must release it.
  if (pixbuf) g_object_ref(pixbuf);
  g_object_unref(loader);
  if (!pixbuf) return fail("invalid png");
  return pixbuf;
}

}  // namespace kavro::tray
