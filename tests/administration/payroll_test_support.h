#pragma once

#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <vector>

// What the payroll tests share: the signed-in finance and HR user, salary rows as the server sends
// them, typing as a user types, and the dialogs shown over the page.
namespace rarade::test {

// Employee ids are UUIDs, as the office's journalled salary path expects them.
inline std::string employeeId(int n)
{
    return QStringLiteral("7c1e4a90-2b3d-4f5e-8a6b-%1").arg(n, 12, 10, QLatin1Char('0')).toStdString();
}

inline Json salaryRow(int n, const char *name = "Salim Al-Harthy")
{
    return Json { { "employee_id", employeeId(n) }, { "name", name }, { "basic_salary", "300.000" },
        { "allowances",
            Json::array({ Json { { "name", "Housing" }, { "amount", "50.500" } },
                Json { { "name", "Transport" }, { "amount", "20.000" } } }) },
        { "gross", "370.500" }, { "deduction", "0.000" }, { "total", "370.500" }, { "revision", 7 } };
}

// Replaces the field's text as typed keys would, so that textEdited fires.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // One key event per character with its text: Arabic digits have no key of their own.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

// The shown top-level window of this type, waiting for it to appear.
template<class W> W *shownWindow()
{
    W *shown = nullptr;
    processUntil([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<W *>(widget); window && window->isVisible()) {
                shown = window;
            }
        }
        return shown != nullptr;
    });
    return shown;
}

template<class W> bool showing()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<W *>(widget) && widget->isVisible()) {
            return true;
        }
    }
    return false;
}

inline QString keyOf(const FakeRequest &request)
{
    return QString::fromLatin1(request.header("Idempotency-Key").value_or(QByteArray()));
}

inline bool isRequestKey(const QString &key)
{
    return QRegularExpression(QStringLiteral("^[0-9a-f]{48}$")).match(key).hasMatch();
}

inline Json bodyOf(const FakeRequest &request)
{
    return Json::parse(request.body.constBegin(), request.body.constEnd());
}

// A bare page for the dialogs to open over.
class PayrollHost : public QWidget {
public:
    explicit PayrollHost(const PageContext &) { resize(400, 300); }
};

class PayrollTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        signIn(officeUser(Json::array({ "finance.read", "finance.write", "hr.read", "hr.write" })));
    }
};

} // namespace rarade::test
