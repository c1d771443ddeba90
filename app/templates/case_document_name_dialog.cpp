/*
 * Asks for the name of a document in a dialog and gives back the trimmed text, or nothing when the
 * dialog is dismissed. The field caps the length and a counter below it follows each change.
 * Confirming stores the name in shared state and then accepts; the coroutine reads it after the
 * dialog has closed and may already be deleted.
 */
#include "app/templates/case_document_name_dialog.h"

#include "app/templates/template_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/page/page_context.h"
#include "app/ui/reading_direction.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade::templates {

namespace {

// Counts UTF-16 units, as QString::size() does, so a character outside the basic plane, such as
// most emoji, adds 2.
QString countText(int typed)
{
    return QString::number(typed) + u'/' + QString::number(caseDocumentNameLimit);
}

} // namespace

Task<std::optional<QString>> askCaseDocumentName(
    const PageContext &context, bool arabic, QString suggested, QWidget *over)
{
    // With no widget given, the dialog is a top-level window without a parent.
    auto *dialog = new QDialog(over ? over->window() : nullptr);
    dialog->setObjectName(QStringLiteral("case-document-name"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(inlineText(arabic, "اسم المستند في القضية", "Case document name"));
    dialog->setLayoutDirection(readingDirection(arabic));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(plainLabel(dialog->windowTitle(), TextStyle { .size = 17, .weight = 700 }, dialog));

    auto *field = new QLineEdit(dialog);
    field->setObjectName(QStringLiteral("case-document-name-field"));
    field->setMaxLength(caseDocumentNameLimit);
    field->setText(suggested.left(caseDocumentNameLimit));
    field->setMinimumWidth(360);
    layout->addWidget(field);
    // The first count is set by hand, because the field was filled before textChanged is connected
    // below.
    auto *count = new QLabel(countText(int(field->text().size())), dialog);
    count->setObjectName(QStringLiteral("case-document-name-count"));
    count->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    tint(count, context.theme().scheme.onSurfaceVariant);
    layout->addWidget(count);
    QObject::connect(field, &QLineEdit::textChanged, count,
        [count](const QString &text) { count->setText(countText(int(text.size()))); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(Strings::forLanguage(arabic)(QStringLiteral("cancel")), dialog);
    cancel->setObjectName(QStringLiteral("case-document-name-cancel"));
    setButtonVariant(cancel, "text");
    auto *confirm = new QPushButton(inlineText(arabic, "نسخ وفتح Word", "Copy and open Word"), dialog);
    confirm->setObjectName(QStringLiteral("case-document-name-confirm"));
    setButtonVariant(confirm, "filled");
    // No default button: Enter in the field must not copy anything.
    for (QPushButton *button : { cancel, confirm }) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);

    // Set while the dialog closes, read once it is gone.
    auto chosen = std::make_shared<std::optional<QString>>();
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog, field, chosen] {
        // "  Draft 2 " becomes "Draft 2", though the counter included the spaces. A name of spaces
        // alone does nothing and leaves the dialog open.
        const QString name = field->text().trimmed();
        if (name.isEmpty()) {
            return;
        }
        *chosen = name;
        dialog->accept();
    });
    if (over) {
        // The dialog's parent is the window of over, which can outlive over itself. When over is
        // destroyed the question is dismissed, so the waiting coroutine still ends.
        QObject::connect(over, &QObject::destroyed, dialog, &QDialog::reject);
    }
    dialog->open();
    field->setFocus(Qt::OtherFocusReason);
    // With the suggestion selected, the first key typed replaces it.
    field->selectAll();
    const int result = co_await awaitDialog(dialog);
    // Cancel, Escape and the loss of over all end here without a name. Only confirm accepts, and
    // it has stored a non-empty name by then.
    if (result != QDialog::Accepted) {
        co_return std::nullopt;
    }
    co_return *chosen;
}

} // namespace rarade::templates
