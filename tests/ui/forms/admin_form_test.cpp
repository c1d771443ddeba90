// The small admin form: which fields are one line or four and how long they may be, trimmed values
// (secrets too) with empty fields kept, Cancel, and the Arabic layout.
#include "app/ui/forms/admin_form.h"

#include "tests/support/page_test.h"
#include "tests/ui/forms/forms_test_support.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::runToEnd;
using test::whenShown;

// Finds a button by object name, not by its text, so the same name works in both languages.
QPushButton *button(QWidget &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QString::fromLatin1(name));
}

// Being secret wins over the key: "notes" is a four-line field when open, but one masked line with
// the shorter limit when secret.
TEST(AdminForm, FieldsAreOneLineOrFourWithTheirLimits)
{
    struct Case {
        const char *key;
        bool secret;
        bool fourLines;
        int limit;
    };
    const Case cases[] = {
        { "notes", true, false, 2048 },
        { "password", true, false, 2048 },
        { "notes", false, true, 3000 },
        { "body", false, true, 3000 },
        { "subject", false, false, 3000 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.secret ? " secret" : ""));
        const QString key = QString::fromLatin1(c.key);
        AdminFormDialog dialog(
            QStringLiteral("Mailbox"), { { key, QStringLiteral("Label"), c.secret, {} } }, false);
        QWidget *editor = dialog.editor(key);
        ASSERT_TRUE(editor);
        if (c.fourLines) {
            auto *edit = qobject_cast<QPlainTextEdit *>(editor);
            ASSERT_TRUE(edit);
            // QPlainTextEdit has no maximum length of its own, so the limit is tested by going
            // over it: 3010 characters go in and 3000 must remain.
            edit->setPlainText(QString(c.limit + 10, QLatin1Char('a')));
            EXPECT_EQ(edit->toPlainText().size(), c.limit);
            // The height is measured in the editor's own line spacing, so the check holds for
            // whatever font is in use.
            EXPECT_GE(edit->height(), 4 * edit->fontMetrics().lineSpacing());
        } else {
            auto *edit = qobject_cast<QLineEdit *>(editor);
            ASSERT_TRUE(edit);
            EXPECT_EQ(edit->maxLength(), c.limit);
            EXPECT_EQ(edit->echoMode(), c.secret ? QLineEdit::Password : QLineEdit::Normal);
        }
    }
}

// Values are trimmed at both ends, passwords included, and this also applies to an initial value
// the user never touched: "  x  " comes back as "x".
TEST(AdminForm, ContinueGivesEveryKeyTrimmedAndCancelGivesNone)
{
    const std::vector<AdminField> fields = {
        { QStringLiteral("host"), QStringLiteral("Host"), false, QStringLiteral("  x  ") },
        { QStringLiteral("password"), QStringLiteral("Password"), true, {} },
        { QStringLiteral("notes"), QStringLiteral("Notes"), false, {} },
    };
    // This has to be registered before the form is run, because runToEnd returns only when the
    // form has ended, and it is this callback that ends it.
    whenShown<AdminFormDialog>([](AdminFormDialog &dialog) {
        QTest::keyClicks(
            static_cast<QLineEdit *>(dialog.editor(QStringLiteral("password"))), QStringLiteral(" s3 "));
        static_cast<QPlainTextEdit *>(dialog.editor(QStringLiteral("notes")))
            ->setPlainText(QStringLiteral("\tline\n"));
        QTest::mouseClick(button(dialog, "continue"), Qt::LeftButton);
    });
    const auto values = runToEnd(adminForm(nullptr, QStringLiteral("Mailbox"), fields, false));
    ASSERT_TRUE(values);
    const url::QueryItems expected = {
        { QStringLiteral("host"), QStringLiteral("x") },
        { QStringLiteral("password"), QStringLiteral("s3") },
        { QStringLiteral("notes"), QStringLiteral("line") },
    };
    EXPECT_EQ(*values, expected);

    // The typed "y" makes sure Cancel drops real input. The result holds no value at all, which a
    // caller can tell from a form continued with empty fields.
    whenShown<AdminFormDialog>([](AdminFormDialog &dialog) {
        QTest::keyClicks(
            static_cast<QLineEdit *>(dialog.editor(QStringLiteral("host"))), QStringLiteral("y"));
        QTest::mouseClick(button(dialog, "cancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(runToEnd(adminForm(nullptr, QStringLiteral("Mailbox"), fields, false)));
}

TEST(AdminForm, ArabicLaysOutRightToLeft)
{
    AdminFormDialog dialog(QStringLiteral("البريد"),
        { { QStringLiteral("host"), QStringLiteral("الخادم"), false, {} },
            { QStringLiteral("port"), QStringLiteral("المنفذ"), false, {} } },
        true);
    // Widgets get their final positions when the dialog is shown, and the right-to-left check
    // compares positions.
    dialog.show();
    EXPECT_EQ(button(dialog, "continue")->text(), QStringLiteral("متابعة"));
    EXPECT_TRUE(test::laidOutRightToLeft(&dialog));
}

} // namespace
} // namespace rarade
