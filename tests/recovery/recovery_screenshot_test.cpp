// Pictures of the pages for a person to look at: built against the fake office server with sample
// data, in Arabic and in English, and saved as PNG files into the folder named by
// RARADE_SCREENSHOT_DIR. Without that variable the test does nothing. Run it on a real display
// server, for instance: QT_QPA_PLATFORM=xcb xvfb-run recovery_tests --gtest_filter='Screenshots.*'
#include "app/offline/recovery_queue.h"
#include "app/recovery/manual_recovery_dialog.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

class Screenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        signIn(officeUser(Json::array({ "clients.read", "finance.read", "audit.read" })));
    }
};

TEST_F(Screenshots, ManualRecoveryDialog)
{
    QTemporaryDir folder;
    const offline::RecoveryStore store(native::PosixFiles::system(), folder.path());
    // Three pending copies: one refused for review, one to retry, one not yet tried.
    auto queue = offline::RecoveryQueue::of(*session_, store);
    const char *titles[] = { "صحيفة الدعوى", "محضر الجلسة الأولى", "Power of attorney" };
    for (int i = 0; i < 3; ++i) {
        Json fields = Json::object();
        fields["case_id"] = "42";
        fields["title"] = titles[i];
        (void)test::runToEnd(
            queue->add(QStringLiteral("file-%1.pdf").arg(i + 1), QByteArray::number(i), fields));
    }
    auto uploads = std::make_shared<std::atomic<int>>(0);
    server_->route("POST", "/api/v1/documents/manual/raw", [uploads](const test::FakeRequest &) {
        FakeReply reply = jsonReply(R"({"error":{"code":"not_found"}})");
        reply.status = ++*uploads == 1 ? 404 : 429;
        return reply;
    });
    test::runToEnd(queue->resume());

    for (const char *language : { "ar", "en" }) {
        ManualRecoveryOptions options;
        options.store = store;
        options.caseId = QStringLiteral("42");
        options.initialName = QStringLiteral("عقد الإيجار.pdf");
        options.initialTitle = QStringLiteral("عقد إيجار المكتب");
        options.initialBytes = QByteArray("%PDF");
        language_ = language;
        auto &dialog = open<ManualRecoveryDialog>(options);
        dialog.resize(680, 900);
        ASSERT_TRUE(processUntil([&] { return !dialog.controller().busy(); }));
        dialog.controller().add(QStringLiteral("Memo of defence.docx"), "docx");
        dialog.controller().add(QStringLiteral("scan.tiff"), "tiff");
        save(dialog, QStringLiteral("manual_recovery_") + QString::fromLatin1(language));
    }
}

} // namespace
} // namespace rarade
