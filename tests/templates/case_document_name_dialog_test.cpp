/*
 * Drives the name dialog with real clicks and key strokes and checks what its coroutine yields: a
 * trimmed name, or an empty optional when the user backs out. The fixture starts the coroutine
 * without awaiting it, so a test can act while the question is still open and then poll a shared
 * record for the answer. The dialog and its parts are found by object name among the visible
 * top-level widgets, so a test has to open the dialog through the fixture first.
 */
#include "app/templates/case_document_name_dialog.h"
#include "tests/support/page_test.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace rarade::test {
namespace {

using templates::askCaseDocumentName;

// An open question and a cancelled one both leave name empty; done tells them apart.
struct Asked {
    bool done = false;
    std::optional<QString> name;
};

// Both parameters are taken by value, so the coroutine owns the task and shares the record even
// after ask has returned.
QCoro::Task<> keepAnswer(Task<std::optional<QString>> task, std::shared_ptr<Asked> out)
{
    auto name = co_await std::move(task);
    out->name = std::move(name);
    out->done = true;
}

class CaseDocumentNameTest : public PageTest {
protected:
    // A dialog a test left open would be found by the next.
    void TearDown() override
    {
        // Deleting a dialog takes it out of the top-level widgets, so the loop ends once no
        // visible one is left.
        while (QDialog *left = dialog()) {
            delete left;
        }
        PageTest::TearDown();
    }
    // Opens the dialog and waits until it is shown.
    std::shared_ptr<Asked> ask(const QString &suggested, bool arabic = false)
    {
        auto asked = std::make_shared<Asked>();
        (void)keepAnswer(askCaseDocumentName(context(), arabic, suggested), asked);
        // EXPECT, because the ASSERT macros need a function that returns void; the tests check the
        // widgets themselves.
        EXPECT_TRUE(processUntil([this] { return dialog() != nullptr; }));
        return asked;
    }
    QDialog *dialog() const
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // A closed dialog that still awaits deletion is hidden, so it counts as gone.
            if (widget->objectName() == u"case-document-name" && widget->isVisible()) {
                return qobject_cast<QDialog *>(widget);
            }
        }
        return nullptr;
    }
    template<class T> T *part(const char *name) const
    {
        return dialog() ? dialog()->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    QLineEdit *field() const { return part<QLineEdit>("case-document-name-field"); }
    void confirm() const
    {
        QTest::mouseClick(part<QPushButton>("case-document-name-confirm"), Qt::LeftButton);
    }
};

TEST_F(CaseDocumentNameTest, TakesTheTrimmedNameAndNothingBlank)
{
    auto asked = ask(QStringLiteral("   "));
    ASSERT_TRUE(field());
    EXPECT_EQ(field()->text(), QStringLiteral("   "));
    confirm();
    // The predicate is never true: this just runs the event loop for 20 ms, giving an unwanted
    // answer time to arrive.
    processUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_FALSE(asked->done);
    ASSERT_TRUE(dialog()) << "a blank name leaves the dialog open";

    field()->setText(QStringLiteral("  Lease  "));
    confirm();
    ASSERT_TRUE(processUntil([&] { return asked->done; }));
    EXPECT_EQ(asked->name, QStringLiteral("Lease"));
}

TEST_F(CaseDocumentNameTest, FocusesTheFieldAndCountsUpTo160)
{
    // With 159 characters present, the typed b makes 160 and the c is refused.
    auto asked = ask(QString(159, u'a'));
    ASSERT_TRUE(field());
    EXPECT_EQ(dialog()->focusWidget(), field());
    QLabel *count = part<QLabel>("case-document-name-count");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text(), QStringLiteral("159/160"));
    // Moves the cursor to the end without selecting, so the typing appends.
    field()->end(false);
    QTest::keyClicks(field(), QStringLiteral("bc"));
    EXPECT_EQ(field()->text(), QString(159, u'a') + u'b') << "a 161st character cannot be typed";
    EXPECT_EQ(count->text(), QStringLiteral("160/160"));
}

TEST_F(CaseDocumentNameTest, EnterConfirmsNothingAndEscapeGivesNothing)
{
    auto asked = ask(QStringLiteral("Lease"));
    ASSERT_TRUE(field());
    // Return and the keypad's Enter are separate keys in Qt, and QDialog lets either press a
    // default button.
    QTest::keyClick(field(), Qt::Key_Return);
    QTest::keyClick(field(), Qt::Key_Enter);
    processUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_FALSE(asked->done);
    ASSERT_TRUE(dialog());
    QTest::keyClick(field(), Qt::Key_Escape);
    ASSERT_TRUE(processUntil([&] { return asked->done; }));
    EXPECT_FALSE(asked->name.has_value());
}

TEST_F(CaseDocumentNameTest, CancelAndTheWindowsCloseGiveNothing)
{
    auto cancelled = ask(QStringLiteral("Lease"));
    QTest::mouseClick(part<QPushButton>("case-document-name-cancel"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return cancelled->done; }));
    EXPECT_FALSE(cancelled->name.has_value());
    // Otherwise the next ask could find the old dialog and return before the new one is shown.
    ASSERT_TRUE(processUntil([this] { return dialog() == nullptr; }));

    auto closed = ask(QStringLiteral("Lease"));
    dialog()->close();
    ASSERT_TRUE(processUntil([&] { return closed->done; }));
    EXPECT_FALSE(closed->name.has_value());
}

TEST_F(CaseDocumentNameTest, ArabicLaysOutRightToLeft)
{
    auto asked = ask(QStringLiteral("عقد إيجار"), true);
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("اسم المستند في القضية"));
    EXPECT_EQ(part<QPushButton>("case-document-name-confirm")->text(), QStringLiteral("نسخ وفتح Word"));
    EXPECT_EQ(part<QPushButton>("case-document-name-cancel")->text(), QStringLiteral("إلغاء"));
    EXPECT_TRUE(laidOutRightToLeft(dialog()));
    EXPECT_TRUE(firstColumnOnTheRight(
        part<QPushButton>("case-document-name-cancel"), part<QPushButton>("case-document-name-confirm")));
    dialog()->reject();
    ASSERT_TRUE(processUntil([&] { return asked->done; }));
}

} // namespace
} // namespace rarade::test
