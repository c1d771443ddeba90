/*
 * Opens module pages against canned server replies and saves pictures of them, or of a dialog they
 * raise, once in Arabic and once in English. shown() signs in, sets the routes and waits for the
 * page to finish loading. shootDialog() builds on it: a callback starts the dialog, dialog() finds
 * it by object name, and both dialog and page are closed before the next language. The pictures
 * are not compared with anything here; what can fail is a dialog that does not appear.
 */
#include "app/modules/module_page.h"
#include "app/ui/forms/edit_dialog.h"
#include "tests/modules/module_test_support.h"
#include "tests/support/json_reply.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include <functional>

namespace rarade {
namespace {

// The record dialogs, the new case form and the documents bar for a person to look at.
class RecordScreenshots : public test::ScreenshotTest {
protected:
    // The language and the sign-in come before open(), and so do the two routes. The list is
    // answered as empty, so the tests hand their records to the page state directly. The reference
    // is good until closePage().
    ModulePage &shown(const char *module, const char *language, Json permissions)
    {
        language_ = language;
        signIn(officeUser(std::move(permissions)));
        server_->route("GET", "/api/v1/auth/reauth-status",
            test::jsonReply(R"({"recent":true,"valid_for_seconds":60})"));
        server_->route(
            "GET", QByteArray("/api/v1/") + module, test::jsonReply(test::listAnswer(Json::array(), 0)));
        ModulePageOptions options;
        // The page is told that it is active and topmost, whatever the desktop says about the test
        // window.
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        auto &page = open<ModulePage>(QString::fromLatin1(module), std::move(options), NamedPageFactory {});
        page.window()->resize(1180, 700);
        test::processUntil([&] { return !page.state().loading(); });
        return page;
    }
    // Looks again while events are processed, since the dialog may come up some time after the
    // call that asked for it. Returns null if the wait ends without a visible dialog of that name.
    QDialog *dialog(const QString &name)
    {
        QDialog *found = nullptr;
        test::processUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *candidate = qobject_cast<QDialog *>(widget);
                if (candidate && candidate->isVisible() && candidate->objectName() == name) {
                    found = candidate;
                }
            }
            return found != nullptr;
        });
        return found;
    }
    // start runs once per language on a fresh page, so it must not use up what it captures. The
    // return type is void because ASSERT_NE needs it, and a failed assertion leaves this helper
    // but not the test that called it.
    void shootDialog(const char *module, Json permissions, const char *dialogName, const char *name,
        const std::function<void(ModulePage &)> &start)
    {
        for (const char *language : { "ar", "en" }) {
            auto &page = shown(module, language, permissions);
            start(page);
            QDialog *shownDialog = dialog(QString::fromLatin1(dialogName));
            ASSERT_NE(shownDialog, nullptr);
            // The name and the language make the file name, as in records-device-ar and
            // records-device-en.
            save(*shownDialog,
                QStringLiteral("records-%1-%2")
                    .arg(QString::fromLatin1(name), QString::fromLatin1(language)));
            // The dialog goes first, while the page that raised it is still open.
            shownDialog->reject();
            closePage();
        }
    }
};

TEST_F(RecordScreenshots, DeviceDialog)
{
    shootDialog("devices", Json::array({ "devices.manage" }), "deviceDialog", "device", [](ModulePage &page) {
        page.state().openRecord(
            Json { { "id", "d1" }, { "status", "pending" }, { "user_name", "عائشة البلوشية" } },
            QStringLiteral("devices"));
    });
}

TEST_F(RecordScreenshots, LawyerChoice)
{
    shootDialog(
        "users", Json::array({ "users.manage" }), "lawyerChoice", "lawyer-choice", [](ModulePage &page) {
            page.state().openRecord(Json { { "id", "u2" }, { "name", "هدى الحارثية" }, { "role", "LAWYER" } },
                QStringLiteral("users"));
        });
}

TEST_F(RecordScreenshots, NewCaseForm)
{
    // newCase() is handed to run() with an empty failure handler, so a failure would show here as
    // a missing editDialog.
    shootDialog("cases", Json::array({ "cases.write", "users.read" }), "editDialog", "new-case",
        [](ModulePage &page) { page.state().run(page.state().newCase(), [](const ApiFailure &) {}); });
}

TEST_F(RecordScreenshots, DocumentsBar)
{
    for (const char *language : { "ar", "en" }) {
        auto &page = shown("documents", language, Json::array({ "documents.write", "settings.manage" }));
        save(*page.window(), QStringLiteral("records-documents-bar-%1").arg(QString::fromLatin1(language)));
        closePage();
    }
}

TEST_F(RecordScreenshots, DetailsAndLeaveHistory)
{
    // The 3000 characters without a space give the dialog a value that cannot fit on one line or
    // break between words.
    shootDialog("audit", Json::array(), "recordDetails-audit", "details", [](ModulePage &page) {
        page.state().openRecord(
            Json { { "id", "n1" }, { "action", "auth.login" }, { "created_at", "2026-12-27T08:30:00Z" },
                { "user_name", "سالم الحارثي" }, { "details", std::string(3000, 'x') } },
            QStringLiteral("audit"));
    });
    // Even numbers are approved and odd ones are not, so both outcomes alternate through the 200
    // entries.
    Json items = Json::array();
    for (int i = 0; i < 200; ++i) {
        items.push_back(Json { { "approved", i % 2 == 0 }, { "reason", "سبب " + std::to_string(i) },
            { "created_at", "2026-12-27T08:00:00Z" } });
    }
    // Set once, ahead of the pages for both languages. The l1 in the path is the id of the record
    // opened below.
    server_->route("GET", "/api/v1/hr/leaves/l1/history",
        test::jsonReply(Json { { "items", std::move(items) }, { "total", 200 } }));
    shootDialog("hr", Json::array(), "leaveHistory", "leave-history", [](ModulePage &page) {
        page.state().openRecord(Json { { "id", "l1" }, { "status", "pending" } }, QStringLiteral("hr"));
    });
}

} // namespace
} // namespace rarade
