/*
 * Reads an entry's text one window at a time and runs the actions on its original: preview,
 * download and the official link. Each public method starts a coroutine through run, and the
 * coroutine stores its result in members and emits changed, upon which a listener reads the state
 * again. Loads and the preview share busy_, which switches paging off while either runs; the
 * download and the official link leave it alone. A generation number keeps a late answer from
 * overwriting a newer one. Failures end as one sentence in error_, in the user's language.
 */
#include "app/library/collected_text_controller.h"

#include "app/library/library_anchor.h"
#include "app/library/library_flows.h"
#include "app/library/library_pdf.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/report_desktop.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade::library {

QString citationLine(const Json &citation, bool arabic)
{
    // Title and author go in even when empty and are taken out below, while a labelled part is
    // added only with a value, so no label stands alone. A title "A" with no author, edition or
    // volume and page 14 gives "A — Page: 14".
    QStringList parts { idText(json::find(citation, "title")), idText(json::find(citation, "author")) };
    const struct {
        const char *key, *arabic, *english;
    } labelled[] = { { "edition", "الطبعة", "Edition" }, { "volume", "الجزء", "Volume" },
        { "page", "الصفحة", "Page" } };
    for (const auto &part : labelled) {
        const QString value = idText(json::find(citation, part.key));
        if (!value.isEmpty()) {
            parts.append(inlineText(arabic, part.arabic, part.english) + QStringLiteral(": ") + value);
        }
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" — "));
}

CollectedTextFacts collectedTextFacts(const Json &entry, bool arabic)
{
    CollectedTextFacts facts;
    facts.title = idText(json::find(entry, "title"));
    facts.publisher = idText(json::find(entry, "publishing_authority"));
    facts.notice = jurisdictionNotice(entry, arabic);
    const QString kind = json::textOr(entry, "kind");
    facts.described = kind == u"book" || kind == u"reference";
    if (facts.described) {
        const struct {
            const char *key, *arabic, *english;
        } fields[] = { { "author", "المؤلف", "Author" }, { "edition", "الطبعة", "Edition" },
            { "language", "اللغة", "Language" }, { "country", "الدولة", "Country" },
            { "pages_total", "الصفحات", "Pages" },
            { "file_size_mb", "حجم PDF بالميجابايت", "PDF size in MB" } };
        for (const auto &field : fields) {
            const Json *value = json::find(entry, field.key);
            // A missing or null field gets no item at all, not a label with nothing after it.
            if (!value || value->is_null()) {
                continue;
            }
            // A string is taken out as it is because dump would put JSON quotes around it; a
            // number such as 312 goes through dump and reads "312".
            const QString shown = value->is_string() ? QString::fromStdString(value->get<std::string>())
                                                     : QString::fromStdString(value->dump());
            facts.metadata.append(
                inlineText(arabic, field.arabic, field.english) + QStringLiteral(": ") + shown);
        }
    }
    // Both sides must match exactly: a missing pdf_origin compares unequal and leaves the flag
    // false.
    facts.generatedPdf
        = json::text(entry, "pdf_origin") == QLatin1String("generated_from_published_text_not_original");
    facts.announcementOnly = json::boolean(entry, "announcement_only") == true;
    if (const Json *cited = json::find(entry, "source_citations"); cited && cited->is_array()) {
        for (const Json &citation : *cited) {
            facts.citations.append(citationLine(citation, arabic));
        }
    }
    facts.stored = json::contains(entry, "file_sha256");
    facts.originalOnly = json::boolean(entry, "original_only") == true;
    return facts;
}

// facts_ is computed from entry_, so entry_ must stay declared before it in the class. The context
// is read back through this->context() because the parameter has already been moved into the base.
CollectedTextController::CollectedTextController(
    PageContext context, Json entry, LibraryReadOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , entry_(std::move(entry))
    , facts_(collectedTextFacts(entry_, this->context().isArabic()))
    , options_(std::move(options))
{
}

// Emits changed at once, so a flow that set busy_ must clear it before calling this; otherwise
// listeners would draw the error with the controls still off.
void CollectedTextController::fail(const char *arabic, const char *english)
{
    error_ = context().text(arabic, english);
    emit changed();
}

QString CollectedTextController::position() const
{
    // Counts to the end of the window, not its start: offset 24000 with 6000 characters of 30000
    // shows "30000 / 30000".
    return QString::number(offset_ + text_.size()) + QStringLiteral(" / ") + QString::number(total_);
}

bool CollectedTextController::canGoNext() const
{
    // During a load offset_ may already be the new one while text_ is still the old, so their sum
    // means nothing until busy_ is false.
    return !busy_ && offset_ + text_.size() < total_;
}

bool CollectedTextController::canGoPrevious() const
{
    return !busy_ && offset_ != 0;
}

void CollectedTextController::reload()
{
    // The handler is empty because load turns an Error into error_ itself.
    run(load(), [](const Error &) {});
}

void CollectedTextController::next()
{
    if (!canGoNext()) {
        return;
    }
    // A window shorter than a full one moves by what it held, so no character is skipped.
    const qint64 received = text_.size();
    // With 5000 characters received the offset moves by 5000, with 12000 or more by 12000. An
    // empty window also moves a full step, since moving by 0 would ask for the same place again.
    offset_ += received > 0 && received < windowStep ? received : windowStep;
    reload();
}

void CollectedTextController::previous()
{
    if (!canGoPrevious()) {
        return;
    }
    // The offset changes before the answer is there; load puts shownOffset_ back if the request
    // fails.
    offset_ = offsetBack(offset_, windowStep, total_);
    reload();
}

Task<> CollectedTextController::load()
{
    // The number is taken before the first suspension. If another load starts while this one
    // waits, generation_ no longer equals it and this one changes nothing more.
    const quint64 generation = ++generation_;
    busy_ = true;
    error_.reset();
    emit changed();
    bool failed = false;
    try {
        ApiClient::GetOptions options;
        options.query = url::QueryItems { { QStringLiteral("limit"), QStringLiteral("20") },
            { QStringLiteral("offset"), QString::number(offset_) } };
        options.abort = abortSignal();
        const QString path = entryPath(entryId(entry_), "text");
        Json answer = co_await context().api().get(path, std::move(options));
        const auto text = json::text(answer, "text");
        const auto total = json::integer(answer, "total");
        // Checks presence, not content: an empty text is a valid answer, while a missing text or
        // status or a negative total is refused before any member changes.
        if (!text || !total || *total < 0 || !json::text(answer, "status")) {
            throw FormatError("invalid_response");
        }
        if (generation == generation_) {
            text_ = *text;
            total_ = *total;
            shownOffset_ = offset_;
        }
    } catch (const AbortError &) {
        // An aborted load leaves here, so it sets no error text and emits no changed.
        throw;
    } catch (const Error &) {
        failed = true;
    }
    // Covers failures too: an older load that fails late must not clear busy_ or show an error
    // over the newer one.
    if (generation != generation_) {
        co_return;
    }
    busy_ = false;
    if (failed) {
        // The text shown stays with the position it was read at.
        offset_ = shownOffset_;
        fail("تعذر تحميل النص.", "Could not load text.");
        co_return;
    }
    emit changed();
}

void CollectedTextController::preview()
{
    // busy_ is also true while text loads, so a preview can't start in the middle of a load or of
    // another preview.
    if (busy_) {
        return;
    }
    run(previewNow(), [](const Error &) {});
}

Task<> CollectedTextController::previewNow()
{
    busy_ = true;
    error_.reset();
    emit changed();
    Task<> showing = showLibraryPdf(*this, entry_, options_.desktop);
    const bool failed = co_await endsInFailure(std::move(showing));
    // Cleared before both ways out, as fail and the last line each emit changed and listeners read
    // busy_ then.
    busy_ = false;
    if (failed) {
        fail("تعذر فتح المرجع داخل المكتبة.", "The reference could not be opened.");
        co_return;
    }
    emit changed();
}

void CollectedTextController::download()
{
    run(downloadNow(), [](const Error &) {});
}

Task<> CollectedTextController::shareOriginal(ReportDesktop *desktop)
{
    ApiClient::DownloadOptions options;
    options.abort = abortSignal();
    // The file is fetched under the id of the entry librarySourceEntry gives, while the file name
    // comes from entry_ itself. The desktop pointer is used after the download has been awaited,
    // so it must be non-null and live that long.
    const QString path = entryPath(entryId(librarySourceEntry(entry_)), "file");
    QByteArray bytes = co_await context().api().download(path, std::move(options));
    co_await untilClosed(desktop->share(host(), libraryPdfFileName(entry_), std::move(bytes)));
}

Task<> CollectedTextController::downloadNow()
{
    // A null desktop in the options is replaced here, which gives shareOriginal the pointer it
    // needs.
    ReportDesktop *desktop = options_.desktop ? options_.desktop : &ReportDesktop::system();
    Task<> sharing = shareOriginal(desktop);
    const bool failed = co_await endsInFailure(std::move(sharing));
    if (failed) {
        fail("تعذر تنزيل PDF.", "Could not download PDF.");
    }
}

void CollectedTextController::openOfficial()
{
    run(openOfficialNow(), [](const Error &) {});
}

Task<> CollectedTextController::openOfficialNow()
{
    // Missing or not text: refused as a link that is no public address.
    const QString address = json::text(entry_, "original_url").value_or(QString());
    Task<> opening = untilClosed(openPublicLink(address, options_.opener));
    // Only a failure changes the state; a link that opens leaves error_ and the text as they were
    // and emits nothing.
    const bool failed = co_await endsInFailure(std::move(opening));
    if (failed) {
        fail("تعذر فتح المصدر الرسمي.", "Official source unavailable.");
    }
}

} // namespace rarade::library

#include "moc_collected_text_controller.cpp"
