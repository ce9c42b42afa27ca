// Replaces the program's own files with a verified package, and only where the
// install belongs to the user: the program folder of an unpacked tarball, or
// the AppImage file, under the user's home and owned by them. A system install
// is left to the system's package manager. Worker thread; touches files only.
#pragma once

#include <filesystem>
#include <string>

#include "lib/core/error.h"

namespace kavro::updater {

enum class PackageKind { kTarball, kAppImage };

struct InstallPlan {
  PackageKind kind = PackageKind::kTarball;
  std::filesystem::path target;  // the program folder (tarball) or the AppImage file
};

inline constexpr std::string_view kSystemInstall = "卡沃zu由系统安装，请用系统的软件包管理器更新";
inline constexpr std::string_view kWrongPackageKind = "这个安装包不适合当前的安装方式";
inline constexpr std::string_view kIncompletePackage = "安装包内容不完整，已拒绝安装";

// `exe`: this program's file; `appimage`: $APPIMAGE (empty outside one).
Result<InstallPlan> plan_install(const std::filesystem::path& exe, const std::string& appimage,
                                 const std::filesystem::path& home);

// The kind a package URL names (".tar.gz" or ".AppImage"); an error for others.
Result<PackageKind> package_kind(std::string_view url);

// Installs `package` (already verified) as planned. The new files are prepared
// beside the target and swapped in with renames; on failure the old install stays.
Result<void> install_package(const InstallPlan& plan, const std::filesystem::path& package);

// The file the program restarts from after an install (the AppImage, else `exe`).
std::filesystem::path restart_path(const std::filesystem::path& exe, const std::string& appimage);

}  // namespace kavro::updater
