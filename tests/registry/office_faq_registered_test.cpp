// The questions and answers as the program registers them: the demo owner's "faq" row shows them
// in the shell's language, reading nothing from the office.
#include "app/registry/application_pages.h"
#include "app/support_desk/support_faq.h"
#include "tests/shell/shell_test.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>

namespace rarade {
namespace {

using test::processUntil;

class OfficeFaqRegisteredTest : public test::ShellTest { };

TEST_F(OfficeFaqRegisteredTest, TheDemoOwnersFaqRowShowsTheQuestionsInTheShellsLanguage)
{
    for (const char *language : { "ar", "en" }) {
        SCOPED_TRACE(language);
        registerApplicationPages(pages_);
        openDemo(true);
        language_ = language;
        MainShell &shell = openShell();
        shell.choose(QStringLiteral("faq"));
        OfficeFaqPage *page = nullptr;
        ASSERT_TRUE(
            processUntil([&] { return (page = shown<OfficeFaqPage>(QStringLiteral("OfficeFaqPage"))); }));
        EXPECT_EQ(page->shownResults().size(), 96u);
        EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("title"))->text(),
            QString::fromUtf8(*language == 'a' ? "الأسئلة الشائعة" : "Frequently asked questions"));
        window_.reset();
    }
}

} // namespace
} // namespace rarade
