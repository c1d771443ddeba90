// The office intercom as the program registers it, over the public demo office's node.
#include "app/registry/application_pages.h"
#include "app/support_desk/intercom_controller.h"
#include "app/support_desk/intercom_host.h"
#include "app/support_desk/intercom_page.h"
#include "tests/shell/shell_test.h"
#include "tests/support/run_to_end.h"
#include "tests/support_desk/intercom_fakes.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::processUntil;

using RegisteredIntercom = test::ShellTest;

// Runs the registered intercom inside a whole shell, from the host around the frame to its page
// and the floating call card. One test dials a colleague in the demo; the other answers a ringing
// call from a scripted node while another module's page is open. Both end in a failed call, and
// check that the controller lets go of it and that the page tells the failure.
TEST_F(RegisteredIntercom, TheDemoListsItsColleaguesAndADialFails)
{
    registerApplicationPages(pages_);
    openDemo(true);
    MainShell &shell = openShell(1280);
    auto *host = shell.findChild<OfficeIntercomHost *>();
    ASSERT_NE(host, nullptr);
    QWidget *frame = shell.findChild<QWidget *>(QStringLiteral("shell-frame-slot"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(host->isAncestorOf(frame)) << "the frame sits inside the intercom's host";

    shell.choose(QStringLiteral("intercom"));
    OfficeIntercomPage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shell.findChild<OfficeIntercomPage *>();
        return page && page->isVisible();
    }));
    auto *colleagues = page->findChild<QComboBox *>(QStringLiteral("intercom-colleague"));
    // The list may fill after the page shows. Choosing index 0 in an empty combo box would leave
    // nothing chosen.
    ASSERT_TRUE(processUntil([colleagues] { return colleagues->count() == 3; }));
    colleagues->setCurrentIndex(0);
    auto *call = page->findChild<QPushButton *>(QStringLiteral("intercom-call"));
    // A click on a disabled button does nothing, so without this check the failure would only show
    // as a missing status text.
    ASSERT_TRUE(call->isEnabled());
    QTest::mouseClick(call, Qt::LeftButton);
    auto *status = page->findChild<QLabel *>(QStringLiteral("intercom-status"));
    EXPECT_TRUE(processUntil([status] {
        return status->text() == u"Call failed. Check microphone and network.";
    })) << status->text().toStdString();
    EXPECT_FALSE(host->controller()->call());
    EXPECT_FALSE(host->card());
}

TEST_F(RegisteredIntercom, AnIncomingCallFloatsOverAModulePageAndAnsweringFailsWithoutAudio)
{
    registerApplicationPages(pages_);
    test::IntercomNode *node = nullptr;
    // The helper fills in the node pointer, which is null until then, and the new session must be
    // in place before the shell opens.
    session_ = test::sessionWithNode(*server_, officeUser(), time_, node);
    node->state(test::stateOf(Json::array({ test::contact("12", "Salim", true) }),
        Json::array({ test::callRecord(test::firstCallId, "ringing", true, "Salim") })));
    // The node accepts the answer and reports the call active, so the failure expected below does
    // not come from a refused request.
    node->reply(QStringLiteral("POST"), test::callPathOf(test::firstCallId, "accept"),
        json::compact(test::callRecord(test::firstCallId, "active", true, "Salim")));
    MainShell &shell = openShell(1280);
    shell.choose(QStringLiteral("cases"));
    auto *host = shell.findChild<OfficeIntercomHost *>();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(processUntil([host] { return host->card() && host->card()->isVisible(); }));
    QWidget *card = host->card();
    // childAt gives the deepest widget at the point, so a label or button inside the card counts
    // as well as the card itself.
    QWidget *top = host->childAt(card->geometry().center());
    EXPECT_TRUE(top == card || card->isAncestorOf(top)) << "the card is above the page";

    QTest::mouseClick(card->findChild<QPushButton *>(QStringLiteral("intercom-answer")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([host] { return !host->card(); }));
    EXPECT_EQ(host->controller()->message(), u"call_failed");
    // The node already holds the call as accepted, so the failed answer must also end it there,
    // and just once.
    EXPECT_EQ(node->posts(test::callPathOf(test::firstCallId, "end")).size(), 1u);

    // The earlier state still lists the call as ringing; it is emptied before the page opens, so
    // that the page is not given the call again.
    node->state(test::stateOf(Json::array({ test::contact("12", "Salim", true) }), Json::array()));
    shell.choose(QStringLiteral("intercom"));
    OfficeIntercomPage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shell.findChild<OfficeIntercomPage *>();
        return page && page->isVisible();
    }));
    // The failure happened on the card before this page was opened: the page must show the message
    // the controller kept.
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("intercom-status"))->text(),
        u"Call failed. Check microphone and network.");
}

} // namespace
} // namespace rarade
