#pragma once

#include "app/clients/pages/client_portal_prompt.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The state of one client's portal: the portal record and a page of the client's case documents,
// read together as one paged list (only the latest read applies), and every change to them behind
// the account's password. The loading flag is the one guard: no change starts while a read or a
// change runs, so at most one runs at a time.
namespace rarade {

class ClientPortalController : public PageController {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;

    ClientPortalController(PageContext context, QString clientId, QObject *parent = nullptr);

    // "/clients/<id>/portal", the id one encoded segment.
    QString basePath() const;
    // Also before the first read has started, and while a change runs.
    bool loading() const;
    int page() const { return list_->page(); }
    bool hasMore() const { return list_->canGoForward(); }
    // The latest failure of a read or a change; it stays while the next read runs.
    const std::optional<QString> &errorText() const { return error_; }
    // The listed documents of the page, those of access scope "case": each one's "name" and
    // "version" as texts, and its "id".
    const RecordListModel &documents() const { return documents_; }
    // The portal's recent activity, as received: each event's "action" and "created_at".
    const RecordListModel &events() const { return events_; }
    // Only true counts.
    bool enabled() const { return enabled_; }
    bool registered() const { return registered_; }
    // The portal shows the document of that row.
    bool published(int row) const;

    void reload() { list_->reload(); }
    void previousPage() { list_->previousPage(); }
    void nextPage() { list_->nextPage(); }
    // The changes, each asked over the page.
    void registerIdentity();
    // Publishes or hides the document of that row.
    void setPublished(int row, bool publish);
    void resetCredentials();
    void revokeLinks();

    // The prompt over the page: the text typed, or none when it was cancelled or dismissed.
    Task<std::optional<QString>> prompt(QString title, bool secret);
    // Both reads or neither: a failure keeps the record and the page shown before.
    Task<> load() { return list_->load(); }
    // Runs change after the password, then reads the portal again; does nothing while loading.
    Task<> mutate(std::function<Task<>(ApiClient &)> change);

private:
    Task<std::optional<ListAnswer>> fetch(ListQuery query, AbortSignal abort);
    void takePortal(Json portal);
    // The list's state has moved: a read that ended sets or clears the error.
    void listChanged();
    Task<> issue();
    bool platformOwner() const;

    QString clientId_;
    RecordListModel documents_;
    RecordListModel events_;
    PagedListController *list_;
    bool changing_ = false;
    std::optional<QString> error_;
    Json portal_ = Json::object();
    bool enabled_ = false;
    bool registered_ = false;
};

} // namespace rarade
