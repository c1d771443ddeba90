/*
 * Reads the identity record once and turns it into lines ready to draw. start() lets the first
 * call through and runs load(), which stores the result of IdentityLines::of before it sets the
 * loaded state. Fields the record lacks become a dash, a false flag or, for the authority, the
 * sandbox reading.
 */
#include "app/administration/identity_registry_card_controller.h"

#include "app/administration/governance_forms.h"
#include "app/administration/governance_frame.h"
#include "app/net/api/api_client.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace rarade {

namespace {

QString shownValue(const Json &record, const char *key)
{
    const QString text = forms::textForm(json::find(record, key));
    return text.isEmpty() ? QStringLiteral("—") : text;
}

} // namespace

IdentityLines IdentityLines::of(const Strings &strings, const Json &record)
{
    IdentityLines lines;
    lines.officeSerial = shownValue(record, "office_serial");
    lines.branchSerial = shownValue(record, "branch_serial");
    lines.userSerial = shownValue(record, "user_serial");
    lines.deviceLabel = shownValue(record, "device_display_id");
    lines.legacyTransition
        = json::text(record, "binding_assurance") == QStringLiteral("LEGACY_APPROVED_TRANSITION");
    // An absent flag compares unequal to true, so such a record gets no enrollment line. When the
    // flag is set without a status, "PENDING" is looked up in the catalog.
    if (json::boolean(record, "enrollment_required") == true) {
        const QString status = json::text(record, "enrollment_status").value_or(QStringLiteral("PENDING"));
        lines.enrollment
            = strings(QStringLiteral("installationEnrollment")) + QStringLiteral(": ") + strings(status);
    }
    // An absent mode also differs from the expected text, so a record that does not name its
    // authority is shown as a sandbox.
    lines.sandbox = json::text(record, "authority_mode") != QStringLiteral("AUTHORITATIVE_SHARED_REGISTRY");
    return lines;
}

IdentityRegistryCardController::IdentityRegistryCardController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

void IdentityRegistryCardController::start()
{
    if (started_) {
        return;
    }
    // Set before the read runs, so a second show while the answer is pending starts no second
    // request.
    started_ = true;
    setState({ Status::loading });
    run(load());
}

Task<> IdentityRegistryCardController::load()
{
    ApiClient::GetOptions options { .abort = abortSignal() };
    Json answer = co_await context().api().get(QStringLiteral("/identity/current"), std::move(options));
    const Json record = governance::recordOf(std::move(answer));
    // Stored before the state changes, because the card reads the lines when it hears of the
    // change. In the reverse order it could find the loaded state without lines and keep its busy
    // bar.
    lines_ = IdentityLines::of(context().strings(), record);
    setState({ Status::loaded });
}

} // namespace rarade

#include "moc_identity_registry_card_controller.cpp"
