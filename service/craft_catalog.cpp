/*
 * Builds the fixed recipe list as one JSON object on the first call and hands each caller a copy
 * of it, so a caller may change its result without touching the shared one.
 */
#include "craft_catalog.h"

#include <nlohmann/json.hpp>

namespace kavro::service {

using nlohmann::json;

json craft_catalog() {
  // Fills in the fields that all recipes share. The image path is derived from the id
  // ("fruit_tart" gives "/crafts/fruit_tart.svg"), so renaming an id also moves its image. The
  // nested braces passed as ingredients become a JSON object such as {"APPLE": 2, "PEAR": 1},
  // because each inner pair starts with a string.
  const auto recipe = [](const char* id, const char* name, const char* description, const char* rarity,
                         json ingredients, int width, int height) {
    return json{{"id", id},
                {"category_id", "dessert"},
                {"name", name},
                {"description", description},
                {"rarity", rarity},
                {"ingredients", std::move(ingredients)},
                {"image_url", std::string("/crafts/") + id + ".svg"},
                {"jar_width", width},
                {"jar_height", height},
                {"is_active", true},
                {"available_from", nullptr},
                {"available_until", nullptr}};
  };
  // Every count is a whole number of at least 1: a recipe always consumes fruit.
  static const json kCatalog{
      {"recipes",
       {recipe("fruit_salad", "水果沙拉", "苹果、梨和西红柿拌成的一碗清爽沙拉。", "COMMON",
               {{"APPLE", 2}, {"PEAR", 1}, {"TOMATO", 1}}, 56, 44),
        recipe("fruit_tart", "缤纷果挞", "草莓、香蕉和橙子铺满的酥皮果挞。", "RARE",
               {{"STRAWBERRY", 2}, {"BANANA", 1}, {"ORANGE", 1}}, 60, 40),
        recipe("watermelon_juice", "西瓜冰饮", "西瓜和荔枝榨成的夏日冰饮。", "EPIC", {{"WATERMELON", 2}, {"LYCHEE", 1}},
               40, 60),
        recipe("crystal_cake", "水晶蛋糕", "水晶苹果点缀的芒果蜜桃蛋糕。", "LEGENDARY",
               {{"CRYSTAL_APPLE", 1}, {"MANGO", 1}, {"PEACH", 1}}, 60, 60)}}};
  return kCatalog;
}

}  // namespace kavro::service
