/*
 * Builds the office terminology page: language choice, search, message, progress bar and a paged
 * list of label cards, each with an edit button and, for customized labels, a reset button. The
 * widgets hold no state of their own beyond what is being typed; user actions go to the
 * controller, and its changed() and labelsInstalled() signals lead to rebuild(), which draws
 * everything again from the controller. edit() opens a dialog whose accepted text goes to
 * saveLabel().
 */
#include "app/ui/office_terminology_page.h"

#include "app/ui/paged_list.h"

#include "app/ui/office_terminology_controller.h"
#include "app/ui/ui_style.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

OfficeTerminologyPage::OfficeTerminologyPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , strings_(context.strings())
    , controller_(new OfficeTerminologyController(context, this))
{
    setLayoutDirection(strings_.isArabic() ? Qt::RightToLeft : Qt::LeftToRight);
    auto *layout = new QVBoxLayout(this);

    auto *title = new QLabel(pick("مصطلحات المكتب", "Office terminology"), this);
    title->setObjectName(QStringLiteral("title"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);
    layout->addWidget(new QLabel(pick("تخصيص المسميات المعروضة دون تغيير الصلاحيات أو البيانات القانونية.",
                                     "Customize displayed labels, never permissions or legal records."),
        this));

    language_ = new QComboBox(this);
    language_->setObjectName(QStringLiteral("language"));
    language_->addItem(QString::fromUtf8("العربية"), QStringLiteral("ar"));
    language_->addItem(QStringLiteral("English"), QStringLiteral("en"));
    layout->addWidget(language_, 0, Qt::AlignLeading);
    // activated comes only from the user's choice, not from setCurrentIndex(), so rebuild() can
    // set the box without starting another load.
    connect(language_, &QComboBox::activated, this,
        [this](int index) { controller_->chooseLanguage(language_->itemData(index).toString()); });

    auto *searchRow = new QHBoxLayout;
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("search"));
    search_->setPlaceholderText(pick("ابحث عن مصطلح", "Search a label"));
    search_->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::LeadingPosition);
    auto *go = new QToolButton(this);
    go->setObjectName(QStringLiteral("go"));
    // The arrow points the way the text runs: left on an Arabic page.
    go->setArrowType(strings_.isArabic() ? Qt::LeftArrow : Qt::RightArrow);
    searchRow->addWidget(search_);
    searchRow->addWidget(go);
    layout->addLayout(searchRow);
    connect(search_, &QLineEdit::returnPressed, this, [this] { controller_->search(search_->text()); });
    connect(go, &QToolButton::clicked, this, [this] { controller_->search(search_->text()); });

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    // Messages may hold text from elsewhere; as plain text, characters such as < are shown and not
    // read as markup.
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setStyleSheet(ui::errorMessageStyle());
    layout->addWidget(message_);

    progress_ = new QProgressBar(this);
    // An equal minimum and maximum of 0 makes Qt show a moving bar with no percentage, since the
    // length of a load is not known.
    progress_->setRange(0, 0);
    progress_->setMaximumHeight(4);
    progress_->setTextVisible(false);
    layout->addWidget(progress_);

    const ui::PagedList list = ui::addPagedList(
        layout, this, strings_.call(QStringLiteral("previous")), strings_.call(QStringLiteral("next")));
    rows_ = list.rows;
    previous_ = list.previous;
    pageLabel_ = list.pageLabel;
    next_ = list.next;
    connect(previous_, &QPushButton::clicked, controller_, &OfficeTerminologyController::previousPage);
    connect(next_, &QPushButton::clicked, controller_, &OfficeTerminologyController::nextPage);

    // Connected before open() below, so the page sees the first changed() of that load.
    connect(controller_, &OfficeTerminologyController::changed, this, &OfficeTerminologyPage::rebuild);
    connect(
        controller_, &OfficeTerminologyController::labelsInstalled, this, &OfficeTerminologyPage::rebuild);
    // Draws the empty state first. rebuild() uses the widgets made above without checking them, so
    // it must not run before they all exist.
    rebuild();
    controller_->open();
}

QString OfficeTerminologyPage::pick(const char *arabic, const char *english) const
{
    // The literals are UTF-8 and are decoded as such. Only these two languages have a text here;
    // the shared words come from strings_.
    return QString::fromUtf8(strings_.isArabic() ? arabic : english);
}

// Replaces all cards instead of updating them, so enabled states, labels and versions always match
// the controller. The search box is left alone, to keep what the user is typing.
void OfficeTerminologyPage::rebuild()
{
    const bool busy = controller_->busy();
    language_->setEnabled(!busy);
    // Follows the controller, not the box, so a choice that the controller refused while busy is
    // turned back.
    language_->setCurrentIndex(controller_->language() == QLatin1String("en") ? 1 : 0);
    message_->setVisible(controller_->message().has_value());
    message_->setText(controller_->message().value_or(QString()));
    progress_->setVisible(controller_->loading());

    // The last item of the layout is not a card and stays; new cards go in before it.
    while (rows_->count() > 1) {
        // The button that started this rebuild may be among them: let it finish its signal first.
        QLayoutItem *item = rows_->takeAt(0);
        if (QWidget *widget = item->widget()) {
            widget->hide();
            // Taken out of the page at once, because deleteLater() removes the card only when
            // control is back in the event loop.
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // Deletes only the layout's item; the card it pointed to is deleted separately.
        delete item;
    }
    const auto &items = controller_->items();
    for (size_t i = 0; i < items.size(); ++i) {
        const Json &entry = items[i];
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("card"));
        card->setStyleSheet(ui::cardStyle());
        auto *row = new QHBoxLayout(card);
        auto *texts = new QVBoxLayout;
        auto *label = new QLabel(json::text(entry, "label").value_or(QString()), card);
        label->setObjectName(QStringLiteral("label"));
        label->setTextFormat(Qt::PlainText);
        const QString key = json::text(entry, "key").value_or(QString());
        const auto defaultLabel = json::text(entry, "default_label");
        // The key is followed by the default label when there is one, as in "key · default".
        auto *subtitle = new QLabel(defaultLabel ? key + QStringLiteral(" · ") + *defaultLabel : key, card);
        subtitle->setObjectName(QStringLiteral("subtitle"));
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setStyleSheet(ui::subtitleStyle());
        // Held to the reading-start edge: a label beginning with a Latin key would otherwise sit
        // on the left of an Arabic page (and an Arabic one on the right of an English page).
        texts->addWidget(label, 0, Qt::AlignLeading);
        texts->addWidget(subtitle, 0, Qt::AlignLeading);
        row->addLayout(texts, 1);

        auto *editButton = new QToolButton(card);
        editButton->setObjectName(QStringLiteral("edit"));
        editButton->setText(QString::fromUtf8("✎"));
        editButton->setToolTip(pick("تعديل", "Edit"));
        editButton->setEnabled(!busy);
        row->addWidget(editButton);
        // The index is looked up again at the click, and edit() checks it against the list of that
        // moment.
        const int index = int(i);
        connect(editButton, &QToolButton::clicked, this, [this, index] { edit(index); });
        // The comparison holds only for a present and true value; an entry without the flag gets
        // no reset button.
        if (json::boolean(entry, "is_custom") == true) {
            auto *resetButton = new QToolButton(card);
            resetButton->setObjectName(QStringLiteral("reset"));
            resetButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
            resetButton->setToolTip(pick("استعادة الافتراضي", "Reset"));
            resetButton->setEnabled(!busy);
            row->addWidget(resetButton);
            // Captures a copy of the entry, so the reset sends the version shown on this card even
            // after the controller's list is replaced.
            connect(resetButton, &QToolButton::clicked, controller_,
                [this, entry] { controller_->resetLabel(entry); });
        }
        // Inserting just before the last item keeps the cards in the order of the catalog. The
        // layout also gives the card its parent.
        rows_->insertWidget(rows_->count() - 1, card);
    }

    pageLabel_->setText(QString::number(controller_->page()) + QStringLiteral(" / ")
        + QString::number(controller_->pageCount()));
    previous_->setEnabled(controller_->canGoBack());
    next_->setEnabled(controller_->canGoForward());
    // Read again each time, since the office's own labels may have changed these words after the
    // page was built.
    previous_->setText(strings_.call(QStringLiteral("previous")));
    next_->setText(strings_.call(QStringLiteral("next")));
}

void OfficeTerminologyPage::edit(int index)
{
    // A write may have begun, or the list become shorter, since the card was drawn.
    if (controller_->busy() || index < 0 || size_t(index) >= controller_->items().size()) {
        return;
    }
    // A copy, since the list may be reloaded while the dialog is open. The label is then saved
    // with the version the user saw when starting the edit.
    const Json entry = controller_->items()[size_t(index)];
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("editDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(pick("تعديل المصطلح", "Edit label"));
    dialog->setLayoutDirection(layoutDirection());
    auto *layout = new QVBoxLayout(dialog);
    auto *keyLabel = new QLabel(json::text(entry, "key").value_or(QString()), dialog);
    keyLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(keyLabel);
    auto *field = new QLineEdit(json::text(entry, "label").value_or(QString()), dialog);
    field->setObjectName(QStringLiteral("labelField"));
    // The field itself holds the limit, so the count below cannot pass 72 by typing or pasting.
    field->setMaxLength(OfficeTerminologyController::kMaxLabelLength);
    field->setMinimumWidth(450);
    layout->addWidget(field);
    auto *counter = new QLabel(dialog);
    // Keeps the count in the order "5 / 72" on an Arabic page too.
    counter->setLayoutDirection(Qt::LeftToRight);
    auto count = [counter, field] {
        counter->setText(QString::number(field->text().size()) + QStringLiteral(" / ")
            + QString::number(OfficeTerminologyController::kMaxLabelLength));
    };
    // textChanged reports later changes only, so the starting text is counted here by hand.
    count();
    connect(field, &QLineEdit::textChanged, counter, count);
    layout->addWidget(counter, 0, Qt::AlignTrailing);
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(strings_.call(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    buttons->addButton(strings_.call(QStringLiteral("save")), QDialogButtonBox::AcceptRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    // The field can still be read here: Qt emits accepted before the closed dialog is deleted, as
    // WA_DeleteOnClose defers the deletion. saveLabel() trims the text and ignores an empty one.
    connect(dialog, &QDialog::accepted, controller_,
        [this, entry, field] { controller_->saveLabel(entry, field->text()); });
    // open() returns at once, with the dialog modal to its window, so the result arrives through
    // the accepted signal. Everything the handlers need is therefore captured by value or owned by
    // the dialog.
    dialog->open();
    field->setFocus();
}

} // namespace rarade

#include "moc_office_terminology_page.cpp"
