// "Create office" on the owner's "Offices" page as the program wires it: the registration pushed
// under its own title, and the office list read again only after a registration.
#include "app/platform/new_office_registration_page.h"
#include "app/platform/office_directory.h"
#include "app/registry/application_pages.h"
#include "app/ui/page/record_list_model.h"
#include "tests/office/shown_form.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::processUntil;

constexpr char officesPath[] = "/api/v1/platform/offices";

class RegisteredNewOffice : public test::ShellTest {
protected:
    size_t listReads() const { return requestsTo(officesPath, "GET").size(); }

    // "Create office" pressed once the owner module's list is drawn. An answer
    // that lands under a pushed page is read again on return, so the list is drawn first.
    NewOfficeRegistrationPage *openRegistration(MainShell &shell)
    {
        QPushButton *create = nullptr;
        processUntil([&] {
            create = shown<QPushButton>(QStringLiteral("action-newOffice"));
            bool drawn = false;
            for (auto *directory : shell.findChildren<PlatformOfficeDirectory *>()) {
                drawn = drawn || (directory->isVisible() && directory->rows().rowCount() == 1);
            }
            return create && drawn;
        });
        if (!create) {
            return nullptr;
        }
        create->click();
        NewOfficeRegistrationPage *page = nullptr;
        // A page closed before may still wait for its deletion, hidden.
        processUntil([&] {
            page = nullptr;
            for (auto *candidate : shell.findChildren<NewOfficeRegistrationPage *>()) {
                if (candidate->isVisible()) {
                    page = candidate;
                }
            }
            return page != nullptr;
        });
        return page;
    }
};

TEST_F(RegisteredNewOffice, ARegistrationClosesThePageAndRereadsTheListWhileTheBackButtonReadsNothing)
{
    registerApplicationPages(pages_);
    signIn(officeUser(test::permissions("platform.manage"), "PLATFORM_OWNER"));
    server_->route("GET", officesPath,
        test::jsonReply(R"({"items": [{"id": "12", "name": "Al Noor Advocates"}], "total": 1})"));
    server_->route("POST", officesPath, test::jsonReply(R"({"id": "44"})"));
    MainShell &shell = openShell(1280);
    shell.choose(QStringLiteral("owner"));

    NewOfficeRegistrationPage *page = openRegistration(shell);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shown<QLabel>(u"pushed-page-title"_qs)->text(), u"Register a new office");
    QTest::mouseClick(shown<QWidget>(QStringLiteral("pushed-page-back")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return shell.pushedPages() == 0; }));
    test::settleWidgets();
    EXPECT_EQ(listReads(), 1u) << "closed without a registration";

    page = openRegistration(shell);
    ASSERT_NE(page, nullptr);
    page->nameField()->setText(u"Muscat Legal"_qs);
    page->registerButton()->click();
    EditDialog *form = test::shownForm();
    ASSERT_NE(form, nullptr);
    test::saveForm(*form);
    ASSERT_EQ(requestsTo(officesPath, "POST").size(), 1u);
    ASSERT_TRUE(processUntil([&] { return shell.pushedPages() == 0 && listReads() == 2; }));
    test::settleWidgets();
    EXPECT_EQ(listReads(), 2u);
}

} // namespace
} // namespace rarade
