// The demo office's shell as the program registers and draws it, in a phone-wide window:
// no destination's page scrolls sideways, in either language.
#include "app/library/publisher_posters.h"
#include "app/modules/module_page.h"
#include "app/registry/application_pages.h"
#include "app/shell/navigation_table.h"
#include "app/ui/kit/registers.h"
#include "tests/shell/program_look.h"
#include "tests/shell/shell_test.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScrollBar>

namespace rarade {
namespace {

using test::processUntil;

class NarrowShellTest : public test::ShellTest {
protected:
    // The scroll areas of the page shown that can be scrolled sideways, with how far.
    std::string sidewaysScrolling() const
    {
        QStringList found;
        for (QAbstractScrollArea *area : shell_->page()->findChildren<QAbstractScrollArea *>()) {
            const int range = area->horizontalScrollBar()->maximum();
            // The publisher posters are a strip, and a reference table (the employees') a table with
            // a minimum width, that scroll sideways within themselves.
            const auto *table = qobject_cast<ReferenceTable *>(area->parentWidget());
            if (area->isVisibleTo(window_.get()) && range > 0
                && !qobject_cast<library::PublisherPosters *>(area)
                && !(table && table->scroller() == area)) {
                found << QStringLiteral("%1 '%2' by %3")
                             .arg(QLatin1String(area->metaObject()->className()), area->objectName())
                             .arg(range);
            }
        }
        return found.join(QStringLiteral("; ")).toStdString();
    }
};

TEST_F(NarrowShellTest, NoDemoDestinationScrollsSidewaysAtPhoneWidths)
{
    const test::ProgramLook look;
    // The owner's destinations, and the visitor's, which differ.
    for (const bool owner : { true, false }) {
        for (const char *language : { "en", "ar" }) {
            for (const int width : { 400, 420 }) {
                SCOPED_TRACE(
                    std::string(owner ? "owner " : "visitor ") + language + " " + std::to_string(width));
                registerApplicationPages(pages_);
                openDemo(owner);
                language_ = language;
                MainShell &shell = openShell(width);
                ASSERT_FALSE(shell.wideLayout());
                QStringList keys = shell.visibleKeys();
                keys << QStringLiteral("mobileServices");
                for (const QString &key : keys) {
                    shell.choose(key);
                    settle();
                    ASSERT_TRUE(processUntil([&] {
                        auto *page = shown<ModulePage>(QStringLiteral("ModulePage"));
                        return shell.page() && (!page || !page->state().loading());
                    })) << key.toStdString();
                    settle();
                    // The office administration row opens its first child.
                    if (key == u"officeAdministration"_qs) {
                        EXPECT_TRUE(nav::officeAdministrationChildren().contains(shell.selection().key));
                    } else {
                        EXPECT_EQ(shell.selection().key, key);
                    }
                    EXPECT_EQ(sidewaysScrolling(), "") << key.toStdString();
                }
                window_.reset();
            }
        }
    }
}

} // namespace
} // namespace rarade
