// The salary editor and the employee registration dialog, each with 50 allowances: the time from
// one keystroke in an allowance amount to the painted gross line (median, min and max of 21).
// Runs offscreen unless QT_QPA_PLATFORM says otherwise. Run by hand: salary_typing_benchmark.
#include <nlohmann/json.hpp>

#include "app/administration/employee_registration.h"
#include "app/administration/salary_editor.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"
#include "bench/widget_benchmark.h"
#include "tests/support/recording_navigator.h"
#include "tests/support/signed_in_session.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rarade {
namespace {

constexpr int kRuns = 21;

struct Figures {
    double median, min, max;
};

Figures figuresOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2], times.front(), times.back() };
}

// Milliseconds from a keystroke in `amount` until `line` has been painted again.
Figures typed(QLineEdit *amount, QLabel *line)
{
    bench::PaintCounter paints;
    line->installEventFilter(&paints);
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QCoreApplication::processEvents();
        const int before = paints.paints;
        QElapsedTimer timer;
        timer.start();
        // A removal, then the digit back: every keystroke changes the gross, the amount stays valid.
        QTest::keyClick(amount, run % 2 ? Qt::Key_0 : Qt::Key_Backspace);
        // A line outside the scrolled view would never be painted; the caller brings it in.
        while (paints.paints == before && timer.elapsed() < 5000) {
            QCoreApplication::processEvents();
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    line->removeEventFilter(&paints);
    return figuresOf(std::move(times));
}

// Scrolls the form so that both the amount typed into and the gross line are in view, as a user
// sees them when typing the last allowance.
void showTogether(QLineEdit *amount, QLabel *line)
{
    // New cards are shown and laid out over a few turns of the loop.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    for (QWidget *up = line->parentWidget(); up; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
            scroll->ensureWidgetVisible(line);
            scroll->ensureWidgetVisible(amount);
            break;
        }
    }
    QCoreApplication::processEvents();
}

void print(const char *what, const Figures &f)
{
    std::printf(
        "  %s: median %.2f ms (min %.2f, max %.2f, %d keystrokes)\n", what, f.median, f.min, f.max, kRuns);
}

int run()
{
    registerApplicationFonts();
    const Theme theme = withOfficeDepth(Theme::plain(DesktopPalette {}));
    Theme::setApplication(theme);
    test::FakeOfficeServer server;
    ManualTime time;
    test::RecordingNavigator navigator;
    auto session = test::signedInSession(server, test::startedVault(server), test::userPrincipal(7), time);
    std::printf("a keystroke in an allowance amount to the painted gross line, 50 allowances:\n");
    for (const char *language : { "ar", "en" }) {
        const PageContext context(
            *session, Strings(QString::fromLatin1(language)), navigator, { .clock = &time, .timers = &time });
        Json allowances = Json::array();
        for (int i = 0; i < SalaryEditorController::maxAllowances; ++i) {
            allowances.push_back(Json { { "name", "Allowance " + std::to_string(i) }, { "amount", "10" } });
        }
        SalaryEditor editor(context,
            Json { { "employee_id", "7c1e4a90-2b3d-4f5e-8a6b-000000000001" }, { "name", "Salim Al-Harthy" },
                { "basic_salary", "300.000" }, { "allowances", std::move(allowances) }, { "revision", 1 } });
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor)) {
            return 1;
        }
        QLineEdit *editorAmount = editor.allowanceFields().back().second;
        editorAmount->setFocus();
        editorAmount->end(false);
        showTogether(editorAmount, editor.grossLabel());
        const Figures inEditor = typed(editorAmount, editor.grossLabel());

        EmployeeRegistrationDialog registration(context);
        registration.show();
        if (!QTest::qWaitForWindowExposed(&registration)) {
            return 1;
        }
        for (int i = 0; i < EmployeeRegistrationController::maxAllowances; ++i) {
            registration.addButton()->click();
        }
        QCoreApplication::processEvents();
        QLineEdit *registrationAmount = registration.allowanceFields().back().second;
        registrationAmount->setText(QStringLiteral("10"));
        Q_EMIT registrationAmount->textEdited(registrationAmount->text());
        registrationAmount->setFocus();
        registrationAmount->end(false);
        showTogether(registrationAmount, registration.grossLabel());
        const Figures inRegistration = typed(registrationAmount, registration.grossLabel());
        std::printf(" %s\n", language);
        print("salary editor", inEditor);
        print("registration dialog", inRegistration);
    }
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runWidgetBenchmark(argc, argv, [] { return rarade::run(); });
}
