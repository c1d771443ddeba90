// Both design-preview switches, with the registry's pages: the owner's shell of the sample office
// under the corner ribbon, right to left.
#include "app/core/app_host.h"
#include "app/net/session/app_session.h"
#include "app/registry/application_pages.h"
#include "app/shell/preview_ribbon.h"
#include "app/shell/program_entry.h"
#include "tests/support/page_test.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

namespace rarade {
namespace {

using test::processUntil;

// Starts the program once for each preview switch and checks the signed-in sample owner, the
// ribbon's text and place, and the right-to-left shell. Each round builds its own host and window,
// runs the program to the end of its start-up, then waits for the shell to become visible. The
// window is destroyed at the end of a round so that the next switch starts afresh.
TEST(RegisteredDesignPreview, BothSwitchesShowTheOwnersShellUnderTheRibbon)
{
    for (const char *argument : { "--preview-whatsapp-design", "--preview-home-design" }) {
        SCOPED_TRACE(argument);
        AppHost host;
        auto window = std::make_unique<QWidget>();
        window->resize(1200, 800);
        window->show();
        // The host holds a plain pointer; the window stays owned by this loop and must outlive the
        // checks.
        host.window = window.get();
        host.arguments = { QLatin1String(argument) };
        host.firstPageShown = [] {};
        // A start-up failure is reported with its own text under the traced switch, not just as an
        // absent session further down.
        host.startupFailed = [](const QString &text) { ADD_FAILURE() << text.toStdString(); };
        auto *program = new Program(host, applicationPages());
        test::runToEnd(program->run());
        ASSERT_TRUE(program->session());
        EXPECT_EQ(program->session()->userId(), u"reference-preview"_qs);
        EXPECT_EQ(program->session()->role(), u"OFFICE_OWNER"_qs);
        auto *ribbon = window->findChild<PreviewRibbon *>();
        ASSERT_TRUE(ribbon);
        EXPECT_EQ(ribbon->text(), u"معاينة · بيانات تجريبية"_qs);
        // The shell may appear after run() has finished, so it is looked up again on each pass.
        ASSERT_TRUE(processUntil([&] {
            QWidget *shell = window->findChild<QWidget *>(u"main-shell"_qs);
            return shell && shell->isVisible();
        }));
        EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);
        // The top end of a right-to-left window is its left corner, over the shell.
        const QWidget *band = ribbon->findChild<QWidget *>(u"preview-ribbon"_qs);
        ASSERT_TRUE(band);
        EXPECT_TRUE(band->isVisible());
        EXPECT_EQ(band->geometry().topLeft(), QPoint(0, 0));
        // The band lies over the shell, so mouse events have to pass through it to the controls
        // beneath.
        EXPECT_TRUE(band->testAttribute(Qt::WA_TransparentForMouseEvents));
        window.reset();
        // Deletions queued by the window's end are carried out now, so that they do not run into
        // the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace rarade
