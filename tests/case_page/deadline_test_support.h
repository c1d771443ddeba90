#pragma once

#include "app/case_page/case_deadline_panel.h"
#include "app/core/url.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <utility>

// What the deadline panel and the board tests share: Oman's local time, a signed-in reader of
// cases, deadline records and answers, and the reads the fake server saw.
namespace rarade::test {

inline const bool deadlinesInMuscat = [] {
    qputenv("TZ", "Asia/Muscat");
    tzset();
    return true;
}();

// Texts written as UTF-8 literals.
inline QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts) {
        out << QString::fromUtf8(text);
    }
    return out;
}

inline Json deadline(
    const char *id, const char *kind, const char *status, int days, Json more = Json::object())
{
    Json record { { "id", id }, { "kind", kind }, { "status", status }, { "case_id", "c1" },
        { "case_status", "open" }, { "case_number", "2026/7" }, { "title", "Appeal the ruling" },
        { "due_date", "2026-01-05" }, { "days_remaining", days } };
    for (auto &[key, value] : more.items()) {
        record[key] = value;
    }
    return record;
}

inline Json deadlinePage(Json items, bool hasMore = false, Json more = Json::object())
{
    Json answer { { "items", std::move(items) }, { "has_more", hasMore } };
    for (auto &[key, value] : more.items()) {
        answer[key] = value;
    }
    return answer;
}

// The value of one query parameter of a request as sent.
inline QString queryValue(const FakeRequest &request, const char *name)
{
    for (const QString &pair : QString::fromUtf8(request.query).split(u'&')) {
        if (pair.section(u'=', 0, 0) == QLatin1String(name)) {
            return QUrl::fromPercentEncoding(pair.section(u'=', 1).toUtf8());
        }
    }
    return QString();
}

class DeadlineTest : public PageTest {
protected:
    static constexpr QByteArrayView listPath = "/api/v1/case-deadlines";

    void SetUp() override
    {
        ASSERT_TRUE(deadlinesInMuscat);
        signIn(officeUser(Json::array({ "cases.read" })));
    }

    // Every read of the list answers this.
    void answerList(const Json &answer) { server_->route("GET", listPath.toByteArray(), jsonReply(answer)); }

    std::vector<FakeRequest> listReads() const { return requestsTo(listPath.toByteArray(), "GET"); }

    // Waits until the server saw n reads of the list and the panel's load has ended.
    bool settled(const CaseDeadlinePanel &panel, int reads)
    {
        return processUntil([&] { return int(listReads().size()) >= reads && !panel.controller().busy(); });
    }

    CaseDeadlinePanel &openPanel(CaseDeadlinePanelOptions options, int reads = 1)
    {
        CaseDeadlinePanel &panel = open<CaseDeadlinePanel>(std::move(options));
        EXPECT_TRUE(settled(panel, reads));
        return panel;
    }

    static QStringList texts(const QWidget *root, const char *name)
    {
        QStringList out;
        for (const QLabel *label : root->findChildren<QLabel *>(QLatin1String(name))) {
            out << shown(label);
        }
        return out;
    }
    // A label's text without the marks that set its reading direction.
    static QString shown(const QLabel *label)
    {
        QString text = label->text();
        text.remove(QChar(0x200E));
        text.remove(QChar(0x200F));
        return text;
    }
    static QPushButton *button(const QWidget *root, const char *name)
    {
        return root->findChild<QPushButton *>(QLatin1String(name));
    }
};

} // namespace rarade::test
