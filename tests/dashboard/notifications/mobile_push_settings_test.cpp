/*
 * Drives the push settings page against a fake server: opening a stored record, importing a
 * service account file and saving. A test signs in under a role, opens the page on a given record,
 * works its named widgets and judges the result by the requests received, the notices and the
 * controller's state. A platform owner's save goes straight to the PUT, while another role must
 * first pass the password request. An imported file is held until a save succeeds and survives a
 * refused one. Routes must be set before the action that calls them.
 */
#include "app/dashboard/notifications/mobile_push_settings.h"
#include "app/dashboard/notifications/mobile_push_settings_page.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <mutex>

namespace rarade {
namespace {

using test::FakeRequest;
using test::jsonReply;
using test::processUntil;

// Reading and saving share this path and differ only in the method, so the helpers filter by GET
// or PUT.
const QByteArray kPath = QByteArrayLiteral("/api/v1/platform/mobile-push");
const QByteArray kReauth = QByteArrayLiteral("/api/v1/auth/reauth");

// The files are taken by value so that they live in the coroutine itself. A reference could dangle
// once the caller's copy is gone.
Task<std::vector<PickedFile>> pickedAlready(std::vector<PickedFile> files, QWidget *)
{
    co_return files;
}

// A JSON object of exactly `size` bytes.
QByteArray accountOfSize(int size, const QByteArray &marker = "service-account")
{
    // The padding fills what head and tail leave: with the default marker they take 36 and 2
    // bytes, so a size of 30000 gets 29962 letters. The size must not be smaller than head and
    // tail together, or the result comes out longer than asked.
    const QByteArray head = "{\"type\": \"" + marker + "\", \"pad\": \"";
    const QByteArray tail = "\"}";
    return head + QByteArray(size - int(head.size() + tail.size()), 'x') + tail;
}

// page_ is null until openPage() has run, and find(), click() and the helpers built on them
// dereference it, so a test has to open the page first.
class MobilePushSettingsTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
    }
    // The permission is the same for each role, so a difference in behaviour between two tests
    // comes from the role alone.
    void signInAs(const char *role) { signIn(officeUser(Json::array({ "platform.manage" }), role)); }
    // Route and language are set before the page opens because opening starts the load. Returns
    // once the controller is idle, with the fields filled from the record.
    MobilePushSettingsPage &openPage(const char *record, const char *language = "en")
    {
        server_->route("GET", kPath, jsonReply(record));
        language_ = language;
        page_ = &open<MobilePushSettingsPage>();
        EXPECT_TRUE(processUntil([this] { return !page_->controller().busy(); }));
        return *page_;
    }
    // The file is closed when the QFile goes out of scope, so its bytes are on disk by the time
    // the caller uses the path. The folder and its files go with the fixture.
    QString write(const char *name, const QByteArray &bytes)
    {
        const QString path = folder_.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Imports the file through the page's action, as if the picker had chosen it.
    void importFile(const QString &path)
    {
        // The picker holds its own copy of the list, so it does not depend on this function's
        // local variable.
        std::vector<PickedFile> files { PickedFile::onDisk(QFileInfo(path).fileName(), path) };
        page_->controller().setFilePicker([files](QWidget *over) { return pickedAlready(files, over); });
        click("import-service-account");
        // The condition is never true: this simply runs the event loop for 20 ms. An import may
        // end in a kept file or in a notice, so there is no single state to wait for.
        processUntil([] { return false; }, std::chrono::milliseconds(20));
    }
    template<class W> W *find(const char *name) const { return page_->findChild<W *>(QLatin1String(name)); }
    // A failed assertion here leaves click() but not the calling test. The enabled check matters
    // because a mouse click on a disabled button does nothing and would only show up later as a
    // timeout.
    void click(const char *name)
    {
        auto *target = find<QAbstractButton>(name);
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(target->isEnabled()) << name;
        QTest::mouseClick(target, Qt::LeftButton);
    }
    QString accountLine() const { return find<QLabel>("service-account-state")->text(); }
    std::vector<FakeRequest> puts() const { return requestsTo(kPath, "PUT"); }
    // The count is the total of PUT requests since the test began, not the number added by this
    // save, so a second save passes 2.
    void saveAndSettle(size_t count)
    {
        click("save-push-settings");
        ASSERT_TRUE(processUntil([&] { return puts().size() == count && !page_->controller().busy(); }));
        // The reload after a save.
        processUntil([this] { return !page_->controller().busy(); });
    }

    QTemporaryDir folder_;
    MobilePushSettingsPage *page_ = nullptr;
};

// The first record has no ios_app_id, which must show as an empty field. The versions matter as
// well: a save must send back the version of the record it was opened on, 4 here and 5 for the
// stored one.
constexpr const char *kNothingStored = R"({"version": 4, "service_account_present": false,
    "project_id": "rarade-push", "sender_id": "1234", "android_app_id": "1:1234:android:ab"})";
constexpr const char *kStored = R"({"version": 5, "service_account_present": true,
    "project_id": "rarade-push", "sender_id": "1234", "android_app_id": "1:1234:android:ab", "ios_app_id": "1:1234:ios:cd"})";

TEST_F(MobilePushSettingsTest, AnAccountFileIsKeptOnlyWhenSmallEnoughAndWellFormed)
{
    signInAs("PLATFORM_OWNER");
    // The limit is inclusive: 30000 bytes are kept and 30001 refused. The UTF-16 row gives its
    // length because its zero bytes would otherwise end the text early. In the bad UTF-8 row, C3
    // opens a two-byte character but 28 cannot continue it.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *notice; // none: kept
    } rows[] = {
        { "limit.json", accountOfSize(30000), nullptr },
        { "over.json", accountOfSize(30001), "Configuration file too large" },
        { "utf16.json", QByteArray("\xFF\xFE{\0}\0", 6), "Invalid JSON" },
        { "bad-utf8.json", QByteArray("{\"a\": \"\xC3\x28\"}"), "Invalid JSON" },
        { "open.json", QByteArray("{"), "Invalid JSON" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Notices and page are renewed for each row, so that neither an old notice nor a file kept
        // by an earlier row can decide the result.
        notices_.clear();
        openPage(kNothingStored);
        importFile(write(row.name, row.bytes));
        if (row.notice) {
            // The whole list is compared, so a second notice for the same file would fail too.
            EXPECT_EQ(notices_, QStringList { QString::fromLatin1(row.notice) });
            EXPECT_FALSE(page_->controller().imported());
            EXPECT_EQ(accountLine(), u"No service account yet"_qs);
        } else {
            EXPECT_TRUE(notices_.isEmpty());
            EXPECT_TRUE(page_->controller().imported());
            EXPECT_EQ(accountLine(), u"New file ready to save — contents hidden"_qs);
        }
        closePage();
    }
}

TEST_F(MobilePushSettingsTest, ThePlatformPickerOffersOneJsonFile)
{
    signInAs("PLATFORM_OWNER");
    openPage(kNothingStored);
    const QString path = write("account.json", accountOfSize(200));
    // No picker is set in this test, so the click opens the real file dialog.
    click("import-service-account");
    QFileDialog *picker = nullptr;
    ASSERT_TRUE(processUntil([&] {
        picker = page_->window()->findChild<QFileDialog *>(u"filePicker"_qs);
        return picker && picker->isVisible();
    }));
    EXPECT_EQ(picker->windowTitle(), u"Choose the service account file"_qs);
    EXPECT_EQ(picker->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(picker->nameFilters(), QStringList { u"JSON (*.json)"_qs });
    // The directory comes first, so that the file is selected in the folder already shown.
    picker->setDirectory(folder_.path());
    picker->selectFile(path);
    // accept() is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(picker, "accept");
    ASSERT_TRUE(processUntil([this] { return page_->controller().imported(); }));
    EXPECT_EQ(accountLine(), u"New file ready to save — contents hidden"_qs);
}

TEST_F(MobilePushSettingsTest, ThePlatformOwnerSavesTrimmedIdsAndTheImportedAccountWithoutAPassword)
{
    signInAs("PLATFORM_OWNER");
    openPage(kNothingStored);
    EXPECT_EQ(find<QLineEdit>("project_id")->text(), u"rarade-push"_qs);
    EXPECT_EQ(find<QLineEdit>("ios_app_id")->text(), QString());
    // With nothing stored there is nothing to clear, so the box stays hidden until the reload
    // brings a stored account.
    EXPECT_FALSE(find<QCheckBox>("clear-service-account")->isVisible());
    EXPECT_EQ(accountLine(), u"No service account yet"_qs);

    // The line breaks and inner spaces are deliberate: the account must arrive character for
    // character, while the ids typed below lose their outer blanks.
    const QByteArray account = "{\n  \"type\": \"service_account\", \"project_id\": \"rarade-push\"\n}\n";
    importFile(write("account.json", account));
    find<QLineEdit>("sender_id")->setText(u"  98765 \t"_qs);
    find<QLineEdit>("ios_app_id")->setText(u" 1:98765:ios:ef "_qs);
    server_->route("PUT", kPath, jsonReply(R"({"ok": true})"));
    // Swapped in before the save, so the page opened on version 4 and its reload gets version 5.
    server_->route("GET", kPath, jsonReply(kStored));
    saveAndSettle(1);

    EXPECT_TRUE(requestsTo(kReauth).empty());
    // The account travels as one JSON string holding the file's text, not as a nested object,
    // hence the dump() that quotes it. The untouched android_app_id is sent along with the edited
    // fields.
    EXPECT_EQ(json::parse(puts().at(0).body),
        Json::parse(R"({"expected_version": 4, "project_id": "rarade-push", "sender_id": "98765",
            "android_app_id": "1:1234:android:ab", "ios_app_id": "1:98765:ios:ef",
            "service_account_json": )"
            + Json(account.toStdString()).dump() + R"(, "clear_service_account": false})"));
    // The reload shows what the server holds now, and the file is forgotten.
    EXPECT_EQ(requestsTo(kPath, "GET").size(), 2U);
    EXPECT_FALSE(page_->controller().imported());
    EXPECT_EQ(accountLine(), u"Service account stored encrypted"_qs);
    EXPECT_TRUE(find<QCheckBox>("clear-service-account")->isVisible());
    // The typed value was 1:98765:ios:ef, so seeing the other one proves that the field was filled
    // again from the server.
    EXPECT_EQ(find<QLineEdit>("ios_app_id")->text(), u"1:1234:ios:cd"_qs);
    EXPECT_EQ(notices_,
        QStringList { u"Settings saved. External delivery still awaits native app setup and testing."_qs });
}

TEST_F(MobilePushSettingsTest, AnyoneElseConfirmsThePasswordFirstAndCancellingSendsNothing)
{
    signInAs("LAWYER");
    openPage(kStored);
    server_->route("POST", kReauth, jsonReply(R"({"ok": true})"));
    server_->route("PUT", kPath, jsonReply(R"({"ok": true})"));
    // Looked up afresh at each call, so it gives null once the dialog is gone and finds the new
    // one after the next click.
    const auto dialog = [this] { return page_->findChild<PushPasswordDialog *>(); };

    click("save-push-settings");
    ASSERT_TRUE(processUntil([&] { return dialog() && dialog()->isVisible(); }));
    EXPECT_EQ(dialog()->windowTitle(), u"Confirm platform owner password"_qs);
    EXPECT_EQ(dialog()->field()->echoMode(), QLineEdit::Password);
    dialog()->field()->setText(u"not sent"_qs);
    QTest::mouseClick(dialog()->findChild<QPushButton *>(u"cancel"_qs), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return dialog() == nullptr; }));
    // Runs the loop for another 50 ms, so that a request sent by mistake after cancelling has time
    // to arrive before the counts are checked.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(requestsTo(kReauth).empty());
    EXPECT_TRUE(puts().empty());
    EXPECT_TRUE(find<QPushButton>("save-push-settings")->isEnabled());

    click("save-push-settings");
    ASSERT_TRUE(processUntil([&] { return dialog() && dialog()->isVisible(); }));
    // The outer blanks belong to the password and must be sent, unlike those around the ids.
    dialog()->field()->setText(u" typed exactly "_qs);
    QTest::mouseClick(dialog()->findChild<QPushButton *>(u"confirm"_qs), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return puts().size() == 1 && !page_->controller().busy(); }));
    const auto reauths = requestsTo(kReauth, "POST");
    ASSERT_EQ(reauths.size(), 1U);
    EXPECT_EQ(json::parse(reauths.at(0).body), Json::parse(R"({"password": " typed exactly "})"));
    std::vector<QByteArray> order;
    // GET requests are left out because the page also loads and reloads. What remains must be the
    // password check followed by the save.
    for (const FakeRequest &request : server_->requests()) {
        if (request.method != "GET") {
            order.push_back(request.path);
        }
    }
    EXPECT_EQ(order, (std::vector<QByteArray> { kReauth, kPath }));

    // A refused password sends no settings.
    server_->route("POST", kReauth, jsonReply(R"({"error": {"code": "invalid_credentials"}})", 401));
    click("save-push-settings");
    ASSERT_TRUE(processUntil([&] { return dialog() && dialog()->isVisible(); }));
    dialog()->field()->setText(u"wrong"_qs);
    QTest::mouseClick(dialog()->findChild<QPushButton *>(u"confirm"_qs), Qt::LeftButton);
    // The second password request is the refused one. The PUT count stays at 1, from the confirmed
    // save before it, and the refusal shows as an error text.
    ASSERT_TRUE(processUntil([&] { return requestsTo(kReauth).size() == 2 && !page_->controller().busy(); }));
    EXPECT_EQ(puts().size(), 1U);
    EXPECT_FALSE(page_->controller().errorText().value_or(QString()).isEmpty());
}

TEST_F(MobilePushSettingsTest, ARefusedSaveKeepsTheFileTheClearChoiceAndWhatWasTyped)
{
    signInAs("PLATFORM_OWNER");
    openPage(kStored);
    EXPECT_EQ(accountLine(), u"Service account stored encrypted"_qs);
    importFile(write("account.json", R"({"type": "service_account"})"));
    // The box spans the column; its text and mark take the click.
    find<QCheckBox>("clear-service-account")->click();
    EXPECT_TRUE(page_->controller().clearChoice());
    find<QLineEdit>("project_id")->setText(u"typed-project"_qs);
    // The 422 answer stays in place for both saves, so the second attempt starts from the state
    // the first refusal left.
    server_->route("PUT", kPath, jsonReply(R"({"error": {"code": "version_conflict"}})", 422));
    saveAndSettle(1);
    saveAndSettle(2);

    auto *error = find<QLabel>("push-settings-error");
    EXPECT_TRUE(error->isVisible());
    EXPECT_FALSE(error->text().isEmpty());
    EXPECT_TRUE(page_->controller().imported());
    EXPECT_TRUE(find<QCheckBox>("clear-service-account")->isChecked());
    EXPECT_EQ(accountLine(), u"New file ready to save — contents hidden"_qs);
    EXPECT_EQ(find<QLineEdit>("project_id")->text(), u"typed-project"_qs);
    EXPECT_TRUE(notices_.isEmpty());
    // The second attempt is the same request again.
    const Json first = json::parse(puts().at(0).body);
    // Equal bodies show that the refusal changed nothing: the version is still 5, and file, clear
    // choice and typed project are sent again.
    EXPECT_EQ(first, json::parse(puts().at(1).body));
    EXPECT_EQ(first.at("expected_version"), 5);
    EXPECT_EQ(first.at("clear_service_account"), true);
    EXPECT_EQ(first.at("service_account_json"), R"({"type": "service_account"})");
    // One GET, from opening the page. A reload after the refusal would have replaced the typed
    // project with the stored one.
    EXPECT_EQ(requestsTo(kPath, "GET").size(), 1U);
}

// Every log line written while the file is imported and sent, and refused.
struct LogCapture {
    // The members are static because Qt takes a plain function as message handler, which can carry
    // no object. The lock is needed because messages may come from more than one thread.
    static inline std::mutex lock;
    static inline QStringList lines;
    static void handler(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        const std::lock_guard guard(lock);
        lines << QString::fromLatin1(context.category ? context.category : "") + u' ' + message;
    }
};

TEST_F(MobilePushSettingsTest, TheAccountTextReachesNoLogLineAndNoWidget)
{
    signInAs("PLATFORM_OWNER");
    openPage(kNothingStored);
    const QByteArray marker = "PRIVATE-KEY-5f0c1d";
    // Turns on all categories, debug output included, so that normally silent lines are checked as
    // well.
    QLoggingCategory::setFilterRules(u"*=true"_qs);
    // The earlier handler is put back after the save. A failed assertion inside importFile() or
    // saveAndSettle() returns only from that helper, so the restoring lines are still reached.
    const QtMessageHandler before = qInstallMessageHandler(&LogCapture::handler);
    importFile(write("account.json", accountOfSize(2000, marker)));
    server_->route("PUT", kPath, jsonReply(R"({"error": {"code": "server_error"}})", 500));
    saveAndSettle(1);
    qInstallMessageHandler(before);
    QLoggingCategory::setFilterRules(QString());

    // Shows first that the marker really was in the file sent. Without this, its absence from the
    // log would prove nothing.
    ASSERT_TRUE(json::parse(puts().at(0).body)
                    .at("service_account_json")
                    .get<std::string>()
                    .find(marker.toStdString())
        != std::string::npos);
    // Held to the end of the test, so the lines cannot change while they are read.
    const std::lock_guard guard(LogCapture::lock);
    EXPECT_FALSE(LogCapture::lines.isEmpty()) << "nothing was logged: the capture saw nothing";
    for (const QString &line : LogCapture::lines) {
        EXPECT_FALSE(line.contains(QLatin1String(marker))) << line.toStdString();
    }
    // Labels and line edits are searched, hidden ones included, as findChildren() does not look at
    // visibility.
    for (const QLabel *label : page_->findChildren<QLabel *>()) {
        EXPECT_FALSE(label->text().contains(QLatin1String(marker)));
    }
    for (const QLineEdit *field : page_->findChildren<QLineEdit *>()) {
        EXPECT_FALSE(field->text().contains(QLatin1String(marker)));
    }
}

TEST_F(MobilePushSettingsTest, InArabicThePageReadsRightToLeft)
{
    signInAs("PLATFORM_OWNER");
    // Opened with a stored account, so that the account line and the clear box both have their
    // Arabic texts to check.
    openPage(kStored, "ar");
    EXPECT_EQ(page_->windowTitle(), u"إعداد إشعارات الهاتف — Firebase"_qs);
    EXPECT_EQ(accountLine(), u"بيانات حساب الخدمة محفوظة بتشفير"_qs);
    EXPECT_EQ(find<QCheckBox>("clear-service-account")->text(), u"مسح حساب الخدمة المحفوظ"_qs);
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
}

} // namespace
} // namespace rarade
