/*
 * Polls the office node for the state of its library copy and turns each answer into the text, bar
 * and counts that a widget can draw. The constructor arms the timer and asks at once; each tick
 * arms the next one and calls refresh, which starts ask with a snapshot of the account. running_
 * keeps requests from overlapping, and view_ is replaced and announced only when the new result
 * differs from the one held.
 */
#include "app/library/library_sync_poll.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace rarade {

namespace {

// Unsigned values above the signed range stop at INT64_MAX, and a fraction such as 12.7 becomes
// 12. The clamp to 9e15 keeps the cast from double in range, while an infinity or NaN gives 0.
qint64 countOf(const Json &status, std::string_view key)
{
    const Json *value = json::find(status, key);
    if (!value || !value->is_number()) {
        return 0;
    }
    if (value->is_number_integer()) {
        return value->is_number_unsigned() ? qint64(std::min<quint64>(value->get<quint64>(), INT64_MAX))
                                           : value->get<qint64>();
    }
    const double number = std::trunc(value->get<double>());
    return std::isfinite(number) ? qint64(std::clamp(number, -9e15, 9e15)) : 0;
}

} // namespace

LibrarySyncView librarySyncView(const Json &status)
{
    LibrarySyncView view;
    const bool ready = json::boolean(status, "ready").value_or(false);
    const bool indexing = json::text(status, "state") == QStringLiteral("indexing");
    if (ready) {
        view.line = QStringLiteral("المكتبة جاهزة عبر شبكة المكتب");
    } else if (indexing) {
        view.line = QStringLiteral("اكتمل التنزيل، ويجري تجهيز البحث داخل المكتب…");
    } else {
        view.line = QStringLiteral("يجري تجهيز مكتبة المكتب تلقائياً؛ يمكنك متابعة استخدام المكتبة المركزية.");
    }
    const qint64 total = countOf(status, "total_objects");
    // Past this point total is positive, so the division below cannot be by zero.
    if (ready || total <= 0) {
        return view;
    }
    const qint64 prepared = countOf(status, "verified_objects");
    view.bar = true;
    view.indeterminate = indexing;
    // With 30 prepared of 120 the fraction is 0.25, and more prepared than the total is held at 1.
    view.fraction = indexing ? 0 : std::clamp(double(prepared) / double(total), 0.0, 1.0);
    view.counts = QStringLiteral("تم تجهيز ") + QString::number(prepared) + QStringLiteral(" من ")
        + QString::number(total) + QStringLiteral(" ملف");
    return view;
}

LibrarySyncPoll::LibrarySyncPoll(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
    arm();
    refresh();
}

void LibrarySyncPoll::arm()
{
    poll_ = context().timers().start(interval, [this] {
        // Arming comes before asking, so a refresh that returns early does not end the polling.
        arm();
        refresh();
    });
}

bool LibrarySyncPoll::sameAccount(const RequestContext &before) const
{
    const RequestContext now = context().api().requestGuard().context();
    // All three must match: a new token alone is enough to count as another account.
    return now.server == before.server && now.office == before.office && now.token == before.token;
}

void LibrarySyncPoll::refresh()
{
    if (running_ || !context().session().principal() || !context().can(QStringLiteral("zeziv.read"))) {
        return;
    }
    running_ = true;
    const RequestContext before = context().api().requestGuard().context();
    run(ask(before), [this, before](const ApiFailure &) {
        running_ = false;
        // A failure under another account says nothing of this one's office copy.
        if (sameAccount(before) && view_) {
            view_.reset();
            emit changed();
        }
    });
}

Task<> LibrarySyncPoll::ask(RequestContext before)
{
    const std::optional<Json> status = co_await untilClosed(context().api().localLibraryStatus());
    // Cleared before the account check, so that an answer dropped for a changed account still lets
    // the next tick ask.
    running_ = false;
    if (!sameAccount(before)) {
        co_return;
    }
    std::optional<LibrarySyncView> view;
    if (status) {
        view = librarySyncView(*status);
    }
    // An answer without a status leaves view empty, which also counts as a change if something was
    // shown before.
    if (view != view_) {
        view_ = std::move(view);
        emit changed();
    }
}

} // namespace rarade

#include "moc_library_sync_poll.cpp"
