/*
 * Successful icon and title calls are appended to lists for tests to read, while an injected fault
 * makes one call fail instead.
 */
#include "tray/status_item_fake.h"

namespace kavro::tray {

FakeStatusItem::FakeStatusItem(StatusItemConfig config, StatusItemHandlers handlers)
    : config_(std::move(config)), handlers_(std::move(handlers)) {
  // The config's span may point at caller memory; keep our own copy.
  icon_copy_.assign(config_.icon_png.begin(), config_.icon_png.end());
  // The span must point at the copy, or config() would show bytes the caller may have freed.
  config_.icon_png = icon_copy_;
}

Result<void> FakeStatusItem::set_icon(std::span<const std::uint8_t> png) {
  if (fail_next_icon) {
    // The exchange clears the fault, so the following call succeeds again; the failed icon is not
    // recorded.
    std::string message = *std::exchange(fail_next_icon, std::nullopt);
    return fail(std::move(message));
  }
  icons_set_.emplace_back(png.begin(), png.end());
  return {};
}

Result<void> FakeStatusItem::set_title(const std::optional<std::string>& title) {
  if (fail_next_title) {
    std::string message = *std::exchange(fail_next_title, std::nullopt);
    return fail(std::move(message));
  }
  titles_set_.push_back(title);
  return {};
}

// The pointer behind last_built does not own the item and is overwritten by each build. Its target
// must outlive the factory; null means nobody wants it.
StatusItemFactory fake_status_item_factory(FakeStatusItem** last_built) {
  return [last_built](const StatusItemConfig& config,
                      StatusItemHandlers handlers) -> Result<std::unique_ptr<StatusItem>> {
    auto item = std::make_unique<FakeStatusItem>(config, std::move(handlers));
    if (last_built) *last_built = item.get();
    return item;
  };
}

}  // namespace kavro::tray
