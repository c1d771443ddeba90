/*
 * Sets up the daily bag page against a fake office server and reads back what the page shows. A
 * test first serves its records, then opens the page through openBag, which waits for the first
 * load, and then acts on widgets found by their object names. The options given to the page lead
 * back into the fixture: the life cycle listener is kept for the test to call, and print jobs are
 * recorded or refused according to two flags. Importing the header also sets the process's time
 * zone, so that dates come out the same on any machine.
 */
#pragma once

#include "app/cases/daily_bag_page.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/kit/work_strips.h"
#include "tests/support/page_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include <cstdlib>
#include <ctime>

// Failures show texts as a person reads them.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// The daily bag's fixture: the fake office's four lists, the page opened on them with a fake
// life cycle and print service, and what a user reads on it.
namespace rarade::test {

// The initializer runs for its side effect: it sets TZ, and tzset makes the C library take it up.
// Being inline, the constant is one for the whole program, so this happens once. The fixtures
// assert it in SetUp.
inline const bool bagInMuscat = [] {
    qputenv("TZ", "Asia/Muscat");
    tzset();
    return true;
}();

// Texts written as UTF-8 literals.
inline QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

inline QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts) {
        out << QString::fromUtf8(text);
    }
    return out;
}

// Gives the first value of that name, percent-decoded, or a null string when the name is missing.
// Only the first "=" splits the pair, so "q=a=b" gives "a=b". A plus sign stays a plus sign.
inline QString queryOf(const FakeRequest &request, const char *name)
{
    for (const QString &pair : QString::fromUtf8(request.query).split(u'&')) {
        if (pair.section(u'=', 0, 0) == QLatin1String(name)) {
            return QUrl::fromPercentEncoding(pair.section(u'=', 1).toUtf8());
        }
    }
    return QString();
}

// Fields in more win over those in the record, and a nested object is replaced whole, not merged.
// The record is a copy, so the caller's own stays as it was.
inline Json with(Json record, const Json &more)
{
    for (const auto &[key, value] : more.items()) {
        record[key] = value;
    }
    return record;
}

class BagTest : public PageTest {
protected:
    // ManualTime starts on Thursday 2026-01-01 at noon in Oman.
    static constexpr const char *today = "2026-01-01";

    // The lists start empty; a test serves its own records on the same paths before it opens the
    // bag.
    void SetUp() override
    {
        ASSERT_TRUE(bagInMuscat);
        signIn(officeUser(Json::array({ "tasks.read", "sessions.read", "tasks.write", "sessions.write",
                              "cases.read", "documents.read", "documents.write" }),
            "LAWYER"));
        serve("/daily-bag/activities", Json::array());
        serve("/tasks", Json::array());
        serve("/sessions", Json::array());
    }

    // The list at path answered in pages of 100 with its total; the activities with the day.
    void serve(const char *path, Json items, const char *day = today)
    {
        // A null day, or a path other than the activities, becomes an empty string here, and the
        // reply then has no day field.
        const std::string withDay = QByteArray(path).endsWith("/activities") && day ? day : "";
        // The items and the day are captured by copy, because requests arrive after this call has
        // returned.
        server_->route("GET", QByteArray("/api/v1") + path, [items, withDay](const FakeRequest &request) {
            // A request without a page reads as 0. The unsigned start then wraps to a huge index,
            // so the slice is empty while the total stays true.
            const int page = queryOf(request, "page").toInt();
            Json answer = Json::object();
            Json slice = Json::array();
            // With 250 items, page 2 covers indexes 100 to 199 and page 3 covers 200 to 249.
            for (size_t i = size_t(page - 1) * 100; i < items.size() && i < size_t(page) * 100; ++i) {
                slice.push_back(items[i]);
            }
            answer["items"] = std::move(slice);
            answer["total"] = items.size();
            if (!withDay.empty()) {
                answer["day"] = withDay;
            }
            return jsonReply(answer);
        });
    }
    void activities(Json items, const char *day = today)
    {
        serve("/daily-bag/activities", std::move(items), day);
    }

    std::vector<FakeRequest> reads(const char *path) const
    {
        return requestsTo(QByteArray("/api/v1") + path, "GET");
    }

    DailyBagPageOptions options()
    {
        DailyBagPageOptions options;
        // The listener is kept so that a test can play a change of application state. A page
        // opened later replaces the listener of the one before.
        options.lifecycle = [this](QObject *, std::function<void(Qt::ApplicationState)> listen) {
            lifecycle_ = std::move(listen);
        };
        options.print = [this](QWidget *, QString job, QByteArray pdf) -> Task<> {
            return printed(this, std::move(job), std::move(pdf));
        };
        return options;
    }
    // Static, so that the fixture pointer and the moved arguments live in the coroutine's frame
    // and not in the lambda that calls it. A missing printer is checked before a refused job, and
    // only accepted jobs are recorded.
    static Task<> printed(BagTest *test, QString job, QByteArray pdf)
    {
        if (test->noPrinter_) {
            throw NoPrinterError();
        }
        if (test->printFails_) {
            throw StateError("Job refused");
        }
        test->jobs_.push_back({ std::move(job), std::move(pdf) });
        co_return;
    }

    // Opens the bag and waits for its first load to end.
    DailyBagPage &openBag(DailyBagPageOptions bagOptions)
    {
        DailyBagPage &page = open<DailyBagPage>(std::move(bagOptions));
        // ASSERT can't be used in a function that returns a reference, so a load that doesn't end
        // is reported here and the test carries on.
        EXPECT_TRUE(loaded(page));
        return page;
    }
    DailyBagPage &openBag() { return openBag(options()); }
    static bool loaded(DailyBagPage &page)
    {
        return processUntil([&] { return !page.controller().loading(); });
    }

    // The strips of the list, as their titles read, in order.
    static QStringList titles(const DailyBagPage &page)
    {
        QStringList out;
        const QWidget *list = page.body()->findChild<QWidget *>(QStringLiteral("bag-list"));
        for (const WorkStatusStrip *strip : list->findChildren<WorkStatusStrip *>()) {
            out << strip->findChild<QLabel *>(QStringLiteral("title"))->text();
        }
        return out;
    }
    static QStringList statuses(const DailyBagPage &page)
    {
        QStringList out;
        const QWidget *list = page.body()->findChild<QWidget *>(QStringLiteral("bag-list"));
        for (const WorkStatusStrip *strip : list->findChildren<WorkStatusStrip *>()) {
            out << strip->findChild<QLabel *>(QStringLiteral("status"))->text();
        }
        return out;
    }
    // Reads the count from the button's property as text; a tile that isn't on the page gives an
    // empty string.
    static QString tile(const DailyBagPage &page, const char *key)
    {
        const auto *button = page.findChild<QWidget *>(QStringLiteral("tile-") + QLatin1String(key));
        return button ? button->property("count").toString() : QString();
    }
    // Gives null when the page has no such chip, so chipText may only be asked for one that
    // exists.
    static QAbstractButton *chip(const DailyBagPage &page, const char *key)
    {
        return page.findChild<QAbstractButton *>(QStringLiteral("chip-") + QLatin1String(key));
    }
    static QString chipText(const DailyBagPage &page, const char *key) { return chip(page, key)->text(); }
    static Pager *pager(const DailyBagPage &page)
    {
        return page.body()->findChild<Pager *>(QStringLiteral("bag-pager"));
    }
    // A label that is missing reads the same as one with no text.
    static QString labelText(const QWidget &root, const char *name)
    {
        const auto *label = root.findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QString();
    }

    // A null due date leaves due_at out altogether. The fields in more are applied last, so they
    // can replace the defaults, such as the open status.
    static Json task(const std::string &id, const char *title, const char *due, Json more = Json::object())
    {
        Json record { { "id", id }, { "title", title }, { "assignee_id", "7" }, { "status", "open" } };
        if (due) {
            record["due_at"] = due;
        }
        return with(std::move(record), more);
    }
    static Json hearing(
        const std::string &id, const char *caseNumber, const char *at, Json more = Json::object())
    {
        // The case id is made from the hearing's own, so "h1" belongs to case "c-h1".
        Json record { { "id", id }, { "case_id", "c-" + id }, { "case_number", caseNumber },
            { "lawyer_id", "7" }, { "status", "scheduled" }, { "scheduled_at", at } };
        return with(std::move(record), more);
    }

    // Empty until a page has registered its listener; calling it before that throws
    // std::bad_function_call.
    std::function<void(Qt::ApplicationState)> lifecycle_;
    struct Job {
        QString name;
        QByteArray pdf;
    };
    std::vector<Job> jobs_;
    // Both flags are read when a job reaches the fake service, so they can still be changed after
    // the page is open.
    bool printFails_ = false;
    bool noPrinter_ = false;
};

} // namespace rarade::test
