#pragma once

#include "app/net/api/api_client.h"
#include "app/office/registration_review_controller.h"
#include "app/office/registration_review_page.h"
#include "app/ui/forms/edit_dialog.h"
#include "tests/office/shown_form.h"
#include "tests/support/page_test.h"
#include "tests/support/recording_vault.h"
#include "tests/support/signed_in_session.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

// The fixture of the registration review tests: the owner signed in over a vault the test reads,
// the requests the server lists, and the page's windows, buttons and texts by name, in Oman's time.
namespace rarade::test {

inline const bool reviewInMuscat = [] {
    qputenv("TZ", "Asia/Muscat");
    tzset();
    return true;
}();

class RegistrationReviewTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent":true,"valid_for_seconds":60})"));
        listRequests(Json::array());
        signInOwner();
    }

    // Signs in over a recording vault holding these entries beside the session's own.
    void signInOwner(std::map<QString, QString> entries = {}, const char *role = "OFFICE_OWNER",
        Json permissions = Json::array({ "devices.read", "users.read" }))
    {
        entries.emplace(QStringLiteral("host"), QString::fromLatin1(server_->baseUrl()));
        entries.emplace(QStringLiteral("tenant"), QStringLiteral("12345"));
        entries.emplace(QStringLiteral("device"), deviceKeyValue);
        entries.emplace(QStringLiteral("installation_secret"), secretValue);
        entries.emplace(QStringLiteral("token"), QStringLiteral("tok-1"));
        vault_ = std::make_shared<RecordingVault>(std::move(entries));
        signIn(officeUser(std::move(permissions), role), vault_);
    }
    // This owner's key on the fake server.
    QString ownKey() const
    {
        return RegistrationReviewController::joinCodeStorageKey(
            QString::fromLatin1(server_->baseUrl()), QStringLiteral("12345"), QStringLiteral("7"));
    }
    void listRequests(Json items)
    {
        server_->route(
            "GET", "/api/v1/registration/requests", jsonReply(Json { { "items", std::move(items) } }));
    }
    size_t loads() const { return requestsTo("/api/v1/registration/requests", "GET").size(); }

    RegistrationReviewPage &show(std::optional<QString> requestId = std::nullopt)
    {
        auto &page = open<RegistrationReviewPage>(std::move(requestId));
        page_ = &page;
        EXPECT_TRUE(processUntil([&] { return !page.controller().busy(); }));
        return page;
    }
    RegistrationReviewController &controller() const { return page_->controller(); }
    template<class W = QWidget> W *child(const char *name) const
    {
        return page_->findChild<W *>(QString::fromLatin1(name));
    }
    // Shown and not hidden by its page: what the owner can see and press.
    bool visible(const char *name) const
    {
        QWidget *widget = child(name);
        return widget && widget->isVisibleTo(page_);
    }
    QString message() const { return visible("message") ? child<QLabel>("message")->text() : QString(); }

    // The visible window of this type and name (any name when empty), waited for.
    template<class W = QWidget>
    W *window(const QString &name = {}, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        W *found = nullptr;
        processUntil(
            [&] {
                for (QWidget *widget : QApplication::topLevelWidgets()) {
                    auto *typed = qobject_cast<W *>(widget);
                    if (typed && typed->isVisible() && (name.isEmpty() || typed->objectName() == name)) {
                        found = typed;
                    }
                }
                return found != nullptr;
            },
            limit);
        return found;
    }
    static void save(EditDialog &form) { saveForm(form); }
    static void closeWindows()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible()) {
                dialog->reject();
            }
        }
        processUntil([] { return false; }, std::chrono::milliseconds(10));
    }

    std::shared_ptr<RecordingVault> vault_;
    RegistrationReviewPage *page_ = nullptr;
};

} // namespace rarade::test
