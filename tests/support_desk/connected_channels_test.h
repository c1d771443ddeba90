/*
 * Scripts the server's answers for the connected mailbox and drives its forms and dialogs, so that
 * a test reads as a user's steps followed by checks. The fixture's SetUp signs in and sets the
 * default replies; a test replaces those it cares about and then opens the page, which loads at
 * once and therefore needs its replies in place beforehand. Driving helpers act on the window
 * shown at that moment, so they must be called in the order of the flow. Checking helpers read the
 * visible labels and the server's request log, which grows through the whole test.
 */
#pragma once

#include "app/support_desk/connected_channels_page.h"
#include "app/ui/forms/admin_form.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/page_test.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include <map>
#include <string>
#include <vector>

// The connected mailbox opened on the fake office server, with a recording link opener, a scripted
// password check and the forms and dialogs of its flows driven as a user drives them.
namespace rarade::test {

inline const QByteArray settingsPath = "/api/v1/channels/settings";
inline const QByteArray messagesPath = "/api/v1/channels/gmail/messages";
inline const QByteArray connectPath = "/api/v1/channels/gmail/connect";
inline const QByteArray sendPath = "/api/v1/channels/gmail/send";

// A mailbox connected for sending.
inline Json connectedSettings()
{
    // Returned by value, so a test can change one key of its own copy without affecting others.
    return { { "gmail_connected", true }, { "gmail_mailbox", "office@example.om" },
        { "gmail_connected_at", "2026-01-01T07:00:00Z" }, { "gmail_can_send", true },
        { "google_configured", true }, { "google_client_id", "client-1" }, { "google_redirect_uri", "" },
        { "version", 4 } };
}

// The mailbox address and the send flag are left out, not set to empty or false, so pages opened
// on this must cope with the missing keys.
inline Json disconnectedSettings()
{
    return { { "gmail_connected", false }, { "google_configured", true }, { "version", 4 } };
}

// How the scripted password check answers.
struct PasswordScript {
    // confirm yields true, cancel yields false, and refuse throws a 401 failure, so a caller has
    // to handle a wrong password apart from a cancelled question.
    enum Answer { confirm, cancel, refuse } answer = confirm;
    int asked = 0;
};

// The coroutine keeps the bare pointer, so the script must outlive the task. The count goes up
// before the outcome is decided, so refused attempts are counted too.
inline Task<bool> scriptedPassword(PasswordScript *script)
{
    ++script->asked;
    if (script->answer == PasswordScript::refuse) {
        throw ApiFailure(QStringLiteral("invalid_password"), { .status = 401 });
    }
    co_return script->answer == PasswordScript::confirm;
}

class ConnectedChannelsTest : public PageTest {
protected:
    static Json mailUser(const char *role = "OFFICE_OWNER")
    {
        return officeUser(Json::array({ "messages.read", "messages.write", "documents.read" }), role);
    }

    // The base comes first because the sign-in and the routes rely on what it sets up.
    void SetUp() override
    {
        PageTest::SetUp();
        signIn(mailUser());
        serveSettings(connectedSettings());
        serveMessages(Json { { "items", Json::array() } });
    }

    // Affects requests made from now on; a page already open sees the new settings when it loads
    // again.
    void serveSettings(const Json &settings, int status = 200)
    {
        server_->route("GET", settingsPath, jsonReply(settings, status));
    }
    void serveMessages(const Json &reply, int status = 200)
    {
        server_->route("GET", messagesPath, jsonReply(reply, status));
    }

    ConnectedChannelsOptions options()
    {
        ConnectedChannelsOptions options;
        // Records the address without opening a browser and reports success. It captures the
        // fixture, so the options must not be used after the test has ended.
        options.openLink = [this](const QUrl &url) {
            opened_.push_back(url);
            return true;
        };
        // Passes the pointer on as an argument, so the coroutine's state does not depend on this
        // lambda still existing.
        options.confirmPassword
            = [script = &password_](QWidget *, PageContext) { return scriptedPassword(script); };
        return options;
    }

    // The page once its first load has ended.
    ConnectedChannelsPage &openMail(bool settingsMode = false)
    {
        auto &page = open<ConnectedChannelsPage>(false, settingsMode, options());
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        EXPECT_TRUE(idle(page));
        return page;
    }
    static bool idle(ConnectedChannelsPage &page)
    {
        return processUntil([&] { return !page.controller().busy(); });
    }

    // The admin form shown now, filled with the texts and continued (or cancelled).
    static void fillForm(const std::map<QString, QString> &texts, bool proceed = true)
    {
        AdminFormDialog *form = shownWindow<AdminFormDialog>();
        ASSERT_TRUE(form);
        for (const auto &[key, text] : texts) {
            QWidget *editor = form->editor(key);
            ASSERT_TRUE(editor) << key.toStdString();
            if (auto *line = qobject_cast<QLineEdit *>(editor)) {
                line->setText(text);
            } else {
                // This cast is unchecked: a field that is not a line edit must be a plain text
                // edit, so the keys may name fields of these two kinds only.
                static_cast<QPlainTextEdit *>(editor)->setPlainText(text);
            }
        }
        form->findChild<QPushButton *>(QLatin1String(proceed ? "continue" : "cancel"))->click();
    }
    // The text an admin form's field was opened with.
    static QString formText(const char *key)
    {
        AdminFormDialog *form = shownWindow<AdminFormDialog>();
        auto *line = form ? qobject_cast<QLineEdit *>(form->editor(QLatin1String(key))) : nullptr;
        // The marker tells a missing form or field apart from one that was opened empty.
        return line ? line->text() : QStringLiteral("<none>");
    }
    // Answers the question dialog of this name.
    static void answer(const char *dialog, const char *button)
    {
        QDialog *shown = shownWindow<QDialog>(dialog);
        ASSERT_TRUE(shown) << dialog;
        shown->findChild<QPushButton *>(QLatin1String(button))->click();
    }

    void connectWith(ConnectedChannelsPage &page, const QString &address)
    {
        page.button("connectAccount")->click();
        fillForm({ { QStringLiteral("office_email"), address } });
    }

    size_t count(const QByteArray &path, const QByteArray &method = "GET") const
    {
        return requestsTo(path, method).size();
    }
    Json lastBody(const QByteArray &path, const QByteArray &method) const
    {
        const auto sent = requestsTo(path, method);
        // Gives an empty value if nothing was sent, so back() is never called on an empty list.
        return sent.empty() ? Json() : json::parse(sent.back().body);
    }
    static QString shownText(const QWidget &page, const char *name)
    {
        auto *label = page.findChild<QLabel *>(QLatin1String(name));
        // Visibility is judged relative to the page, so the page itself need not be on screen.
        // Missing and hidden labels both give an empty string.
        return label && label->isVisibleTo(&page) ? label->text() : QString();
    }

    std::vector<QUrl> opened_;
    // A member because options() hands out its address; tests change the answer here and read how
    // often it was asked.
    PasswordScript password_;
};

} // namespace rarade::test
