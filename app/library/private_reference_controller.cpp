/*
 * Shows a long text one window at a time. search(), previous() and next() set the offset and
 * search text, then begin() marks the controller busy and runs load(), which stores the answer and
 * reports the change. While busy, those calls do nothing, so two reads never race for the same
 * window.
 */
#include "app/library/private_reference_controller.h"

#include "app/library/library_anchor.h"
#include "app/library/private_pdf_dialog.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade {

// reference_ is built from record_, not from the moved parameter. This relies on record_ being
// declared first in the class.
PrivateReferenceController::PrivateReferenceController(PageContext context, Json record, QObject *parent)
    : PageController(std::move(context), parent)
    , record_(std::move(record))
    , reference_ { json::textOr(record_, "title"), json::textOr(record_, "source_url"),
        json::textOr(record_, "notes"),
        json::textOr(record_, "identifier") + QStringLiteral(" — ") + json::textOr(record_, "source_date"),
        json::text(record_, "media_type") == QStringLiteral("application/pdf") }
{
}

QString PrivateReferenceController::text() const
{
    return window_ ? json::textOr(*window_, "text") : QString();
}

QString PrivateReferenceController::position() const
{
    const std::optional<qint64> total
        = window_ ? json::integer(*window_, "total_characters") : std::optional<qint64>();
    return QString::number(offset_) + QStringLiteral(" / ")
        + (total ? QString::number(*total) : QStringLiteral("—"));
}

bool PrivateReferenceController::canGoOn() const
{
    if (busy_ || !window_) {
        return false;
    }
    // With a total of 30000, offset 12000 allows another step (24000 < 30000) and offset 24000
    // does not (36000). A missing total counts as 0 and stops paging forward.
    return offset_ + windowSize < json::integer(*window_, "total_characters").value_or(0);
}

void PrivateReferenceController::start()
{
    begin();
}

void PrivateReferenceController::search(const QString &text)
{
    if (busy_) {
        return;
    }
    search_ = text;
    offset_ = 0;
    begin();
}

void PrivateReferenceController::previous()
{
    if (!canGoBack()) {
        return;
    }
    // From offset 5000 a step back would give -7000, which becomes 0.
    offset_ = std::clamp<qint64>(offset_ - windowSize, 0, maxOffset);
    // Paging drops the search, so the request goes out with an empty q and the new offset.
    search_.clear();
    begin();
}

void PrivateReferenceController::next()
{
    if (!canGoOn()) {
        return;
    }
    offset_ += windowSize;
    search_.clear();
    begin();
}

void PrivateReferenceController::begin()
{
    if (busy_) {
        return;
    }
    // Set before load() starts and announced at once, so the view can disable its buttons.
    busy_ = true;
    emit changed();
    // Failures become the dialog's error text inside load itself.
    run(load(), [](const Error &) {});
}

Task<> PrivateReferenceController::load()
{
    bool failed = false;
    try {
        const QString path = api::path({ "platform/private-library", api::Id { library::entryId(record_) } });
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        options.query = url::QueryItems { { QStringLiteral("offset"), QString::number(offset_) },
            { QStringLiteral("limit"), QString::number(windowSize) }, { QStringLiteral("q"), search_ } };
        Json answer = co_await context().api().get(path, std::move(options));
        const Json *offset = json::find(answer, "offset");
        // An absent or null offset means 0; a value that is not an integer makes the answer
        // invalid.
        const std::optional<qint64> start
            = offset && !offset->is_null() ? json::asInteger(*offset) : qint64(0);
        if (!answer.is_object() || !start) {
            throw FormatError("invalid_response");
        }
        window_ = std::move(answer);
        // The server's offset wins over the requested one. A search asks from 0, and if the answer
        // says 25000, the position and the next steps count from there.
        offset_ = *start;
        errorText_.reset();
    } catch (const AbortError &) {
        throw;
    } catch (const Error &) {
        failed = true;
    }
    if (failed) {
        errorText_ = inlineText(context().isArabic(), "تعذر فتح هذا الجزء", "Could not open this section");
    }
    busy_ = false;
    emit changed();
}

void PrivateReferenceController::original()
{
    // Leaves busy_ alone, so the text can still be paged while the file downloads.
    run(showPrivatePdf(*this, record_, PrivatePdfLook::headed), [this](const Error &) {
        errorText_ = inlineText(
            context().isArabic(), "تعذر فتح النسخة المحفوظة", "Could not open retained original");
        emit changed();
    });
}

} // namespace rarade

#include "moc_private_reference_controller.cpp"
