// The header picture's editor as the program registers it: opened by name, as the desktop chrome
// opens it, for the office header unless "office" is false.
#include "app/dashboard/home/home_header_image_edit.h"
#include "app/registry/application_pages.h"
#include "tests/modules/act_form_driving.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Opens the header image editor by its registered name inside a running shell, once for each shape
// its arguments can take, against a fake server with one route per header. The arguments decide
// which header path is read, whether the fit choice is present and what the save button says. The
// picture picker is replaced for the length of the test, and the fixture clears it again before
// the shell's own teardown.
class RegisteredHeaderImage : public test::ShellTest {
protected:
    void TearDown() override
    {
        home_header_image::setImagePicker({});
        test::ShellTest::TearDown();
    }
};

TEST_F(RegisteredHeaderImage, TheEditorOpensByNameForTheHeaderItNames)
{
    registerApplicationPages(pages_);
    QImage image(8, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The bytes are captured by value, so the buffer must have been filled by then; the installed
    // picker outlives the test body's locals and stays until TearDown.
    home_header_image::setImagePicker([png](QWidget *) -> Task<std::vector<PickedFile>> {
        PickedFile file;
        file.name = QStringLiteral("header.png");
        file.bytes = png;
        co_return std::vector<PickedFile> { file };
    });
    server_->route("GET", "/api/v1/office/home-header", jsonReply(R"({"version": 4})"));
    server_->route("GET", "/api/v1/platform/home-header", jsonReply(R"({"version": 2})"));
    MainShell &shell = openShell(700);
    const struct {
        const char *what;
        Json args;
        const char *path;
        bool fitOffered;
    } rows[] = {
        { "office true", Json { { "office", true } }, "/api/v1/office/home-header", false },
        { "office absent: the chrome's office header", Json::object(), "/api/v1/office/home-header", false },
        { "office false: the platform header", Json { { "office", false } }, "/api/v1/platform/home-header",
            true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The banner of the shell's own home reads both headers beside the editor.
        const size_t before = requestsTo(row.path, "GET").size();
        // The push is meant to end when the dialog is popped, so it is launched and left running
        // while the checks below look at the open dialog.
        launch(&shell,
            untilPopped(shell.pushNamed(QStringLiteral("home_header_image.editHomeHeaderImage"), row.args)),
            [](const ApiFailure &) {});
        HomeHeaderImageDialog *dialog = nullptr;
        ASSERT_TRUE(
            processUntil([&] { return (dialog = test::shownWindow<HomeHeaderImageDialog>()) != nullptr; }));
        // Compared with the earlier count, not with a fixed number: the first two rows share the
        // office path, so the second starts with reads already made.
        EXPECT_GT(requestsTo(row.path, "GET").size(), before);
        EXPECT_EQ(dialog->findChild<QComboBox *>(QStringLiteral("home-header-image-fit")) != nullptr,
            row.fitOffered);
        EXPECT_EQ(dialog->findChild<QPushButton *>(QStringLiteral("save"))->text(),
            row.fitOffered ? QStringLiteral("Publish image for everyone") : QStringLiteral("Save image"));
        // The pointer turns null when the dialog is destroyed. Waiting for that keeps the next
        // row's search from finding this row's dialog.
        const QPointer<HomeHeaderImageDialog> closing(dialog);
        dialog->reject();
        ASSERT_TRUE(processUntil([&] { return closing.isNull(); }));
    }
}

} // namespace
} // namespace rarade
