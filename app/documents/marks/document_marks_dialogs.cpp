/*
 * Builds the dialogs used around marking a PDF: a prompt that asks for confirmation or a password,
 * and two preview windows that differ in their bottom row of buttons. Both previews start in one
 * helper, which makes the heading and the sized PDF view; the calling function then appends its
 * own buttons to the layout it gets back. Nothing is shown here: each dialog is handed back closed
 * and set to delete itself on close, so callers connect to its result before opening it. The
 * prompt passes its text out through a shared holder that can outlive the dialog.
 */
#include "app/documents/marks/document_marks_dialogs.h"

#include "app/documents/view/pdf_preview.h"
#include "app/ui/kit/inline_text.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace rarade::documents {

namespace {

constexpr int previewWidth = 850;
constexpr double previewHeightShare = 0.65;

QPushButton *addButton(QDialog *dialog, QBoxLayout *row, const char *key, const QString &text)
{
    auto *button = new QPushButton(text, dialog);
    button->setObjectName(QLatin1String(key));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them; with this off, approving takes a deliberate click or key press on the button
    // itself.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

// The dialog's layout must stay a QVBoxLayout, because both callers cast it back to that type to
// add their button row under the preview.
QDialog *previewDialog(const PageContext &context, const char *key, const QString &title,
    std::shared_ptr<PdfPages> pages, PdfPreviewOptions options, QWidget *over)
{
    auto *dialog = new QDialog(over);
    dialog->setObjectName(QLatin1String(key));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    setWindowDirection(dialog, context);
    auto *layout = new QVBoxLayout(dialog);
    auto *heading = new QLabel(title, dialog);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    auto *preview = new PdfPreview(std::move(pages), context, std::move(options), dialog);
    // Measured from the widget the dialog opens over, since the dialog itself has no settled size
    // yet.
    preview->setFixedSize(marksPreviewSize(over));
    layout->addWidget(preview, 1);
    return dialog;
}

} // namespace

// The key names the dialog and prefixes its buttons: a key of "ask" gives "ask-cancel" and
// "ask-confirm". Empty optional texts create no widget at all, so no blank gap is left in the
// column.
MarksPrompt::MarksPrompt(const PageContext &context, const char *key, Texts texts, QWidget *parent)
    : QDialog(parent)
{
    const bool arabic = context.isArabic();
    setObjectName(QLatin1String(key));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(texts.title);
    setWindowDirection(this, context);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(texts.title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    if (!texts.text.isEmpty()) {
        auto *text = new QLabel(texts.text, this);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    if (!texts.fieldLabel.isEmpty()) {
        auto *label = new QLabel(texts.fieldLabel, this);
        layout->addWidget(label);
        // Stays null when there is no field label; the finished handler below tests for that.
        field_ = new QLineEdit(this);
        field_->setObjectName(QStringLiteral("marks-password"));
        field_->setEchoMode(QLineEdit::Password);
        field_->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
        label->setBuddy(field_);
        layout->addWidget(field_);
    }
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel
        = buttons->addButton(context.strings()(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QLatin1String(key) + QStringLiteral("-cancel"));
    QPushButton *confirm
        = buttons->addButton(inlineText(arabic, "تأكيد", "Confirm"), QDialogButtonBox::AcceptRole);
    confirm->setObjectName(QLatin1String(key) + QStringLiteral("-confirm"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The typed text leaves the field as the dialog finishes, whatever the answer.
    connect(this, &QDialog::finished, this, [this](int result) {
        if (field_) {
            // The copy has to come before the clear. Confirming an empty field stores an empty
            // string, which differs from the unset optional left by Cancel. QDialog emits accepted
            // before finished, so a slot on accepted would still find the holder unset; one
            // connected to finished after construction runs after this handler and finds it
            // filled.
            if (result == QDialog::Accepted) {
                *typed_ = field_->text();
            }
            field_->clear();
        }
    });
}

// The width is fixed and the height follows the window: a window 1000 high gives 850 by 650.
QSize marksPreviewSize(QWidget *over)
{
    QWidget *window = over ? over->window() : nullptr;
    const int height = window ? window->height() : over->screen()->availableGeometry().height();
    return { previewWidth, int(std::lround(height * previewHeightShare)) };
}

// Ends as accepted only through the approve button, which is not created without canApprove.
// Default options are passed on, so this preview gets neither a print job nor a desktop.
QDialog *reviewDialog(
    const PageContext &context, std::shared_ptr<PdfPages> pages, bool canApprove, QWidget *over)
{
    const bool arabic = context.isArabic();
    QDialog *dialog = previewDialog(context, "marks-review-dialog",
        inlineText(arabic, u"معاينة التوقيع والختم — بانتظار الاعتماد",
            u"Signature and stamp preview — pending approval"),
        std::move(pages), {}, over);
    auto *row = new QHBoxLayout;
    QPushButton *close = addButton(
        dialog, row, "marks-review-close", inlineText(arabic, "إغلاق دون اعتماد", "Close without approval"));
    // The same result as Esc or closing the window, so a caller has one "not approved" case to
    // handle.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    if (canApprove) {
        QPushButton *approve = addButton(dialog, row, "marks-review-approve",
            inlineText(arabic, "اعتماد المحامي وحفظ نسخة نهائية", "Lawyer approval and save final version"));
        QObject::connect(approve, &QPushButton::clicked, dialog, &QDialog::accept);
    }
    row->addStretch();
    static_cast<QVBoxLayout *>(dialog->layout())->addLayout(row);
    return dialog;
}

QDialog *approvedDialog(const PageContext &context, std::shared_ptr<PdfPages> pages, QString jobName,
    ReportDesktop *desktop, std::function<void(QWidget *dialog)> save, QWidget *over)
{
    const bool arabic = context.isArabic();
    PdfPreviewOptions options;
    options.printJob = std::move(jobName);
    options.desktop = desktop;
    QDialog *dialog = previewDialog(context, "marks-approved-dialog",
        inlineText(arabic, "النسخة النهائية المعتمدة", "Approved final version"), std::move(pages),
        std::move(options), over);
    auto *row = new QHBoxLayout;
    QPushButton *copy
        = addButton(dialog, row, "marks-save-copy", inlineText(arabic, "حفظ نسخة", "Save copy"));
    // The callback is copied into the connection and must hold a callable. A click does not close
    // the dialog by itself, so a copy can be saved more than once. With the dialog as context
    // object, the connection ends when the dialog does.
    QObject::connect(copy, &QPushButton::clicked, dialog, [dialog, save] { save(dialog); });
    QPushButton *close
        = addButton(dialog, row, "marks-approved-close", context.strings()(QStringLiteral("close")));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    row->addStretch();
    static_cast<QVBoxLayout *>(dialog->layout())->addLayout(row);
    return dialog;
}

} // namespace rarade::documents

#include "moc_document_marks_dialogs.cpp"
