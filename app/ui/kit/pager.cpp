/*
 * Lays out a centred row of two text buttons with a page number and a count between them, and
 * passes button clicks on as the pager's own signals. It keeps no page state: what a click changes
 * is left to the owner, which shows the outcome through setPage, setCount and setAllowed. The
 * label texts are the only record of what is shown, and text() reads them back.
 */
#include "app/ui/kit/pager.h"

#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace rarade {

Pager::Pager(const QString &previousText, const QString &nextText, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pager"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 0);
    row->addStretch();
    previous_ = new QPushButton(previousText, this);
    previous_->setObjectName(QStringLiteral("previous"));
    next_ = new QPushButton(nextText, this);
    next_->setObjectName(QStringLiteral("next"));
    setButtonVariant(previous_, "text");
    setButtonVariant(next_, "text");
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    pageLabel_->setTextFormat(Qt::PlainText);
    // Digits and the slash alone carry no direction: held left to right, "1 / 2" stays page 1 of 2.
    pageLabel_->setLayoutDirection(Qt::LeftToRight);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("pageCount"));
    count_->setTextFormat(Qt::PlainText);
    // The count starts empty, so it starts hidden; setCount keeps the two in step.
    count_->hide();
    row->addWidget(previous_);
    row->addWidget(pageLabel_);
    row->addWidget(count_);
    row->addWidget(next_);
    row->addStretch();
    connect(previous_, &QPushButton::clicked, this, &Pager::previousClicked);
    connect(next_, &QPushButton::clicked, this, &Pager::nextClicked);
}

void Pager::setPage(int page, std::optional<int> pages)
{
    // Page 2 with 5 pages reads "2 / 5"; without a page total it reads "2".
    pageLabel_->setText(pages ? QStringLiteral("%1 / %2").arg(page).arg(*pages) : QString::number(page));
}

void Pager::setCount(const QString &count)
{
    count_->setText(count);
    count_->setVisible(!count.isEmpty());
}

void Pager::setAllowed(bool previous, bool next)
{
    previous_->setEnabled(previous);
    next_->setEnabled(next);
}

void Pager::setTexts(const QString &previousText, const QString &nextText)
{
    previous_->setText(previousText);
    next_->setText(nextText);
}

QString Pager::text() const
{
    // Goes by the count's text rather than its visibility, so the answer is the same while the
    // pager itself is hidden.
    return count_->text().isEmpty() ? pageLabel_->text()
                                    : pageLabel_->text() + QLatin1Char(' ') + count_->text();
}

} // namespace rarade

#include "moc_pager.cpp"
