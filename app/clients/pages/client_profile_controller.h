#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/net/api/api_failure.h"
#include "app/ui/forms/form_field.h"
#include "app/ui/page/page_controller.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>
#include <vector>

class QWidget;

// The state of one client's profile: the overview read under a load generation (older reads run to
// their end, only the latest one's answer or failure applies), the page of the client's cases, and
// the actions that lead on: the details form, a case's page and the client portal.
namespace rarade {

class ClientProfileController : public PageController {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;

    ClientProfileController(PageContext context, QString clientId, QObject *parent = nullptr);

    const QString &clientId() const { return clientId_; }
    // The last accepted answer; an empty object before the first.
    const Json &overview() const { return overview_; }
    // The member of the overview as an object; an empty one when absent or of another type.
    Json section(const char *key) const;
    const std::optional<ApiFailure> &failure() const { return failure_; }
    bool loading() const { return loading_; }
    int page() const { return page_; }
    quint64 generation() const { return generation_; }
    // Reads that came to an end, whether their result applied or was dropped.
    int finishedReads() const { return finishedReads_; }
    // The number of the client's cases, of which one page is shown.
    qint64 caseTotal() const;
    int pageCount() const;
    // A client object came with a successful read.
    bool hasClient() const;
    bool sharedReadOnly() const;

    // Reads the overview of the current page; the latest read wins.
    Task<> load();
    void reload();
    void previousPage();
    void nextPage();
    // The details form over `over`; after a save, the overview is read again.
    void editDetails(QWidget *over);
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
    Task<> editDetailsNow(QWidget *over, Json client);
    Task<> openCaseNow(QString caseId);

    QString clientId_;
    Json overview_ = Json::object();
    std::optional<ApiFailure> failure_;
    bool loading_ = true;
    int page_ = 1;
    quint64 generation_ = 0;
    int finishedReads_ = 0;
};

} // namespace rarade
