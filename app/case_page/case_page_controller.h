#pragma once

#include "app/case_page/case_page_rows.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/net/api/api_failure.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"

// The state holds records by value.
#include <nlohmann/json.hpp>

#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// The state of one case's own page: the case and the four reads around it, the documents list
// with its silent refresh, and the further pages of the timeline, hearings and documents. Every
// load raises a generation; an answer of an older one, or one that comes once the page is no
// longer shown, changes nothing.
namespace rarade {

struct CasePageControllerOptions {
    // Whether the application's window is shown and in front; none: the application's state.
    std::function<bool()> applicationActive;
    // Whether nothing covers the page (no page pushed over it, no modal dialog); none: no modal
    // widget is active and inShellFront holds.
    std::function<bool()> topmost;
    // The shell's test that a page sits in its front layer; none: nothing is pushed over it.
    std::function<bool(const QWidget *page)> inShellFront;
};

class CasePageController : public PageController {
    Q_OBJECT

public:
    using Options = CasePageControllerOptions;
    static constexpr int pageSize = 20;
    static constexpr Milliseconds refreshInterval = std::chrono::seconds(8);

    CasePageController(PageContext context, QString caseId, Options options = {}, QObject *parent = nullptr);
    ~CasePageController() override;

    const QString &caseId() const { return caseId_; }
    const Strings &s() const { return context().strings(); }

    const QString &selectedSection() const { return selectedSection_; }
    const QString &fileKindFilter() const { return fileKindFilter_; }
    const QString &documentTypeQuery() const { return documentTypeQuery_; }
    const std::optional<Json> &caseRecord() const { return caseRecord_; }
    const std::optional<Json> &activity() const { return activity_; }
    // The case's facts as the header draws them; empty ones before the case has come.
    const case_page::CaseFacts &facts() const { return facts_; }
    // The related cases, the case's numbers at the legal authorities, its timeline, its hearings
    // and tasks as held, and the work log's attendances and events, as their sections draw them
    // (the named values: case_page_rows.h).
    RecordListModel &linksModel() const { return *linksModel_; }
    RecordListModel &docketAliasesModel() const { return *docketAliasesModel_; }
    RecordListModel &timelineModel() const { return *timelineModel_; }
    RecordListModel &sessionsModel() const { return *sessionsModel_; }
    RecordListModel &tasksModel() const { return *tasksModel_; }
    RecordListModel &appearancesModel() const { return *appearancesModel_; }
    RecordListModel &eventsModel() const { return *eventsModel_; }
    // The documents held, as the cards draw them.
    RecordListModel &documentsModel() const { return *documentsModel_; }
    // The trimmed, lower-cased titles more than one held document carries.
    const QSet<QString> &duplicateDocumentNames() const { return duplicateNames_; }
    int documentsPage() const { return documentsPage_; }
    qint64 documentsTotal() const { return documentsTotal_; }
    int timelinePage() const { return timelinePage_; }
    bool loadingMore() const { return loadingMore_; }
    bool loading() const { return loading_; }
    bool refreshingDocuments() const { return refreshingDocuments_; }
    const std::optional<ApiFailure> &failure() const { return failure_; }
    quint64 loadGeneration() const { return loadGeneration_; }

    // The counts the hearings' and tasks' chips show.
    qint64 sessionsTotal() const;
    qint64 tasksTotal() const;
    // The case's "timeline_total"; none when it has none.
    std::optional<qint64> timelineTotal() const;

    // False for a case shared read-only; else whether the user holds the permission. Passes while
    // no case is loaded.
    bool canWrite(const QString &permission) const;
    bool canWrite(const char *permission) const { return canWrite(QString::fromLatin1(permission)); }
    bool can(const char *permission) const { return context().can(QString::fromLatin1(permission)); }
    bool canAssignCaseWork() const;
    QString role() const;

    // The first load and the refresh timer.
    void start();
    // Everything again from the case; nothing while the page is not shown.
    Task<> load();
    // Starts load() on this controller.
    void reload();
    // The silent refresh of the first documents page (the timer's tick).
    Task<> refreshDocuments();
    // Whether a tick refreshes now, beside the page's being in front.
    bool refreshDue() const;
    Task<> moreTimeline();
    Task<> allSessions();
    Task<> moreDocuments();

    void selectSection(const QString &key);
    void chooseFileKind(const QString &kind);
    // Stored trimmed, without a request or a redraw.
    void setDocumentTypeQuery(const QString &text);

    // The pages and dialogs of other parts, by name; each reload the page where it is due.
    Task<> openHearing(Json session);
    Task<> previewDocument(Json document);
    Task<> upload(bool powerOfAttorney);
    Task<> fromTemplate();
    Task<> printPacket(std::optional<Json> document);
    Task<> openLinkedCase(Json link);
    // Opens a named page over this one and completes with its answer.
    Task<Json> openPage(QString page, PageArgs args);

    // The page (host()) being shown is what answers and follow-ups check; notices show over it.
    const PageVisibility &visibility() const { return visibility_; }
    void notify(const QString &text);

private:
    bool current(quint64 generation) const { return shown() && generation == loadGeneration_; }
    url::QueryItems documentsQuery(int page) const;
    Task<Json> get(QString path, std::optional<url::QueryItems> query = std::nullopt);
    Task<std::vector<Json>> optionalRecords(QString path);
    Task<std::optional<Json>> optionalMap(QString path);
    Task<Json> readDocuments();
    bool applicationActive() const;
    bool topmost() const;
    void setLoadingMore(bool value);
    // The documents held from now on, with their model and duplicate names.
    void setDocuments(std::vector<Json> documents);
    // The facts and the models of the sections, from what is held now.
    void resetSectionRows();
    // One more page of a list: take gets the answer unless a reload came since; a failure is noticed
    // only while this read is the page's latest.
    Task<> readMore(std::function<Task<Json>()> read, std::function<void(Json)> take);

    QString caseId_;
    Options options_;
    PageVisibility visibility_;
    std::optional<SilentRefresh> refresh_;

    QString selectedSection_ = QStringLiteral("documents");
    QString fileKindFilter_ = QStringLiteral("All");
    QString documentTypeQuery_;
    std::optional<Json> caseRecord_;
    std::optional<Json> activity_;
    case_page::CaseFacts facts_;
    // The activity's attendances, which the hearings' rows show too.
    std::vector<Json> appearances_;
    std::vector<Json> documents_;
    // How many of the documents held came with the first page, which the refresh reads again.
    std::size_t firstPageHeld_ = 0;
    RecordListModel *documentsModel_;
    QSet<QString> duplicateNames_;
    std::vector<Json> timeline_;
    RecordListModel *linksModel_;
    RecordListModel *docketAliasesModel_;
    RecordListModel *timelineModel_;
    RecordListModel *sessionsModel_;
    RecordListModel *tasksModel_;
    RecordListModel *appearancesModel_;
    RecordListModel *eventsModel_;
    int documentsPage_ = 1;
    qint64 documentsTotal_ = 0;
    int timelinePage_ = 1;
    bool loadingMore_ = false;
    std::optional<ApiFailure> failure_;
    bool loading_ = true;
    quint64 loadGeneration_ = 0;
    bool refreshingDocuments_ = false;
};

namespace case_page {

// The first `size` records of a list answer (api::takeRecords): a server that sends more than the
// page asked for must not make the page convert and hold all it sent.
std::vector<Json> pageOf(Json answer, std::size_t size);

// The entries ordered by the instant of their "created_at", earliest first; entries whose time
// does not read keep their places in the text order, and equal instants keep text order.
void sortTimeline(std::vector<Json> &entries);

} // namespace case_page

} // namespace rarade
