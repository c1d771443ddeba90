/*
 * Holds the state of the library's index and loads it page by page. Changing a filter or the
 * search goes back to offset 0 and leads through reload() to load(), which sends query() and
 * passes the answer to apply(). Paging moves the offset and takes the same path. Each load takes a
 * new generation number, and one that finds a newer number on its return leaves the state alone.
 * Opening entries and their sources runs beside this and shares only the error text with it.
 */
#include "app/library/collected_library_controller.h"

#include "app/library/library_anchor.h"
#include "app/library/library_flows.h"
#include "app/library/library_reading.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade::library {

namespace {

// An answer's required list, or none when the key is missing or not a list.
const Json *requiredList(const Json &answer, const char *key)
{
    const Json *list = json::find(answer, key);
    return list && list->is_array() ? list : nullptr;
}

std::vector<ColumnSpec> itemColumns()
{
    // The returned reader keeps the key as a bare pointer, so it must be a string that outlives
    // the model, such as the literals below.
    const auto cut = [](const char *key, qsizetype length) {
        return [key, length](const Json &record) -> QVariant {
            return text_cut::shown(idText(json::find(record, key)), length);
        };
    };
    return {
        { "title", {}, cut("title", text_cut::lineLength) },
        { "publishing_authority", {}, cut("publishing_authority", text_cut::lineLength) },
        { "excerpt", {}, cut("excerpt", text_cut::shownLength) },
    };
}

// These values go with a row beside its columns. The title appears again as "fullTitle" because
// the column holds only its shortened form.
std::vector<RowValueSpec> itemValues(bool arabic)
{
    return {
        { "id", [](const Json &record) -> QVariant { return entryId(record); } },
        { "fullTitle", [](const Json &record) -> QVariant { return idText(json::find(record, "title")); } },
        { "reviewed",
            [](const Json &record) -> QVariant {
                // Only the exact text "REVIEWED" counts; any other status, or none, gives false.
                return json::text(record, "status") == QLatin1String("REVIEWED");
            } },
        { "textAvailable",
            [](const Json &record) -> QVariant { return json::boolean(record, "text_available") == true; } },
        { "sourceUrl",
            [](const Json &record) -> QVariant { return idText(json::find(record, "source_url")); } },
        { "notice",
            [arabic](const Json &record) -> QVariant { return jurisdictionNotice(record, arabic).text; } },
        { "comparative",
            [arabic](
                const Json &record) -> QVariant { return jurisdictionNotice(record, arabic).comparative; } },
    };
}

} // namespace

CollectedLibraryController::CollectedLibraryController(
    PageContext context, LibraryReadOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
    , items_(new RecordListModel(
          itemColumns(), itemValues(this->context().isArabic()), this->context().strings(), this))
{
}

// Counts the rows actually loaded, on which canGoNext() relies. With a total of 45, offset 20 and
// 20 rows give 40 < 45, so there is a next page; offset 40 and 5 rows give 45, so there is none.
qint64 CollectedLibraryController::items_count() const
{
    return items_->rowCount();
}

// The search is trimmed as in query(), so typing only spaces does not count as a search.
bool CollectedLibraryController::filtered() const
{
    return !search_.trimmed().isEmpty() || !authority_.isEmpty() || !kind_.isEmpty() || !country_.isEmpty();
}

// Filters that are not set are listed too, with empty values. The third page, for example, has
// limit 20 and offset 40.
url::QueryItems CollectedLibraryController::query() const
{
    return { { QStringLiteral("q"), search_.trimmed() }, { QStringLiteral("authority"), authority_ },
        { QStringLiteral("kind"), kind_ }, { QStringLiteral("country"), country_ },
        { QStringLiteral("limit"), QString::number(pageSize) },
        { QStringLiteral("offset"), QString::number(offset_) } };
}

void CollectedLibraryController::reload()
{
    // The handler is empty because load() already puts a failed request into error_ itself.
    run(load(), [](const Error &) {});
}

// The old offset belonged to other results and could lie beyond the end of the new ones, so each
// new query starts at the first page.
void CollectedLibraryController::search()
{
    offset_ = 0;
    reload();
}

void CollectedLibraryController::chooseAuthority(QString authority)
{
    authority_ = std::move(authority);
    search();
}

void CollectedLibraryController::chooseKind(QString kind)
{
    kind_ = std::move(kind);
    search();
}

void CollectedLibraryController::chooseCountry(QString country)
{
    country_ = std::move(country);
    search();
}

// The fields are cleared directly and not through the choose methods, which would start a load for
// each of them.
void CollectedLibraryController::backToIndex()
{
    search_.clear();
    authority_.clear();
    kind_.clear();
    country_.clear();
    search();
}

// The guard holds for any caller, not just a disabled button: while a load runs, the offset must
// stay the one that load was sent with.
void CollectedLibraryController::previous()
{
    if (!canGoPrevious()) {
        return;
    }
    offset_ = offsetBack(offset_, pageSize, total_);
    reload();
}

void CollectedLibraryController::next()
{
    if (!canGoNext()) {
        return;
    }
    offset_ += pageSize;
    reload();
}

// The required parts are checked before the first member is assigned, so an answer of the wrong
// shape throws with the shown page untouched. "summary" and "recent" are optional and fall back to
// empty.
void CollectedLibraryController::apply(Json answer)
{
    const Json *items = requiredList(answer, "items");
    const Json *authorities = requiredList(answer, "authorities");
    const auto total = json::total(answer);
    if (!items || !authorities || !total) {
        throw FormatError("invalid_response");
    }
    std::vector<QString> names;
    for (const Json &name : *authorities) {
        const QString text = idText(&name);
        if (!text.isEmpty()) {
            names.push_back(text);
        }
    }
    const Json *summary = json::find(answer, "summary");
    const Json *recent = json::find(answer, "recent");
    std::vector<Json> latest;
    if (recent && recent->is_array()) {
        for (const Json &entry : *recent) {
            if (entry.is_object()) {
                latest.push_back(entry);
            }
        }
    }
    // Moving the list out changes only that member of the answer, so `summary`, which points into
    // the same answer, can still be read below.
    items_->reset(api::takeRecords(std::move(*json::findMutable(answer, "items")), pageSize * 5));
    authorities_ = std::move(names);
    total_ = *total;
    const Json shown = summary && summary->is_object() ? *summary : Json::object();
    figures_ = indexFigures(shown);
    const Json *byPublisher = json::find(shown, "by_publisher");
    publishers_ = byPublisher && byPublisher->is_object() ? *byPublisher : Json::object();
    recent_ = std::move(latest);
    // Rebuilt in step with recent_, so that a card's index is also the index of its full record;
    // readRecent() depends on this.
    recentEntries_.clear();
    for (const Json &entry : recent_) {
        recentEntries_.push_back(recentEntry(entry));
    }
    emit changed();
}

Task<> CollectedLibraryController::load()
{
    const quint64 generation = ++generation_;
    busy_ = true;
    error_.reset();
    emit changed();
    // The failure is only noted in the catch, since whether it may be shown depends on the
    // generation test that follows.
    bool failed = false;
    try {
        ApiClient::GetOptions options;
        options.query = query();
        options.abort = abortSignal();
        Json answer
            = co_await context().api().get(QStringLiteral("/zeziv/collected-library"), std::move(options));
        if (generation == generation_) {
            apply(std::move(answer));
        }
    } catch (const AbortError &) {
        // An abort is passed on and not turned into an error text. This handler has to stand
        // before the general one to be reached.
        throw;
    } catch (const Error &) {
        failed = true;
    }
    // A newer load has taken over, and busy_ and error_ now describe that one; clearing them here
    // would show it as finished.
    if (generation != generation_) {
        co_return;
    }
    // apply() has already signalled with busy_ still true, so the signal at the end is what makes
    // paging available again.
    busy_ = false;
    if (failed) {
        error_ = inlineText(context().isArabic(),
            "تعذر تحميل المكتبة؛ تحقق من اتصال الخادم وإعداد مجلد المكتبة.",
            "Library unavailable; check the server connection and corpus configuration.");
    }
    emit changed();
}

void CollectedLibraryController::read(const Json &entry)
{
    readEntry(*this, entry, options_);
}

// An index outside the list is ignored, as the list may have been replaced since the card was
// drawn. The full record is opened, not the card's version of it.
void CollectedLibraryController::readRecent(size_t index)
{
    if (index < recent_.size()) {
        read(recent_[index]);
    }
}

void CollectedLibraryController::openTextDialog(const Json &entry)
{
    showTextDialog(*this, entry, options_);
}

void CollectedLibraryController::source(const QString &address)
{
    run(sourceNow(address), [](const Error &) {});
}

// The address is taken by value because the coroutine can outlast the caller's string. The outcome
// is reduced to a flag, and a failure goes into the same error_ that loads use, so the next load
// clears it. Neither busy_ nor the generation is touched, so a load can run at the same time.
Task<> CollectedLibraryController::sourceNow(QString address)
{
    Task<> opening = untilClosed(openPublicLink(std::move(address), options_.opener));
    const bool failed = co_await endsInFailure(std::move(opening));
    if (failed) {
        error_ = inlineText(context().isArabic(), "تعذر فتح المصدر.", "Could not open source.");
        emit changed();
    }
}

} // namespace rarade::library

#include "moc_collected_library_controller.cpp"
