// GtkStatusIcon backend. GtkStatusIcon is deprecated in GTK 3 but is the one
// GTK form of an XEmbed tray icon, and the only one that reports where the
// icon is and which button was pressed.
#include <gtk/gtk.h>

#include "tray/status_item_menu.h"
#include "tray/status_item_system.h"

// Silences GLib's deprecation warnings for the GtkStatusIcon calls up to the matching END macro.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace kavro::tray {
namespace {

// Owns one GtkStatusIcon and translates its signals into StatusItemEvents. The signals carry a raw
// this pointer, so the object must stay at one address until its destructor disconnects them.
class GtkStatusIconItem final : public XEmbedIcon {
 public:
  // The menu gets its own copy of on_menu from handlers_, which must therefore be initialised
  // first. The pixbuf still belongs to the caller, as the icon takes its own reference.
  GtkStatusIconItem(const StatusItemConfig& config, StatusItemHandlers handlers, GdkPixbuf* icon)
      : id_(config.id),
        tooltip_(config.tooltip),
        handlers_(std::move(handlers)),
        menu_(config.menu, handlers_.on_menu),
        icon_(gtk_status_icon_new_from_pixbuf(icon)) {
    gtk_status_icon_set_name(icon_, id_.c_str());
    gtk_status_icon_set_title(icon_, tooltip_.c_str());
    gtk_status_icon_set_tooltip_text(icon_, tooltip_.c_str());
    // Press and release share one handler, which tells them apart by the event type.
    g_signal_connect(icon_, "button-press-event", G_CALLBACK(&GtkStatusIconItem::on_button), this);
    g_signal_connect(icon_, "button-release-event", G_CALLBACK(&GtkStatusIconItem::on_button), this);
    g_signal_connect(icon_, "popup-menu", G_CALLBACK(&GtkStatusIconItem::on_popup_menu), this);
    g_signal_connect(icon_, "notify::embedded", G_CALLBACK(&GtkStatusIconItem::on_embedded), this);
    // Visible from the start: with no tray yet, the icon waits for one.
    gtk_status_icon_set_visible(icon_, TRUE);
  }

  ~GtkStatusIconItem() override {
    // Disconnecting comes first: hiding the icon can change its embedded state, and that signal
    // must not reach an object being destroyed.
    g_signal_handlers_disconnect_by_data(icon_, this);
    gtk_status_icon_set_visible(icon_, FALSE);
    g_object_unref(icon_);
  }

  const std::string& id() const override { return id_; }
  std::string_view backend() const override { return "gtk-status-icon"; }
  bool shown_in_tray() const override { return gtk_status_icon_is_embedded(icon_); }
  void on_embedding_changed(std::function<void(bool)> callback) override { on_embedded_ = std::move(callback); }

  // Root-window (logical) coordinates; trusted only while the icon is
  // embedded in a tray.
  std::optional<IconRect> icon_rect() const override {
    if (!gtk_status_icon_is_embedded(icon_)) return std::nullopt;
    GdkRectangle area{};
    if (!gtk_status_icon_get_geometry(icon_, nullptr, &area, nullptr)) return std::nullopt;
    // The final true marks the rectangle as logical, so place_panel multiplies it by the panel's
    // scale: x = 1000 at scale 2 becomes 2000.
    return IconRect{static_cast<double>(area.x), static_cast<double>(area.y), static_cast<double>(area.width),
                    static_cast<double>(area.height), true};
  }

  Result<void> set_icon(std::span<const std::uint8_t> png) override {
    // Decoding comes before any change, so a bad PNG returns its error and leaves the current icon
    // in place.
    auto pixbuf = decode_png(png);
    if (!pixbuf) return std::unexpected(pixbuf.error());
    gtk_status_icon_set_from_pixbuf(icon_, *pixbuf);
    // The status icon holds its own reference, so the one from decode_png is released here.
    g_object_unref(*pixbuf);
    return {};
  }

  // An XEmbed icon has no text beside it: the title goes into the tooltip.
  Result<void> set_title(const std::optional<std::string>& title) override {
    // An empty title counts as none, and both bring back the configured tooltip.
    const std::string& text = title && !title->empty() ? *title : tooltip_;
    gtk_status_icon_set_tooltip_text(icon_, text.c_str());
    return {};
  }

 private:
  // GDK reports a double click in addition to the ordinary presses and releases, so on_event sees
  // Click events around each DoubleClick. Triple presses and further buttons return FALSE and are
  // left to GTK.
  static gboolean on_button(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
    auto* self = static_cast<GtkStatusIconItem*>(data);
    StatusItemEvent e;
    switch (event->type) {
      case GDK_BUTTON_PRESS: e.kind = StatusItemEventKind::Click, e.state = ButtonState::Down; break;
      case GDK_2BUTTON_PRESS: e.kind = StatusItemEventKind::DoubleClick, e.state = ButtonState::Down; break;
      case GDK_BUTTON_RELEASE: e.kind = StatusItemEventKind::Click, e.state = ButtonState::Up; break;
      default: return FALSE;
    }
    switch (event->button) {
      case GDK_BUTTON_PRIMARY: e.button = MouseButton::Left; break;
      case GDK_BUTTON_MIDDLE: e.button = MouseButton::Middle; break;
      case GDK_BUTTON_SECONDARY: e.button = MouseButton::Right; break;
      default: return FALSE;
    }
    // The rectangle is read anew for each event because the tray may move its icons; it is none
    // while the icon is not embedded.
    e.rect = self->icon_rect();
    if (self->handlers_.on_event) self->handlers_.on_event(e);
    // Right presses go on to "popup-menu"; left clicks are ours alone.
    return e.button == MouseButton::Left;
  }

  static void on_embedded(GObject*, GParamSpec*, gpointer data) {
    auto* self = static_cast<GtkStatusIconItem*>(data);
    // The callback is empty until on_embedding_changed sets it, and earlier changes are not
    // replayed. It receives the state as it is now.
    if (self->on_embedded_) self->on_embedded_(gtk_status_icon_is_embedded(self->icon_));
  }

  static void on_popup_menu(GtkStatusIcon*, guint, guint, gpointer data) {
    auto* self = static_cast<GtkStatusIconItem*>(data);
    // With a null event, GTK uses the event it is currently handling to place the menu.
    gtk_menu_popup_at_pointer(self->menu_.menu(), nullptr);
  }

  std::string id_;
  std::string tooltip_;
  // Must stay declared before menu_, whose initialiser reads on_menu from it; members are
  // initialised in declaration order.
  StatusItemHandlers handlers_;
  StatusItemMenu menu_;
  // An owned reference, released in the destructor.
  GtkStatusIcon* icon_;
  std::function<void(bool)> on_embedded_;
};

}  // namespace

// Decodes the icon first, so undecodable data returns an error before any tray icon is created.
Result<std::unique_ptr<XEmbedIcon>> make_xembed_icon(const StatusItemConfig& config, StatusItemHandlers handlers) {
  auto pixbuf = decode_png(config.icon_png);
  if (!pixbuf) return std::unexpected(pixbuf.error());
  auto item = std::make_unique<GtkStatusIconItem>(config, std::move(handlers), *pixbuf);
  // Released only after the constructor has used the pixbuf; the new item keeps it alive through
  // its status icon.
  g_object_unref(*pixbuf);
  return item;
}

}  // namespace kavro::tray

// Turns the deprecation warnings back on, pairing with the BEGIN macro at the top.
G_GNUC_END_IGNORE_DEPRECATIONS
