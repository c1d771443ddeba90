// Pictures of the salaries register, the salary editor and both registration dialogs for a person to
// look at, in Arabic and in English, saved as PNG files into the folder named by
// RARADE_SCREENSHOT_DIR. Without that variable the test does nothing. Run it on a real display
// server, for instance: QT_QPA_PLATFORM=xcb xvfb-run administration_tests --gtest_filter='Payroll*'
#include "app/administration/employee_registration.h"
#include "app/administration/employee_salaries.h"
#include "app/administration/salary_editor.h"
#include "app/ui/forms/edit_dialog.h"
#include "tests/administration/payroll_test_support.h"
#include "tests/support/screenshot_test.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// The register's answer in one language: four employees, the last with fewer fields than the
// others.
Json rows(bool arabic)
{
    // Column 0 is Arabic and column 1 English, as picked by the flag in the loop.
    const char *names[][2]
        = { { "سالم بن خلفان الحارثي", "Salim Al-Harthy" }, { "عائشة البلوشية", "Aisha Al-Balushi" },
              { "خالد الرواحي", "Khalid Al-Rawahi" }, { "مريم الكندية", "Maryam Al-Kindi" } };
    Json items = Json::array();
    for (int i = 0; i < 4; ++i) {
        Json row = test::salaryRow(i, names[i][arabic ? 0 : 1]);
        // The allowances from salaryRow have English names, so they are replaced for the Arabic
        // picture. The amounts stay as they were, because the gross must still add up: 300.000 +
        // 50.500 + 20.000 = 370.500.
        if (arabic) {
            row["allowances"] = Json::array({ Json { { "name", "سكن" }, { "amount", "50.500" } },
                Json { { "name", "نقل" }, { "amount", "20.000" } } });
        }
        // The last row loses its basic salary and allowances but keeps its totals, so the picture
        // also shows how the register draws a row without them.
        if (i == 3) {
            row.erase("basic_salary");
            row.erase("allowances");
        }
        items.push_back(std::move(row));
    }
    return Json { { "items", std::move(items) }, { "total", 4 } };
}

class PayrollScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the sign-in.
        if (IsSkipped()) {
            return;
        }
        signIn(officeUser(Json::array({ "finance.read", "finance.write", "hr.read", "hr.write" })));
    }
};

TEST_F(PayrollScreenshots, RegisterEditorAndRegistration)
{
    for (const char *language : { "ar", "en" }) {
        // The language is set before any page of this round is opened, as the pages take their
        // texts from it.
        language_ = language;
        const bool arabic = language == std::string_view("ar");
        const QString suffix = QLatin1Char('-') + QLatin1String(language);
        closePage();
        server_->route("GET", "/api/v1/finance/employee-salaries", jsonReply(rows(arabic)));
        // The save is made to fail, which keeps the editor open with its error for the picture.
        server_->route("POST",
            "/api/v1/finance/employee-salaries/" + QByteArray::fromStdString(test::employeeId(0)),
            jsonReply(R"({"error": {"code": "internal"}})", 500));
        auto &page = open<EmployeeSalaries>();
        page.window()->resize(1100, 560);
        ASSERT_TRUE(
            processUntil([&] { return page.controller().state().status == PageController::Status::loaded; }));
        save(*page.window(), QStringLiteral("salaries-register") + suffix);

        // The row's button carries the employee id in its object name, so the first row is found
        // without relying on its place.
        page.findChild<QToolButton *>(QString::fromStdString("editSalary-" + test::employeeId(0)))->click();
        SalaryEditor *editor = test::shownWindow<SalaryEditor>();
        ASSERT_TRUE(editor);
        test::typeInto(editor->deductionField(), QStringLiteral("12.250"));
        editor->saveButton()->click();
        ASSERT_TRUE(processUntil([&] { return editor->controller().error().has_value(); }));
        save(*editor, QStringLiteral("salary-editor") + suffix);
        editor->reject();

        auto &host = open<test::PayrollHost>();
        PageController controller(context());
        controller.setHost(&host);
        // The lambda captures nothing and takes the host and context as parameters. A coroutine
        // keeps its parameters in its own frame, while captures would be lost with the temporary
        // lambda at the first suspension.
        controller.run(
            [](QWidget *parent, PageContext context) -> Task<> {
                const bool registered = co_await registerStaff(parent, std::move(context));
                (void)registered;
            }(&host, context()),
            [](const ApiFailure &) {});
        EmployeeRegistrationDialog *registration = test::shownWindow<EmployeeRegistrationDialog>();
        ASSERT_TRUE(registration);
        using Field = EmployeeRegistrationController::Field;
        test::typeInto(registration->field(Field::name),
            arabic ? QString::fromUtf8("مريم بنت علي الكندية") : QStringLiteral("Maryam Al-Kindi"));
        test::typeInto(registration->field(Field::jobTitle),
            arabic ? QString::fromUtf8("باحثة قانونية") : QStringLiteral("Legal researcher"));
        test::typeInto(registration->field(Field::basic), QStringLiteral("650.500"));
        // The button adds an empty allowance row at the end, so back() is the new row: its name
        // first, its amount second.
        registration->addButton()->click();
        test::typeInto(registration->allowanceFields().back().first,
            arabic ? QString::fromUtf8("سكن") : QStringLiteral("Housing"));
        test::typeInto(registration->allowanceFields().back().second, QStringLiteral("150"));
        test::typeInto(registration->field(Field::percent), QStringLiteral("2.5"));
        registration->controller().setDate(true, QDate(1994, 3, 7));
        // The second date is still missing, so this submit does not get to the review and the two
        // pictures show the form as it answers an incomplete entry.
        registration->submitButton()->click();
        save(*registration, QStringLiteral("employee-registration-top") + suffix);
        QScrollBar *bar = registration->findChild<QScrollArea *>()->verticalScrollBar();
        bar->setValue(bar->maximum());
        save(*registration, QStringLiteral("employee-registration") + suffix);
        // With the date given, the same button now leads on to the review dialog.
        registration->controller().setDate(false, QDate(2026, 1, 4));
        registration->submitButton()->click();
        EditDialog *review = test::shownWindow<EditDialog>();
        ASSERT_TRUE(review);
        save(*review, QStringLiteral("employee-review") + suffix);
        review->reject();
        // The condition never holds, so this simply runs the loop for 50 ms. The rejected review
        // can then finish its work before the controller, a local of this round, is destroyed.
        processUntil([] { return false; }, std::chrono::milliseconds(50));
    }
}

} // namespace
} // namespace rarade
