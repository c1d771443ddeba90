#pragma once

#include "app/calculators/debt_workspace.h"
#include "app/calculators/pages/debt_calculator_view.h"
#include "app/calculators/pages/debt_controls.h"
#include "app/core/errors.h"
#include "app/ui/page/page_context.h"
#include "tests/calculators/debt_workspace_fixture.h"
#include "tests/calculators/scripted_fetcher.h"
#include "tests/support/page_test.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The debt calculator as the hub holds it (its rules and workspace, the view with its controller), with a
// link opener and a report row the test watches.
namespace rarade::test {

// The desktop's link handler as the test sees it: what it was given, and whether it started.
struct FakeLinkOpener {
    QList<QUrl> opened;
    bool starts = true;

    LinkOpener opener()
    {
        return [this](const QUrl &link) {
            opened.append(link);
            return starts;
        };
    }
};

struct DebtPageSetup {
    RuleFetcher fetcher;
    FakeLinkOpener *opener = nullptr;
    CalculatorReportBuilder *reportBuilder = nullptr;
};

class DebtPage : public QWidget {
public:
    DebtPage(const PageContext &context, DebtPageSetup setup)
        : rules(std::move(setup.fetcher))
        , workspace(rules)
    {
        workspace.loadExamples(debtExamples());
        DebtCalculatorViewOptions options;
        if (setup.opener) {
            options.linkOpener = setup.opener->opener();
        }
        if (CalculatorReportBuilder *builder = setup.reportBuilder) {
            options.reportActions = [builder](CalculatorReportBuilder made) {
                *builder = std::move(made);
                auto *row = new QPushButton(QStringLiteral("report"));
                row->setObjectName(QStringLiteral("calculator-print"));
                return row;
            };
        }
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new DebtCalculatorView(context, workspace, std::move(options), this);
        layout->addWidget(view);
    }
    ~DebtPage() override { delete view; }

    DebtRuleController rules;
    DebtWorkspace workspace;
    DebtCalculatorView *view = nullptr;
};

// A shown text as written, without the marks that keep its dates left to right.
inline QString shownText(QString text)
{
    text.remove(QChar(0x2066));
    text.remove(QChar(0x2069));
    return text;
}

class DebtPageTest : public PageTest {
protected:
    void SetUp() override
    {
        language_ = "ar";
        PageTest::SetUp();
    }

    DebtPage &openPage(DebtPageSetup setup = {})
    {
        page_ = &open<DebtPage>(std::move(setup));
        page_->window()->resize(1280, 900);
        // Typing tests watch the focus, which only an active window has.
        page_->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(page_->window()));
        return *page_;
    }
    DebtWorkspace &ws() { return page_->workspace; }

    QLineEdit *input(const QString &key) const
    {
        return page_->findChild<QLineEdit *>(page_->workspace.inputName(key));
    }
    QComboBox *combo(const QString &key) const
    {
        return page_->findChild<QComboBox *>(page_->workspace.inputName(key));
    }
    QPushButton *button(const QString &text) const
    {
        for (QPushButton *found : page_->findChildren<QPushButton *>()) {
            if (found->text() == text || found->toolTip() == text) {
                return found;
            }
        }
        return nullptr;
    }
    QPushButton *keyed(const char *key) const { return page_->findChild<QPushButton *>(QLatin1String(key)); }
    // The texts of every label shown, in tree order.
    QStringList labels() const
    {
        QStringList texts;
        for (QLabel *label : page_->findChildren<QLabel *>()) {
            if (label->isVisibleTo(page_) && !label->text().isEmpty()) {
                texts.append(shownText(label->text()));
            }
        }
        return texts;
    }
    // The text of the note of this name, or "<none>".
    QString noteText(const char *name) const
    {
        const QWidget *note = page_->findChild<QWidget *>(QLatin1String(name));
        const QLabel *text = note ? note->findChild<QLabel *>() : nullptr;
        return text ? shownText(text->text()) : QStringLiteral("<none>");
    }
    QString label(const char *name) const
    {
        const QLabel *found = page_->findChild<QLabel *>(QLatin1String(name));
        return found ? shownText(found->text()) : QStringLiteral("<none>");
    }

    // Types into the input the way a user does: it keeps focus and its cursor.
    void type(QLineEdit *edit, const QString &text)
    {
        ASSERT_TRUE(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    void type(const QString &key, const QString &text) { type(input(key), text); }

    // Picks the entry of code from the open list, as a user does; the entry shown may be picked
    // again.
    void choose(QComboBox *box, const QString &code)
    {
        ASSERT_TRUE(box);
        const int index = box->findData(code);
        ASSERT_GE(index, 0) << code.toStdString();
        box->showPopup();
        QAbstractItemView *list = box->view();
        list->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(list, Qt::Key_Return);
    }
    void choose(const QString &key, const QString &code) { choose(combo(key), code); }
    void click(QPushButton *found)
    {
        ASSERT_TRUE(found);
        ASSERT_TRUE(found->isEnabled()) << found->text().toStdString();
        found->click();
    }
    void click(const QString &text) { click(button(text)); }

    DebtPage *page_ = nullptr;
};

inline QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace rarade::test
