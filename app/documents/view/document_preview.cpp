/*
 * Shows one stored document in a dialog and carries out what the user picks there.
 * previewDocument() opens the dialog and waits; inside, the loader calls the controller's shown()
 * for the bytes and passes them to viewer(), which picks a widget by media type. Expiry, sharing
 * and saving run as controller coroutines while the dialog stays open. Signing and a new version
 * instead record a Next value and close the dialog, and previewDocument() starts them afterwards.
 */
#include "app/documents/view/document_preview.h"

#include "app/documents/document_actions.h"
#include "app/documents/pages/zoomable_image_view.h"
#include "app/documents/upload/document_upload.h"
#include "app/documents/view/pdf_preview.h"
#include "app/documents/view/word_document_view.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/document_preview_loader.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/page/navigator.h"
#include "app/ui/reading_direction.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

namespace rarade {

namespace {

// The controller's file has a constant with the same value. The two must stay equal: the
// controller opens PDF pages under its own, and viewer() looks for those pages under this one.
const QString pdfType = QStringLiteral("application/pdf");
const QString wordType
    = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");

constexpr int contentWidth = 850;

// A plain text file is neither a Word document nor one to save before it can be read.
bool plainText(const QString &type, const QString &name)
{
    // Parameters and letter case are ignored: "Text/Plain; charset=utf-8" is cut at the semicolon
    // to "Text/Plain" and matches. The name counts only when there is no type at all, so a .txt
    // name with another type is not treated as text.
    return type.section(u';', 0, 0).trimmed().compare(QLatin1String("text/plain"), Qt::CaseInsensitive) == 0
        || (type.isEmpty() && name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive));
}

// The text as it is, read only; text that is no UTF-8 is refused with its reason rather than
// shown garbled.
QWidget *plainTextView(const QByteArray &bytes, bool arabic, QWidget *parent)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The QString type matters: decode() returns a lazy object, and the bytes are decoded only
    // when it is converted. With auto here, hasError() below would be asked before anything had
    // been read.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        auto *reason
            = new QLabel(inlineText(arabic,
                             u"لا يمكن عرض هذا الملف النصي لأن ترميزه ليس UTF-8. نزّله لفتحه في محرر النصوص.",
                             u"This text file can't be shown because it isn't UTF-8 text. Download it to "
                             u"open it in a text editor."),
                parent);
        reason->setObjectName(QStringLiteral("document-preview-refused"));
        reason->setAlignment(Qt::AlignCenter);
        reason->setWordWrap(true);
        return reason;
    }
    auto *view = new QPlainTextEdit(parent);
    view->setObjectName(QStringLiteral("document-preview-text"));
    view->setReadOnly(true);
    // Lines start where the reader starts, as the rest of the dialog does.
    QTextOption option = view->document()->defaultTextOption();
    option.setTextDirection(readingDirection(arabic));
    // Without AlignAbsolute Qt would mirror the side in right-to-left text, and Arabic lines would
    // end up at the left.
    option.setAlignment(Qt::AlignAbsolute | (arabic ? Qt::AlignRight : Qt::AlignLeft));
    view->document()->setDefaultTextOption(option);
    view->setPlainText(text);
    return view;
}

// Gives an object with the record under "document", the argument the marks page is opened with.
PageArgs marksArgs(const Json &record)
{
    return Json { { "document", record } };
}

// The part of the window's height given to the content: 0.65 of a window 1000 pixels high is 650.
constexpr double contentHeightShare = 0.65;

} // namespace

// Builds the title row, the loader and the row of buttons. The record is moved into the
// controller, so everything below reads it back through controller_->record().
DocumentPreviewDialog::DocumentPreviewDialog(
    const PageContext &context, Json record, DocumentPreviewOptions options, QWidget *parent)
    : QDialog(parent)
    , controller_(new DocumentPreviewDialogController(context, std::move(record), options.writable, this))
    , options_(options)
{
    setObjectName(QStringLiteral("document-preview"));
    setWindowDirection(this, context);
    const Strings &strings = context.strings();
    const bool arabic = context.isArabic();
    const Json &shown = controller_->record();
    setWindowTitle(forms::recordTitle(shown));

    auto *layout = new QVBoxLayout(this);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(forms::recordTitle(shown), this);
    title->setObjectName(QStringLiteral("document-preview-title"));
    title->setWordWrap(true);
    // The title starts where the reader starts, whatever script the name is in.
    title->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute | (arabic ? Qt::AlignRight : Qt::AlignLeft));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titleRow->addWidget(title, 1);
    actionsPlace_ = new QWidget(this);
    actionsPlace_->setObjectName(QStringLiteral("document-actions-place"));
    auto *placeLayout = new QHBoxLayout(actionsPlace_);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    // Gets the same writable flag as the controller, so the menu and the buttons below start from
    // the same permission of the opener.
    auto *actions = new DocumentActionsButton(context, shown, options.writable, {}, actionsPlace_);
    placeLayout->addWidget(actions);
    // A full page the menu opens would stand behind this modal dialog: the dialog steps aside
    // until it has closed. A change the menu made closes the preview.
    connect(&actions->controller(), &DocumentActionsController::pageOpening, this, &QWidget::hide);
    connect(&actions->controller(), &DocumentActionsController::pageClosed, this, &QWidget::show);
    // reject() leaves next_ at nothing, so previewDocument() starts nothing after such a change.
    connect(actions, &DocumentActionsButton::changed, this, &QDialog::reject);
    titleRow->addWidget(actionsPlace_);
    layout->addLayout(titleRow);

    DocumentPreviewDialogController *controller = controller_;
    DocumentBytesLoad load = [controller]() { return controller->shown(); };
    // The loader gets three callbacks: fetch the bytes, build their view, and word a failure. They
    // run after this constructor has returned, which is why strings is captured by value and not
    // by the local reference.
    loader_ = new DocumentPreviewLoader(
        std::move(load), [this](const QByteArray &bytes, QWidget *under) { return viewer(bytes, under); },
        [strings](const std::exception &failure) {
            return forms::documentPreviewLoadFailureText(strings, failure);
        },
        arabic, this);
    loader_->setObjectName(QStringLiteral("document-preview-content"));
    QWidget *window = parent ? parent->window() : nullptr;
    // Measured on the window the dialog opens over, or on the free area of the screen when there
    // is no parent.
    const int windowHeight = window ? window->height() : screen()->availableGeometry().height();
    // The size is fixed, so a tall page or a large picture does not resize the dialog once it has
    // loaded.
    loader_->setFixedSize(contentWidth, int(std::lround(windowHeight * contentHeightShare)));
    layout->addWidget(loader_, 1);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    // A button keeps its whole text: the dialog widens rather than cut one.
    auto add = [&](QPushButton *made) {
        made->setMinimumWidth(made->sizeHint().width());
        buttons->addWidget(made);
    };
    const bool mayWrite = controller_->mayWrite();
    // Signing is offered for a PDF the user may change. The buttons appear in the order of the
    // add() calls, so moving a block moves its button.
    if (mayWrite && controller_->mediaType() == pdfType) {
        QPushButton *sign
            = button("document-sign-stamp", inlineText(arabic, u"توقيع وختم", u"Sign and stamp"));
        // The marks page is a full page and would open behind this modal dialog, so the dialog
        // closes first and previewDocument() opens the page.
        connect(sign, &QPushButton::clicked, this, [this] { closeFor(Next::marks); });
        add(sign);
    }
    if (mayWrite) {
        QPushButton *expiry
            = button("document-expiry", inlineText(arabic, u"صلاحية المستند", u"Document expiry"));
        // The handler drops what reaches it; editExpiry() itself shows a notice when the stored
        // date cannot be read.
        connect(expiry, &QPushButton::clicked, this,
            [this] { controller_->run(controller_->editExpiry(), [](const std::exception &) {}); });
        add(expiry);
    }
    QPushButton *shareButton
        = button("share-document-whatsapp", inlineText(arabic, u"مشاركة المستند", u"Share document"));
    connect(shareButton, &QPushButton::clicked, this,
        [this] { controller_->run(controller_->share(), [](const std::exception &) {}); });
    add(shareButton);
    QPushButton *close = button("document-preview-close", strings(QStringLiteral("close")));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    add(close);
    if (mayWrite) {
        QPushButton *version = button("document-new-version", strings(QStringLiteral("newVersion")));
        connect(version, &QPushButton::clicked, this, [this] { closeFor(Next::newVersion); });
        add(version);
    }
    QPushButton *save = button("download-original-document", strings(QStringLiteral("download")));
    connect(save, &QPushButton::clicked, this, [this] {
        // Chosen at the click, when options_.desktop is null meaning the system's desktop.
        ReportDesktop *desktop = options_.desktop ? options_.desktop : &ReportDesktop::system();
        controller_->run(controller_->saveCopy(desktop), [](const std::exception &) {});
    });
    add(save);
    buttons->addStretch();
}

// QDialog makes its push buttons auto-default, so Enter could press one of them. Turning that off
// leaves Enter without a button to trigger.
QPushButton *DocumentPreviewDialog::button(const char *key, const QString &text)
{
    auto *made = new QPushButton(text, this);
    made->setObjectName(QLatin1String(key));
    made->setAutoDefault(false);
    return made;
}

// next_ is set before accept(), because accept() emits finished and previewDocument() reads next()
// in that slot.
void DocumentPreviewDialog::closeFor(Next next)
{
    next_ = next;
    accept();
}

// Picks the view for the loaded bytes; the loader calls it after shown() has succeeded. The tests
// run from the exact types to the looser text rule, and what none of them takes gets a hint label.
QWidget *DocumentPreviewDialog::viewer(const QByteArray &bytes, QWidget *parent)
{
    const PageContext &context = controller_->context();
    const QString &type = controller_->mediaType();
    // The pages were already opened by shown(), so the PDF view is given those and not the bytes.
    // A PDF without opened pages falls through to the hint at the end.
    if (type == pdfType && controller_->pdf()) {
        PdfPreviewOptions options;
        options.printJob = forms::recordTitle(controller_->record());
        options.desktop = options_.desktop;
        return new PdfPreview(controller_->pdf(), context, options, parent);
    }
    if (type.startsWith(QLatin1String("image/"))) {
        auto *view = new ZoomableImageView(parent);
        view->setObjectName(QStringLiteral("document-preview-image"));
        view->setImage(QImage::fromData(bytes));
        return view;
    }
    if (type == wordType) {
        return new WordDocumentView(context, bytes, controller_->fileName(QStringLiteral("document.docx")),
            options_.writable, controller_->record(), parent);
    }
    // An empty fallback is passed so that a document without a name cannot match the .txt rule.
    if (plainText(type, controller_->fileName(QString()))) {
        return plainTextView(bytes, context.isArabic(), parent);
    }
    auto *hint = new QLabel(context.strings()(QStringLiteral("wordPreviewHint")), parent);
    hint->setObjectName(QStringLiteral("document-preview-hint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    return hint;
}

// Parameters are values and live in the coroutine until it ends. The record is copied into the
// dialog, not moved, because the marks page or the new version needs it after the dialog is gone.
Task<> previewDocument(PageContext context, Json record, DocumentPreviewOptions options)
{
    auto *dialog = new DocumentPreviewDialog(context, record, options, options.parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto next = std::make_shared<DocumentPreviewDialog::Next>(DocumentPreviewDialog::Next::nothing);
    // The dialog deletes itself on close, so its choice is copied into shared storage while
    // finished is emitted. The value stays nothing if the dialog goes away without finishing.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, next] { *next = dialog->next(); });
    dialog->open();
    co_await awaitDialog(dialog);
    // What outlives the preview starts once it has closed.
    if (*next == DocumentPreviewDialog::Next::marks) {
        co_await context.navigator().pushNamed(
            QLatin1String(document_preview::marksPageName), marksArgs(record));
    } else if (*next == DocumentPreviewDialog::Next::newVersion) {
        DocumentUploadOptions upload;
        // Naming the existing document is what asks for a new version of it.
        upload.document = record;
        co_await showUploadOver(options.parent, context, std::move(upload));
    }
}

} // namespace rarade

#include "moc_document_preview.cpp"
