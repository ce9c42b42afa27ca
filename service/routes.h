// Route groups of the service, one function per area. Called once while the
// service is set up, before the listeners start.
#pragma once

#include "api_router.h"
#include "service_context.h"

namespace kavro::service {

void add_auth_routes(ApiRouter& router, ServiceContext& ctx);
void add_sync_routes(ApiRouter& router, ServiceContext& ctx);
void add_account_routes(ApiRouter& router, ServiceContext& ctx);
void add_attachment_routes(ApiRouter& router, ServiceContext& ctx);
void add_room_routes(ApiRouter& router, ServiceContext& ctx);
void add_update_routes(ApiRouter& router, ServiceContext& ctx);
// Object storage on the HTTPS listener: signed PUT and GET of stored objects.
void add_object_routes(httplib::Server& https, ServiceContext& ctx);
void add_test_hook_routes(ApiRouter& router, ServiceContext& ctx);
// The message centre and feedback; its uploads on the object-storage listener; its test hooks
// (an announcement, a reply from the support side).
void add_message_routes(ApiRouter& router, ServiceContext& ctx);
void add_feedback_object_routes(httplib::Server& https, ServiceContext& ctx);
void add_message_test_hook_routes(ApiRouter& router, ServiceContext& ctx);

// Shared readers of request fields; each throws ApiFailure 400 with `message`.
std::string require_text(const nlohmann::json& body, const char* key, const std::string& message);
// A trimmed, lower-cased e-mail address; 400 "邮箱地址格式不正确" when it is not one.
std::string normalise_email(std::string email);
// The body's `email`, normalised; 400 when absent or malformed.
std::string read_email(const nlohmann::json& body);
// The `last_sync_time` cursor of a download: nullopt for absent, 0 or below.
std::optional<int64_t> read_cursor(const ApiCall& call);

}  // namespace kavro::service
