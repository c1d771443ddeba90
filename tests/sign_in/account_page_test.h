#pragma once

#include "tests/support/page_test.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <ostream>

// Failed comparisons of texts print the texts themselves rather than their bytes.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace rarade::test {

// The fixture of the account pages' tests: the page opened last and its controls by name, driven as
// a user drives them.
template<class Page> class AccountPageTest : public PageTest {
protected:
    template<class W = QWidget> W *find(const char *name) const
    {
        return page_->template findChild<W *>(QString::fromLatin1(name));
    }
    QString text(const char *name) const { return find<QLabel>(name)->text(); }
    QString field(const char *name) const { return find<QLineEdit>(name)->text(); }
    bool shown(const char *name) const { return find(name)->isVisibleTo(page_); }
    void type(const char *name, const QString &text)
    {
        auto *edit = find<QLineEdit>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void click(const char *button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    bool idle() const { return !page_->controller().busy(); }
    // Clicks the button and waits until the action it started has ended.
    void press(const char *button)
    {
        click(button);
        ASSERT_TRUE(processUntil([&] { return idle(); }));
    }

    Page *page_ = nullptr;
};

} // namespace rarade::test
