#pragma once

// Where a shared document goes, and how the office's WhatsApp account delivers it.
namespace rarade {

enum class ShareDestination { officeWhatsApp, lawyerWhatsApp, email };

// The Business app by hand (no API fee), or the server's Meta template in the client's language.
enum class OfficeWhatsAppDelivery { businessApp, metaCloud };

} // namespace rarade
