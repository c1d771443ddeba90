/*
 * Builds the directory page: a country filter, buttons to add and refresh, a search field, an
 * error line and a scrolling list of cards. The page keeps no entries of its own; its controls
 * call the controller, and it redraws from the controller's state. changed() updates the error
 * line and the add button, while a change of rows rebuilds the cards. The signals are connected
 * before the first refresh, so its result reaches the page.
 */
#include "app/library/zeziv_source_directory_page.h"

#include "app/library/card_refill.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The country names read in Arabic in both languages; only "all" follows the language.
QString countryLabel(const QString &key, bool arabic)
{
    static const std::pair<const char *, const char16_t *> names[] = {
        { "OM", u"عُمان" },
        { "SA", u"السعودية" },
        { "AE", u"الإمارات" },
        { "QA", u"قطر" },
        { "BH", u"البحرين" },
        { "KW", u"الكويت" },
    };
    for (const auto &[code, name] : names) {
        if (key == QLatin1String(code)) {
            return QString::fromUtf16(name);
        }
    }
    // Reached by "all", and by any other key that the table does not hold.
    return inlineText(arabic, "كل الدول", "All countries");
}

} // namespace

ZezivSourceDirectoryPage::ZezivSourceDirectoryPage(
    const PageContext &context, SourceDirectoryOptions options, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("source-directory"));
    setLayoutDirection(context.direction());
    const bool arabic = context.isArabic();
    // A child of the page, so it is deleted with the page.
    controller_ = new ZezivSourceDirectoryController(context, std::move(options), this);
    const Theme &theme = Theme::of(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    column->addWidget(plainLabel(context.text("دليل المصادر القانونية — عُمان ثم الخليج",
                                     "Zeziv source directory — Oman, then the Gulf"),
        this, PlainLabelOptions { .name = "source-directory-title", .role = TextRole::titleLarge }));
    column->addWidget(tintedLabel(
        context.text(
            "روابط مرجعية موثقة؛ لا تعني مزامنة المحتوى أو منحه ترخيصًا. المكتبة الخاصة قبل الإطلاق منفصلة عن "
            "هذا "
            "الدليل.",
            "Reviewed reference links; no automatic content synchronization or license is implied. The "
            "private prelaunch library is separate."),
        Tint::muted, this, PlainLabelOptions { .name = "source-directory-notice" }));

    auto *controls = new WrappingRow(8, this);
    country_ = new QComboBox(controls);
    country_->setObjectName(QStringLiteral("source-directory-country"));
    for (const QString &key : ZezivSourceDirectoryController::countries()) {
        // The key travels as the item's data and the label is for reading only, so the filter
        // works the same in both languages. The first item, "all", becomes current, which matches
        // the filter the controller starts with.
        country_->addItem(countryLabel(key, arabic), key);
    }
    controls->add(country_);
    add_ = new QPushButton(glyphIcon(filledIcon("library_add"), 18, theme.scheme.onPrimary),
        context.text("إضافة مصدر يدويًا", "Add source manually"), controls);
    add_->setObjectName(QStringLiteral("source-directory-add"));
    setButtonVariant(add_, "filled");
    controls->add(add_);
    auto *refresh
        = new QPushButton(glyphIcon(filledIcon("refresh"), 20, theme.scheme.primary), QString(), controls);
    refresh->setObjectName(QStringLiteral("source-directory-refresh"));
    // The button has an icon and no text, so its name is given here for screen readers and reused
    // as the tooltip.
    refresh->setAccessibleName(context.text("تحديث", "Refresh"));
    refresh->setToolTip(refresh->accessibleName());
    controls->add(refresh);
    column->addWidget(controls);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("source-directory-search"));
    search_->setPlaceholderText(
        context.text("ابحث عن وزارة أو جهة أو مصدر", "Search a ministry, organization or source"));
    // A placeholder disappears once text is typed, so the same words are also set as the field's
    // accessible name.
    search_->setAccessibleName(search_->placeholderText());
    search_->addAction(
        glyphIcon(filledIcon("search"), 18, theme.scheme.onSurfaceVariant), QLineEdit::LeadingPosition);
    alignAtReadingStart(search_);
    column->addWidget(search_);
    error_ = errorLine(this, PlainLabelOptions { .name = "source-directory-error" });
    column->addWidget(error_);
    list_ = scrollArea(this, ScrollingOptions { .name = "source-directory-list", .sideways = false });
    auto *content = new QWidget(list_);
    cards_ = new QVBoxLayout(content);
    cards_->setContentsMargins(0, 0, 0, 0);
    // The stretch takes up spare height, so that a few cards stay together at the top instead of
    // spreading over the list.
    cards_->addStretch();
    list_->setWidget(content);
    column->addWidget(list_, 1);

    // Connected after the items are added; filling the box changes its current index too, and that
    // must not count as a choice by the user.
    connect(country_, &QComboBox::currentIndexChanged, this,
        [this] { controller_->setCountryFilter(country_->currentData().toString()); });
    // -1 is outside the list, which edit() takes as a request for a new entry.
    connect(add_, &QPushButton::clicked, controller_, [this] { controller_->edit(-1); });
    connect(refresh, &QPushButton::clicked, controller_, &ZezivSourceDirectoryController::refresh);
    connect(search_, &QLineEdit::textChanged, controller_, &ZezivSourceDirectoryController::setSearchText);
    connect(controller_, &PageController::changed, this, &ZezivSourceDirectoryPage::present);
    connect(&controller_->references(), &RecordListModel::rowsChanged, this,
        &ZezivSourceDirectoryPage::rebuildCards);
    // Puts the page in its starting state before any answer: canManage() begins as false, so the
    // add button is hidden until the server grants it.
    present();
    controller_->refresh();
}

ZezivSourceDirectoryPage::~ZezivSourceDirectoryPage() = default;

void ZezivSourceDirectoryPage::present()
{
    const ZezivSourceDirectoryController &state = *controller_;
    add_->setVisible(state.canManage());
    // The error line is hidden when there is no error, so it takes no room in the column.
    error_->setVisible(state.errorText().has_value());
    error_->setText(state.errorText().value_or(QString()));
}

void ZezivSourceDirectoryPage::rebuildCards()
{
    // The cards are made from the rows the model holds now, after country and search have been
    // applied; card() is called with a row of that filtered list.
    refillCards(list_, cards_, cardsBox_, "source-directory-cards", controller_->references().rowCount(),
        [this](int row, QWidget *parent) { return card(row, parent); });
    // The answer that brought new rows may also have changed the right to edit, so the add button
    // is brought up to date here as well.
    present();
}

// Copies what it shows out of the model at the time it is built; a card does not follow later
// changes but is replaced by rebuildCards(). Whether it has an edit button is settled here too.
QWidget *ZezivSourceDirectoryPage::card(int row, QWidget *parent)
{
    const RecordListModel &shown = controller_->references();
    const QColor ink = Theme::of(this).scheme.primary;
    auto *card = new PlainCard(parent);
    // Numbered by position, such as "source-0" for the first card shown, so the same entry can
    // have another name under another filter.
    card->setObjectName(QStringLiteral("source-") + QString::number(row));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    QLabel *name = plainLabel(shown.value(row, "name").toString(), card,
        PlainLabelOptions { .name = "source-name", .role = TextRole::titleMedium });
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    column->addWidget(name);
    column->addWidget(tintedLabel(shown.value(row, "facts").toString(), Tint::muted, card,
        PlainLabelOptions { .name = "source-facts", .role = TextRole::bodySmall }));
    column->addWidget(plainLabel(shown.value(row, "notes").toString(), card, "source-notes"));
    auto *buttons = new WrappingRow(8, card);
    // Captures by reference, which is fine because it is used only while this card is being built;
    // the click handlers below capture by value since they run later.
    const auto button = [&](const char *icon, const QString &text, const char *objectName) {
        auto *b = new QPushButton(glyphIcon(filledIcon(icon), 18, ink), text, buttons);
        b->setObjectName(QString::fromLatin1(objectName));
        buttons->add(b);
        return b;
    };
    QPushButton *visit
        = button("open_in_new", controller_->context().text("زيارة المصدر", "Visit source"), "source-visit");
    // The address is copied into the handler, so a click opens the link this card was built with,
    // whatever the model holds by then.
    connect(visit, &QPushButton::clicked, controller_,
        [this, address = shown.value(row, "url").toString()] { controller_->open(address); });
    const QString contact = shown.value(row, "contact").toString();
    // The contact address is optional, and an entry without one gets no contact button. The visit
    // button is there in either case.
    if (!contact.isEmpty()) {
        QPushButton *link = button("email",
            controller_->context().text("التواصل بشأن الربط", "Contact for integration"), "source-contact");
        connect(link, &QPushButton::clicked, controller_, [this, contact] { controller_->open(contact); });
    }
    if (controller_->canManage()) {
        QPushButton *edit
            = button("edit", controller_->context().text("تعديل المصدر", "Edit source"), "source-edit");
        // Holds the row number and not the entry, so it is right only as long as the card matches
        // the model. That is why a change of rows has to rebuild the cards: after a filter moves
        // an entry from row 3 to row 0, an old card would open the form for another one.
        connect(edit, &QPushButton::clicked, controller_, [this, row] { controller_->edit(row); });
    }
    column->addWidget(buttons);
    return card;
}

} // namespace rarade

#include "moc_zeziv_source_directory_page.cpp"
