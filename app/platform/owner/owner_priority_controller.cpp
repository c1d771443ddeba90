#include "app/platform/owner/owner_priority_controller.h"

#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/platform/owner/owner_enrollment_panel.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace rarade {

namespace {

// A request the owner can still decide: awaiting review and not yet lapsed at nowMs.
bool pending(const Json &request, qint64 nowMs)
{
    return json::text(request, "state") == QLatin1String("awaiting_review")
        && !owner_enrollment::expired(request, nowMs);
}

} // namespace

OwnerPriorityController::OwnerPriorityController(PageContext context, QWidget *card)
    : PageController(std::move(context), card)
{
    std::vector<ColumnSpec> columns { { .key = "title" } };
    std::vector<RowValueSpec> values { { "title",
        [](const Json &request) -> QVariant { return owner_enrollment::title(request); } } };
    requests_ = new RecordListModel(std::move(columns), std::move(values), this->context().strings(), this);
}

void OwnerPriorityController::load()
{
    const int generation = ++generation_;
    const owner_enrollment::Scope before = owner_enrollment::scopeOf(context().session());
    run(loadNow(generation, before), [this, generation, before](const ApiFailure &) {
        // A failure of an outdated load is dropped, and so is one of an earlier sign-in: the
        // client fails a request whose sign-in changed on the way, and the new sign-in's card
        // must not read as failed for it.
        if (generation != generation_ || !(owner_enrollment::scopeOf(context().session()) == before)) {
            return;
        }
        loaded_ = false;
        failed_ = true;
        requests_->clear();
        Q_EMIT changed();
    });
}

Task<> OwnerPriorityController::loadNow(int generation, owner_enrollment::Scope before)
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    Json answer = co_await context().api().get(
        QStringLiteral("/platform/office-enrollment/requests"), std::move(options));
    // An answer for an older load or for another sign-in changes nothing.
    if (generation != generation_ || !(owner_enrollment::scopeOf(context().session()) == before)) {
        co_return;
    }
    const Json *items = answer.is_object() ? json::find(answer, "items") : nullptr;
    if (!items || !items->is_array()) {
        throw ApiFailure(QStringLiteral("invalid_response"));
    }
    const qint64 now = context().clock().nowUtc().toMSecsSinceEpoch();
    std::vector<Json> waiting;
    for (const Json &request : *items) {
        if (request.is_object() && pending(request, now)) {
            waiting.push_back(request);
        }
    }
    loaded_ = true;
    failed_ = false;
    requests_->reset(std::move(waiting));
    Q_EMIT changed();
}

void OwnerPriorityController::openRequests()
{
    run(openNow());
}

Task<> OwnerPriorityController::openNow()
{
    const PageContext context = this->context();
    const bool arabic = context.isArabic();
    auto *panel = new OwnerEnrollmentPanel(context.withStrings(Strings::forLanguage(arabic)));
    co_await untilClosed(
        context.pushPage(inlineText(arabic, u"القرارات والاعتمادات", u"Decisions and approvals"), panel));
    // Closed by its bar or by the panel's own close: what waits may have changed.
    load();
}

} // namespace rarade

#include "moc_owner_priority_controller.cpp"
