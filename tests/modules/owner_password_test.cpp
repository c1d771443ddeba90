/*
 * Checks that the owner password question ends with an answer even when its view disappears, and
 * that a caller can change parts of the dialog's look. The first test runs the check as a
 * coroutine through start(), destroys the view at two different moments and reads the answer from
 * a shared optional. The second builds the dialog directly for a set of roles and looks and
 * presses its confirm button.
 */
#include "app/modules/owner_password.h"
#include "app/ui/kit/common_widgets.h"
#include "tests/support/json_reply.h"
#include "tests/support/page_test.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <optional>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

class OwnerPasswordTest : public test::PageTest {
protected:
    // Starts the check over view; its answer lands in result_.
    void start(QWidget *view, bool fresh)
    {
        // The coroutine can outlive start(), so it takes its inputs as parameters, which are
        // copied into its frame; captures would be gone with the closure. The shared pointer
        // likewise keeps the place for the answer alive.
        auto check = [](std::shared_ptr<std::optional<bool>> out, QWidget *over, PageContext context,
                         bool again) -> Task<> {
            const bool confirmed
                = co_await owner_password::confirmDesignPassword(over, std::move(context), again);
            *out = confirmed;
        };
        launch(&holder_, check(result_, view, context(), fresh), [](const ApiFailure &) {});
    }

    QObject holder_;
    std::shared_ptr<std::optional<bool>> result_ = std::make_shared<std::optional<bool>>();
};

TEST_F(OwnerPasswordTest, AViewThatGoesBeforeThePasswordIsSentEndsTheCheckWithNo)
{
    FakeReply held = jsonReply(R"({"recent": false})");
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/auth/reauth-status", held);
    server_->route("POST", "/api/v1/auth/reauth", jsonReply(R"({"ok": true})"));
    const struct {
        const char *what;
        bool fresh;
    } rows[] = {
        { "while the server is asked for a recent confirmation", false },
        { "while the password dialog is open with a password typed", true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Empties the optional and keeps the shared pointer, so has_value() further down speaks of
        // this row's answer.
        result_->reset();
        auto view = std::make_unique<QWidget>();
        view->show();
        // Counted before the start, so that the wait below sees this row's own request.
        const size_t asked = requestsTo("/api/v1/auth/reauth-status").size();
        start(view.get(), row.fresh);
        if (row.fresh) {
            OwnerPasswordDialog *dialog = nullptr;
            ASSERT_TRUE(
                processUntil([&] { return (dialog = view->findChild<OwnerPasswordDialog *>()) != nullptr; }));
            dialog->field()->setText(QStringLiteral("secret"));
        } else {
            ASSERT_TRUE(
                processUntil([&] { return requestsTo("/api/v1/auth/reauth-status").size() == asked + 1; }));
        }
        // The dialog was found under view, so this deletes it together with the typed password.
        // The held reply is released afterwards, so it reaches a check whose view is already gone.
        view.reset();
        server_->releaseAll();
        ASSERT_TRUE(processUntil([&] { return result_->has_value(); }));
        EXPECT_EQ(**result_, false);
    }
    EXPECT_TRUE(requestsTo("/api/v1/auth/reauth").empty());
}

TEST_F(OwnerPasswordTest, ACallerSetsTheTitleTheAcceptingTextAndAHeadingAndTheRestKeepTheOwnersOwn)
{
    const struct {
        const char *what;
        const char *role;
        OwnerPasswordLook look;
        QString title;
        QString accept;
        bool heading;
    } rows[] = {
        { "the office owner's own", "OFFICE_OWNER", {}, u"Confirm office owner password"_qs, u"Confirm"_qs,
            false },
        { "anyone else's own", "LAWYER", {}, u"Confirm platform owner password"_qs, u"Confirm"_qs, false },
        { "only the accepting text", "OFFICE_OWNER", { .acceptText = u"Save"_qs },
            u"Confirm office owner password"_qs, u"Save"_qs, false },
        { "a title shown as a heading too", "OFFICE_OWNER",
            { .title = u"Before saving"_qs, .acceptText = u"Save"_qs, .heading = true }, u"Before saving"_qs,
            u"Save"_qs, true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The default title follows the signed-in role, so the sign-in comes before the dialog is
        // built.
        signIn(officeUser(Json::array(), row.role));
        OwnerPasswordDialog dialog(context(), nullptr, row.look);
        EXPECT_EQ(dialog.windowTitle(), row.title);
        EXPECT_EQ(dialog.findChild<QPushButton *>(u"confirm"_qs)->text(), row.accept);
        auto *heading = dialog.findChild<UserText *>(u"heading"_qs);
        ASSERT_EQ(heading != nullptr, row.heading);
        if (heading) {
            EXPECT_EQ(heading->text(), row.title);
        }
        // The blanks around the word must come back from typed() unchanged, as they can be part of
        // a password.
        dialog.field()->setText(u" typed "_qs);
        dialog.findChild<QPushButton *>(u"confirm"_qs)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.typed(), u" typed "_qs);
    }
}

} // namespace
} // namespace rarade
