/*
 * Builds the searchable list of judicial principles once, in the page's constructor, and then
 * keeps it current from two signals. Searches and page steps go to the controller; its changed
 * signal runs present(), which reads the whole visible state afresh, while the model's rowsChanged
 * runs rebuildCards(), which replaces the widget holding the cards. Each card is built from one
 * model row and copies what its buttons need, so a later click does not depend on that row still
 * being there. Long passages are shortened by a label that works out its cut again on each resize.
 */
#include "app/library/judicial_principles_page.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/growing_column.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The page's banner: the brand line, the heading and its line on a dark-to-crimson band.
class PrinciplesBanner : public QWidget {
public:
    // The three lines are child labels tinted for the band, while the band itself is drawn in
    // paintEvent() beneath them. The tint is read from the parent's theme once, here; the band's
    // colours are read again at each paint.
    PrinciplesBanner(bool arabic, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("principles-banner"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 20, 24, 20);
        column->setSpacing(4);
        const Theme &theme = Theme::of(parent);
        const QColor onBand = theme.paletteOrDefault().onBrand();
        const auto line = [&](const QString &text, TextRole role, const char *name) {
            QLabel *label = plainLabel(text, this, PlainLabelOptions { .name = name, .role = role });
            tint(label, onBand);
            column->addWidget(label);
        };
        line(QStringLiteral("ZIRORE VAVOZ"), TextRole::labelMedium, "principles-brand");
        line(inlineText(arabic, "مرجعك للمبادئ القضائية", "Your judicial principles reference"),
            TextRole::headlineSmall, "principles-heading");
        line(inlineText(arabic, "ابحث بالموضوع أو نص المبدأ أو رقم الطعن",
                 "Search by subject, principle text or appeal number"),
            TextRole::bodyMedium, "principles-line");
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const DesktopPalette palette = Theme::of(this).paletteOrDefault();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // From the reading start: dark where the eye begins, crimson at the far end.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The gradient runs in widget coordinates, which do not mirror with the layout, so its two
        // ends are swapped by hand. On a band 800 wide, the dark stop sits at x = 0 when reading
        // left to right and at x = 800 when reading right to left.
        QLinearGradient band(rtl ? width() : 0, 0, rtl ? 0 : width(), 0);
        band.setColorAt(0, palette.deep());
        band.setColorAt(1, palette.newsBand());
        painter.setPen(Qt::NoPen);
        painter.setBrush(band);
        painter.drawRoundedRect(rect(), 16, 16);
    }
};

// A passage in at most a few lines at the width it is given, the last cut with an ellipsis; the
// whole passage is one tap away, in the principle's own reader.
class ClampedPassage : public QLabel {
public:
    // The full text is kept apart from the text on show, because each resize must cut from the
    // whole passage: a label that grows wider can then bring back words an earlier, narrower cut
    // had dropped.
    ClampedPassage(QString text, int lines, QWidget *parent)
        : QLabel(parent)
        , full_(std::move(text))
        , lines_(lines)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setText(full_);
        // The height is capped as well as the text, so the passage cannot grow past its line count
        // before the first resize has cut it. With a line spacing of 20 and four lines the cap is
        // 82.
        setMaximumHeight(fontMetrics().lineSpacing() * lines_ + 2);
        alignAtReadingStart(this);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        const QString clamped = clampedTo(contentsRect().width());
        // New text makes the label ask for its layout again, and this already runs inside a
        // resize, so the text is set only when the cut has really changed.
        if (clamped != text()) {
            setText(clamped);
        }
    }

private:
    // Lays the full text out line by line off screen, with the label's own font and direction, and
    // collects what fits in lines_ lines. Text that runs out earlier comes back untouched. The
    // lines are joined without breaks, since the label wraps the result again itself.
    QString clampedTo(int width) const
    {
        // No line can be measured without a width, so the passage stays whole until a real width
        // arrives.
        if (width <= 0) {
            return full_;
        }
        QTextLayout layout(full_, font());
        QTextOption option;
        // A word wider than the line is broken inside the word, so it counts as several lines
        // instead of one overfull line.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(layoutDirection());
        layout.setTextOption(option);
        layout.beginLayout();
        QString shown;
        for (int line = 0; line < lines_; ++line) {
            QTextLine next = layout.createLine();
            // An invalid line means the text ended before the limit was reached, so nothing needs
            // cutting.
            if (!next.isValid()) {
                layout.endLayout();
                return full_;
            }
            next.setLineWidth(width);
            // On the last allowed line the entire remainder is elided, not just what the line
            // holds, because that is what makes the ellipsis appear. With four lines, 300
            // characters and a fourth line covering 180 to 239, 240 is less than 300, so
            // everything from 180 on is shortened to the width.
            if (line == lines_ - 1 && next.textStart() + next.textLength() < full_.size()) {
                shown += fontMetrics().elidedText(full_.mid(next.textStart()), Qt::ElideRight, width);
            } else {
                shown += full_.mid(next.textStart(), next.textLength());
            }
        }
        // Asking for one line beyond the limit tells whether text was left over. A passage that
        // fills its last line exactly yields none, and is returned whole, without an ellipsis.
        const bool more = layout.createLine().isValid();
        layout.endLayout();
        return more || shown.size() < full_.size() ? shown : full_;
    }

    QString full_;
    int lines_;
};

// A small label that does not wrap, so that a wrapping row moves it to the next line as one piece.
QLabel *chip(const QString &text, QWidget *parent, const char *name)
{
    QLabel *label = plainLabel(
        text, parent, PlainLabelOptions { .name = name, .wrap = false, .role = TextRole::labelMedium });
    label->setMargin(4);
    return label;
}

} // namespace

// Builds the widgets from top to bottom, connects them, shows the first state and then starts the
// first search. The order matters: present() touches nearly every member widget, so it may run
// only once they all exist.
JudicialPrinciplesPage::JudicialPrinciplesPage(
    PageContext context, JudicialPrinciplesOptions options, QWidget *parent)
    : QWidget(parent)
    , options_(std::move(options))
{
    setObjectName(QStringLiteral("judicial-principles"));
    // Language and direction are read before the context is moved into the controller. From then
    // on the page asks controller_->context() for its texts, as the parameter no longer holds a
    // usable value.
    const bool arabic = context.isArabic();
    setLayoutDirection(context.direction());
    controller_ = new JudicialPrinciplesController(std::move(context), this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("principles-scroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll_);
    auto *content = new QWidget(scroll_);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(14);
    scroll_->setWidget(content);

    column->addWidget(plainLabel(title(arabic), content,
        PlainLabelOptions { .name = "principles-title", .role = TextRole::headlineMedium }));
    auto *banner = new PrinciplesBanner(arabic, content);
    column->addWidget(banner);

    auto *searchCard = new PlainCard(content);
    searchCard->setObjectName(QStringLiteral("principles-search"));
    auto *searchColumn = new QVBoxLayout(searchCard);
    searchColumn->setContentsMargins(18, 14, 18, 14);
    auto *heading = new QHBoxLayout();
    auto *scales = new QLabel(searchCard);
    const QColor ink = Theme::of(this).scheme.primary;
    scales->setPixmap(glyphIcon(filledIcon("balance"), 24, ink).pixmap(24, 24));
    heading->addWidget(scales);
    heading->addWidget(
        plainLabel(controller_->context().text("المبادئ القانونية", "Zeziv principles"), searchCard,
            PlainLabelOptions { .name = "principles-card-title", .role = TextRole::titleMedium }),
        1);
    searchColumn->addLayout(heading);
    auto *searchRow = new QHBoxLayout();
    field_ = new QLineEdit(searchCard);
    field_->setObjectName(QStringLiteral("principles-query"));
    field_->setPlaceholderText(controller_->context().text(
        "الموضوع، نص المبدأ، رقم الطعن", "Subject, principle text, appeal number"));
    field_->setAccessibleName(field_->placeholderText());
    // Longer input, pasted text included, is cut by the field itself, so a query never exceeds
    // 3000 characters.
    field_->setMaxLength(3000);
    alignAtReadingStart(field_);
    searchRow->addWidget(field_, 1);
    searchButton_ = new QPushButton(
        glyphIcon(filledIcon("search"), 18, ink), controller_->context().text("بحث", "Search"), searchCard);
    searchButton_->setObjectName(QStringLiteral("principles-search-button"));
    searchRow->addWidget(searchButton_);
    searchColumn->addLayout(searchRow);
    column->addWidget(searchCard);

    progress_ = new QProgressBar(content);
    progress_->setObjectName(QStringLiteral("principles-progress"));
    // An equal minimum and maximum turns the bar into a busy indicator without a percentage;
    // present() decides when it is visible.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(6);
    column->addWidget(progress_);
    error_ = errorLine(content, PlainLabelOptions { .name = "principles-error" });
    column->addWidget(error_);
    total_ = plainLabel(
        QString(), content, PlainLabelOptions { .name = "principles-total", .role = TextRole::titleSmall });
    // The font is copied from the label and only its weight changed, so the size given by the text
    // role stays.
    QFont bold = total_->font();
    bold.setBold(true);
    total_->setFont(bold);
    column->addWidget(total_);
    none_ = tintedLabel(controller_->context().text("لا توجد مبادئ مطابقة متاحة لهذا الحساب.",
                            "No matching principles available to this account."),
        Tint::muted, content, PlainLabelOptions { .name = "principles-none" });
    column->addWidget(none_);
    // An empty layout marks the cards' place between the messages and the pager. rebuildCards()
    // adds each new holder here, so replaced cards land in the same spot.
    cardsHolder_ = new QVBoxLayout();
    cardsHolder_->setSpacing(12);
    column->addLayout(cardsHolder_);

    auto *pager = new QHBoxLayout();
    pager->addStretch();
    previous_ = new QPushButton(controller_->context().text("السابق", "Previous"), content);
    previous_->setObjectName(QStringLiteral("principles-previous"));
    range_ = new QLabel(content);
    range_->setObjectName(QStringLiteral("principles-range"));
    // Figures and a dash read the same way in both languages.
    range_->setLayoutDirection(Qt::LeftToRight);
    next_ = new QPushButton(controller_->context().text("التالي", "Next"), content);
    next_->setObjectName(QStringLiteral("principles-next"));
    pager->addWidget(previous_);
    pager->addWidget(range_);
    pager->addWidget(next_);
    pager->addStretch();
    column->addLayout(pager);
    column->addStretch();

    // The button and the Enter key take the same path, each handing over the field's text as it
    // stands at that moment.
    connect(searchButton_, &QPushButton::clicked, this, [this] { controller_->search(field_->text()); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { controller_->search(field_->text()); });
    connect(previous_, &QPushButton::clicked, controller_, &JudicialPrinciplesController::previous);
    connect(next_, &QPushButton::clicked, controller_, &JudicialPrinciplesController::next);
    connect(controller_, &PageController::changed, this, &JudicialPrinciplesPage::present);
    connect(
        &controller_->items(), &RecordListModel::rowsChanged, this, &JudicialPrinciplesPage::rebuildCards);

    // The first present() gives the widgets a defined state before any signal arrives. The empty
    // search comes last, after the connections, so that the changes it causes reach the page.
    present();
    controller_->search(QString());
}

JudicialPrinciplesPage::~JudicialPrinciplesPage() = default;

QString JudicialPrinciplesPage::title(bool arabic)
{
    return inlineText(arabic, "المبادئ القضائية", "Judicial principles");
}

// Copies the controller's state into the widgets and keeps nothing itself, so it can be run at any
// time and any number of times.
void JudicialPrinciplesPage::present()
{
    const JudicialPrinciplesController &state = *controller_;
    const bool arabic = state.context().isArabic();
    searchButton_->setEnabled(state.canSearch());
    progress_->setVisible(state.loading());
    error_->setVisible(state.errorText().has_value());
    error_->setText(state.errorText().value_or(QString()));
    total_->setText(
        QString::number(state.total()) + u' ' + inlineText(arabic, "نتيجة في المكتبة", "library results"));
    // The empty message needs all three conditions: without rows but still loading the progress
    // bar speaks instead, and after a failure the error line does.
    none_->setVisible(state.items().rowCount() == 0 && !state.loading() && !state.errorText());
    previous_->setEnabled(state.canGoBack());
    next_->setEnabled(state.canGoOn());
    range_->setText(state.range());
}

// Runs whenever the model's rows change. The old holder is retired with all its cards and a new
// one is filled, so no card is ever updated in place.
void JudicialPrinciplesPage::rebuildCards()
{
    if (cards_) {
        retire(cards_);
    }
    cards_ = new QWidget(scroll_->widget());
    cards_->setObjectName(QStringLiteral("principles-cards"));
    auto *column = new QVBoxLayout(cards_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    cardsHolder_->addWidget(cards_);
    std::vector<GrowingColumn::Make> makes;
    for (int row = 0; row < controller_->items().rowCount(); ++row) {
        // Each maker keeps the holder it was created for instead of reading cards_ when it runs,
        // so its card goes into the holder whose column is being filled.
        makes.emplace_back([this, row, parent = cards_] { return card(row, parent); });
    }
    // A page holds twenty, fewer than a batch: the column never outlives the cards it fills.
    GrowingColumn::fill(scroll_, column, std::move(makes));
    // The empty message depends on the row count, which has just changed, so the state is shown
    // again here without relying on a changed signal to follow.
    present();
}

// Builds one card from the model row, with the given parent as owner. The row number is used only
// while building and for the object name; the button handlers hold copies.
QWidget *JudicialPrinciplesPage::card(int row, QWidget *parent)
{
    const RecordListModel &items = controller_->items();
    const auto value = [&items, row](const char *name) { return items.value(row, name).toString(); };
    const Theme &theme = Theme::of(this);

    auto *card = new PlainCard(parent);
    card->setObjectName(QStringLiteral("principle-") + QString::number(row));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(8);

    auto *chips = new WrappingRow(8, card);
    auto *circuit = new QWidget(chips);
    auto *circuitRow = new QHBoxLayout(circuit);
    circuitRow->setContentsMargins(0, 0, 0, 0);
    auto *scales = new QLabel(circuit);
    scales->setPixmap(glyphIcon(filledIcon("balance"), 16, theme.scheme.primary).pixmap(16, 16));
    circuitRow->addWidget(scales);
    circuitRow->addWidget(
        chip(text_cut::shown(value("circuit"), text_cut::lineLength), circuit, "principle-circuit"));
    chips->add(circuit);
    chips->add(chip(controller_->context().text("المبدأ", "Principle") + u' '
            + text_cut::shown(value("number"), text_cut::lineLength),
        chips, "principle-number"));
    column->addWidget(chips);

    // Single-line values are shortened to text_cut::lineLength before display, so an overlong
    // field cannot stretch the card; the passage below has its own limit in lines.
    QLabel *heading = plainLabel(text_cut::shown(value("title"), text_cut::lineLength), card,
        PlainLabelOptions { .name = "principle-title", .role = TextRole::titleLarge });
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);

    const QString passage = value("passage");
    // An empty passage adds no label at all, which also spares the card the spacing around an
    // empty line.
    if (!passage.isEmpty()) {
        auto *text = new ClampedPassage(text_cut::shown(passage), 4, card);
        text->setObjectName(QStringLiteral("principle-passage"));
        column->addWidget(text);
    }

    auto *facts = new WrappingRow(16, card);
    // Each entry pairs the two captions with an object name and the record field to read, so a
    // further fact needs only one more line here.
    const struct {
        const char *ar, *en, *name, *value;
    } lines[] = {
        { "الطعن", "Appeal", "principle-appeal", "appeal" },
        { "الجلسة", "Session", "principle-session", "session" },
        { "الصفحة", "Page", "principle-page", "page" },
    };
    for (const auto &line : lines) {
        facts->add(plainLabel(controller_->context().text(line.ar, line.en) + QStringLiteral(": ")
                + text_cut::shown(value(line.value), text_cut::lineLength),
            facts, PlainLabelOptions { .name = line.name, .wrap = false }));
    }
    column->addWidget(facts);
    column->addWidget(plainLabel(text_cut::shown(value("authority"), text_cut::lineLength), card,
        PlainLabelOptions { .name = "principle-authority", .role = TextRole::bodySmall }));
    // Any value that does not convert to true shows the pending text, so a record is called
    // reviewed only when it says so.
    QLabel *review = plainLabel(items.value(row, "reviewed").toBool()
            ? controller_->context().text("تمت المراجعة", "Reviewed")
            : controller_->context().text(
                "بانتظار مطابقة المصدر والمراجعة", "Pending source comparison and review"),
        card, "principle-review");
    tint(review, theme.paletteOrDefault().newsBand());
    column->addWidget(review);

    auto *buttons = new QHBoxLayout();
    auto *read = new QPushButton(glyphIcon(filledIcon("menu_book"), 18, theme.scheme.primary),
        controller_->context().text("قراءة المبدأ", "Read principle"), card);
    read->setObjectName(QStringLiteral("principle-read"));
    auto *source = new QPushButton(glyphIcon(filledIcon("open_in_new"), 18, theme.scheme.primary),
        controller_->context().text("المصدر", "Source"), card);
    source->setObjectName(QStringLiteral("principle-source"));
    buttons->addWidget(read);
    buttons->addWidget(source);
    buttons->addStretch();
    column->addLayout(buttons);

    // The record is captured by value: the model may hold other rows by the time the button is
    // clicked, and the reader must still get the principle this card shows. Without a
    // readPrinciple callback the click does nothing.
    connect(read, &QPushButton::clicked, this, [this, record = items.record(row)] {
        if (options_.readPrinciple) {
            options_.readPrinciple(this, record);
        }
    });
    connect(source, &QPushButton::clicked, this, [this, link = value("source")] { openSource(link); });
    return card;
}

// Opens the link through the controller's run(), whose handler receives a failure. The notice
// appears only while the controller reports the page as shown, so a late failure does not
// interrupt whatever replaced it.
void JudicialPrinciplesPage::openSource(const QString &link)
{
    controller_->run(openPublicLink(link, options_.openLink), [this](const Error &) {
        if (controller_->shown()) {
            controller_->context().notice(
                this, controller_->context().strings()(QStringLiteral("openSourceFailed")));
        }
    });
}

} // namespace rarade

#include "moc_judicial_principles_page.cpp"
