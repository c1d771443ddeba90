#include "app/modules/module_page.h"
#include "app/ui/kit/text_cut.h"
#include "tests/modules/module_test_support.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>

#include <functional>
#include <string>

// Answers far larger than a page: a server that ignores the page size, and a field of a megabyte.
// The page still builds one page of widgets and lays out only what it can show.
namespace rarade {
namespace {

using test::jsonReply;
using test::listAnswer;

struct Register {
    const char *module;
    const char *path;
    // The record i, whose shown name is `name`.
    std::function<Json(int i, const std::string &name)> record;
    // The object name of record i's row.
    std::function<QString(int i)> row;
};

std::string id(int i)
{
    return "r" + std::to_string(i);
}

QString workRow(int i)
{
    return QStringLiteral("work-") + QString::fromStdString(id(i));
}

const Register registers[] = {
    { "sessions", "/api/v1/sessions",
        [](int i, const std::string &name) {
            return Json { { "id", id(i) }, { "case_number", name }, { "client_name", "Client" },
                { "court", "Court" }, { "scheduled_at", "2030-01-08T06:00:00Z" }, { "status", "scheduled" } };
        },
        workRow },
    { "tasks", "/api/v1/tasks",
        [](int i, const std::string &name) {
            return Json { { "id", id(i) }, { "title", name }, { "due_at", "2030-01-08T06:00:00Z" },
                { "status", "open" } };
        },
        workRow },
    { "cases", "/api/v1/cases",
        [](int i, const std::string &name) {
            return Json { { "id", id(i) }, { "title", name }, { "number", id(i) }, { "client", "Client" },
                { "status", "open" } };
        },
        [](int i) { return QStringLiteral("case-") + QString::fromStdString(id(i)); } },
    { "clients", "/api/v1/clients",
        [](int i, const std::string &name) {
            return Json { { "id", id(i) }, { "name", name }, { "phone", "+968 9000 0000" } };
        },
        [](int i) { return QStringLiteral("record-clients-") + QString::fromStdString(id(i)); } },
};

class LargeAnswerTest : public test::PageTest {
protected:
    ModulePage &show(const Register &shape, Json answer)
    {
        server_->route("GET", shape.path, jsonReply(answer));
        ModulePageOptions options;
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        auto &page
            = open<ModulePage>(QString::fromLatin1(shape.module), std::move(options), NamedPageFactory {});
        // Only a guard against a hang: reading and parsing megabytes may take a loaded machine a while.
        EXPECT_TRUE(test::processUntil([&] { return !page.state().loading(); }, std::chrono::minutes(2)))
            << shape.module;
        return page;
    }
};

TEST_F(LargeAnswerTest, AHundredThousandRecordsBuildOnePageOfRows)
{
    constexpr int records = 100000;
    for (const Register &shape : registers) {
        Json items = Json::array();
        for (int i = 0; i < records; ++i) {
            items.push_back(shape.record(i, "Name " + std::to_string(i)));
        }
        ModulePage &page = show(shape, listAnswer(std::move(items), records));
        const auto shows = [&](int i) { return page.findChild<QWidget *>(shape.row(i)) != nullptr; };
        EXPECT_TRUE(test::settlesWithoutWaiting([&] { return shows(0) && shows(19); }, 5)) << shape.module;
        EXPECT_FALSE(shows(20)) << shape.module;
        // A page of 20 rows and the page's frame; the faulty pages made widgets for every record.
        EXPECT_LT(page.findChildren<QWidget *>().size(), 600) << shape.module;
        closePage();
    }
}

TEST_F(LargeAnswerTest, AMegabyteNameIsCutBeforeItIsLaidOut)
{
    std::string name;
    while (name.size() < (1u << 20)) {
        name += "موكل باسم طويل جدا ";
    }
    const QString start = QString::fromStdString(name).left(14);
    for (const Register &shape : registers) {
        ModulePage &page = show(shape, listAnswer(Json::array({ shape.record(0, name) }), 1));
        ASSERT_TRUE(test::settlesWithoutWaiting([&] { return page.findChild<QWidget *>(shape.row(0)); }, 5))
            << shape.module;
        bool named = false;
        for (const QLabel *label : page.findChildren<QLabel *>()) {
            EXPECT_LE(label->text().size(), text_cut::shownLength + 100) << shape.module;
            named = named || label->text().contains(start);
        }
        EXPECT_TRUE(named) << shape.module << ": the name's start is shown";
        closePage();
    }
}

// A megabyte name in a document card and in the clients' table, cut, for a person to look at.
class LargeAnswerScreenshots : public test::ScreenshotTest { };

TEST_F(LargeAnswerScreenshots, AMegabyteNameCut)
{
    std::string name;
    while (name.size() < (1u << 20)) {
        name += "موكل باسم طويل جدا ";
    }
    const Json document { { "id", "d1" }, { "name", name }, { "media_type", "application/pdf" },
        { "version", 1 }, { "created_at", "2026-12-28T06:00:00Z" } };
    server_->route("GET", "/api/v1/documents", jsonReply(listAnswer(Json::array({ document }), 1)));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        ModulePageOptions options;
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        auto &page = open<ModulePage>(QStringLiteral("documents"), std::move(options), NamedPageFactory {});
        page.window()->resize(1180, 1500);
        ASSERT_TRUE(test::processUntil([&] { return !page.state().loading(); }));
        save(*page.window(), QStringLiteral("large-answer-cut-name-%1").arg(QString::fromLatin1(language)));
        closePage();
    }
}

} // namespace
} // namespace rarade
