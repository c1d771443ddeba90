/*
 * Turns a request record into what its card shows: scope labels, state text, row values and button
 * flags. The card's state and its buttons both go through stateOf(), so they cannot disagree about
 * which state counts.
 */
#include "app/office/maintenance_requests.h"

#include "app/core/display_text.h"
#include "app/ui/form_labels.h"
#include "app/ui/office_days.h"

#include <nlohmann/json.hpp>

namespace rarade::maintenance {

QString scopeLabels(const Strings &strings, const Json &request)
{
    const Json *list = json::find(request, "scopes");
    if (!list || !list->is_array()) {
        return QString();
    }
    QStringList labels;
    for (const Json &code : *list) {
        const std::optional<QString> text = json::asText(code);
        // A code missing from the table keeps this general label, so an unknown scope still
        // appears in the list.
        const char *label = "approvalScope";
        for (const Scope &scope : scopes) {
            if (text == QLatin1String(scope.code)) {
                label = scope.label;
            }
        }
        labels << strings(QLatin1String(label));
    }
    return labels.join(QStringLiteral(" · "));
}

QString stateOf(const Json &request)
{
    // lifecycle_state wins when it is present as text; status is only the fallback.
    if (const std::optional<QString> state = json::text(request, "lifecycle_state")) {
        return *state;
    }
    return json::textOr(request, "status");
}

QString stateText(const Strings &strings, const Json &request)
{
    const QString state = stateOf(request);
    return strings(state.isEmpty() ? QStringLiteral("status") : state);
}

std::function<QVariant(const Json &)> shownMember(const char *key)
{
    // Only the pointer is captured, so key must outlive the function; string literals do.
    return [key](const Json &record) {
        return QVariant(withoutHiddenMarks(forms::textForm(json::find(record, key))));
    };
}

std::function<QVariant(const Json &)> localTimeOf(const char *key)
{
    return [key](const Json &record) {
        return QVariant(governance_widgets::displayLocalTimestamp(json::textOr(record, key)));
    };
}

bool carries(const Json &request, std::string_view key)
{
    return !forms::textForm(json::find(request, key)).isEmpty();
}

Buttons buttonsFor(const Json &request, bool staffSide)
{
    const QString state = stateOf(request);
    const auto in = [&state](std::initializer_list<const char *> states) {
        for (const char *one : states) {
            if (state == QLatin1String(one)) {
                return true;
            }
        }
        return false;
    };
    const bool awaitingOwner = in({ "WAITING_APPROVAL", "AWAITING_OWNER" });
    Buttons buttons;
    // Review needs a consent to open, but reject does not: a waiting request without consent_id
    // offers only reject.
    buttons.review = !staffSide && awaitingOwner && carries(request, "consent_id");
    buttons.reject = !staffSide && awaitingOwner;
    buttons.diagnosticView = !staffSide && carries(request, "screen_consent_id");
    buttons.start = staffSide;
    buttons.startEnabled = staffSide && in({ "APPROVED", "READY" });
    buttons.close = in({ "ACTIVE" });
    // Lists the ended states, so an unknown or empty state leaves cancel enabled.
    buttons.cancelEnabled = !in({ "CANCELLED", "REJECTED", "EXPIRED", "CLOSED" });
    return buttons;
}

} // namespace rarade::maintenance
