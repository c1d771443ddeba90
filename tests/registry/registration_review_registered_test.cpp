// The owner's review of registration requests by the name the settings hub, the notifications,
// the devices module and the desktop chrome open it under.
#include "app/office/registration_review_controller.h"
#include "app/office/registration_review_page.h"
#include "app/registry/application_pages.h"
#include "app/ui/forms/edit_dialog.h"
#include "tests/registry/registered_page.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>

namespace rarade {
namespace {

using test::processUntil;

class RegisteredRegistrationReview : public test::PageTest {
protected:
    RegistrationReviewPage *review(const Json &args)
    {
        registerApplicationPages(pages_);
        auto &host = open<test::Registered>(pages_, "RegistrationReviewPage", args);
        auto *page = qobject_cast<RegistrationReviewPage *>(host.page);
        if (page) {
            EXPECT_TRUE(processUntil([page] { return !page->controller().busy(); }));
        }
        return page;
    }
    ShellPages pages_;
};

TEST_F(RegisteredRegistrationReview, TheNameBuildsThePageForItsRequest)
{
    server_->route("GET", "/api/v1/registration/requests",
        test::jsonReply(Json { { "items",
            Json::array({ Json { { "id", "r1" }, { "status", "pending" } },
                Json { { "id", "r2" }, { "status", "pending" } } }) } }));
    for (const auto &[args, rows] :
        { std::pair { Json::object(), 2 }, std::pair { Json { { "request_id", "r2" } }, 1 } }) {
        SCOPED_TRACE(args.dump());
        RegistrationReviewPage *page = review(args);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->controller().requests().rowCount(), rows);
        closePage();
    }
}

TEST_F(RegisteredRegistrationReview, TheDemoOwnerSeesOnePendingComputerWhoseDecisionTheDemoRefuses)
{
    openPublicDemoAsOwner();
    RegistrationReviewPage *page = review(Json::object());
    ASSERT_NE(page, nullptr);
    RecordListModel &requests = page->controller().requests();
    ASSERT_EQ(requests.rowCount(), 1);
    EXPECT_EQ(requests.value(0, "status").toString(), QStringLiteral("pending"));
    EXPECT_TRUE(requests.value(0, "serialLine").toString().startsWith(QStringLiteral("Serial number: ")));
    EXPECT_TRUE(requests.value(0, "lastIp").toString().startsWith(QStringLiteral("192.168.")));
    auto *approve = page->findChild<QPushButton *>(QStringLiteral("approve"));
    ASSERT_NE(approve, nullptr);
    approve->click();
    EditDialog *form = nullptr;
    ASSERT_TRUE(processUntil([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<EditDialog *>(widget); dialog && dialog->isVisible()) {
                form = dialog;
            }
        }
        return form != nullptr;
    }));
    QPointer<EditDialog> held = form;
    form->controller().save();
    ASSERT_TRUE(
        processUntil([&] { return held && !held->controller().saving() && held->controller().error(); }));
    EXPECT_TRUE(held->isVisible());
    EXPECT_FALSE(page->controller().message());
    held->reject();
}

} // namespace
} // namespace rarade
