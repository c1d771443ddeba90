/*
 * Opens a question over a host widget and checks its direction, its texts and the answer its task
 * gives. Each case builds a fresh host in its own language, finds the dialog and its buttons by
 * the object names passed in, then answers by mouse, by Escape or by destroying the host. Only the
 * confirm button gives true. The dialog must be found and shown before it is answered, and the
 * task is run to its end only after that.
 */
#include "app/ui/kit/ask_dialog.h"
#include "tests/support/page_test.h"
#include "tests/support/run_to_end.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace rarade;

using AskDialogTest = test::PageTest;

TEST_F(AskDialogTest, TheQuestionOpensInThePagesDirectionAndAnswersWithTheButtonChosen)
{
    enum class Answer { confirm, cancel, escape, hostGoes };
    struct Case {
        const char *name;
        const char *language;
        Answer answer;
        bool expected;
        Qt::LayoutDirection direction;
    };
    const Case cases[] = {
        { "confirm in Arabic", "ar", Answer::confirm, true, Qt::RightToLeft },
        { "cancel in Arabic", "ar", Answer::cancel, false, Qt::RightToLeft },
        { "confirm in English", "en", Answer::confirm, true, Qt::LeftToRight },
        { "cancel in English", "en", Answer::cancel, false, Qt::LeftToRight },
        { "Escape goes back", "en", Answer::escape, false, Qt::LeftToRight },
        { "a host that goes takes its question", "ar", Answer::hostGoes, false, Qt::RightToLeft },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        language_ = c.language;
        auto host = std::make_unique<QWidget>();
        host->show();
        // The task is kept in a variable while the dialog is open, since its result comes only
        // after the answer below.
        Task<bool> answer = askQuestion(host.get(), context(),
            {
                .name = "removeQuestion",
                .title = QStringLiteral("Remove the copy?"),
                .text = QStringLiteral("It cannot be brought back."),
                .confirm = QStringLiteral("Remove"),
                .cancel = QStringLiteral("Keep"),
                .confirmName = "remove",
                .cancelName = "keep",
                .textName = "removeText",
                .heading = TextStyle { .weight = 700 },
            });
        // A QPointer turns null when the dialog is deleted, which the last check of the loop waits
        // for. A plain pointer would be left dangling.
        QPointer<QDialog> dialog = host->findChild<QDialog *>(QStringLiteral("removeQuestion"));
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(test::processUntil([&] { return dialog->isVisible(); }));
        EXPECT_EQ(dialog->layoutDirection(), c.direction);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Remove the copy?"));
        auto *text = dialog->findChild<QLabel *>(QStringLiteral("removeText"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), QStringLiteral("It cannot be brought back."));
        auto *remove = dialog->findChild<QPushButton *>(QStringLiteral("remove"));
        auto *keep = dialog->findChild<QPushButton *>(QStringLiteral("keep"));
        ASSERT_NE(remove, nullptr);
        ASSERT_NE(keep, nullptr);
        EXPECT_EQ(remove->text(), QStringLiteral("Remove"));
        EXPECT_EQ(keep->text(), QStringLiteral("Keep"));
        switch (c.answer) {
        case Answer::confirm:
            QTest::mouseClick(remove, Qt::LeftButton);
            break;
        case Answer::cancel:
            QTest::mouseClick(keep, Qt::LeftButton);
            break;
        case Answer::escape:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case Answer::hostGoes:
            // Destroying the host destroys its child dialog too, so `remove` and `keep` must not
            // be used after the switch. The task still has to finish, with false, and not wait for
            // a button that no longer exists.
            host.reset();
            break;
        }
        EXPECT_EQ(test::runToEnd(std::move(answer)), c.expected);
        // The dialog goes once answered.
        EXPECT_TRUE(test::processUntil([&] { return dialog.isNull(); }));
    }
}
