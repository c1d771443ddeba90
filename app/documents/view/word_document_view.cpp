/*
 * Builds the page that stands in for a Word document and keeps it in step with its controller. The
 * constructor lays the widgets out once, picking the editing or the reading set by the
 * controller's editable(), and wires the buttons to the controller. From then on state flows one
 * way: each changed signal makes refresh() copy the controller's state into the widgets. The first
 * show queues an opening, so the document comes up without a click. The question about unsaved
 * edits is a free coroutine handed over as a callback, which lets the controller ask without
 * knowing a widget.
 */
#include "app/documents/view/word_document_view.h"

#include "app/documents/view/word_document_view_controller.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The plain text format keeps a text that happens to look like markup from being rendered as such.
UserText *centredText(const QString &text, TextStyle style, QWidget *parent)
{
    auto *label = new UserText(text, style, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

// An alignment makes the layout keep the widget at its preferred width. The wrapped texts are
// added without one, so that they get the full width of the column to wrap in.
void addCentred(QVBoxLayout *column, QWidget *widget)
{
    column->addWidget(widget, 0, Qt::AlignHCenter);
}

} // namespace

WordDocumentView::WordDocumentView(
    const PageContext &context, QByteArray bytes, QString name, bool writable, Json document, QWidget *parent)
    : QWidget(parent)
{
    const bool arabic = context.isArabic();
    const Theme &theme = context.theme();
    setObjectName(QStringLiteral("WordDocumentView"));
    // The callback holds its own copy of the context, since it may be called long after the
    // constructor's reference has gone. It also holds this view, which is the parent of the
    // controller that keeps the callback.
    WordDocumentViewController::AskDiscard ask
        = [this, context] { return confirmLetGoOfWordEdits(this, context); };
    // The controller has to exist before the layout is built, because editable() decides below
    // which widgets there are.
    controller_ = new WordDocumentViewController(
        context, std::move(bytes), std::move(name), writable, std::move(document), std::move(ask), this);

    // The column belongs to the scrolled content and not to this view, so the widgets below take
    // that content as their parent.
    QVBoxLayout *column = scrollingColumn(this, { .margins = QMargins(24, 24, 24, 24), .spacing = 14 });
    QWidget *content = column->parentWidget();
    // This stretch and the one after the error line share the spare height, which holds the block
    // in the middle.
    column->addStretch();

    addCentred(column, new GlyphIcon(filledIcon("description"), 72, theme.scheme.primary, content));
    auto *heading = centredText(
        inlineText(arabic, "مستند Word", "Word document"), TextStyle { .size = 20, .weight = 700 }, content);
    heading->setObjectName(QStringLiteral("word-document-heading"));
    addCentred(column, heading);

    open_ = new QPushButton(
        inlineText(arabic, "فتح في Word أو محرر المستندات", "Open in Word or document editor"), content);
    open_->setObjectName(QStringLiteral("open-word-document"));
    open_->setIcon(glyphIcon(filledIcon("folder_open"), 18, theme.scheme.onPrimary));
    setButtonVariant(open_, "filled");
    addCentred(column, open_);
    spinner_ = new QProgressBar(content);
    spinner_->setObjectName(QStringLiteral("word-document-busy"));
    // A range of 0 to 0 puts the bar in Qt's busy mode, as an opening reports no progress to show.
    spinner_->setRange(0, 0);
    spinner_->setTextVisible(false);
    spinner_->setFixedSize(120, 4);
    addCentred(column, spinner_);

    const TextStyle line { .size = 14 };
    // Editability is settled when the controller is constructed, so this choice is made once. A
    // reading copy leaves stateLine_ and stop_ null, which is why refresh() tests them before use.
    if (!controller_->editable()) {
        auto *reading = centredText(
            inlineText(arabic, "تُفتح نسخة محلية للقراءة.", "A local reading copy opens."), line, content);
        reading->setObjectName(QStringLiteral("word-reading-copy"));
        column->addWidget(reading);
    } else {
        stateLine_ = centredText(QString(), TextStyle { .size = 15, .weight = 600 }, content);
        stateLine_->setObjectName(QStringLiteral("word-autosave-state"));
        column->addWidget(stateLine_);
        auto *note = centredText(
            inlineText(arabic, "احفظ في Word كالمعتاد؛ يُرفع التعديل تلقائيًا ثم يُحذف الإصدار السابق نهائيًا.",
                "Save normally in Word; edits sync automatically, then the previous version "
                "is permanently removed."),
            TextStyle { .size = 13, .color = theme.scheme.onSurfaceVariant }, content);
        note->setObjectName(QStringLiteral("word-autosave-note"));
        column->addWidget(note);
        stop_ = new QPushButton(
            inlineText(arabic, "إيقاف المتابعة لهذا الملف", "Stop following this file"), content);
        stop_->setObjectName(QStringLiteral("word-stop-following"));
        setButtonVariant(stop_, "text");
        addCentred(column, stop_);
        connect(stop_, &QPushButton::clicked, controller_, &WordDocumentViewController::stopFollowing);
    }
    error_ = centredText(QString(), TextStyle { .size = 14, .color = theme.scheme.error }, content);
    error_->setObjectName(QStringLiteral("word-document-error"));
    column->addWidget(error_);
    column->addStretch();

    connect(open_, &QPushButton::clicked, controller_, &WordDocumentViewController::open);
    connect(controller_, &PageController::changed, this, &WordDocumentView::refresh);
    // No change has been signalled yet, so this first call sets the opening state: it hides the
    // spinner and the empty error line and fills in the autosave line. It must come after the
    // widgets are created, because it uses them.
    refresh();
}

// Qt sends a show event each time the view appears again, and shown_ limits the automatic opening
// to the first. The flag is set before the call is queued, so a second show that arrives before
// the call runs does not queue another.
void WordDocumentView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_) {
        return;
    }
    shown_ = true;
    // Once the view has settled on screen, and only if it is still there.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Qt drops the queued call if the view is destroyed first. A view that is only hidden
            // by then fails this test, and since shown_ is already set, it is opened from the
            // button afterwards.
            if (isVisible()) {
                controller_->open();
            }
        },
        Qt::QueuedConnection);
}

// Derives everything from the controller's present state and keeps nothing of its own, so it can
// run any number of times and in any order with other signals.
void WordDocumentView::refresh()
{
    const WordDocumentViewController &state = *controller_;
    open_->setEnabled(!state.busy());
    spinner_->setVisible(state.busy());
    if (stateLine_) {
        stateLine_->setText(state.stateLine());
    }
    if (stop_) {
        // The button is visible as long as the document is followed, but disabled while an opening
        // or a stop is running: with an entry and busy() true it shows greyed out.
        stop_->setVisible(state.entry() != nullptr);
        stop_->setEnabled(state.canStop());
    }
    error_->setText(state.error().value_or(QString()));
    // Hiding the label, instead of leaving it empty, also frees its place and spacing in the
    // column.
    error_->setVisible(state.error().has_value());
}

// Suspends until the dialog is finished and gives true only for the stop button. The keep button,
// Escape, closing the window and the destruction of `over` all end in a rejection, hence false,
// and the file stays followed. The context is a reference and is read only before the wait.
Task<bool> confirmLetGoOfWordEdits(QWidget *over, const PageContext &context)
{
    const bool arabic = context.isArabic();
    // The parent is the window around `over`, so the question blocks that whole window. The dialog
    // therefore does not go when only `over` is destroyed, which is what the connection to
    // destroyed further down takes care of.
    auto *dialog = new QDialog(over ? over->window() : nullptr);
    dialog->setObjectName(QStringLiteral("word-let-go"));
    dialog->setWindowTitle(inlineText(arabic, "إيقاف المتابعة لهذا الملف؟", "Stop following this file?"));
    // The dialog deletes itself once it is closed, so after the wait only the returned result may
    // be used, not the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    setWindowDirection(dialog, context);
    auto *layout = new QVBoxLayout(dialog);
    auto *title = new UserText(dialog->windowTitle(), TextStyle { .size = 17, .weight = 700 }, dialog);
    title->setTextFormat(Qt::PlainText);
    layout->addWidget(title);
    auto *text
        = new UserText(inlineText(arabic,
                           "في هذا الملف تعديلات لم تصل إلى الخادم بعد. إذا أوقفت المتابعة فلن تُرفع، "
                           "وتبقى في النسخة المحلية على هذا الجهاز فقط.",
                           "This file has edits that are not on the server yet. If you stop following "
                           "it, they are not uploaded and stay only in the local copy on this device."),
            TextStyle { .size = 14 }, dialog);
    text->setObjectName(QStringLiteral("word-let-go-text"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMinimumWidth(380);
    alignAtReadingStart(text);
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *keep = new QPushButton(inlineText(arabic, "متابعة الملف", "Keep following"), dialog);
    keep->setObjectName(QStringLiteral("word-let-go-keep"));
    setButtonVariant(keep, "outlined");
    auto *stop = new QPushButton(inlineText(arabic, "إيقاف المتابعة", "Stop following"), dialog);
    stop->setObjectName(QStringLiteral("word-let-go-stop"));
    setButtonVariant(stop, "filled");
    buttons->addWidget(keep);
    buttons->addWidget(stop);
    layout->addLayout(buttons);
    QObject::connect(keep, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(stop, &QPushButton::clicked, dialog, &QDialog::accept);
    // A view that goes takes its question with it.
    if (over) {
        QObject::connect(over, &QObject::destroyed, dialog, &QDialog::reject);
    }
    // open() shows the dialog modally to its window and returns at once, without a nested event
    // loop; the answer arrives through the wait below.
    dialog->open();
    const int result = co_await awaitDialog(dialog);
    co_return result == QDialog::Accepted;
}

} // namespace rarade

#include "moc_word_document_view.cpp"
