// The host that keeps the library offstage, on its own: which child it keeps, which it lets go,
// and what drops the kept one.
#include "app/library/library_panel_activity.h"
#include "app/registry/retained_library_panel.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

#include <memory>

namespace rarade {
namespace {

// The defaults describe a wide window of an account that may open the library. A test changes one
// argument at a time, so a different outcome can be traced to it.
Json argsOf(const char *key, bool retain = true, bool enabled = true, const char *identity = "s|o|7|ar")
{
    return Json { { "key", key }, { "library_identity", identity }, { "library_enabled", enabled },
        { "retain", retain } };
}

void deliverDeletions()
{
    // deleteLater() posts an event that waits for an event loop, and these tests run none between
    // two presents. Sending the deferred deletions by hand, for all objects, lets the guarded
    // pointers show what was let go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class RetainedLibraryPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<QWidget>();
        panel_ = new RetainedLibraryPanel(window_.get());
        window_->resize(400, 300);
        window_->show();
    }
    QLabel *page(const char *name)
    {
        // Made without a parent: present() hands it to the panel, which from then on keeps it or
        // deletes it.
        auto *label = new QLabel(QLatin1String(name));
        label->setObjectName(QLatin1String(name));
        return label;
    }
    // Asks about visibility up to the window, so a page inside a hidden layer counts as not shown.
    // A guarded pointer whose page is gone arrives as null and reads as not shown too.
    bool shown(const QWidget *widget) const { return widget && widget->isVisibleTo(window_.get()); }

    std::unique_ptr<QWidget> window_;
    // Owned by window_ as its child, so it is not deleted here.
    RetainedLibraryPanel *panel_;
};

TEST_F(RetainedLibraryPanelTest, TheLibraryStaysHiddenUnderOtherPagesWhichGoWhenTheNextComes)
{
    QPointer<QLabel> library = page("library");
    panel_->present(library, argsOf("zeziv"));
    EXPECT_TRUE(shown(library));
    EXPECT_TRUE(LibraryPanelActivity::of(library));

    QPointer<QLabel> cases = page("cases");
    panel_->present(cases, argsOf("cases"));
    QPointer<QLabel> dashboard = page("dashboard");
    panel_->present(dashboard, argsOf("dashboard"));
    deliverDeletions();
    EXPECT_FALSE(cases);
    ASSERT_TRUE(library);
    EXPECT_FALSE(shown(library));
    EXPECT_FALSE(LibraryPanelActivity::of(library));
    EXPECT_TRUE(shown(dashboard));
    // Of the pages presented so far the library alone can be asked back; for the key of an
    // ordinary page there is nothing kept.
    EXPECT_EQ(panel_->kept(argsOf("cases")), nullptr);

    ASSERT_EQ(panel_->kept(argsOf("zeziv")), library);
    panel_->present(library, argsOf("zeziv"));
    deliverDeletions();
    EXPECT_FALSE(dashboard);
    EXPECT_TRUE(shown(library));
    EXPECT_TRUE(LibraryPanelActivity::of(library));
}

TEST_F(RetainedLibraryPanelTest, AnotherIdentityOrLosingThePermissionOrTheWideWindowDropsTheLibrary)
{
    // Each row differs in one argument from those the library was kept under: the identity, the
    // permission or the wide window.
    const struct {
        const char *name;
        Json next;
    } changes[] = {
        { "identity", argsOf("cases", true, true, "s|o|7|ar|1") },
        { "permission", argsOf("cases", true, false) },
        { "narrow", argsOf("cases", false) },
    };
    for (const auto &row : changes) {
        SCOPED_TRACE(row.name);
        QPointer<QLabel> library = page("library");
        panel_->present(library, argsOf("zeziv"));
        panel_->present(page("cases"), argsOf("cases"));
        // Asks for the library under the changed arguments while it is still alive offstage: it
        // must not be handed back even before the next present() lets it go.
        Json back = row.next;
        back["key"] = "zeziv";
        EXPECT_EQ(panel_->kept(back), nullptr);
        panel_->present(page("other"), row.next);
        deliverDeletions();
        EXPECT_FALSE(library);
        EXPECT_FALSE(panel_->retained());
    }
}

TEST_F(RetainedLibraryPanelTest, WithoutThePermissionAWideWindowShowsNothingForTheLibrary)
{
    // With retain set the library's place stays empty when the permission is missing. Without it
    // the page is shown like any other, and in neither case is it retained.
    const struct {
        bool retain;
        bool shown;
    } rows[] = { { true, false }, { false, true } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.retain);
        QPointer<QLabel> library = page("library");
        panel_->present(library, argsOf("zeziv", row.retain, false));
        EXPECT_EQ(shown(library), row.shown);
        EXPECT_FALSE(panel_->retained());
    }
}

} // namespace
} // namespace rarade
