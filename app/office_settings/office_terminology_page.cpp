/*
 * Shows the label catalog with a search field and a language box, and lets the user edit or reset
 * a label. Choices and clicks go to the controller; its changed signal leads to refresh, which
 * sets the enabled state, language and notice from the controller's state. The labelsInstalled
 * signal leads to retext, because the page's own texts may be among those renamed. Rows are drawn
 * by strip, whose edit button opens a dialog that hands the new label to the controller when
 * accepted.
 */
#include "app/office_settings/office_terminology_page.h"

#include "app/office_settings/office_terminology_controller.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/list_page.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

QPushButton *iconButton(const IconGlyph &glyph, const QString &name, const QString &tip, QWidget *parent)
{
    const Theme &theme = Theme::of(parent);
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    setButtonVariant(button, "text");
    button->setIcon(glyphIcon(glyph, 22, theme.scheme.primary));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    // The button has no text, so the tip also serves as its name for screen readers.
    button->setAccessibleName(tip);
    return button;
}

} // namespace

OfficeTerminologyPage::OfficeTerminologyPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , strings_(context.strings())
    , controller_(new OfficeTerminologyController(context, this))
{
    setLayoutDirection(strings_.direction());
    const Theme &theme = Theme::of(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new ListPage(controller_->list(), strings_,
        { .searchPlaceholder = strings_(QStringLiteral("officeTerminologySearch")),
            .strip = [this](const RecordListModel &model, int row,
                         QWidget *parent) { return strip(model, row, parent); } },
        this);
    layout->addWidget(list_);

    // Title and intro start empty; retext fills them, both at the start and after the office's
    // labels change.
    title_ = new UserText(QString(), theme.text[TextRole::headlineSmall], list_);
    title_->setObjectName(QStringLiteral("title"));
    list_->header()->addWidget(title_);
    intro_ = new UserText(QString(), theme.text[TextRole::bodyMedium], list_);
    intro_->setWordWrap(true);
    list_->header()->addWidget(intro_);
    language_ = new QComboBox(list_);
    language_->setObjectName(QStringLiteral("language"));
    // Each language by its own name.
    language_->addItem(Strings(QStringLiteral("ar"))(QStringLiteral("arabic")), QStringLiteral("ar"));
    // Arabic is index 0 and English index 1; refresh relies on this order.
    language_->addItem(Strings(QStringLiteral("en"))(QStringLiteral("english")), QStringLiteral("en"));
    list_->header()->addWidget(language_, 0, Qt::AlignLeading);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so refresh
    // can set the index without starting another load.
    connect(language_, &QComboBox::activated, this,
        [this](int index) { controller_->chooseLanguage(language_->itemData(index).toString()); });

    connect(controller_, &OfficeTerminologyController::changed, this, &OfficeTerminologyPage::refresh);
    connect(controller_, &OfficeTerminologyController::labelsInstalled, this, &OfficeTerminologyPage::retext);
    // retext and the refresh it calls use the title, intro, language box and list, so they must
    // all exist by now. The controller is opened last, when both signals are connected, so the
    // page hears of the first load from its start.
    retext();
    controller_->open();
}

void OfficeTerminologyPage::retext()
{
    title_->setText(strings_(QStringLiteral("officeTerminology")));
    intro_->setText(strings_(QStringLiteral("officeTerminologyIntro")));
    list_->searchField()->setPlaceholderText(strings_(QStringLiteral("officeTerminologySearch")));
    list_->retext();
    refresh();
}

void OfficeTerminologyPage::refresh()
{
    const bool busy = controller_->busy();
    language_->setEnabled(!busy);
    // The controller's language decides what the box shows, and a code other than "en" selects
    // Arabic.
    language_->setCurrentIndex(controller_->language() == QLatin1String("en") ? 1 : 0);
    list_->setNotice(controller_->message());
    // Switches the buttons in the rows off during a write, in step with the controller, which
    // would ignore a second one.
    list_->setRowActionsEnabled(!busy);
}

QWidget *OfficeTerminologyPage::strip(const RecordListModel &model, int row, QWidget *parent)
{
    using Column = OfficeTerminologyController::Column;
    auto *content = new QWidget(parent);
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    const StripTexts texts = stripTexts(model.cell(row, Column::Label).toString(), TextRole::titleMedium,
        model.cell(row, Column::Subtitle).toString(), content);
    texts.title->setObjectName(QStringLiteral("label"));
    texts.subtitle->setObjectName(QStringLiteral("subtitle"));
    line->addLayout(texts.layout, 1);

    QPushButton *edit
        = iconButton(outlinedIcon("edit"), QStringLiteral("edit"), strings_(QStringLiteral("edit")), content);
    line->addWidget(edit);
    // Binds the row number, not the record: edit looks the record up when the button is clicked.
    connect(edit, &QPushButton::clicked, this, [this, row] { this->edit(row); });
    // A label that is not custom has nothing to reset, so its row gets no reset button.
    if (model.cell(row, Column::Custom).toBool()) {
        QPushButton *reset = iconButton(
            filledIcon("restore"), QStringLiteral("reset"), strings_(QStringLiteral("resetLabel")), content);
        line->addWidget(reset);
        // A copy made while the row is drawn, so the reset names the key and version the user saw
        // even if the model's rows change before the click.
        const Json entry = model.record(row);
        connect(reset, &QPushButton::clicked, controller_, [this, entry] { controller_->resetLabel(entry); });
    }
    return content;
}

void OfficeTerminologyPage::edit(int row)
{
    const RecordListModel &model = controller_->model();
    // The row number dates from when the strip was drawn. If a search has since left 3 rows, a
    // late click for row 19 is ignored instead of reading past the end.
    if (controller_->busy() || row < 0 || row >= model.rowCount()) {
        return;
    }
    using Column = OfficeTerminologyController::Column;
    // The copy keeps the key and version from the moment the dialog opens. A reload behind the
    // dialog does not change what is sent, so the server can still tell that the edit is based on
    // an old version.
    const Json entry = model.record(row);
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("editDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(strings_(QStringLiteral("editLabel")));
    // A dialog is a window and takes the application's layout direction, not that of its parent,
    // so the page's direction is passed on here.
    dialog->setLayoutDirection(layoutDirection());
    auto *layout = new QVBoxLayout(dialog);
    auto *keyLabel = new QLabel(model.cell(row, Column::Key).toString(), dialog);
    // Without this, QLabel may take a key that looks like markup for rich text and not show it
    // literally.
    keyLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(keyLabel);
    auto *field = new QLineEdit(model.cell(row, Column::Label).toString(), dialog);
    field->setObjectName(QStringLiteral("labelField"));
    // The limit and the counter below both count UTF-16 units, so a character outside the basic
    // plane, such as most emoji, uses up two of the 72 in both.
    field->setMaxLength(OfficeTerminologyController::kMaxLabelLength);
    field->setMinimumWidth(450);
    layout->addWidget(field);
    auto *counter = new QLabel(dialog);
    // Keeps the order "5 / 72" in a right-to-left dialog as well.
    counter->setLayoutDirection(Qt::LeftToRight);
    auto count = [counter, field] {
        counter->setText(QString::number(field->text().size()) + QStringLiteral(" / ")
            + QString::number(OfficeTerminologyController::kMaxLabelLength));
    };
    // textChanged reports later changes, so the label the field starts with has to be counted once
    // by hand.
    count();
    connect(field, &QLineEdit::textChanged, counter, count);
    layout->addWidget(counter, 0, Qt::AlignTrailing);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *cancel
        = buttons->addButton(strings_(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    QPushButton *save = buttons->addButton(strings_(QStringLiteral("save")), QDialogButtonBox::AcceptRole);
    setButtonVariant(cancel, "text");
    setButtonVariant(save, "filled");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    // The dialog's deletion on close is deferred, so the field can still be read when accepted is
    // emitted. Cancel emits rejected instead and sends nothing.
    connect(dialog, &QDialog::accepted, controller_,
        [this, entry, field] { controller_->saveLabel(entry, field->text()); });
    dialog->open();
    // Reached while the dialog is up, because open() does not wait for it to close.
    field->setFocus();
}

} // namespace rarade

#include "moc_office_terminology_page.cpp"
