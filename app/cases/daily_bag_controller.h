#pragma once

#include "app/cases/daily_bag_items.h"
#include "app/cases/daily_bag_print.h"
#include "app/cases/daily_task_documents_controller.h"
#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/foreground_return.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The daily bag's loads, filters, weeks, pages and ways out, without widgets: the merged items stay
// here, and the page draws the rows of the page on show and the next hearing from two models.
namespace rarade {

struct DailyBagPageOptions {
    // Tells receiver of the application's life-cycle changes while it lives; null: the
    // application's own (QGuiApplication::applicationStateChanged).
    LifecycleSource lifecycle;
    // The print service: a job of that name for the PDF's bytes; fails when it cannot print.
    // Null: printing fails.
    std::function<Task<>(QWidget *parent, QString jobName, QByteArray pdf)> print;
    // Null: the shipped fonts.
    daily_bag::FontReader readFont;
    // Handed to the attachments of an item.
    DailyTaskDocumentsOptions documents;
};

namespace daily_bag {
inline constexpr Milliseconds refreshEvery = std::chrono::seconds(60);
} // namespace daily_bag

class DailyBagController : public PageController {
    Q_OBJECT
public:
    using Options = DailyBagPageOptions;

    DailyBagController(PageContext context, Options options, QObject *parent = nullptr);

    // The first load, the refresh timer and the life-cycle listener.
    void start();
    void load();
    void select(const QString &key);
    void moveWeek(int weeks);
    void setSearch(const QString &text);
    void previousPage();
    void nextPage();

    void open(const Json &item);
    void casePage(const std::optional<QString> &caseId);
    void updateToday(const Json &item);
    void recordDecision(const Json &item);
    void printBag();

    // The rows of the page on show, and the week's next hearing (none or one row). Each row has
    // the values "id", "kind", "title", "detail" (case number, day and court), "status" (its key),
    // "statusLabel", "hearing" and "caseId"; the record stays for the ways out.
    RecordListModel &rows() const { return *rows_; }
    RecordListModel &nextHearing() const { return *nextHearing_; }
    // The paging of rows(): pages of daily_bag::pageSize over the filtered list.
    const PagedListController &paging() const { return *paging_; }

    // Every merged item of the latest load, in merge order.
    int itemCount() const { return int(items_.size()); }
    const Json &item(int index) const { return items_[size_t(index)]; }

    // The figures of the header, chips and alerts: items of the shown week, of the search within
    // it, or of every week matching key.
    int weekCount(const QString &key) const { return view_.weekCount(key); }
    int searchCount(const QString &key) const { return view_.searchCount(key); }
    int allCount(const QString &key) const { return view_.allCount(key); }
    // Nothing passes the week, search and filter.
    bool nothingMatches() const { return view_.filtered.empty(); }

    const QString &day() const { return day_; }
    const QString &filter() const { return filter_; }
    // The signed-in user's name, for the greeting.
    QString userName() const;
    bool loading() const { return loading_; }
    const QString &error() const { return error_; }
    QDateTime currentWeek() const;
    QDateTime shownWeek() const;
    // The paragraph of an item in the printout: its title, status and date.
    QString printLine(const Json &item, const QString &status, const QString &when) const;
    const Options &options() const { return options_; }

private:
    Task<> loadNow(int generation);
    Task<> afterPush(QString page, Json args, bool reload);
    Task<> openDocuments(Json item);
    Task<> printNow(QStringList paragraphs);
    // The rows of one page of the filtered list; a page past the end has none.
    Task<std::optional<ListAnswer>> pageOf(ListQuery query);
    // The view again from the items, its rows from the first page (or the same page, kept within
    // the pages there are), and the page told.
    void reshow(bool firstPage);
    std::vector<RowValueSpec> rowValues();
    void tick();

    Options options_;
    std::vector<Json> items_;
    daily_bag::View view_;
    RecordListModel *rows_;
    RecordListModel *nextHearing_;
    PagedListController *paging_;
    QString day_;
    QString filter_ = QStringLiteral("all");
    std::optional<QDateTime> selectedWeek_;
    QString search_;
    bool loading_ = false;
    QString error_;
    int generation_ = 0;
    ForegroundReturn foreground_;
    TimerHandle timer_;
};

} // namespace rarade
