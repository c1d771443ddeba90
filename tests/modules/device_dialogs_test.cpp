// The devices module's dialogs are headed by who asks and from which device.
#include "app/office/device_applicant.h"
#include "tests/modules/record_opening_support.h"
#include "tests/support/screenshot_test.h"

#include <QLabel>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class DeviceDialogsTest : public test::ShownModuleTest {
protected:
    // Rejects the visible dialogs and then runs the event loop briefly, so that their closing is
    // processed before the page goes or the next row looks for a dialog.
    void dismiss()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // The application's list holds hidden windows and plain widgets too, so both the type
            // and the visibility are tested.
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible()) {
                dialog->reject();
            }
        }
        processUntil([] { return false; }, std::chrono::milliseconds(10));
    }
};

TEST_F(DeviceDialogsTest, TheDeviceDialogIsHeadedByTheApplicant)
{
    struct Row {
        const char *what;
        Json record;
        const char *name;
        DeviceKind kind;
    };
    // The heading comes from user_name, as with "Aisha". Without it a device record reads "Lawyer
    // name unavailable", even though it has the machine name DESKTOP-7, while a record with a
    // username reads "Applicant unavailable". A missing device_type gives the kind unknown.
    const std::vector<Row> rows = {
        { "the row's user",
            Json { { "id", "d1" }, { "status", "pending" }, { "name", "DESKTOP-7" }, { "user_name", "Aisha" },
                { "device_type", "phone" } },
            "Aisha", DeviceKind::phone },
        // The machine's name never stands for its owner.
        { "no user", Json { { "id", "d1" }, { "status", "approved" }, { "name", "DESKTOP-7" } },
            "Lawyer name unavailable", DeviceKind::unknown },
        { "a user record without its user",
            Json { { "id", "d1" }, { "status", "approved" }, { "username", "a" },
                { "device_type", "computer" } },
            "Applicant unavailable", DeviceKind::computer },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        auto &page = show("devices", Json::array({ "devices.manage" }));
        page.state().openRecord(row.record, QStringLiteral("devices"));
        auto *dialog = window(QStringLiteral("deviceDialog"));
        ASSERT_NE(dialog, nullptr);
        auto *header = dialog->findChild<DeviceApplicantHeader *>();
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->applicant().name, QString::fromUtf8(row.name));
        EXPECT_EQ(header->applicant().kind, row.kind);
        // The applicant header takes the place of the plain title, so the dialog must not have
        // both.
        EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle")), nullptr);
        dismiss();
        closePage();
    }
}

TEST_F(DeviceDialogsTest, TheConfirmationWithoutARequestShowsTheUnchangedRecordsHeader)
{
    // The office answers with no registration requests, so there is nothing to match device d1 and
    // the confirmation has to fall back on the opened record.
    server_->route("GET", "/api/v1/registration/requests", jsonReply(R"({"items":[]})"));
    auto &page = show("devices", Json::array({ "devices.manage" }));
    page.state().openRecord(Json { { "id", "d1" }, { "status", "pending" }, { "user_name", "Aisha" },
                                { "device_serial", "PF3X" }, { "serial_source", "hardware" } },
        QStringLiteral("devices"));
    // The button's object name ends in the record's id, here d1.
    click(window(QStringLiteral("deviceDialog")), QStringLiteral("device-approve-d1"));
    auto *form = window<EditDialog>();
    ASSERT_NE(form, nullptr);
    auto *header = form->findChild<DeviceApplicantHeader *>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->applicant().name, QStringLiteral("Aisha"));
    // Built from device_serial, so the confirmation shows the same serial as the record it was
    // opened from.
    EXPECT_EQ(header->applicant().serialLine, QStringLiteral("Serial number: PF3X"));
    dismiss();
}

// The dialog in both languages, for a person to look at.
class DeviceDialogScreenshots : public test::ScreenshotTest { };

TEST_F(DeviceDialogScreenshots, HeadedByTheApplicant)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        signIn(officeUser(Json::array({ "devices.manage" })));
        // The list may stay empty because the record is handed straight to openRecord below.
        server_->route("GET", "/api/v1/devices", jsonReply(test::listAnswer(Json::array(), 0)));
        auto &page = open<ModulePage>(QStringLiteral("devices"));
        processUntil([&] { return !page.state().loading(); });
        page.state().openRecord(Json { { "id", "d1" }, { "status", "pending" },
                                    { "user_name", "عائشة البلوشية" }, { "device_type", "computer" },
                                    { "device_serial", "PF3X9K2A" }, { "serial_source", "hardware" } },
            QStringLiteral("devices"));
        QWidget *dialog = nullptr;
        // The dialog is searched for on each turn of the event loop, since it need not be visible
        // when openRecord returns. The pointer is set inside the condition and used after it.
        ASSERT_TRUE(processUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String("deviceDialog") && widget->isVisible()) {
                    dialog = widget;
                }
            }
            return dialog != nullptr;
        }));
        save(*dialog, QStringLiteral("device-dialog-%1").arg(QLatin1String(language)));
        // Closed before the next language, or the search by object name could find this dialog
        // again and save it under the wrong language.
        qobject_cast<QDialog *>(dialog)->reject();
        closePage();
    }
}

} // namespace
} // namespace rarade
