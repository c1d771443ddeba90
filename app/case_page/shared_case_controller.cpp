/*
 * Turns the page arguments of a shared case into a typed snapshot and drives adding that case to
 * today's bag. SharedCaseArgs::of reads the case id and passes the nested object to
 * SharedCaseSnapshot::fromJson, which gives a whole snapshot or none. The controller's state is
 * two flags: pin() raises pinning_ and starts pinNow(), which awaits the opener's callback,
 * settles both flags, posts a notice and emits changed() so that listeners read them again.
 */
#include "app/case_page/shared_case_controller.h"

#include "app/core/abort.h"
#include "app/core/errors.h"
#include "app/net/api/api_failure.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <QTimeZone>

namespace rarade {
namespace {

// Blank text counts as absent: three spaces give none, so the view draws no empty row for them.
// Text with content is not trimmed here.
std::optional<QString> optionalText(const Json &object, std::string_view key)
{
    std::optional<QString> text = json::text(object, key);
    if (text && text->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return text;
}

// An ISO date-time, or a bare day taken as Oman's midnight.
std::optional<QDateTime> isoDate(const QString &text)
{
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (moment.isValid()) {
        return moment;
    }
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (day.isValid() && text.size() == 10) {
        return QDateTime(day, QTime(0, 0), Qt::OffsetFromUTC, 4 * 3600);
    }
    return std::nullopt;
}

} // namespace

std::optional<SharedCaseSnapshot> SharedCaseSnapshot::fromJson(const Json &object)
{
    const auto number = json::text(object, "number");
    const auto title = json::text(object, "title");
    const auto court = json::text(object, "court");
    const auto officeName = json::text(object, "office_name");
    const auto status = json::text(object, "status");
    const auto dateText = json::text(object, "date");
    if (!number || !title || !court || !officeName || !status || !dateText) {
        return std::nullopt;
    }
    const std::optional<QDateTime> date = isoDate(*dateText);
    if (!date) {
        return std::nullopt;
    }
    return SharedCaseSnapshot { .number = *number,
        .title = *title,
        .court = *court,
        .officeName = *officeName,
        .status = *status,
        .date = *date,
        .clientName = optionalText(object, "client_name"),
        .branch = optionalText(object, "branch"),
        .financialNote = optionalText(object, "financial_note") };
}

SharedCaseController::SharedCaseController(
    PageContext context, std::function<Task<>()> onAddToBag, QObject *parent)
    : PageController(std::move(context), parent)
    , onAddToBag_(std::move(onAddToBag))
{
}

void SharedCaseController::pin()
{
    // Without a callback there is nothing to run; during a run or after a success, another click
    // must not add the case twice.
    if (!onAddToBag_ || pinning_ || pinnedToBag_) {
        return;
    }
    // Raised before the coroutine starts, so that a second call is refused at once and changed()
    // already shows the button as busy.
    pinning_ = true;
    emit changed();
    run(pinNow(), [](const ApiFailure &) {});
}

Task<> SharedCaseController::pinNow()
{
    const bool arabic = context().isArabic();
    bool added = false;
    try {
        co_await untilClosed(onAddToBag_());
        added = true;
    } catch (const AbortError &) {
        // The view went: nobody is left to tell.
        throw;
    } catch (const Error &) {
    } catch (const std::exception &) {
    }
    // Settled before changed(), whose listeners read these flags. After a failure both are false,
    // so pin() can be tried again; an abort rethrows above and skips all of this.
    pinning_ = false;
    pinnedToBag_ = added;
    context().notice(host(),
        added
            ? inlineText(arabic, "أضيفت القضية إلى حقيبة اليوم", "Case added to today’s bag")
            : inlineText(arabic, "تعذرت إضافة القضية إلى حقيبة اليوم", "Could not add case to today’s bag"));
    emit changed();
}

SharedCaseArgs SharedCaseArgs::of(const Json &args)
{
    const Json *object = json::find(args, "snapshot");
    return { .caseId = json::text(args, "case_id").value_or(QString()),
        .snapshot = object ? SharedCaseSnapshot::fromJson(*object) : std::nullopt };
}

namespace shared_case_view {

// Looks for the key without reading its value: a malformed snapshot still counts as a request and
// ends in the error card of fromArgs().
bool requested(const Json &args)
{
    return json::contains(args, "snapshot");
}

} // namespace shared_case_view
} // namespace rarade

#include "moc_shared_case_controller.cpp"
