// The options of one service instance and the stores its routes share.
// Built once by ServiceApp; the stores are thread-safe as documented in each.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "attachment_store.h"
#include "auth_store.h"
#include "clock.h"
#include "database.h"
#include "download_gate.h"
#include "fault_injector.h"
#include "message_store.h"
#include "object_store.h"
#include "qr_sessions.h"
#include "room_store.h"
#include "settings_store.h"
#include "sync_store.h"

namespace kavro::service {

struct ServiceOptions {
  std::string host = "127.0.0.1";
  int port = 8787;
  int https_port = 0;  // 0: any free port
  std::filesystem::path data_dir;
  bool test_hooks = false;
  std::vector<std::string> cors_origins;
  std::filesystem::path web_dir;  // served at "/" when it exists
  std::filesystem::path updates_dir;  // signed update packages; empty: no update is offered
};

struct ServiceContext {
  ServiceContext(const ServiceOptions& opts, Database& database, ObjectStore& object_store)
      : options(opts), db(database), objects(object_store), auth(db), sync(db), settings(db),
        attachments(db, objects), rooms(db), messages(db) {}

  const ServiceOptions& options;
  ServiceClock clock;
  Database& db;
  ObjectStore& objects;
  AuthStore auth;  // callers hold db.lock()
  SyncStore sync;
  SettingsStore settings;
  AttachmentStore attachments;
  RoomStore rooms;
  MessageStore messages;
  QrSessions qr;
  // "http://host:port" of the API listener, set before it serves (addresses in replies).
  std::string page_base_url;
  FaultInjector faults;
  // Set through the test hooks only.
  DownloadGate package_gate;

  // Test hooks only: the last code sent to each address.
  std::mutex codes_mutex;
  std::map<std::string, std::string> last_codes;
};

}  // namespace kavro::service
