/*
 * Reads a versioned list from the server and keeps it whole beside a filtered copy for display.
 * refresh() starts load(), which replaces the records and calls refilter(); a new search text
 * calls refilter() alone, without a request.
 */
#include "app/library/private_list.h"

#include "app/net/api/api_client.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

namespace rarade {

// The parameter has already been moved into the base class, so the strings come from
// this->context().
PrivateListController::PrivateListController(
    PageContext context, QString path, std::vector<RowValueSpec> values, QObject *parent)
    : PageController(std::move(context), parent)
    , path_(std::move(path))
    , shown_(std::make_unique<RecordListModel>(
          std::vector<ColumnSpec> {}, std::move(values), this->context().strings()))
{
}

PrivateListController::~PrivateListController() = default;

void PrivateListController::setSearchText(const QString &text)
{
    if (text != search_) {
        search_ = text;
        refilter();
    }
}

void PrivateListController::refilter()
{
    std::vector<Json> kept;
    for (const Json &entry : entries_) {
        if (shows(entry)) {
            kept.push_back(entry);
        }
    }
    shown_->reset(std::move(kept));
    emit changed();
}

void PrivateListController::refresh()
{
    // A failed read becomes the page's error text inside load itself.
    run(load(), [](const Error &) {});
}

Task<> PrivateListController::load()
{
    bool failed = false;
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        Json answer = co_await context().api().get(path_, std::move(options));
        const Json *items = json::find(answer, "items");
        const std::optional<qint64> version = json::integer(answer, "version");
        if (!items || !items->is_array() || !version) {
            throw FormatError("invalid_response");
        }
        std::vector<Json> entries;
        for (const Json &item : *items) {
            if (item.is_object()) {
                entries.push_back(item);
            }
        }
        // Records and version are replaced together and only after the whole answer was checked,
        // so a failed read leaves the earlier pair intact.
        entries_ = std::move(entries);
        version_ = *version;
        took(answer);
        // Cleared before refilter(), whose changed signal makes the page read the error text.
        errorText_.reset();
        refilter();
    } catch (const AbortError &) {
        // An abandoned read is not a failure, so it leaves no error text.
        throw;
    } catch (const Error &) {
        failed = true;
    }
    if (failed) {
        errorText_ = loadFailedText();
        emit changed();
    }
}

} // namespace rarade

#include "moc_private_list.cpp"
