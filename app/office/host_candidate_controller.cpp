/*
 * Asks the server for the proposed host at a steady interval and turns the answer into the two
 * lines a notice shows. start makes the first read and arms the timer, and each tick arms the next
 * one and refreshes. A read ends either in read, which stores or clears the candidate, or in
 * refresh's failure handler, which clears it; both lower busy_ and emit changed. The text function
 * stands apart from the controller and depends on nothing but the record and the language.
 */
#include "app/office/host_candidate_controller.h"

#include "app/core/display_text.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/bidi_text.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

QString dash()
{
    return QStringLiteral("—");
}

// A text member of the record as it may be shown; empty when it is no text or only hidden marks.
QString shownText(const Json &record, const char *key)
{
    return cleanDisplayName(json::text(record, key).value_or(QString()));
}

} // namespace

HostCandidateLines hostCandidateLines(const Json &candidate, bool arabic)
{
    const QString name = shownText(candidate, "name");
    QString who = shownText(candidate, "user_name");
    // The title prefers the user's name and falls back to the computer's, so {"name": "PC-1"}
    // shows PC-1 in both lines.
    if (who.isEmpty()) {
        who = name;
    }
    const QString drive = shownText(candidate, "best_drive");
    QString gigabytes = dash();
    // A number given as text does not count and leaves the dash, while 0 reads "0.0". For example
    // 123456789012 / 1e9 is 123.456..., shown as "123.5".
    if (const Json *bytes = json::find(candidate, "available_bytes"); bytes && bytes->is_number()) {
        // Decimal gigabytes, as drives are sold.
        gigabytes = QString::number(bytes->get<double>() / 1e9, 'f', 1);
    }
    const QString shownWho = who.isEmpty() ? dash() : isolatedRun(who);
    const QString shownName = name.isEmpty() ? dash() : isolatedRun(name);
    const QString shownDrive = drive.isEmpty() ? dash() : isolatedLeftToRight(drive);
    if (arabic) {
        return { QStringLiteral("اختار النظام جهاز ") + shownWho
                + QStringLiteral(" ليكون الخادم الداخلي المقترح للمكتب"),
            shownName + QStringLiteral(" · القرص ") + shownDrive + QStringLiteral(" متاح عليه ")
                + QChar(0x200F) + gigabytes
                + QStringLiteral(" GB. التفعيل يتطلب اكتمال تهيئة الجهاز ومزامنته.") };
    }
    return { QStringLiteral("Selected local server candidate: ") + shownWho,
        shownName + QStringLiteral(" · Drive ") + shownDrive + QStringLiteral(" has ") + gigabytes
            + QStringLiteral(" GB free. Activation requires setup and synchronization.") };
}

HostCandidateController::HostCandidateController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

void HostCandidateController::start()
{
    // The notice calls this at each show; without the guard every one would start another chain of
    // timers.
    if (started_) {
        return;
    }
    started_ = true;
    refresh();
    arm();
}

void HostCandidateController::arm()
{
    timer_ = context().timers().start(refreshEvery, [this] {
        // Arming comes first and does not depend on the read, so the ticks go on when a refresh is
        // skipped or fails.
        arm();
        refresh();
    });
}

void HostCandidateController::refresh()
{
    if (busy_) {
        return;
    }
    // Raised before the read starts. Each way a read can end has to lower it again, or the guard
    // above would turn away all later refreshes.
    busy_ = true;
    run(read(), [this](const ApiFailure &) {
        // A stale choice must not stay: the notice goes until a later read succeeds.
        busy_ = false;
        candidate_.reset();
        emit changed();
    });
}

Task<> HostCandidateController::read()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer = co_await context().api().get(QStringLiteral("/continuity/host-candidate"), options);
    const Json *candidate = json::find(answer, "candidate");
    // A missing or null candidate is a valid answer meaning none. A text, number or array in its
    // place is refused, and the throw ends in refresh's failure handler.
    if (!answer.is_object() || (candidate && !candidate->is_object() && !candidate->is_null())) {
        throw ApiFailure::invalidResponse();
    }
    if (candidate && candidate->is_object()) {
        // Copied, because the pointer leads into answer, which ends with this coroutine.
        candidate_ = *candidate;
    } else {
        candidate_.reset();
    }
    // Lowered before the signal, so a listener that asks busy() already sees the read as finished.
    busy_ = false;
    emit changed();
}

} // namespace rarade
