#pragma once

#include "app/cases/daily_bag_items.h"
#include "app/cases/daily_bag_print.h"
#include "app/cases/daily_task_documents.h"
#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/foreground_return.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QDateTime>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The signed-in lawyer's office week: hearings, tasks, bag activities, active cases and the cases
// other offices share, with their statuses, filters, week steps, pages of 30, a refresh every
// minute and on return to the foreground, and a printout.
namespace rarade {

class Pager;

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
    void setPage(int page);
    // Dialogs of the ways out open over host.
    void setHost(QWidget *host) { host_ = host; }

    void open(const Json &item);
    void casePage(const std::optional<QString> &caseId);
    void updateToday(const Json &item);
    void recordDecision(const Json &item);
    void printBag();

    const std::vector<Json> &items() const { return items_; }
    const QString &day() const { return day_; }
    const QString &filter() const { return filter_; }
    bool loading() const { return loading_; }
    const QString &error() const { return error_; }
    QDateTime currentWeek() const;
    QDateTime shownWeek() const;
    daily_bag::View view() const;
    // The paragraph of an item in the printout: its title, status and date.
    QString printLine(const Json &item, const QString &status, const QString &when) const;
    const Options &options() const { return options_; }

private:
    Task<> loadNow(int generation);
    Task<> afterPush(QString page, Json args, bool reload);
    Task<> openDocuments(Json item);
    Task<> printNow(QStringList paragraphs);
    void tick();
    QString text(const char *arabic, const char *english) const;

    Options options_;
    QWidget *host_ = nullptr;
    std::vector<Json> items_;
    QString day_;
    QString filter_ = QStringLiteral("all");
    int page_ = 1;
    std::optional<QDateTime> selectedWeek_;
    QString search_;
    bool loading_ = false;
    QString error_;
    int generation_ = 0;
    ForegroundReturn foreground_;
    TimerHandle timer_;
};

class DailyBagPage : public QWidget {
    Q_OBJECT
public:
    using Options = DailyBagPageOptions;

    DailyBagPage(const PageContext &context, Options options = {}, QWidget *parent = nullptr);

    DailyBagController &controller() const { return *controller_; }
    QPushButton *refreshButton() const { return refresh_; }
    QPushButton *printButton() const { return print_; }
    QLineEdit *searchField() const { return search_; }
    QLabel *headerLine() const { return headerLine_; }
    QLabel *weekRange() const { return range_; }
    QPushButton *previousWeekButton() const { return previousWeek_; }
    QPushButton *nextWeekButton() const { return nextWeek_; }
    QLabel *errorLabel() const { return error_; }
    QProgressBar *progress() const { return progress_; }
    QWidget *body() const { return body_; }
    // Whether the side panels stand beside the list at the present width.
    bool sideBySide() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    QWidget *header(const daily_bag::View &view, QWidget *parent);
    QWidget *chips(const daily_bag::View &view, QWidget *parent);
    QWidget *list(const daily_bag::View &view, QWidget *parent);
    QWidget *sidePanels(const daily_bag::View &view, QWidget *parent);
    QWidget *strip(const Json &item, QWidget *parent, bool withAction = true);

    PageContext context_;
    DailyBagController *controller_;
    QPushButton *refresh_;
    QPushButton *print_;
    QLabel *headerLine_ = nullptr;
    QLabel *range_;
    QPushButton *previousWeek_;
    QPushButton *nextWeek_;
    QLineEdit *search_;
    QProgressBar *progress_;
    QLabel *error_;
    QVBoxLayout *column_;
    QWidget *headerBox_ = nullptr;
    QWidget *chipsBox_ = nullptr;
    QWidget *body_ = nullptr;
    int shape_ = -1;
};

} // namespace rarade
