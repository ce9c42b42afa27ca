/*
 * Copies a window definition into a WindowSpec field by field; a field added to both types must be
 * added here too, or it keeps its default.
 */
#include "shell/window_definition.h"

namespace kavro::shell {

WindowSpec window_spec_from(const context::WindowDefinition& d) {
  WindowSpec s;
  s.label = std::string(d.label);
  s.url = std::string(d.url);
  s.title = std::string(d.title);
  s.size = {d.size.width, d.size.height};
  // Without a minimum, the spec's own default stays.
  if (d.min_size) s.min_size = Size{d.min_size->width, d.min_size->height};
  s.center = d.center;
  s.resizable = d.resizable;
  s.focused = d.focused;
  s.visible = d.visible;
  s.transparent = d.transparent;
  s.decorations = d.decorations;
  s.always_on_top = d.always_on_top;
  s.skip_taskbar = d.skip_taskbar;
  s.shell_handles_file_drop = d.shell_handles_file_drop;
  s.own_web_process = d.own_web_process;
  return s;
}

}  // namespace kavro::shell
