/*
 * Builds the dialog for a shared case's documents, with two helpers that are not tied to it: one
 * wraps a finished list for scrolling, the other adds a row of closing buttons. The constructor
 * does all the work: it fills a column from top to bottom and wires each button to the caller's
 * action. The dialog keeps no state of its own, so a changed document list needs a new dialog.
 */
#include "app/branches/shared_case_documents.h"

#include "app/branches/shared_case_folder_texts.h"
#include "app/branches/shared_folder_statistics.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace text = shared_folder_text;
using text::ar;

// The list must already hold its rows, because its size hint is read once, here: a hint of 200
// gives a minimum height of 200, one of 900 gives 360. The scroll area takes ownership of the
// list.
QWidget *scrollingList(QWidget *list, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("listScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    // As tall as the list until it would pass 360 logical pixels; then it scrolls.
    scroll->setMinimumHeight(std::min(list->sizeHint().height(), 360));
    return scroll;
}

void dialogFoot(
    QDialog *dialog, QBoxLayout *column, const char *dismiss, const char *dismissName, QPushButton *accepting)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *cancel = sharedFolderButton(dismiss, dismissName, dialog);
    buttons->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    if (accepting) {
        buttons->addWidget(accepting);
        QObject::connect(accepting, &QPushButton::clicked, dialog, &QDialog::accept);
    }
    // Adding the row to the dialog's column also makes the dialog the parent of an accepting
    // button that came without one.
    column->addLayout(buttons);
}

SharedDocumentsDialog::SharedDocumentsDialog(
    const std::vector<SharedDocument> &documents, Action action, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("sharedDocuments"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(ar(text::sharedDocuments));
    setFixedWidth(fixedWidth);
    auto *column = new QVBoxLayout(this);
    column->addWidget(plainLabel(ar(text::sharedDocuments), this, { .role = TextRole::titleMedium }));
    if (documents.empty()) {
        column->addWidget(plainLabel(ar(text::noSharedDocuments), this, "noDocuments"));
    } else {
        auto *list = new QWidget(this);
        auto *lines = new QVBoxLayout(list);
        lines->setContentsMargins(0, 0, 0, 0);
        // The colour is read once from the parent's theme, so icons already drawn keep it.
        const QColor tint = Theme::of(parent).scheme.primary;
        for (const SharedDocument &document : documents) {
            auto *line = new QWidget(list);
            line->setObjectName(QStringLiteral("document"));
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(plainLabel(document.name, line, "documentName"), 1);
            const auto button = [&](const char *icon, const char *tip, const char *name, bool print) {
                auto *tool = new QToolButton(line);
                tool->setObjectName(QLatin1String(name));
                tool->setIcon(glyphIcon(outlinedIcon(icon), 20, tint));
                tool->setToolTip(ar(tip));
                tool->setAccessibleName(ar(tip));
                // The handler holds its own copies of the action and the document, since the
                // constructor's arguments may be gone by the time of a click. The action must be
                // callable.
                connect(tool, &QToolButton::clicked, this,
                    [action, document, print] { action(document, print); });
                row->addWidget(tool);
            };
            button("download", text::download, "download", false);
            if (document.pdf) {
                button("print", text::print, "print", true);
            }
            lines->addWidget(line);
        }
        column->addWidget(scrollingList(list, this));
    }
    // Without an accepting button this foot can only reject, so the dialog's result says nothing
    // about what was downloaded or printed.
    dialogFoot(this, column, text::close, "close");
}

} // namespace rarade

#include "moc_shared_case_documents.cpp"
