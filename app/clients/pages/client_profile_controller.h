#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/net/api/api_failure.h"
#include "app/ui/forms/form_field.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>
#include <vector>

class QWidget;

// The state of one client's profile: the overview read as the paged list of the client's cases
// (older reads run to their end, only the latest one's answer or failure applies), the rest of the
// overview beside it, and the actions that lead on: the details form, a case's page and the client
// portal.
namespace rarade {

// What the profile draws of its overview besides the cases, read when the overview arrives: the
// client's members as texts (empty when absent), its case counts, and the fees when the overview
// holds them.
struct ClientProfileFigures {
    bool hasClient = false;
    bool sharedReadOnly = false;
    QString name;
    QString phone;
    QString branch;
    QString email;
    QString nationality;
    QString address;
    QString notes;
    // The label of the message language; see languageLabel.
    QString language;
    qint64 totalCases = 0;
    // The open cases and those on hold.
    qint64 activeCases = 0;
    qint64 closedCases = 0;
    // The amounts as the server gives them: the page computes nothing from them.
    struct Fees {
        QString total;
        QString received;
        QString outstanding;
    };
    std::optional<Fees> fees;

    static ClientProfileFigures of(const Json &overview);
};

class ClientProfileController : public PageController {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;

    ClientProfileController(PageContext context, QString clientId, QObject *parent = nullptr);

    const QString &clientId() const { return clientId_; }
    // The last accepted answer's figures; empty ones before the first.
    const ClientProfileFigures &figures() const { return figures_; }
    const std::optional<ApiFailure> &failure() const { return list_->failure(); }
    // Also before the first read has started: the page shows no profile it has not read.
    bool loading() const;
    int page() const { return list_->page(); }
    quint64 generation() const { return list_->generation(); }
    // Reads that came to an end, whether their result applied or was dropped.
    int finishedReads() const { return finishedReads_; }
    // The page of the client's cases shown, at most pageSize: each case's "number", "court", "title",
    // "assigned_lawyer_name", "branch" and "status" as texts, and its "id".
    const RecordListModel &cases() const { return cases_; }
    // The number of the client's cases, of which one page is shown.
    qint64 caseTotal() const { return list_->total(); }
    int pageCount() const { return list_->pageCount(); }
    // A client object came with a successful read.
    bool hasClient() const { return figures_.hasClient; }
    bool sharedReadOnly() const { return figures_.sharedReadOnly; }

    // Reads the overview of the current page; the latest read wins.
    Task<> load() { return list_->load(); }
    void reload() { list_->reload(); }
    void previousPage() { list_->previousPage(); }
    void nextPage() { list_->nextPage(); }
    // The details form over the page; after a save, the overview is read again.
    void editDetails();
    // The case's page; when it closes, the overview is read again.
    void openCase(const QString &caseId);
    void openPortal();

    // The details form's fields, filled from the client object.
    static std::vector<FieldSpec> detailFields(const Json &client);
    // The PATCH body of the form's values: a cleared e-mail is null, a cleared nationality, address
    // or notes the empty text.
    static Json detailsBody(const url::QueryItems &values);
    // The label of the client's message language; "العربية" for an absent or unknown code.
    static QString languageLabel(const Json &client);

private:
    // The member of the overview as an object; an empty one when absent or of another type.
    Json section(const char *key) const;
    // One page of the overview: its cases as the list's rows, the whole overview as the rest.
    Task<std::optional<ListAnswer>> fetch(ListQuery query, AbortSignal abort);
    Task<> editDetailsNow(Json client);
    Task<> openCaseNow(QString caseId);

    QString clientId_;
    // The last accepted answer; an empty object before the first.
    Json overview_ = Json::object();
    ClientProfileFigures figures_;
    RecordListModel cases_;
    PagedListController *list_;
    int finishedReads_ = 0;
};

} // namespace rarade
