/*
 * Turns a private book's stored analysis into plain facts and searches the text of its pages, one
 * page of results at a time. search, previous and next set page_ and call start, which runs load;
 * load asks the server and fills items_ and total_, from which pageCount is worked out. Loads may
 * overlap, so each takes a generation number and an older one leaves the results alone. Failures
 * end up in errorText_, which the next load clears.
 */
#include "app/library/private_book_reading_controller.h"

#include "app/library/library_anchor.h"
#include "app/library/private_pdf_dialog.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace rarade {

namespace {

// A number of the analysis as a whole count, 0 when it is not one.
qint64 count(const Json &analysis, const char *key)
{
    const Json *value = json::find(analysis, key);
    if (!value || !value->is_number()) {
        return 0;
    }
    // A fraction is cut off, so 12.9 counts as 12.
    return value->is_number_integer() ? json::asInteger(*value).value_or(0) : qint64(value->get<double>());
}

std::vector<RowValueSpec> itemValues()
{
    return {
        { "page", [](const Json &item) -> QVariant { return library::idText(json::find(item, "page")); } },
        { "text", [](const Json &item) -> QVariant { return json::textOr(item, "text"); } },
    };
}

// The page lines of one list of the analysis; a list that is not one gives none.
std::vector<PrivateBookPageLine> pageLines(const Json &analysis, const char *key, const char *textKey)
{
    std::vector<PrivateBookPageLine> lines;
    const Json *list = json::find(analysis, key);
    if (!list || !list->is_array()) {
        return lines;
    }
    for (const Json &entry : *list) {
        lines.push_back({ library::idText(json::find(entry, "page")), json::textOr(entry, textKey) });
    }
    return lines;
}

} // namespace

PrivateBookFacts privateBookFacts(const Json &book)
{
    const Json *found = json::find(book, "book_analysis");
    // A missing analysis, or one that is not an object, becomes an empty object. The lines below
    // then need no special case: the counts are 0, the lists are empty and indexed is false.
    const Json analysis = found && found->is_object() ? *found : Json::object();
    PrivateBookFacts facts;
    facts.title = json::textOr(book, "title");
    facts.author = json::textOr(book, "author");
    facts.textPages = count(analysis, "text_pages");
    facts.pages = count(analysis, "pages");
    facts.indexed = json::text(analysis, "status") == QStringLiteral("TEXT_INDEXED");
    if (const Json *list = json::find(analysis, "keywords"); list && list->is_array()) {
        for (const Json &keyword : *list) {
            // Keywords that are not text are left out.
            if (const std::optional<QString> text = json::asText(keyword)) {
                facts.keywords.append(*text);
            }
        }
    }
    facts.excerpts = pageLines(analysis, "excerpts", "text");
    facts.headings = pageLines(analysis, "headings", "title");
    return facts;
}

// The facts are read from the book_ member because the parameter has been moved from, so book_
// must be declared before facts_. The context is reached through this for the same reason.
PrivateBookReadingController::PrivateBookReadingController(PageContext context, Json book, QObject *parent)
    : PageController(std::move(context), parent)
    , book_(std::move(book))
    , facts_(privateBookFacts(book_))
    , items_(std::make_unique<RecordListModel>(
          std::vector<ColumnSpec> {}, itemValues(), this->context().strings()))
{
}

PrivateBookReadingController::~PrivateBookReadingController() = default;

qint64 PrivateBookReadingController::pageCount() const
{
    // Adding 9 rounds up for a page size of 10, so the two numbers must change together. 21
    // results then give 30 / 10 = 3 pages, and no results give 0, which is raised to 1.
    return std::clamp<qint64>((total_ + 9) / pageSize, 1, maxPages);
}

void PrivateBookReadingController::search()
{
    // A new search may have fewer pages than the one before, so it begins at the first.
    page_ = 1;
    start();
}

void PrivateBookReadingController::previous()
{
    if (canGoBack()) {
        --page_;
        start();
    }
}

void PrivateBookReadingController::next()
{
    if (canGoOn()) {
        ++page_;
        start();
    }
}

void PrivateBookReadingController::start()
{
    // Failures become the page's error text inside load itself.
    run(load(), [](const Error &) {});
}

Task<> PrivateBookReadingController::load()
{
    // Makes any load still waiting an older one, whose answer is then dropped.
    const quint64 generation = ++generation_;
    busy_ = true;
    errorText_.reset();
    emit changed();
    bool failed = false;
    try {
        const QString path
            = api::path({ "platform/private-library/books", api::Id { library::entryId(book_) }, "pages" });
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        options.query = url::QueryItems { { QStringLiteral("q"), query_ },
            { QStringLiteral("page"), QString::number(page_) },
            { QStringLiteral("page_size"), QString::number(pageSize) } };
        Json answer = co_await context().api().get(path, std::move(options));
        // Checked before items_ and total_ are touched, or a slow answer to an earlier query could
        // replace the newer results.
        if (generation != generation_) {
            co_return;
        }
        const Json *items = json::find(answer, "items");
        const Json *total = json::find(answer, "total");
        // A total that is not finite is refused here because count() converts it to a whole
        // number, which C++ leaves undefined for such values.
        if (!items || !items->is_array() || !total || !total->is_number()
            || (total->is_number_float() && !std::isfinite(total->get<double>()))) {
            throw FormatError("invalid_response");
        }
        // Entries that are not objects are skipped. The model is reset only after the answer has
        // passed the checks, so a malformed one leaves the earlier results standing.
        std::vector<Json> records;
        for (const Json &item : *items) {
            if (item.is_object()) {
                records.push_back(item);
            }
        }
        items_->reset(std::move(records));
        // A negative total counts as 0.
        total_ = std::max<qint64>(0, count(answer, "total"));
    } catch (const AbortError &) {
        // An abort goes on to the caller instead of becoming an error text.
        throw;
    } catch (const Error &) {
        failed = true;
    }
    // Needed again for the failure path, which skips the check above: an older load must not show
    // its error or end the busy state of a newer one.
    if (generation != generation_) {
        co_return;
    }
    if (failed) {
        errorText_
            = inlineText(context().isArabic(), "تعذر تحميل فهرس الكتاب", "Could not load the book index");
    }
    busy_ = false;
    emit changed();
}

void PrivateBookReadingController::original()
{
    // Opening the PDF leaves busy_ and the results as they are; a failure sets just the error
    // text.
    run(showPrivatePdf(*this, book_, PrivatePdfLook::framed), [this](const Error &) {
        errorText_
            = inlineText(context().isArabic(), "تعذر فتح الأصل المحفوظ", "Could not open the retained PDF");
        emit changed();
    });
}

} // namespace rarade
