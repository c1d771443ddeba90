// Pictures of the shared cases page for a person to look at: the offices, the invitations, the
// invite and delete dialogs, a folder wide and narrow, in the review and in server mode.
#include "app/branches/shared_cases_dialogs.h"
#include "app/branches/shared_cases_page.h"
#include "tests/support/screenshot_test.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rarade::test {
namespace {

// Walks the shared cases page through a fixed set of states, in Arabic and then in English, and
// saves a picture of each. The first test fills a model held in memory, while the second lets a
// connection load its folders from the fake server's routes. Both open the page through show,
// which fixes its size, and name their pictures through named, which reads language_, so language_
// is set first in each pass. A pass ends with closePage, but the model or connection behind the
// page lives on into the next language.
class SharedCasesScreenshots : public ScreenshotTest {
protected:
    SharedCaseFolderReviewPage &show(SharedCaseFolderReviewPage::Options options, int width)
    {
        auto &page = open<SharedCaseFolderReviewPage>(options);
        page.window()->resize(width, 820);
        settleWidgets();
        return page;
    }
    QString named(const char *what) const
    {
        // Both places are filled in one call: "offices" with the language "ar" gives
        // shared_cases_offices_ar.
        return QStringLiteral("shared_cases_%1_%2").arg(QLatin1String(what), QLatin1String(language_));
    }

    // Built once for a test and not once for a language, so whatever the Arabic pass changes is
    // still there in the English one.
    SharedCaseFolderReviewModel model_ { QStringLiteral("Marsa26!") };
};

TEST_F(SharedCasesScreenshots, TheReviewInBothLanguages)
{
    model_.close(QStringLiteral("00003"), true, model_.folders()[0], QStringLiteral("Marsa26!"));
    model_.invite(QStringLiteral("00003"), QStringLiteral("00001"));
    model_.add(QStringLiteral("00002"), model_.folders()[1], QStringLiteral("two-2"),
        QStringLiteral("أتعاب 300 ر.ع"));
    model_.add(QStringLiteral("00003"), model_.folders()[1], QStringLiteral("three-1"));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        SharedCaseFolderReviewPage &page = show({ &model_ }, 1100);
        save(*page.window(), named("offices"));
        page.controller().actAs(QStringLiteral("00001"));
        settleWidgets();
        save(*page.window(), named("invitations"));
        page.controller().actAs(QStringLiteral("00002"));
        settleWidgets();

        page.findChild<QPushButton *>(QStringLiteral("addOffice"))->click();
        auto *invite = page.findChild<SharedFolderInviteDialog *>();
        invite->field()->setText(QStringLiteral("00001"));
        invite->action()->click();
        settleWidgets();
        save(*invite, named("invite_dialog"));
        invite->reject();

        page.controller().choose(model_.folders()[1]);
        settleWidgets();
        save(*page.window(), named("folder_wide"));
        page.window()->resize(620, 820);
        settleWidgets();
        save(*page.window(), named("folder_narrow"));
        page.findChild<QPushButton *>(QStringLiteral("deleteFolder"))->click();
        auto *close = page.findChild<SharedFolderCloseDialog *>();
        // This differs from the Marsa26! the model was built with, so the picture shows a delete
        // tried with another text. The English pass chooses folders()[1] again, so the folder has
        // to outlast this click.
        close->field()->setText(QStringLiteral("wrong"));
        close->action()->click();
        settleWidgets();
        save(*close, named("delete_dialog"));
        close->reject();
        closePage();
    }
}

TEST_F(SharedCasesScreenshots, TheServerMode)
{
    const Json marsa { { "serial", "00002" }, { "name", "مكتب المرسى للمحاماة" } };
    const Json bayan { { "serial", "00003" }, { "name", "مكتب البيان للمحاماة" } };
    server_->route("GET", "/api/v1/shared-case-folders",
        jsonReply(Json { { "documents_available", true }, { "office", marsa },
            { "items",
                Json::array(
                    { Json { { "id", "f1" }, { "from", marsa }, { "to", bayan }, { "status", "accepted" } },
                        Json { { "id", "p1" }, { "from", bayan }, { "to", marsa },
                            { "status", "pending" } } }) } }));
    Json entries = Json::array();
    for (int i = 1; i <= 6; ++i) {
        // Odd entries belong to bayan and even ones to marsa, three each. The date is finished
        // with one digit, e1 giving 2026-11-21 and e6 giving 2026-11-26, so counting past 9 would
        // no longer make dates.
        entries.push_back({ { "entry_id", "e" + std::to_string(i) }, { "office", i % 2 ? bayan : marsa },
            { "id", "c" + std::to_string(i) }, { "title", "قضية تجارية رقم " + std::to_string(i) },
            { "number", std::to_string(100 + i) + "/2026" }, { "court", "المحكمة الابتدائية بمسقط" },
            { "date", "2026-11-2" + std::to_string(i) } });
    }
    // The accepted folder f1 is the only one given a cases answer; p1 is still pending.
    server_->route("GET", "/api/v1/shared-case-folders/f1/cases", jsonReply(entries));
    SharedCaseFolderConnection connection(session_->api());
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        SharedCaseFolderReviewPage &page = show({ &connection.model(), &connection, true }, 1100);
        // The folders arrive through the fake server, so a picture taken before loading ends could
        // miss them.
        ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        settleWidgets();
        save(*page.window(), named("server_offices"));
        page.controller().choose(connection.model().folders()[0]);
        settleWidgets();
        save(*page.window(), named("server_folder"));
        closePage();
    }
}

} // namespace
} // namespace rarade::test
