#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace rarade {

// The one pager of the kit: previous, "page / pages" (or the page alone), an optional count, next.
// The numbers read "1 / 2" in both languages: in a right-to-left line the plain text would come out
// as "2 / 1", so the numbers keep their own left-to-right order while the row follows the page.
class Pager : public QWidget {
    Q_OBJECT

public:
    Pager(const QString &previousText, const QString &nextText, QWidget *parent = nullptr);

    // pages none: the page number alone.
    void setPage(int page, std::optional<int> pages);
    // A count after the numbers, such as "· 21 نتيجة"; empty for none.
    void setCount(const QString &count);
    void setAllowed(bool previous, bool next);
    void setTexts(const QString &previousText, const QString &nextText);

    // What a reader sees: "1 / 2 · 21 نتيجة".
    QString text() const;
    QPushButton *previousButton() const { return previous_; }
    QPushButton *nextButton() const { return next_; }
    QLabel *pageLabel() const { return pageLabel_; }

signals:
    void previousClicked();
    void nextClicked();

private:
    QPushButton *previous_;
    QLabel *pageLabel_;
    QLabel *count_;
    QPushButton *next_;
};

} // namespace rarade
