#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/library/collected_text_controller.h"
#include "app/library/library_index_figures.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The state of the library's own index: the search and its three filters, the page of hits 20 at a
// time, the publishers to filter by, the latest additions and the summary the browse sections
// count from. Loads are numbered and only the latest one's answer or failure counts; a failure
// keeps what the last good load showed.
namespace rarade {

class RecordListModel;

namespace library {

class CollectedLibraryController : public PageController {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;

    CollectedLibraryController(PageContext context, LibraryReadOptions options, QObject *parent = nullptr);

    // The hits of the page shown: one row per entry, its title, publisher and excerpt cut for a card.
    RecordListModel &items() const { return *items_; }
    const std::vector<QString> &authorities() const { return authorities_; }
    // The latest additions, as their cards show them; readRecent opens one.
    const std::vector<LibraryRecentEntry> &recent() const { return recentEntries_; }
    const LibraryIndexFigures &figures() const { return figures_; }
    // The summary's "by_publisher", a name to a count, as the publishers' posters take it.
    const Json &publishers() const { return publishers_; }
    qint64 total() const { return total_; }
    qint64 offset() const { return offset_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &errorText() const { return error_; }
    quint64 generation() const { return generation_; }

    const QString &searchText() const { return search_; }
    const QString &authority() const { return authority_; }
    const QString &kind() const { return kind_; }
    const QString &country() const { return country_; }
    // A search or a filter is in force: the browse sections give way to the way back.
    bool filtered() const;

    // The request's query, in the order the server reads it.
    url::QueryItems query() const;

    bool canGoPrevious() const { return !busy_ && offset_ != 0; }
    bool canGoNext() const { return !busy_ && offset_ + items_count() < total_; }

    // The search text as typed; it is sent trimmed by the next load.
    void setSearchText(QString text) { search_ = std::move(text); }
    // Each sets its filter, goes to offset 0 and loads.
    void search();
    void chooseAuthority(QString authority);
    void chooseKind(QString kind);
    void chooseCountry(QString country);
    // Clears the search and the three filters, then loads from offset 0.
    void backToIndex();
    void previous();
    void next();
    // Starts a load of the current query; the one before it no longer counts.
    void reload();
    Task<> load();
    // Takes an answer as a load does once it arrives; FormatError for one of the wrong shape, which
    // changes nothing.
    void apply(Json answer);

    // Opens a hit in its reader, or its public source.
    void read(const Json &entry);
    void readRecent(size_t index);
    void openTextDialog(const Json &entry);
    void source(const QString &address);
    const LibraryReadOptions &readOptions() const { return options_; }

private:
    qint64 items_count() const;
    Task<> sourceNow(QString address);

    LibraryReadOptions options_;
    RecordListModel *items_;
    std::vector<QString> authorities_;
    std::vector<Json> recent_;
    std::vector<LibraryRecentEntry> recentEntries_;
    LibraryIndexFigures figures_ = indexFigures(Json::object());
    Json publishers_ = Json::object();
    qint64 total_ = 0;
    qint64 offset_ = 0;
    bool busy_ = false;
    std::optional<QString> error_;
    quint64 generation_ = 0;
    QString search_, authority_, kind_, country_;
};

} // namespace library
} // namespace rarade
