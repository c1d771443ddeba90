/*
 * Builds a modal dialog around one private reference: its details, a search field, the text
 * window, the pager and the links to its sources. Input goes to the controller, whose changed
 * signal runs present() to copy the state back into the widgets. Which of the file and source
 * buttons exist is settled once, from the record, when the dialog is made.
 */
#include "app/library/private_reference_dialog.h"

#include "app/library/library_anchor.h"
#include "app/library/private_pdf_dialog.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade {

// The options are kept as a member because the link opener is needed later, at a click.
PrivateReferenceDialog::PrivateReferenceDialog(
    const PageContext &context, Json record, PrivateLibraryOptions options, QWidget *parent)
    : QDialog(parent)
    , options_(std::move(options))
{
    setObjectName(QStringLiteral("private-reference-dialog"));
    // A child of the dialog, so it lives exactly as long as the widgets connected to it. The
    // references taken from it below stay valid for the whole constructor.
    controller_ = new PrivateReferenceController(context, std::move(record), this);
    const PrivateReferenceController::Reference &reference = controller_->reference();
    setWindowTitle(reference.title);
    setWindowDirection(this, context);
    setModal(true);
    resize(1000, 650);
    const QString &sourceUrl = reference.sourceUrl;
    const bool pdf = reference.pdf;
    const QString &notes = reference.notes;
    const QString &source = reference.source;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    QLabel *heading = plainLabel(context.text("مرجع خاص غير منشور", "Private unpublished reference"), this,
        PlainLabelOptions { .name = "private-reference-heading", .role = TextRole::titleMedium });
    column->addWidget(heading);
    column->addWidget(plainLabel(source, this, "private-reference-source"));
    column->addWidget(plainLabel(notes, this, "private-reference-notes"));

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("private-reference-search"));
    field_->setPlaceholderText(
        context.text("ابحث في النص المحفوظ واضغط Enter", "Search retained text and press Enter"));
    field_->setAccessibleName(field_->placeholderText());
    field_->addAction(glyphIcon(filledIcon("search"), 18, Theme::of(this).scheme.onSurfaceVariant),
        QLineEdit::LeadingPosition);
    alignAtReadingStart(field_);
    column->addWidget(field_);
    progress_ = busyBar(this, BusyBarOptions { .name = "private-reference-progress", .thin = true });
    column->addWidget(progress_);
    error_ = errorLine(this, PlainLabelOptions { .name = "private-reference-error" });
    column->addWidget(error_);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("private-reference-text"));
    text_->setReadOnly(true);
    // Text can be selected with mouse or keyboard for copying, while links in it are not made
    // clickable.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The stretch gives the text all spare height when the dialog grows.
    column->addWidget(text_, 1);

    auto *pager = new QHBoxLayout;
    previous_ = new QPushButton(context.text("السابق", "Previous"), this);
    previous_->setObjectName(QStringLiteral("private-reference-previous"));
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("private-reference-position"));
    // Figures read the same way in both languages.
    position_->setLayoutDirection(Qt::LeftToRight);
    next_ = new QPushButton(context.text("التالي", "Next"), this);
    next_->setObjectName(QStringLiteral("private-reference-next"));
    pager->addStretch();
    pager->addWidget(previous_);
    pager->addWidget(position_);
    pager->addWidget(next_);
    pager->addStretch();
    column->addLayout(pager);

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    // Only a record whose media type is PDF gets this button, so present() has to test file_
    // before using it.
    if (pdf) {
        file_ = new QPushButton(context.text("عرض الملف المحفوظ", "View retained file"), this);
        file_->setObjectName(QStringLiteral("private-reference-file"));
        actions->addWidget(file_);
        connect(file_, &QPushButton::clicked, controller_, &PrivateReferenceController::original);
    }
    if (sourceUrl.startsWith(QStringLiteral("https://"))) {
        auto *original = new QPushButton(context.text("المصدر الأصلي", "Original source"), this);
        original->setObjectName(QStringLiteral("private-reference-source-link"));
        actions->addWidget(original);
        // sourceUrl is a reference into the controller here, but the capture copies the string, so
        // the click does not depend on this constructor's locals.
        connect(original, &QPushButton::clicked, this, [this, sourceUrl] {
            // A link that does not open is not reported.
            controller_->run(openPublicLink(sourceUrl, options_.openLink), [](const Error &) {});
        });
    }
    auto *close = new QPushButton(context.strings()(QStringLiteral("close")), this);
    close->setObjectName(QStringLiteral("private-reference-close"));
    actions->addWidget(close);
    column->addLayout(actions);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Searching happens on Enter, not per keystroke, because each search is a request to the
    // server. The controller ignores it while a window is loading.
    connect(field_, &QLineEdit::returnPressed, this, [this] { controller_->search(field_->text()); });
    // The field is emptied because the controller drops its search text when paging; otherwise the
    // field would show a search that no longer applies to the window. The next button does the
    // same.
    connect(previous_, &QPushButton::clicked, this, [this] {
        field_->clear();
        controller_->previous();
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        field_->clear();
        controller_->next();
    });
    connect(controller_, &PageController::changed, this, &PrivateReferenceDialog::present);
    // Draws the state before any window is there: empty text, both pager buttons disabled and the
    // position "0 / —".
    present();
    // Comes last because start() emits changed straight away to show the busy bar, and the
    // connection above must already exist to catch it.
    controller_->start();
}

void PrivateReferenceDialog::present()
{
    const PrivateReferenceController &state = *controller_;
    progress_->setVisible(state.busy());
    error_->setVisible(state.errorText().has_value());
    error_->setText(state.errorText().value_or(QString()));
    // The signal also comes when only the busy state or the error changes. Setting the same text
    // again would lose the reader's selection and scroll position, so it is replaced only when it
    // differs.
    if (text_->toPlainText() != state.text()) {
        text_->setPlainText(state.text());
    }
    previous_->setEnabled(state.canGoBack());
    next_->setEnabled(state.canGoOn());
    // Gives for example "12000 / 30000", where the first figure is the start of the window in the
    // text, not a page number.
    position_->setText(state.position());
    if (file_) {
        // Disabled during a window's load, like the pager buttons; the close and source buttons
        // stay usable throughout.
        file_->setEnabled(!state.busy());
    }
}

} // namespace rarade

#include "moc_private_reference_dialog.cpp"
