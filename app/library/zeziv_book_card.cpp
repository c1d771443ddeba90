/*
 * Shows one book as a bordered card with a cover, four lines of text and a button that hands the
 * book's entry to a callback. The cover controller, a child of the card, holds the entry and the
 * fields read from it. setEntry() gives it a new entry and fills the labels at once, while the
 * cover is drawn by refresh(), then and again whenever the controller reports a change.
 */
#include "app/library/zeziv_book_card.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade::library {

ZezivBookCard::ZezivBookCard(const PageContext &context, Json entry, ReadAction onRead, QWidget *parent)
    : QWidget(parent)
    , covers_(new BookCoverController(context, this))
    , arabic_(context.isArabic())
    , onRead_(std::move(onRead))
{
    setObjectName(QStringLiteral("book-card"));
    setMaximumSize(300, 390);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);
    cover_ = new QLabel(this);
    cover_->setObjectName(QStringLiteral("book-cover"));
    cover_->setAlignment(Qt::AlignCenter);
    cover_->setMinimumHeight(150);
    layout->addWidget(cover_, 1);
    const auto line = [this, layout](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        // Plain text, so that markup in a book's title or byline is shown as typed and not
        // interpreted.
        label->setTextFormat(Qt::PlainText);
        alignAtReadingStart(label);
        layout->addWidget(label);
        return label;
    };
    title_ = line("book-title");
    title_->setWordWrap(true);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    // Room for three lines, measured after the bold font is set because the line height comes from
    // it. With a spacing of 20 the limit is 64.
    title_->setMaximumHeight(title_->fontMetrics().lineSpacing() * 3 + 4);
    byline_ = line("book-byline");
    details_ = line("book-details");
    auto *note = line("book-note");
    note->setText(inlineText(
        arabic_, "مرجع للبحث — راجع التشريع العُماني النافذ", "Reference — verify current Omani law"));
    QFont small = note->font();
    small.setPixelSize(11);
    note->setFont(small);
    auto *read = new QPushButton(inlineText(arabic_, "قراءة وتنزيل PDF", "Read and download PDF"), this);
    read->setObjectName(QStringLiteral("book-read"));
    read->setIcon(glyphIcon(filledIcon("picture_as_pdf"), 18, palette().color(QPalette::ButtonText)));
    connect(read, &QPushButton::clicked, this, [this] {
        if (onRead_) {
            // The entry is read at the click, so after setEntry() the button hands over the new
            // book.
            onRead_(covers_->entry());
        }
    });
    layout->addWidget(read);
    // Connected before the first setEntry(), so that no change of the cover is missed; the labels
    // must exist by then too.
    connect(covers_, &PageController::changed, this, [this] { refresh(); });
    setEntry(std::move(entry));
}

QString ZezivBookCard::detailsLine() const
{
    return covers_->book().details;
}

void ZezivBookCard::setEntry(Json entry)
{
    // The lines are read first; the cover follows on the controller's changed().
    covers_->show(std::move(entry));
    const BookCoverController::Book &book = covers_->book();
    title_->setText(text_cut::shown(book.title, text_cut::lineLength));
    text_cut::keepFull(title_, book.title, text_cut::lineLength);
    // Cut twice: first to a number of characters, then to 270 pixels, which fits the 276 left
    // inside the 300 wide card after its margins of 12.
    byline_->setText(byline_->fontMetrics().elidedText(
        text_cut::shown(book.byline, text_cut::lineLength), Qt::ElideRight, 270));
    details_->setText(book.details);
    refresh();
}

void ZezivBookCard::paintEvent(QPaintEvent *)
{
    const Theme &theme = Theme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme.scheme.outlineVariant, 1));
    painter.setBrush(theme.scheme.surface);
    // The half pixel puts the middle of the 1 pixel pen on pixel centres, which keeps the straight
    // edges sharp.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

void ZezivBookCard::refresh()
{
    const QImage &cover = covers_->cover();
    // A null cover gives the book icon in its place.
    if (cover.isNull()) {
        cover_->setPixmap(
            glyphIcon(filledIcon("menu_book"), 96, Theme::of(this).scheme.onSurfaceVariant).pixmap(96, 96));
    } else {
        // Fits the cover inside 260 by 190 without distorting it: 400 by 800 becomes 95 by 190.
        // Smaller covers are enlarged by the same rule.
        cover_->setPixmap(
            QPixmap::fromImage(cover.scaled(260, 190, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
}

} // namespace rarade::library

#include "moc_zeziv_book_card.cpp"
