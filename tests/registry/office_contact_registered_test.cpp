// The office's contact page as the program registers it: the shell's account menu and the settings
// hub's entry both push it under its own title, and the public demo office fills it in both faces.
#include "app/registry/application_pages.h"
#include "app/support_desk/office_contact_page.h"
#include "tests/shell/shell_test.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>

namespace rarade {
namespace {

using test::processUntil;

// Runs four cases, two languages by two callers, each with a demo session and a shell of its own.
// Whichever way the page is reached, it must be the only pushed page, carry the title in the
// chosen language and show the same contact data. The pages are registered once and serve all four
// shells.
class RegisteredOfficeContact : public test::ShellTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before anything is added to its pages.
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
    }
    OfficeContactPage *contactPage() const
    {
        // Null until the page is shown, so it can serve as a wait condition.
        return shown<OfficeContactPage>(QStringLiteral("OfficeContactPage"));
    }
};

TEST_F(RegisteredOfficeContact, BothCallersPushTheFilledPageUnderItsTitleInBothFaces)
{
    const struct {
        const char *language;
        bool fromHub;
        // Used twice: as the pushed page's title and, on the hub route, as the accessible name
        // that finds the entry.
        const char *title;
    } cases[] = {
        { "en", false, "Office contact details" },
        { "en", true, "Office contact details" },
        { "ar", false, "بيانات التواصل مع المكتب" },
        { "ar", true, "بيانات التواصل مع المكتب" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.fromHub ? " hub" : " menu"));
        // Set before the shell opens, so that the shell is built in this language.
        language_ = c.language;
        openDemo(true);
        // The narrow layout has the account menu of the shell's own frame.
        MainShell &shell = openShell(700);
        if (c.fromHub) {
            shell.guardedChoose(QStringLiteral("settings"));
            QAbstractButton *entry = nullptr;
            ASSERT_TRUE(processUntil([&] {
                for (QAbstractButton *button :
                    window_->findChildren<QAbstractButton *>(QStringLiteral("settingsEntry"))) {
                    // The hub's entries share one object name, so the accessible name tells them
                    // apart. The titles include Arabic in UTF-8, hence fromUtf8.
                    if (button->accessibleName() == QString::fromUtf8(c.title)
                        && button->isVisibleTo(window_.get())) {
                        entry = button;
                    }
                }
                return entry != nullptr;
            }));
            entry->click();
        } else {
            auto *contact = find<QAction>(QStringLiteral("account-menu-contact"));
            ASSERT_TRUE(contact);
            // Triggered directly, so the menu itself need not be opened.
            contact->trigger();
        }
        ASSERT_TRUE(processUntil([&] { return shell.pushedPages() == 1 && contactPage(); }));
        OfficeContactPage *page = contactPage();
        // The page appears before its data, and the fields can be compared only once loading ends.
        ASSERT_TRUE(processUntil([&] { return !page->controller().loading(); }));
        settle();
        EXPECT_EQ(shown<QLabel>(QStringLiteral("pushed-page-title"))->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(page->field(OfficeContactController::phone)->text(), QStringLiteral("+968 2412 3456"));
        EXPECT_EQ(page->field(OfficeContactController::email)->text(),
            QStringLiteral("contact@demo-office.invalid"));
        EXPECT_EQ(page->field(OfficeContactController::whatsapp)->text(), QStringLiteral("+968 9123 4567"));
        EXPECT_EQ(page->controller().version(), 1);
        EXPECT_FALSE(page->controller().error());
        // Arabic must mirror the page, English must not.
        EXPECT_EQ(
            page->layoutDirection(), QLatin1String(c.language) == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
        // The window goes before the next case opens another. shell_ is then cleared, since it
        // would otherwise point at a shell destroyed with its window.
        window_.reset();
        shell_ = nullptr;
    }
}

} // namespace
} // namespace rarade
