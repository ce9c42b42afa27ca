// The in-memory status item for tests: records what the tray sets and lets a
// test click the icon or choose a menu entry. Main thread (test thread) only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tray/status_item.h"

namespace kavro::tray {

class FakeStatusItem final : public StatusItem {
 public:
  FakeStatusItem(StatusItemConfig config, StatusItemHandlers handlers);

  const std::string& id() const override { return config_.id; }
  Result<void> set_icon(std::span<const std::uint8_t> png) override;
  Result<void> set_title(const std::optional<std::string>& title) override;
  std::optional<IconRect> icon_rect() const override { return rect; }
  std::string_view backend() const override { return "fake"; }
  bool shown_in_tray() const override { return in_tray; }

  // What the tray did.
  const StatusItemConfig& config() const { return config_; }
  const std::vector<std::vector<std::uint8_t>>& icons_set() const { return icons_set_; }
  const std::vector<std::optional<std::string>>& titles_set() const { return titles_set_; }

  // What the user does.
  void fire(const StatusItemEvent& event) { handlers_.on_event(event); }
  void choose(std::string_view menu_id) { handlers_.on_menu(menu_id); }

  std::optional<IconRect> rect;
  bool in_tray = true;

  // Faults to inject.
  std::optional<std::string> fail_next_icon;
  std::optional<std::string> fail_next_title;

 private:
  StatusItemConfig config_;
  std::vector<std::uint8_t> icon_copy_;
  StatusItemHandlers handlers_;
  std::vector<std::vector<std::uint8_t>> icons_set_;
  std::vector<std::optional<std::string>> titles_set_;
};

// A factory that builds FakeStatusItems and keeps a pointer to the last one.
StatusItemFactory fake_status_item_factory(FakeStatusItem** last_built);

}  // namespace kavro::tray
