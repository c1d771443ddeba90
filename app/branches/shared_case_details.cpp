/*
 * Builds the details section of a shared case from a ready-made SharedCaseDetail: a column of
 * labelled facts followed by buttons. It decides nothing about rights; the optional values and
 * flags in the detail settle which rows and buttons exist, and each button calls the matching
 * function of the actions. The widgets keep no link to the detail, so a changed detail needs a
 * newly built section.
 */
#include "app/branches/shared_case_details.h"

#include "app/branches/shared_case_folder_texts.h"
#include "app/branches/shared_folder_statistics.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace text = shared_folder_text;
using text::ar;

namespace {

// One labelled fact: the label small and muted, the value heavy, sharing the line equally and
// aligned at their tops, a thin divider under them.
QWidget *detailRow(const char *label, const QString &value, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("detailRow"));
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(
        tintedLabel(ar(label), Tint::muted, row, { .name = "detailLabel", .role = TextRole::labelMedium }), 1,
        Qt::AlignTop);
    QLabel *shown = plainLabel(
        value, row, { .name = "detailValue", .readingStart = false, .role = TextRole::titleSmall });
    // Trailing follows the layout direction: the value sits at the right edge in a left-to-right
    // layout and at the left edge in a right-to-left one.
    shown->setAlignment(Qt::AlignTrailing | Qt::AlignTop);
    line->addWidget(shown, 1, Qt::AlignTop);
    column->addLayout(line);
    column->addWidget(dividerLine(row));
    return row;
}

// Makes one icon button whose click runs the action given. The icon's colour is read from the
// parent's theme once, here, so it does not follow a later theme change by itself.
QPushButton *actionButton(
    const char *label, const char *icon, const char *name, std::function<void()> action, QWidget *parent)
{
    QPushButton *button = sharedFolderButton(label, name, parent);
    button->setIcon(glyphIcon(outlinedIcon(icon), 18, Theme::of(parent).scheme.primary));
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
        // Calling an empty std::function throws, so a button whose action was left unset does
        // nothing instead.
        if (action) {
            action();
        }
    });
    return button;
}

} // namespace

QWidget *sharedCaseDetails(const SharedCaseDetail &detail, SharedCaseDetailActions actions, QWidget *parent)
{
    // Created without a parent and handed to the ReferenceSection at the end; the rows and buttons
    // are its children.
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(detailRow(text::caseNumberHeading, detail.number, inner));
    column->addWidget(detailRow(text::courtHeading, detail.court, inner));
    column->addWidget(detailRow(text::officeThatAdded, detail.officeName, inner));
    // A missing access text or financial note leaves out the whole row rather than showing a label
    // with no value.
    if (detail.access) {
        column->addWidget(detailRow(text::access, *detail.access, inner));
    }
    column->addWidget(detailRow(text::caseDate, detail.date, inner));
    if (detail.financialNote) {
        column->addWidget(detailRow(text::sharedFinancialNote, *detail.financialNote, inner));
    }
    // Opening is offered whatever the flags say. Each member of actions is moved out at most once,
    // so moving one leaves the others usable.
    column->addWidget(
        actionButton(text::openCaseFile, "folder_open", "openCaseFile", std::move(actions.open), inner));
    if (detail.print) {
        column->addWidget(
            actionButton(text::printSummary, "print", "printSummary", std::move(actions.print), inner));
    }
    if (detail.documents) {
        column->addWidget(actionButton(
            text::sharedDocuments, "folder", "sharedDocuments", std::move(actions.documents), inner));
    }
    if (detail.changeAccess) {
        column->addWidget(actionButton(
            text::changeAccess, "lock_outline", "changeAccess", std::move(actions.changeAccess), inner));
    }
    if (detail.remove) {
        column->addWidget(
            actionButton(text::removeCase, "delete_outline", "removeCase", std::move(actions.remove), inner));
    }
    auto *section = new ReferenceSection(
        detail.title, outlinedIcon("folder_open"), inner, std::nullopt, nullptr, false, parent);
    section->setObjectName(QStringLiteral("caseDetails"));
    return section;
}

} // namespace rarade
