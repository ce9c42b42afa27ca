#include "updater/package_install.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

extern char** environ;

namespace kavro::updater {
namespace fs = std::filesystem;

namespace {

bool inside(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *f) return false;
  }
  return p != path.end();
}

// The user's own: owned by them and in a folder they may write.
bool users_own(const fs::path& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && st.st_uid == ::getuid() &&
         ::access(path.parent_path().c_str(), W_OK) == 0;
}

std::string suffix() {
  std::random_device rd;
  static const char kHex[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < 8; ++i) s += kHex[rd() % 16];
  return s;
}

// tar without a shell; the package is verified, and GNU tar skips members outside the folder.
Result<void> unpack(const fs::path& package, const fs::path& into) {
  const std::string archive = package.string(), folder = into.string();
  const char* argv[] = {"tar", "-xzf", archive.c_str(), "-C", folder.c_str(), "--no-same-owner", nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "tar", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
    return fail("解压安装包失败: 无法启动 tar");
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return fail("解压安装包失败");
  return {};
}

}  // namespace

Result<InstallPlan> plan_install(const fs::path& exe, const std::string& appimage, const fs::path& home) {
  std::error_code ec;
  const fs::path real_home = fs::canonical(home, ec);
  if (ec || home.empty()) return fail(std::string(kSystemInstall));
  InstallPlan plan;
  if (!appimage.empty()) {
    plan.kind = PackageKind::kAppImage;
    plan.target = fs::canonical(appimage, ec);
  } else {
    plan.kind = PackageKind::kTarball;
    plan.target = fs::canonical(exe, ec).parent_path();
  }
  if (ec || !inside(plan.target, real_home) || !users_own(plan.target)) return fail(std::string(kSystemInstall));
  return plan;
}

Result<PackageKind> package_kind(std::string_view url) {
  const auto end = url.find_first_of("?#");
  const std::string_view path = url.substr(0, end);
  if (path.ends_with(".tar.gz")) return PackageKind::kTarball;
  if (path.ends_with(".AppImage")) return PackageKind::kAppImage;
  return fail(std::string(kWrongPackageKind));
}

Result<void> install_package(const InstallPlan& plan, const fs::path& package) {
  std::error_code ec;
  const fs::path fresh = plan.target.string() + ".new-" + suffix();
  if (plan.kind == PackageKind::kAppImage) {
    fs::copy_file(package, fresh, ec);
    if (!ec) fs::permissions(fresh, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec, ec);
    if (!ec) fs::rename(fresh, plan.target, ec);
    if (ec) {
      fs::remove(fresh);
      return fail("安装更新失败: " + ec.message());
    }
    return {};
  }
  fs::create_directory(fresh, ec);
  if (ec) return fail("安装更新失败: " + ec.message());
  auto unpacked = unpack(package, fresh);
  if (unpacked && !fs::is_regular_file(fresh / "kavro_time", ec)) unpacked = fail(std::string(kIncompletePackage));
  if (!unpacked) {
    fs::remove_all(fresh, ec);
    return unpacked;
  }
  // Swap with two renames; the old folder comes back if the second fails.
  const fs::path old = plan.target.string() + ".old-" + suffix();
  fs::rename(plan.target, old, ec);
  if (ec) {
    fs::remove_all(fresh);
    return fail("安装更新失败: " + ec.message());
  }
  fs::rename(fresh, plan.target, ec);
  if (ec) {
    std::error_code undo;
    fs::rename(old, plan.target, undo);
    fs::remove_all(fresh, undo);
    return fail("安装更新失败: " + ec.message());
  }
  fs::remove_all(old, ec);  // what is left of it harms nothing
  return {};
}

fs::path restart_path(const fs::path& exe, const std::string& appimage) {
  return appimage.empty() ? exe : fs::path(appimage);
}

}  // namespace kavro::updater
