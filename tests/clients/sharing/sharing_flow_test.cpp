/*
 * Runs the sharing flow from the destination chooser to its end, with the save dialog, file write,
 * URL opener, password check and WhatsApp lookup replaced through SharingOptions. start() launches
 * the flow as a task, choose() and click() answer its dialogs, and finish() runs the task out.
 * Tests then check what was loaded, written, opened, announced or pushed as a page. On the office
 * road two mode replies decide what comes next, so officeModes() has to be called before that road
 * is chosen.
 */
#include "app/clients/sharing/office_share_page.h"
#include "app/clients/sharing/sharing_flow.h"
#include "app/core/errors.h"
#include "app/net/api/api_failure.h"
#include "app/ui/kit/report_desktop.h"
#include "tests/clients/sharing/saving_desktop.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;
using test::SavingDesktop;

// A missing button fails with its key in the message and ends just this helper, not the calling
// test.
void click(QWidget *in, const char *key)
{
    auto *button = in->findChild<QPushButton *>(QLatin1String(key));
    ASSERT_NE(button, nullptr) << key;
    QTest::mouseClick(button, Qt::LeftButton);
}

class SharingFlowTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        signIn(officeUser());
        desktop_.path = QStringLiteral("/tmp/chosen/copy.pdf");
        // A desktop where a program handles WhatsApp's scheme.
        const QString query = dir_.filePath(QStringLiteral("xdg-mime"));
        // The script prints a program name whatever it is asked, so the result does not depend on
        // what is installed on the machine running the tests.
        QFile file(query);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho whatsapp.desktop\n");
        file.close();
        // A newly written file has no execute bit, and the script could not be started without it.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        options_.launch.xdgMime = query;
    }
    void TearDown() override
    {
        // The task goes first, since it was given a raw pointer to the host and the context of the
        // base; the host follows, and the base is torn down last.
        task_.reset();
        host_.reset();
        PageTest::TearDown();
    }
    // May be called again within a test once finish() has run; host and task are then replaced,
    // while counters and records carry on.
    void start(QString name = QStringLiteral("Lease.pdf"), Json document = Json { { "id", "d1" } })
    {
        host_ = std::make_unique<QWidget>();
        host_->show();
        options_.desktop = &desktop_;
        // Records the write without performing it, so nothing appears at the chosen path.
        options_.write = [this](QString path, QByteArray bytes) -> Task<> {
            written_.emplace_back(path, bytes);
            co_return;
        };
        // Keeps the encoded form, so tests compare the exact percent escapes.
        options_.launch.opener = [this](const QUrl &url) {
            opened_.append(url.toEncoded());
            return true;
        };
        options_.confirmPassword = [](QWidget *, PageContext) -> Task<bool> { co_return true; };
        auto load = [this]() -> Task<QByteArray> {
            // Counts attempts, including those that fail.
            ++loads_;
            if (failLoad_) {
                throw FileSystemError("Input/output error", QStringLiteral("/documents/d1"), 5);
            }
            co_return QByteArray("%PDF-1.7");
        };
        task_ = std::make_unique<Task<>>(shareOfficeContentOver(host_.get(), context(), std::move(document),
            load, QStringLiteral("application/pdf"), std::move(name), options_));
    }
    QDialog *dialog(const char *name) { return test::shownWindow<QDialog>(name); }
    void choose(const char *key) { click(dialog("shareDestinationSheet"), key); }
    // Moves the task out, so it can be called once per start(). An exception thrown in the flow
    // comes out here.
    void finish() { test::runToEnd(std::move(*task_)); }
    // The first reply is for the office's channel mode, the second for the user's own. A later
    // call replaces both, which the table of cases relies on.
    void officeModes(FakeReply office, FakeReply mine)
    {
        server_->route("GET", "/api/v1/channels/whatsapp/assistant/channel-mode", std::move(office));
        server_->route("GET", "/api/v1/channels/whatsapp/assistant/my-mode", std::move(mine));
    }

    QTemporaryDir dir_;
    SharingOptions options_;
    std::unique_ptr<QWidget> host_;
    std::unique_ptr<Task<>> task_;
    SavingDesktop desktop_;
    std::vector<std::pair<QString, QByteArray>> written_;
    QList<QByteArray> opened_;
    int loads_ = 0;
    bool failLoad_ = false;
};

TEST_F(SharingFlowTest, TheChooserOffersThreeRoadsInOrderAndDismissingItDoesNothing)
{
    start();
    QDialog *sheet = dialog("shareDestinationSheet");
    ASSERT_NE(sheet, nullptr);
    QStringList keys;
    // The buttons come in child order, so comparing the names checks their sequence too.
    for (QPushButton *button : sheet->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
        keys.append(button->objectName());
    }
    EXPECT_EQ(
        keys, (QStringList { u"share-office-whatsapp"_s, u"share-lawyer-whatsapp"_s, u"share-email"_s }));
    sheet->reject();
    finish();
    // The bytes are not fetched up front; a destination has to be chosen first.
    EXPECT_EQ(loads_, 0);
    EXPECT_TRUE(desktop_.asked.isEmpty());
    EXPECT_TRUE(notices_.isEmpty());
    EXPECT_TRUE(requestsTo("/api/v1/channels/whatsapp/assistant/channel-mode").empty());
}

TEST_F(SharingFlowTest, EmailSavesTheCleanedCopyThenOpensTheMailThenSaysWhere)
{
    // The colon, the slash, both quotes and the question mark turn into one underscore each, so
    // a:b/c"d"?.pdf is proposed as a_b_c_d__.pdf.
    start(QStringLiteral("a:b/c\"d\"?.pdf"));
    choose("share-email");
    finish();
    EXPECT_EQ(desktop_.asked, QStringList { QStringLiteral("Save a sharing copy|a_b_c_d__.pdf|pdf") });
    ASSERT_EQ(written_.size(), 1u);
    EXPECT_EQ(written_[0], std::pair(QStringLiteral("/tmp/chosen/copy.pdf"), QByteArray("%PDF-1.7")));
    // The mail body keeps the uncleaned name, percent-encoded (%3A for the colon, %2F for the
    // slash) and closed by a newline, %0A.
    EXPECT_EQ(
        opened_, QList<QByteArray> { "mailto:?subject=ZIRORE%20VAVOZ&body=a%3Ab%2Fc%22d%22%3F.pdf%0A" });
    // The link carries a subject and a body but no file, so the notice has to name the saved path.
    EXPECT_EQ(notices_,
        QStringList {
            u"Copy ready; attach the saved file and choose the recipient: /tmp/chosen/copy.pdf"_s });
    EXPECT_TRUE(requestsTo("/api/v1/channels/whatsapp/assistant/channel-mode").empty());
}

TEST_F(SharingFlowTest, ANameWithoutReservedCharactersIsProposedUnchanged)
{
    // Arabic letters, spaces and inner dots are kept; below, nine reserved characters give nine
    // underscores.
    EXPECT_EQ(
        sharingCopyName(QStringLiteral("عقد إيجار 2026.v2.pdf")), QStringLiteral("عقد إيجار 2026.v2.pdf"));
    EXPECT_EQ(sharingCopyName(QStringLiteral("\\/:*?\"<>|")), QStringLiteral("_________"));
}

TEST_F(SharingFlowTest, LawyerWhatsAppOpensTheApplicationAfterTheCopy)
{
    start();
    choose("share-lawyer-whatsapp");
    finish();
    ASSERT_EQ(written_.size(), 1u);
    // The link is the bare scheme, with neither a recipient nor a text.
    EXPECT_EQ(opened_, QList<QByteArray> { "whatsapp://" });
    EXPECT_EQ(notices_.size(), 1);
}

TEST_F(SharingFlowTest, ACancelledSaveOrAPageClosedDuringItWritesAndOpensNothing)
{
    for (const bool closeDuring : { false, true }) {
        SCOPED_TRACE(closeDuring ? "page closed" : "cancelled");
        desktop_.path
            = closeDuring ? std::optional<QString>(QStringLiteral("/tmp/chosen/copy.pdf")) : std::nullopt;
        // In the second round the dialog does return a path, but the host is destroyed while it is
        // open. The flow must notice that after the wait and stop before it writes, opens or
        // announces anything.
        desktop_.duringSave = closeDuring ? std::function<void()>([this] { host_.reset(); }) : nullptr;
        start();
        choose("share-email");
        finish();
        // loads_ is not reset between rounds, so the count is cumulative: 1 after the cancel, 2
        // after the closed page. The bytes are thus loaded before the save question.
        EXPECT_EQ(loads_, closeDuring ? 2 : 1);
        EXPECT_TRUE(written_.empty());
        EXPECT_TRUE(opened_.isEmpty());
        EXPECT_TRUE(notices_.isEmpty());
    }
}

TEST_F(SharingFlowTest, AFailingLoadReachesTheCaller)
{
    failLoad_ = true;
    start();
    choose("share-email");
    // The failure comes before the save question, so it leaves through finish() with nothing asked
    // or opened.
    EXPECT_THROW(finish(), FileSystemError);
    EXPECT_TRUE(desktop_.asked.isEmpty());
    EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(SharingFlowTest, TheOfficeRoadFollowsTheModes)
{
    // business leads to the manual dialog, hybrid to the delivery dialog, meta to a pushed page,
    // and none to a notice.
    enum class Road { business, meta, hybrid, none };
    struct Case {
        const char *name;
        FakeReply office;
        FakeReply mine;
        Road road;
        const char *notice;
    };
    // The user's own mode can turn the office's meta_cloud into business_app, but a failed or
    // unknown one changes nothing, and a valid one does not make up for a failed channel request.
    // The two notices differ by cause: an object without a known mode asks for a choice, while a
    // failed request or a reply that is no object says the choice could not be verified.
    const std::vector<Case> cases = {
        { "office meta, mine business", jsonReply(R"({"mode":"meta_cloud","x":1})"),
            jsonReply(R"({"mode":"business_app"})"), Road::business, nullptr },
        { "mine failing keeps meta", jsonReply(R"({"mode":"meta_cloud"})"), jsonReply("{}", 500), Road::meta,
            nullptr },
        { "mine unknown keeps meta", jsonReply(R"({"mode":"meta_cloud"})"), jsonReply(R"({"mode":"fax"})"),
            Road::meta, nullptr },
        { "office business", jsonReply(R"({"mode":"business_app"})"), jsonReply("{}"), Road::business,
            nullptr },
        { "hybrid", jsonReply(R"({"mode":"hybrid"})"), jsonReply("{}"), Road::hybrid, nullptr },
        { "no mode", jsonReply("{}"), jsonReply("{}"), Road::none,
            "Choose Business, Meta or both in the WhatsApp panel first." },
        { "mode outside the three", jsonReply(R"({"mode":"sms"})"), jsonReply("{}"), Road::none,
            "Choose Business, Meta or both in the WhatsApp panel first." },
        { "mine cannot rescue no mode", jsonReply(R"({"other":1})"), jsonReply(R"({"mode":"sms"})"),
            Road::none, "Choose Business, Meta or both in the WhatsApp panel first." },
        { "channel mode failing", jsonReply("{}", 503), jsonReply(R"({"mode":"meta_cloud"})"), Road::none,
            "Could not verify the office choice; nothing was sent." },
        { "channel mode not an object", jsonReply("[]"), jsonReply(R"({"mode":"meta_cloud"})"), Road::none,
            "Could not verify the office choice; nothing was sent." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through the whole loop, so notices and pages of the previous case must
        // go. The loads, save questions and opened links need no reset, as they stay empty in
        // every case.
        notices_.clear();
        navigator_.pushedPages.clear();
        officeModes(c.office, c.mine);
        start();
        choose("share-office-whatsapp");
        switch (c.road) {
        case Road::business:
            ASSERT_NE(dialog("officeShareManual"), nullptr);
            // The flow waits for this answer, so the dialog has to be closed before finish();
            // cancelling also keeps the bytes from loading.
            click(dialog("officeShareManual"), "office-share-manual-cancel");
            break;
        case Road::hybrid: {
            QDialog *delivery = dialog("officeShareDelivery");
            ASSERT_NE(delivery, nullptr);
            QStringList keys;
            for (QPushButton *button : delivery->findChildren<QPushButton *>()) {
                keys.append(button->objectName());
            }
            EXPECT_EQ(keys, (QStringList { u"office-share-business-app"_s, u"office-share-meta-cloud"_s }));
            delivery->reject();
            break;
        }
        case Road::meta:
        case Road::none:
            break;
        }
        finish();
        EXPECT_EQ(navigator_.pushedPages.size(), c.road == Road::meta ? 1u : 0u);
        if (c.road == Road::meta) {
            EXPECT_NE(dynamic_cast<OfficeSharePage *>(navigator_.pushedPages.front().get()), nullptr);
        }
        EXPECT_EQ(notices_, c.notice ? QStringList { QString::fromUtf8(c.notice) } : QStringList());
        EXPECT_EQ(loads_, 0) << "the bytes never load on the office roads here";
        EXPECT_TRUE(desktop_.asked.isEmpty());
        EXPECT_TRUE(opened_.isEmpty());
    }
}

TEST_F(SharingFlowTest, TheBusinessAppOpensWhatsAppOnlyAfterContinueManually)
{
    // A 404 for the user's own mode leaves the office's hybrid in force, so the delivery dialog
    // still appears.
    officeModes(jsonReply(R"({"mode":"hybrid"})"), jsonReply("{}", 404));
    start();
    choose("share-office-whatsapp");
    click(dialog("officeShareDelivery"), "office-share-business-app");
    QDialog *manual = dialog("officeShareManual");
    ASSERT_NE(manual, nullptr);
    // Checked while the manual dialog is still open: picking the business app alone neither loads
    // nor opens anything.
    EXPECT_EQ(loads_, 0);
    EXPECT_TRUE(opened_.isEmpty());
    click(manual, "office-share-manual-continue");
    finish();
    EXPECT_EQ(loads_, 1);
    ASSERT_EQ(written_.size(), 1u);
    EXPECT_EQ(opened_, QList<QByteArray> { "whatsapp://" });
}

TEST_F(SharingFlowTest, ArabicDialogsReadRightToLeft)
{
    // The language is switched and the sign-in repeated before start() hands the context to the
    // flow.
    language_ = "ar";
    signIn(officeUser());
    officeModes(jsonReply(R"({"mode":"hybrid"})"), jsonReply("{}"));
    start();
    QDialog *sheet = dialog("shareDestinationSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("المشاركة عبر"));
    EXPECT_TRUE(test::laidOutRightToLeft(sheet));
    choose("share-office-whatsapp");
    QDialog *delivery = dialog("officeShareDelivery");
    ASSERT_NE(delivery, nullptr);
    EXPECT_TRUE(test::laidOutRightToLeft(delivery));
    click(delivery, "office-share-business-app");
    QDialog *manual = dialog("officeShareManual");
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(test::laidOutRightToLeft(manual));
    // Dismissing the manual dialog counts as a refusal, so WhatsApp is not opened.
    manual->reject();
    finish();
    EXPECT_TRUE(opened_.isEmpty());
}

} // namespace
} // namespace rarade
