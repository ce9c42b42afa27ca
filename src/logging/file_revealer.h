// Showing an exported file to the user: the file manager's D-Bus interface
// (org.freedesktop.FileManager1.ShowItems), else the default handler of its
// folder. Never through a shell. Main thread (replies arrive on its loop).
#pragma once

#include <filesystem>
#include <functional>

namespace kavro::logging {

using FileRevealer = std::function<void(const std::filesystem::path&)>;

// Starts the request and returns at once; the outcome is ignored.
void reveal_file(const std::filesystem::path& file);

}  // namespace kavro::logging
