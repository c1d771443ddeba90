#include "app/modules/owner_password.h"
#include "tests/support/json_reply.h"
#include "tests/support/page_test.h"

#include <gtest/gtest.h>

#include <QLineEdit>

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
        result_->reset();
        auto view = std::make_unique<QWidget>();
        view->show();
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
        view.reset();
        server_->releaseAll();
        ASSERT_TRUE(processUntil([&] { return result_->has_value(); }));
        EXPECT_EQ(**result_, false);
    }
    EXPECT_TRUE(requestsTo("/api/v1/auth/reauth").empty());
}

} // namespace
} // namespace rarade
