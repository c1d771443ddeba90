#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QDateTime>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

// Handing out the work of one Oman day or week to one lawyer: the shape the task and the hearing
// distribution share (the period, the whole-list reader, the lawyers, the ticks, the busy flag and
// the save), and the task distribution's own lists.
namespace rarade {

namespace task_distribution {

inline constexpr int pageSize = 100;
// A server that keeps sending full pages without reaching its own "total" would be read forever.
inline constexpr int pageLimit = 100;
inline constexpr int mostAssignments = 300;

// The lawyers a user of this role may hand work to.
QString lawyersPath(const QString &role);
// Active, and a lawyer or the office owner.
bool receivesWork(const Json &lawyer);
// The calendar date of an Oman day held as a UTC midnight, "YYYY-MM-DD".
QString dayLabel(const QDateTime &day);
// A record's member as a time, none when it does not read as one.
std::optional<QDateTime> timeOf(const Json &record, std::string_view key);
// The member's text, whole numbers written out, empty for anything else. Not json::fieldText: only
// a text or a whole number names a record, so a fraction or a flag gives no id.
QString idOf(const Json &record, std::string_view key);

} // namespace task_distribution

// Everything is disabled while busy, so two loads never overlap: there is no load counter.
class DistributionController : public PageController {
    Q_OBJECT
public:
    // day: the reference day, whose calendar date is the Oman date it stands for.
    DistributionController(PageContext context, bool arabic, QDateTime day, QObject *parent = nullptr);

    bool arabic() const { return arabic_; }
    const QDateTime &day() const { return day_; }
    bool weekly() const { return weekly_; }
    bool busy() const { return busy_; }
    // A distribution was confirmed while the dialog was open.
    bool distributed() const { return distributed_; }
    const std::optional<QString> &lawyerId() const { return lawyerId_; }
    const std::optional<QString> &error() const { return error_; }
    // The lawyers who may receive work: the columns "id" and "name".
    const RecordListModel &lawyers() const { return *lawyers_; }
    // In ticking order.
    const QStringList &selected() const { return selected_; }

    // The first Oman day of the period, as a UTC midnight: the week's Sunday, or the day itself.
    QDateTime firstDay() const;
    // The UTC instant the period begins, and the one it ends before.
    QDateTime start() const;
    QDateTime end() const;
    bool inPeriod(const QDateTime &time) const;
    // The calendar button's text: the first day, the last in weekly mode, and "Oman time".
    QString periodLabel() const;

    virtual bool canAssign() const = 0;
    bool canConfirm() const;

    // The user's controls; each does nothing while busy.
    void open();
    void refresh();
    virtual void setWeekly(bool weekly);
    void move(int weeks);
    void pickDay(QWidget *over);
    void chooseLawyer(const QString &id);
    void tick(const QString &id, bool ticked);
    // The notice of a confirmed distribution shows over the dialog.
    void confirm();

Q_SIGNALS:
    // Only the ticks changed: what shows them needs no rebuild.
    void ticksChanged();

protected:
    // Reads and stores the lists; a failure leaves them to the caller's failure text.
    virtual Task<> load() = 0;
    virtual Task<> send(Json body) = 0;
    virtual const char *assignedKey() const = 0;
    virtual QString loadFailureText() const = 0;
    virtual QString saveFailureText() const = 0;
    virtual QString savedText() const = 0;
    // Before each load, and when the period changes.
    virtual void beforeLoad() { }
    virtual void periodChanged() { }

    // Every page of a list, 100 at a time, until its "total".
    Task<std::vector<Json>> all(QString path, url::QueryItems query);
    // The role's lawyers who may receive work; none unless the user may assign.
    Task<std::vector<Json>> readLawyers();
    void setDay(QDateTime day) { day_ = std::move(day); }
    void setLawyers(std::vector<Json> lawyers) { lawyers_->reset(std::move(lawyers)); }
    void clearTicks();
    // The "name" of the listed lawyer with this id, none when not listed.
    std::optional<QString> listedLawyer(const QString &id) const;
    // The query of a hearing read for the period.
    url::QueryItems periodQuery() const;

private:
    void startLoad();
    Task<> loadNow();
    Task<> saveNow();
    void failed(QString text);

    bool arabic_;
    QDateTime day_;
    bool weekly_ = true;
    bool busy_ = false;
    bool distributed_ = false;
    std::optional<QString> lawyerId_;
    std::optional<QString> error_;
    RecordListModel *lawyers_;
    QStringList selected_;
};

class TaskDistributionController : public DistributionController {
    Q_OBJECT
public:
    TaskDistributionController(PageContext context, bool arabic, QObject *parent = nullptr);

    bool includeHearings() const { return includeHearings_; }
    // The period's open tasks as their cards read them: the named values "id", "title", "date" (the
    // Oman day due) and "holder".
    const RecordListModel &tasks() const { return *tasks_; }
    // The period's hearings, by time: the named values "title" (case number and court) and
    // "subtitle" (the day and the lawyer).
    const RecordListModel &hearings() const { return *hearings_; }
    bool canAssign() const override;
    // Whether the hearings chip is offered and its hearings listed.
    bool hearingsReadable() const;
    void setIncludeHearings(bool include);
    // Who holds a task now.
    QString name(const Json &task) const;

protected:
    Task<> load() override;
    Task<> send(Json body) override;
    const char *assignedKey() const override { return "task_id"; }
    QString loadFailureText() const override;
    QString saveFailureText() const override;
    QString savedText() const override;

private:
    bool includeHearings_ = false;
    RecordListModel *tasks_;
    RecordListModel *hearings_;
};

} // namespace rarade
