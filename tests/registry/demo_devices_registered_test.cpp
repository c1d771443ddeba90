// The demo owner's devices module, reached from the shell: the directory shows the demo office's
// users with their devices, the requests to review and the transfers, and a decision meets the
// demo's refusal without changing what is shown.
#include "app/modules/module_page.h"
#include "app/office/device_directory.h"
#include "app/office/device_directory_controller.h"
#include "app/registry/application_pages.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/page/record_list_model.h"
#include "tests/modules/act_form_driving.h"
#include "tests/shell/shell_test.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::processUntil;

using DemoDevices = test::ShellTest;

// Walks from the list of users to one waiting request and tries to approve it. Users, devices and
// requests come from the demo session, so the names and numbers below follow its data.
TEST_F(DemoDevices, TheDemoOwnersDevicesModuleShowsItsUsersAndARequestToReview)
{
    registerApplicationPages(pages_);
    // The session is built here with the owner's preview on, and with the test's own time as both
    // clock and timers. Its time then moves only when the test moves it.
    session_ = std::make_unique<PublicDemoOfficeSession>([] { return noExit(); },
        PublicDemoOfficeSession::Options { .ownerPreview = true, .clock = &time_, .timers = &time_ });
    MainShell &shell = openShell();
    shell.choose(QStringLiteral("devices"));
    DeviceDirectory *directory = nullptr;
    ASSERT_TRUE(processUntil([&] {
        directory = shown<DeviceDirectory>(QStringLiteral("deviceDirectory"));
        // The directory can be there before its users are, so a first row is waited for as well.
        return directory && directory->controller().users().rowCount() > 0;
    }));
    settle();

    // Outside history mode a revoked device counts nowhere.
    const struct {
        const char *user;
        const char *name;
        const char *counts;
    } users[] = {
        { "demo-visitor", "مالك المكتب التجريبي 00000", "Devices: 2 · Requests to review: 0" },
        { "demo-user-laila", "ليلى الحارثي", "Devices: 2 · Requests to review: 1" },
        { "demo-user-salim", "سالم بن خلفان البلوشي", "Devices: 1 · Requests to review: 0" },
        { "demo-user-maryam", "مريم بنت سعيد الكندية", "Devices: 2 · Requests to review: 0" },
        { "demo-user-ahmed", "Ahmed Al-Rawahi", "Devices: 1 · Requests to review: 1" },
        { "demo-user-fatma", "Fatma Al-Busaidi", "Devices: 2 · Requests to review: 0" },
    };
    // Compared with the size of the table, so a user the table does not know fails the test just
    // as a missing one does.
    EXPECT_EQ(directory->controller().users().rowCount(), int(std::size(users)));
    for (const auto &user : users) {
        SCOPED_TRACE(user.user);
        // A row is found by its user id, for example "device-user:user:demo-user-laila". The same
        // name may therefore change its spelling or language without breaking the lookup.
        QWidget *row = shown(QStringLiteral("device-user:user:") + QLatin1String(user.user));
        ASSERT_NE(row, nullptr);
        QStringList texts;
        for (auto *label : row->findChildren<QLabel *>()) {
            texts.push_back(label->text());
        }
        // Names and counts hold Arabic letters and a middle dot, so they are read as UTF-8. The id
        // above is plain ASCII, and Latin-1 is enough for it.
        EXPECT_TRUE(texts.contains(QString::fromUtf8(user.name))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(user.counts))) << texts.join(u'|').toStdString();
    }
    EXPECT_EQ(shownNames(QStringLiteral("device-transfer:")).size(), 2);

    // The click on the user's row comes first, since the approvals looked for next are those of
    // the chosen user.
    QTest::mouseClick(shown(QStringLiteral("device-user:user:demo-user-ahmed")), Qt::LeftButton);
    settle();
    // Ahmed's computer waits, its request under it.
    QWidget *entry = shown(QStringLiteral("device-approval:demo-device-12"));
    ASSERT_NE(entry, nullptr);
    // The head is clicked before the request is looked up, because the request is shown beneath
    // it.
    entry->findChild<QPushButton *>(QStringLiteral("device-approval-head"))->click();
    settle();
    QWidget *request = shown(QStringLiteral("device-request:demo-enrollment-3"));
    ASSERT_NE(request, nullptr);
    auto *approve = request->findChild<QPushButton *>(QStringLiteral("approve"));
    ASSERT_NE(approve, nullptr);
    EXPECT_NE(request->findChild<QPushButton *>(QStringLiteral("reject")), nullptr);

    // The demo refuses the decision: the form keeps it, the request still waits.
    approve->click();
    auto *form = test::shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    // The save reports false and the error stays on the form's controller. The form is still open
    // at this point, which is why it is closed by hand below.
    EXPECT_FALSE(test::saveForm(form, {}));
    EXPECT_TRUE(form->controller().error());
    form->reject();
    settle();
    // Looked up anew instead of using the old pointer, so a directory that had rebuilt its rows
    // would still be judged by what it shows now.
    EXPECT_NE(shown(QStringLiteral("device-request:demo-enrollment-3")), nullptr);
}

} // namespace
} // namespace rarade
