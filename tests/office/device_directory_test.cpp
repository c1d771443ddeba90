// The device directory as the user sees it: the users and their counts, the pager, the details of
// the chosen user, history mode, the enrollment failure pressed to read again, and Arabic layout.
#include "app/office/device_details.h"
#include "app/office/device_directory.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/page/record_list_model.h"
#include "tests/office/rows_model.h"
#include "tests/office/shown_form.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Used to set the fake replies and to look up the requests that were sent, so the two cannot drift
// apart.
constexpr const char *enrollmentsPath = "/api/v1/identity/enrollments";

// Derives the name from the user id, so row("d-1", "1", "approved") belongs to "User 1" and
// appears under the key user:1. The extra fields are laid over the defaults and may replace them,
// as the Arabic name test does with user_name.
Json row(const char *id, const char *user, const char *status, Json fields = Json::object())
{
    Json out { { "id", id }, { "user_id", user }, { "user_name", std::string("User ") + user },
        { "status", status }, { "device_type", "computer" } };
    for (const auto &[key, value] : fields.items()) {
        out[key] = value;
    }
    return out;
}

class DeviceDirectoryTest : public test::PageTest {
protected:
    // Starts with no enrollments. A test that needs some sets the route again before show(),
    // because opening the directory is what reads them.
    void SetUp() override
    {
        PageTest::SetUp();
        server_->route("GET", enrollmentsPath, jsonReply(R"({"items":[]})"));
    }
    // Signs in before opening, because the permissions decide whether the enrollments are read at
    // all. The default user may manage devices; tests about plain viewing pass devices.read.
    DeviceDirectory &show(std::vector<Json> rows, Json permissions = Json::array({ "devices.manage" }))
    {
        signIn(officeUser(std::move(permissions)));
        directory_ = &open<DeviceDirectory>(
            *test::rowsModel(std::move(rows)), [this](const Json &device) { managed_.push_back(device); },
            [](const Json &) {});
        return *directory_;
    }
    // Searches the whole tree below the directory by object name and gives null when nothing
    // matches. A redraw may replace widgets, so tests look them up again after one instead of
    // keeping the pointer.
    template<class W = QWidget> W *child(const QString &name) const
    {
        return directory_->findChild<W *>(name);
    }
    // Gives an empty text while the user is not drawn yet, so it can be polled inside
    // processUntil() from the moment the page opens.
    QString usersLine(const char *key) const
    {
        QWidget *user = child(QStringLiteral("device-user:") + QString::fromLatin1(key));
        return user ? user->findChild<QLabel *>(QStringLiteral("device-user-counts"))->text() : QString();
    }
    void choose(const char *key)
    {
        // A redraw's new rows are laid out before they can be pressed.
        settle();
        QWidget *user = child(QStringLiteral("device-user:") + QString::fromLatin1(key));
        // A failed ASSERT in a helper leaves only the helper, not the test that called it, so the
        // steps after choose() would still run.
        ASSERT_NE(user, nullptr);
        QTest::mouseClick(user, Qt::LeftButton);
        // Lets the details of the chosen user be drawn before the caller looks for them.
        processUntil([] { return false; }, std::chrono::milliseconds(10));
    }
    // Runs the event loop for the full 20 ms, because the condition is never true. It suits
    // changes that have no single state to wait for.
    void settle()
    {
        processUntil([] { return false; }, std::chrono::milliseconds(20));
    }

    DeviceDirectory *directory_ = nullptr;
    std::vector<Json> managed_;
};

TEST_F(DeviceDirectoryTest, TheUsersLineCountsEntriesAndThoseAwaitingReview)
{
    // r-1 names no device and reaches the line of user 1 through its user_id alone.
    server_->route("GET", enrollmentsPath,
        jsonReply(Json { { "items",
            Json::array({ { { "id", "r-1" }, { "user_id", "1" }, { "status", "PENDING" },
                { "user_name", "User 1" } } }) } }));
    show({ row("d-1", "1", "approved"), row("d-2", "1", "approved", { { "installation_id", "i-2" } }),
        row("d-3", "1", "revoked") });
    // The rows are drawn before the enrollments have been read, so the line has to be polled until
    // the request is counted. On a timeout the message shows the last text.
    ASSERT_TRUE(processUntil([&] {
        return usersLine("user:1") == QStringLiteral("Devices: 3 · Requests to review: 1");
    })) << usersLine("user:1").toStdString();
    choose("user:1");
    // The revoked d-3 has no tile until history mode is on.
    EXPECT_EQ(child(QStringLiteral("d-3")), nullptr);
    EXPECT_NE(child(QStringLiteral("d-1")), nullptr);
    QPushButton *history = child<QPushButton>(QStringLiteral("device-history"));
    ASSERT_NE(history, nullptr);
    history->click();
    settle();
    EXPECT_NE(child(QStringLiteral("d-3")), nullptr);
    // The button is looked up again because the press redraws the page. The same button leads
    // back, so its text changes with the mode.
    EXPECT_EQ(
        child<QPushButton>(QStringLiteral("device-history"))->text(), QStringLiteral("Back to approvals"));
}

TEST_F(DeviceDirectoryTest, FortyOneUsersMakeThreePagesAndAnotherPageDropsTheChoice)
{
    std::vector<Json> rows;
    for (int i = 0; i < 41; ++i) {
        const std::string user = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')).toStdString();
        // The texts behind both c_str() calls live until the end of this statement, and row()
        // copies them into the record, so nothing points at them afterwards.
        rows.push_back(row(("d-" + user).c_str(), user.c_str(), "approved"));
    }
    show(rows, Json::array({ "devices.read" }));
    choose("user:00");
    EXPECT_EQ(child<QLabel>(QStringLiteral("device-details-name"))->text(), QStringLiteral("User 00"));
    // User 00 is on the first page, so the next page has no chosen user and the hint takes the
    // place of the details.
    child<QPushButton>(QStringLiteral("device-next-page"))->click();
    settle();
    EXPECT_EQ(child<QLabel>(QStringLiteral("device-details-hint"))->text(),
        QStringLiteral("Choose a user to view their devices and requests."));
    child<QPushButton>(QStringLiteral("device-next-page"))->click();
    settle();
    // With twenty users to a page, the third holds user 40 alone. As the last page it allows the
    // way back but not a step forward.
    EXPECT_EQ(child<QLabel>(QStringLiteral("device-page"))->text(), QStringLiteral("Page 3 of 3"));
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("device-previous-page"))->isEnabled());
    EXPECT_FALSE(child<QPushButton>(QStringLiteral("device-next-page"))->isEnabled());
}

TEST_F(DeviceDirectoryTest, AFailedReadIsPressedToReadAgainWithTheDevicesStillShown)
{
    server_->route("GET", enrollmentsPath, jsonReply(R"({"detail":"down"})", 500));
    show({ row("d-1", "1", "approved") });
    ASSERT_TRUE(processUntil([&] { return child(QStringLiteral("device-enrollments-error")) != nullptr; }));
    // The device rows do not come from the failed read, so the users stay listed beside the error.
    EXPECT_NE(child(QStringLiteral("device-user:user:1")), nullptr);
    // The route has to be changed before the press, since the press sends the next read at once.
    server_->route("GET", enrollmentsPath, jsonReply(R"({"items":[]})"));
    child<QPushButton>(QStringLiteral("device-enrollments-error"))->click();
    // One read from opening the page and one from the press; the failure is not retried without
    // it.
    ASSERT_TRUE(processUntil([&] { return requestsTo(enrollmentsPath, "GET").size() == 2; }));
}

TEST_F(DeviceDirectoryTest, WithoutManagingNoRequestIsReadOrShown)
{
    show({ row("d-1", "1", "pending") }, Json::array({ "devices.read" }));
    settle();
    // No method is given here, so a request of any kind to the enrollments would count. The device
    // is pending, which shows that its state alone does not cause a read.
    EXPECT_TRUE(requestsTo(enrollmentsPath).empty());
    choose("user:1");
    EXPECT_EQ(child(QStringLiteral("device-enrollments-error")), nullptr);
    // Even with the user's details open, a viewer finds no approve button.
    EXPECT_EQ(child(QStringLiteral("approve")), nullptr);
}

TEST_F(DeviceDirectoryTest, ANewListKeepsTheChosenUserAndAnOpenedTileUntilAnotherUser)
{
    show({ row("d-1", "1", "approved"), row("d-2", "2", "approved") }, Json::array({ "devices.read" }));
    choose("user:1");
    auto *tile = child<DeviceDetails>(QStringLiteral("d-1"));
    ASSERT_NE(tile, nullptr);
    tile->toggle();
    // The new list holds the same devices in new records, so the choice and the opened tile can be
    // carried over only by their keys and ids.
    directory_->setRows(*test::rowsModel({ row("d-1", "1", "approved"), row("d-2", "2", "approved") }));
    settle();
    // The tile is looked up again, as the earlier pointer may belong to a widget that the new list
    // has replaced.
    ASSERT_NE(child<DeviceDetails>(QStringLiteral("d-1")), nullptr);
    EXPECT_TRUE(child<DeviceDetails>(QStringLiteral("d-1"))->controller().opened());
    // Choosing someone else forgets the opened tiles, so d-1 is closed when its user is chosen
    // again.
    choose("user:2");
    choose("user:1");
    EXPECT_FALSE(child<DeviceDetails>(QStringLiteral("d-1"))->controller().opened());
}

TEST_F(DeviceDirectoryTest, AnOpenedEntryListsItsTilesAndRequestsUnderItsHead)
{
    // The request names the same device and installation as the row, so the two form one entry and
    // are not listed apart.
    server_->route("GET", enrollmentsPath,
        jsonReply(Json { { "items",
            Json::array({ { { "id", "r-1" }, { "device_id", "d-1" }, { "user_id", "1" },
                { "installation_id", "i-1" }, { "status", "PENDING" } } }) } }));
    show({ row("d-1", "1", "pending", { { "installation_id", "i-1" } }) });
    // Waiting for the request in the counts makes sure that the entry is drawn with both parts
    // before it is opened.
    ASSERT_TRUE(processUntil(
        [&] { return usersLine("user:1") == QStringLiteral("Devices: 1 · Requests to review: 1"); }));
    choose("user:1");
    QWidget *entry = nullptr;
    // The condition also stores the entry it finds, so the pointer is set once the wait succeeds.
    ASSERT_TRUE(
        processUntil([&] { return (entry = child(QStringLiteral("device-approval:d-1"))) != nullptr; }));
    entry->findChild<QPushButton *>(QStringLiteral("device-approval-head"))->click();
    QWidget *body = entry->findChild<QWidget *>(QStringLiteral("device-approval-body"));
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(processUntil([&] { return body->isVisible(); }));
    settle();
    // bottom() is y + height - 1, so a body that starts directly below the priority label passes,
    // and one that overlaps it by more than its last row of pixels fails.
    EXPECT_GE(body->y(),
        entry->findChild<QWidget *>(QStringLiteral("device-approval-priority"))->geometry().bottom());
    EXPECT_NE(body->findChild<QPushButton *>(QStringLiteral("approve")), nullptr);
    EXPECT_NE(body->findChild<QWidget *>(QStringLiteral("d-1")), nullptr);
}

TEST_F(DeviceDirectoryTest, ArabicPutsTheUsersAtTheRight)
{
    language_ = "ar";
    show({ row("d-1", "1", "approved") }, Json::array({ "devices.read" }));
    // At 900 wide the users and the details fit beside each other, and in Arabic the users, as the
    // first column, must stand at the right. At 400 the two are no longer side by side.
    directory_->resize(900, 600);
    settle();
    QWidget *users = child(QStringLiteral("deviceUsers"));
    QWidget *details = child(QStringLiteral("deviceDetails"));
    ASSERT_NE(users, nullptr);
    EXPECT_TRUE(directory_->sideBySide());
    EXPECT_TRUE(test::firstColumnOnTheRight(users, details));
    // The window is narrowed as well as the directory, so that its layout does not stretch the
    // directory back to the old width.
    directory_->window()->resize(400, 600);
    directory_->resize(400, 600);
    settle();
    EXPECT_FALSE(directory_->sideBySide());
}

TEST_F(DeviceDirectoryTest, InArabicLatinNamesAndSerialsKeepTheirOrderAtTheReadingEdge)
{
    language_ = "ar";
    show({ row("d-1", "1", "approved",
        { { "user_name", "Salim Al-Harthy" }, { "serial_source", "hardware" },
            { "device_serial", "PF3X9K2A" } }) });
    directory_->resize(900, 600);
    choose("user:1");
    settle();
    // In the users panel, beside the person icon.
    QLabel *listed = nullptr;
    // The label is found by its text, as the row also holds others, such as the counts.
    for (QLabel *label : child(QStringLiteral("device-user:user:1"))->findChildren<QLabel *>()) {
        if (label->text() == QLatin1String("Salim Al-Harthy")) {
            listed = label;
        }
    }
    ASSERT_NE(listed, nullptr);
    auto *heading = child<QLabel>(QStringLiteral("device-details-name"));
    ASSERT_NE(heading, nullptr);
    for (QLabel *label : { listed, heading }) {
        // Both flags are needed. In a right-to-left layout Qt swaps left and right unless
        // AlignAbsolute is set, so AlignRight alone would put the name at the left.
        EXPECT_TRUE(label->alignment() & Qt::AlignRight) << label->objectName().toStdString();
        EXPECT_TRUE(label->alignment() & Qt::AlignAbsolute) << label->objectName().toStdString();
    }
    auto *tile = child<DeviceDetails>(QStringLiteral("d-1"));
    ASSERT_NE(tile, nullptr);
    auto *serial = tile->head()->findChild<QLabel *>(QStringLiteral("deviceSerial"));
    ASSERT_NE(serial, nullptr);
    // The serial is wrapped to read left to right, which keeps its letters and digits in order
    // inside Arabic text. Only the end is compared, because the label may put other words before
    // it.
    EXPECT_TRUE(serial->text().endsWith(isolatedLeftToRight(QStringLiteral("PF3X9K2A"))));
    EXPECT_TRUE(test::laidOutRightToLeft(tile));

    // The way back from the history points to the right, where an Arabic reader came from.
    child<QPushButton>(QStringLiteral("device-history"))->click();
    settle();
    // Two icons cannot be compared directly, so each is drawn at 18 pixels and the images are
    // compared. The expected icons need the same size and ink, or they would differ for the wrong
    // reason.
    const auto face = [this](const QIcon &icon) { return icon.pixmap(18).toImage(); };
    const QColor ink = directory_->palette().color(QPalette::ButtonText);
    const QImage shown = face(child<QPushButton>(QStringLiteral("device-history"))->icon());
    EXPECT_EQ(shown, face(glyphIcon(filledIcon("arrow_forward"), 18, ink)));
    // Checked against the other arrow too, so the test would notice if both names drew the same
    // picture.
    EXPECT_NE(shown, face(glyphIcon(filledIcon("arrow_back"), 18, ink)));
}

TEST_F(DeviceDirectoryTest, TheWidgetDrawsTheUsersAndDetailsItsModelsHold)
{
    server_->route("GET", enrollmentsPath,
        jsonReply(Json { { "items",
            Json::array({ { { "id", "r-1" }, { "device_id", "d-1" }, { "user_id", "1" },
                { "installation_id", "i-1" }, { "status", "PENDING" } } }) } }));
    show({ row("d-1", "1", "pending", { { "installation_id", "i-1" } }), row("d-2", "1", "approved"),
        row("d-3", "2", "approved") });
    DeviceDirectoryController &controller = directory_->controller();
    // The testers are attached before the enrollments are waited for, so they also watch the
    // models while those change. In Warning mode they log a broken model rule and do not stop the
    // run.
    QAbstractItemModelTester users(
        &controller.users(), QAbstractItemModelTester::FailureReportingMode::Warning);
    QAbstractItemModelTester details(
        &controller.details(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_TRUE(processUntil([&] { return !controller.enrollments().empty(); }));
    EXPECT_EQ(controller.users().rowCount(), 2);
    // With nobody chosen there are no details to draw.
    EXPECT_EQ(controller.details().rowCount(), 0);
    choose("user:1");
    QStringList pieces;
    for (int i = 0; i < controller.details().rowCount(); ++i) {
        // Joins the kind of piece, its name and the entry that holds it. A tile outside an entry
        // ends with an empty part, as in tile/d-2/, and the policy line has no name, which gives
        // two slashes in a row.
        pieces << controller.details().value(i, "piece").toString() + QLatin1Char('/')
                + controller.details().value(i, "name").toString() + QLatin1Char('/')
                + controller.details().value(i, "inside").toString();
    }
    // The approved device first, then the entry of the pending one with its row and request inside.
    EXPECT_EQ(pieces,
        (QStringList { QStringLiteral("tile/d-2/"), QStringLiteral("entry/device-approval:d-1/"),
            QStringLiteral("tile/d-1/device-approval:d-1"), QStringLiteral("policy//device-approval:d-1"),
            QStringLiteral("request/device-request:r-1/device-approval:d-1") }));
    EXPECT_TRUE(controller.users().value(0, "selected").toBool());
    QWidget *entry = child(QStringLiteral("device-approval:d-1"));
    ASSERT_NE(entry, nullptr);
    QWidget *body = entry->findChild<QWidget *>(QStringLiteral("device-approval-body"));
    EXPECT_NE(body->findChild<QWidget *>(QStringLiteral("device-request:r-1")), nullptr);
    EXPECT_NE(body->findChild<QWidget *>(QStringLiteral("d-1")), nullptr);
    // The approved d-2 has a tile of its own, so it must not turn up inside the entry of d-1.
    EXPECT_EQ(body->findChild<QWidget *>(QStringLiteral("d-2")), nullptr);

    // The request's button decides the request its row stands for.
    const QByteArray approvePath = "/api/v1/identity/enrollments/r-1/approve";
    server_->route("POST", approvePath, jsonReply("{}"));
    // The entry is opened first, because the approve button lies in its body. The press then opens
    // the same decision form as elsewhere, and saving it must post to r-1, the request that this
    // row stands for.
    entry->findChild<QPushButton *>(QStringLiteral("device-approval-head"))->click();
    settle();
    body->findChild<QPushButton *>(QStringLiteral("approve"))->click();
    EditDialog *form = test::shownForm();
    ASSERT_NE(form, nullptr);
    form->controller().save();
    EXPECT_TRUE(processUntil([&] { return requestsTo(approvePath, "POST").size() == 1; }));
}

} // namespace
} // namespace rarade
