/*
 * Builds the dialog for one linked case from top to bottom, opens it and suspends until it
 * finishes. The number the dialog is closed with is what the awaiting caller gets. Edit and
 * Archive close the dialog with their choice and leave the work to the caller, while the save and
 * print buttons call the controller directly and keep the dialog open. Which buttons appear
 * follows from the flags of the case, read once while building.
 */
#include "app/branches/unified_case_dialog.h"

#include "app/branches/unified_case_browser_controller.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/scrolling_dialog.h"
#include "app/ui/theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The button shows an icon without text, so the tip is also set as the accessible name for screen
// readers.
QToolButton *documentButton(QWidget *parent, const char *name, const char *icon, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(glyphIcon(outlinedIcon(icon), 20, tintColour(parent, Tint::brand)));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

} // namespace

// The case is taken by value, so it lives in the coroutine's frame for as long as the dialog is
// awaited.
Task<int> showLinkedCase(QWidget *host, UnifiedCaseBrowserController &controller, LinkedCase linked)
{
    const PageContext &context = controller.context();
    const Strings &s = context.strings();
    const bool arabic = context.isArabic();
    // A case without a number is titled with the word for "case" instead of an empty title.
    const QString title = linked.number.isEmpty() ? s(QStringLiteral("case")) : linked.number;
    const ScrollingDialog parts = scrollingDialog(host, context, "linkedCase", title);
    QDialog *dialog = parts.dialog;
    QWidget *content = parts.content;
    QVBoxLayout *column = parts.column;
    // An empty value still gets its line, with the label and colon alone.
    const auto line = [&](const char *key, const QString &value, const char *name) {
        column->addWidget(plainLabel(s(QLatin1String(key)) + QStringLiteral(": ") + value, content, name));
    };
    // In Arabic the serial is isolated as left-to-right text, so the line around it does not
    // reorder its parts.
    line("sourceBranch", arabic ? isolatedLeftToRight(linked.serial) : linked.serial, "caseSerial");
    line("client", linked.client, "caseClient");
    line("court", linked.court, "caseCourt");
    line("status", linked.status, "caseStatus");

    column->addWidget(dividerLine(content));
    column->addWidget(plainLabel(s(QStringLiteral("timeline")), content,
        PlainLabelOptions { .name = "timelineHeading", .role = TextRole::titleSmall }));
    // Events keep the order of the answer; an empty timeline leaves just the heading.
    for (const LinkedCase::Event &event : linked.timeline) {
        column->addWidget(plainLabel(event.title, content, "eventTitle"));
        column->addWidget(
            tintedLabel(writtenNumbers(event.time, arabic), Tint::muted, content, { .name = "eventTime" }));
    }

    column->addWidget(dividerLine(content));
    column->addWidget(plainLabel(s(QStringLiteral("documents")), content,
        PlainLabelOptions { .name = "documentsHeading", .role = TextRole::titleSmall }));
    for (const LinkedDocument &document : linked.documents) {
        auto *row = new QWidget(content);
        row->setObjectName(QStringLiteral("document"));
        auto *beside = new QHBoxLayout(row);
        beside->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(document.title, row, "documentTitle"));
        texts->addWidget(tintedLabel(s(QStringLiteral("sourceOwnershipPreserved")), Tint::muted, row));
        // The stretch of 1 gives the texts the spare width and keeps the buttons at the end of the
        // row.
        beside->addLayout(texts, 1);
        // Saving depends on the case alone, printing also on the document: with both permissions
        // given, a document that is no PDF gets the save button but no print button.
        if (linked.mayDownload) {
            QToolButton *save
                = documentButton(row, "saveDocument", "download", s(QStringLiteral("download")));
            // The document is copied into the lambda, so each button keeps its own. With the
            // controller as context object, the connection ends when the controller is destroyed.
            QObject::connect(save, &QToolButton::clicked, &controller,
                [&controller, document] { controller.saveDocument(document); });
            beside->addWidget(save);
        }
        if (linked.printable(document)) {
            QToolButton *print
                = documentButton(row, "printDocument", "print", s(QStringLiteral("casePrint")));
            QObject::connect(print, &QToolButton::clicked, &controller,
                [&controller, document] { controller.printDocument(document); });
            beside->addWidget(print);
        }
        column->addWidget(row);
    }
    column->addWidget(tintedLabel(
        s(QStringLiteral("casePermissionPolicy")), Tint::muted, content, { .name = "casePolicy" }));

    auto *actions = new QHBoxLayout;
    // The choice becomes the dialog's result through done(): the Archive button finishes it with
    // 2.
    const auto action = [&](const char *key, const char *name, int choice) {
        auto *button = new QPushButton(s(QLatin1String(key)), content);
        button->setObjectName(QLatin1String(name));
        setButtonVariant(button, "outlined");
        // The form opens once the dialog has gone.
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, choice] { dialog->done(choice); });
        actions->addWidget(button);
    };
    // A permission is not enough by itself: a case of the signed-in office has foreign false, so
    // even with mayUpdate true it gets no Edit button here.
    if (linked.canEdit()) {
        action("caseUpdate", "editCase", UnifiedCaseBrowserController::edit);
    }
    if (linked.canArchive()) {
        action("caseDelete", "archiveCase", UnifiedCaseBrowserController::archive);
    }
    actions->addStretch();
    column->addLayout(actions);
    column->addStretch();

    // Close ends in reject(), whose result 0 equals the controller's "closed", as does the Escape
    // key. QDialog's accept() would give 1, which callers read as "edit", so nothing here may use
    // it for another purpose.
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *close = buttons->addButton(s(QStringLiteral("close")), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The button box goes into the dialog's layout and not into the content column, so Close stays
    // in reach however long the case is.
    parts.layout->addWidget(buttons);
    parts.scroll->setMinimumSize(480, 420);
    // open() returns at once, unlike exec(), so no nested event loop runs; the coroutine does the
    // waiting.
    dialog->open();
    co_return co_await awaitDialog(dialog);
}

} // namespace rarade
