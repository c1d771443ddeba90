#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The agreement a registration request carries: the published usage terms of the platform (a new
// office) or of the office joined (with its privacy policy), checked, shown and accepted in a
// dialog. The consent travels only in the request it is given back for; nothing of it is stored.
namespace rarade {

class PageController;

inline constexpr char invalidRegistrationAgreement[] = "Invalid registration agreement";

// A published terms document as shown: the agreement text of the reader's language, its version and
// digest, and the privacy policy when the document has one.
struct RegistrationAgreement {
    QString text;
    QString version;
    QString sha256;
    std::optional<QString> privacyText;
};

// The published document checked: the agreement text of the language not blank, "version" a text
// that is not empty, "sha256" 64 lower-case hexadecimal digits and, when privacy is required,
// "privacy_text" not blank. Throws FormatError(invalidRegistrationAgreement) otherwise.
RegistrationAgreement checkedRegistrationAgreement(const Json &terms, bool arabic, bool requirePrivacy);

struct RegistrationConsentOptions {
    // The join purpose: both tick boxes, and "privacy_accepted" in the answer.
    bool requirePrivacy = false;
    // Shows a status text on the page (the unpublished terms).
    std::function<void(QString)> showStatus;
};

// The consent keys ("terms_accepted", "terms_version", "terms_sha256", and "privacy_accepted" with
// requirePrivacy) in that order, or nothing when the person went back or cannot consent yet. A
// published document opens the modal dialog over host and waits for it on page's scope; unpublished
// terms give a new office the keys of no agreement when the document allows it, and otherwise the
// status that registration awaits the policies. Fails FormatError(invalidRegistrationAgreement).
Task<std::optional<Json>> registrationConsent(
    PageController &page, QWidget *host, Json terms, RegistrationConsentOptions options);

} // namespace rarade
