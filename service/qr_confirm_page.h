// The QR sign-in confirm page the service serves at /qr-login/<session>: its
// HTML, script and style, compiled in from service/qr_confirm/. Constants.
#pragma once

#include <string_view>

namespace kavro::service {

extern const std::string_view kQrConfirmHtml;
extern const std::string_view kQrConfirmScript;
extern const std::string_view kQrConfirmStyle;

}  // namespace kavro::service
