// The status item's GtkMenu, shared by both GTK backends: one entry per
// configured item, each reporting its id to the menu handler.
// Main thread only.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tray/status_item.h"

namespace kavro::tray {

class StatusItemMenu {
 public:
  StatusItemMenu(const std::vector<StatusItemMenuEntry>& entries,
                 std::function<void(std::string_view)> on_menu);
  ~StatusItemMenu();
  StatusItemMenu(const StatusItemMenu&) = delete;
  StatusItemMenu& operator=(const StatusItemMenu&) = delete;

  GtkMenu* menu() const { return menu_; }

 private:
  struct Entry {
    StatusItemMenu* owner;
    std::string id;
  };
  static void on_activate(GtkMenuItem*, gpointer data);

  GtkMenu* menu_;
  std::function<void(std::string_view)> on_menu_;
  std::vector<std::unique_ptr<Entry>> entries_;
};

// PNG bytes -> pixbuf, or the decoder's message.
Result<GdkPixbuf*> decode_png(std::span<const std::uint8_t> png);

}  // namespace kavro::tray
