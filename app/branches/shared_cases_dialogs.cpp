/*
 * Builds the dialogs for inviting an office, closing a folder, assigning lawyers, changing access
 * and adding a case. The close dialog works through its controller and accepts itself when that
 * reports the folder closed; the others write the user's choice into an object shared with the
 * caller. Some of these choices are written while the user is still ticking, so the shared object
 * counts only if the dialog was accepted. Invite and close redraw in refresh on their controller's
 * changed signal, while assign and add update their buttons directly from the widgets.
 */
#include "app/branches/shared_cases_dialogs.h"

#include "app/branches/shared_case_documents.h"
#include "app/branches/shared_case_folder_texts.h"
#include "app/branches/shared_cases_controller.h"
#include "app/branches/shared_folder_dialogs_controller.h"
#include "app/branches/shared_folder_statistics.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

namespace rarade {

namespace text = shared_folder_text;
using text::ar;

namespace {

// These dialogs are Arabic and right to left whatever the program's language.
void arabicDialog(QDialog *dialog, const char *title, int width)
{
    dialog->setLayoutDirection(Qt::RightToLeft);
    dialog->setWindowTitle(ar(title));
    dialog->setFixedWidth(width);
}

// A failure is shown while it has a text; a label put away keeps its last one.
void showError(QLabel *label, const QString &text)
{
    // Setting an empty text would wipe the label before it is hidden, so the empty case changes
    // the visibility alone.
    if (!text.isEmpty()) {
        label->setText(text);
    }
    label->setVisible(!text.isEmpty());
}

} // namespace

SharedFolderInviteDialog::SharedFolderInviteDialog(
    SharedCasesController &page, std::shared_ptr<QString> chosen, QWidget *parent)
    : QDialog(parent)
    , chosen_(std::move(chosen))
    , checks_(new SharedFolderInviteController(page, this))
{
    setObjectName(QStringLiteral("sharedFolderInvite"));
    arabicDialog(this, text::addOffice, fixedWidth);
    auto *column = new QVBoxLayout(this);
    column->addWidget(plainLabel(ar(text::addOffice), this, { .role = TextRole::titleMedium }));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("serialField"));
    field_->setPlaceholderText(ar(text::serialField));
    field_->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(field_);

    // One container for the name, the serial and the approval sentence, so that refresh shows or
    // hides all three with a single call.
    foundLine_ = new QWidget(this);
    auto *found = new QVBoxLayout(foundLine_);
    found->setContentsMargins(0, 0, 0, 0);
    foundName_ = plainLabel(QString(), foundLine_, { .name = "foundOffice", .role = TextRole::titleSmall });
    foundSerial_ = plainLabel(QString(), foundLine_, "foundSerial");
    found->addWidget(foundName_);
    found->addWidget(foundSerial_);
    found->addWidget(plainLabel(ar(text::approvalSentence), foundLine_, "approvalSentence"));
    column->addWidget(foundLine_);
    error_ = errorLine(this, { .name = "inviteError" });
    column->addWidget(error_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *cancel = sharedFolderButton(text::cancel, "cancel", this);
    action_ = sharedFolderButton(text::checkNumber, "check", this);
    // As the default button it also answers Enter in the serial field: the first press checks the
    // number, and a press after an office was found confirms it.
    action_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(action_);
    column->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(field_, &QLineEdit::textChanged, checks_, &SharedFolderInviteController::edit);
    // The field reports to the controller and the controller to refresh, so the widgets follow the
    // controller's state and not the raw input.
    connect(checks_, &PageController::changed, this, &SharedFolderInviteDialog::refresh);
    // One button with two roles, decided at the click by whether an office has been found. The
    // serial handed out is the found office's, not the typed text, and it is written before accept
    // so that it is there when the dialog ends.
    connect(action_, &QPushButton::clicked, this, [this] {
        if (const std::optional<SharedFolderReviewOffice> &office = checks_->office()) {
            *chosen_ = office->serial;
            accept();
        } else {
            checks_->check();
        }
    });
    field_->setFocus();
    // Comes last because refresh touches the field, the found line, the button and the error
    // label, all of which must exist by now.
    refresh();
}

SharedFolderInviteDialog::~SharedFolderInviteDialog() = default;

void SharedFolderInviteDialog::refresh()
{
    // The button opens for exactly five Western digits: "00123" passes, while "0123" and "00123a"
    // do not. Being static, the pattern is built once for all dialogs.
    static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
    const bool checking = checks_->checking();
    const std::optional<SharedFolderReviewOffice> &office = checks_->office();
    // Locked while a check runs, so the number cannot change under the request that is looking it
    // up.
    field_->setEnabled(!checking);
    foundLine_->setVisible(office.has_value());
    if (office) {
        foundName_->setText(office->name);
        foundSerial_->setText(office->serial);
        action_->setText(ar(text::ok));
        action_->setEnabled(true);
    } else {
        action_->setText(ar(checking ? text::checking : text::checkNumber));
        action_->setEnabled(!checking && fiveDigits.match(checks_->typed()).hasMatch());
    }
    showError(error_, checks_->error());
}

SharedFolderCloseDialog::SharedFolderCloseDialog(
    SharedCasesController &page, SharedFolder folder, QWidget *parent)
    : QDialog(parent)
    , closing_(new SharedFolderCloseController(page, std::move(folder), this))
{
    setObjectName(QStringLiteral("sharedFolderClose"));
    arabicDialog(this, text::deleteTitle, fixedWidth);
    auto *column = new QVBoxLayout(this);
    column->addWidget(plainLabel(ar(text::deleteTitle), this, { .role = TextRole::titleMedium }));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("passwordField"));
    field_->setPlaceholderText(ar(text::password));
    field_->setEchoMode(QLineEdit::Password);
    column->addWidget(field_);
    error_ = errorLine(this, { .name = "closeError" });
    column->addWidget(error_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *cancel = sharedFolderButton(text::cancel, "cancel", this);
    action_ = sharedFolderButton(text::deleteFolder, "deleteFolder", this);
    buttons->addWidget(cancel);
    buttons->addWidget(action_);
    column->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The field is not connected to refresh itself. The delete button follows the typing only
    // because the controller answers edited with its changed signal.
    connect(field_, &QLineEdit::textChanged, closing_, &SharedFolderCloseController::edited);
    connect(closing_, &PageController::changed, this, &SharedFolderCloseDialog::refresh);
    // The dialog ends through the controller's closed signal and not at the click, so after a
    // failed attempt it stays open with the error shown.
    connect(closing_, &SharedFolderCloseController::closed, this, &QDialog::accept);
    connect(action_, &QPushButton::clicked, this, [this] { closing_->deleteFolder(field_->text()); });
    field_->setFocus();
    refresh();
}

SharedFolderCloseDialog::~SharedFolderCloseDialog() = default;

void SharedFolderCloseDialog::refresh()
{
    // Being busy blocks a second deletion while one is running. The password is not trimmed:
    // spaces alone count as a password here and are passed on as typed.
    action_->setEnabled(!closing_->busy() && !field_->text().isEmpty());
    showError(error_, closing_->error());
}

SharedCaseAssignDialog::SharedCaseAssignDialog(
    const std::vector<SharedCaseLawyer> &lawyers, std::shared_ptr<QStringList> chosen, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("sharedCaseAssign"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(ar(text::assignTitle));
    auto *column = new QVBoxLayout(this);
    column->addWidget(plainLabel(ar(text::assignTitle), this, { .role = TextRole::titleMedium }));
    // Created ahead of the list because the check boxes' handlers capture it; dialogFoot places it
    // at the end. With no lawyers to tick, nothing enables it again.
    QPushButton *add = sharedFolderButton(text::addToLawyersBags, "assign", this);
    add->setEnabled(false);
    if (lawyers.empty()) {
        column->addWidget(plainLabel(ar(text::noActiveLawyers), this, "noLawyers"));
    } else {
        auto *list = new QWidget(this);
        list->setObjectName(QStringLiteral("lawyers"));
        list->setFixedWidth(listWidth);
        auto *boxes = new QVBoxLayout(list);
        boxes->setContentsMargins(0, 0, 0, 0);
        for (const SharedCaseLawyer &lawyer : lawyers) {
            // A check box's text is never markup.
            auto *box = new QCheckBox(lawyer.name, list);
            box->setObjectName(QStringLiteral("lawyer"));
            // The id is copied into the handler, since the list of lawyers is a reference that may
            // be gone by the time a box is ticked.
            connect(box, &QCheckBox::toggled, this, [chosen, add, id = lawyer.id](bool ticked) {
                // Removing before appending keeps an id in the list at most once. The order is
                // that of ticking: tick A, tick B, then untick and tick A again, and the list
                // reads B, A.
                chosen->removeAll(id);
                if (ticked) {
                    chosen->append(id);
                }
                add->setEnabled(!chosen->isEmpty());
            });
            boxes->addWidget(box);
        }
        column->addWidget(scrollingList(list, this));
    }
    dialogFoot(this, column, text::cancel, "cancel", add);
}

SharedCaseAccessDialog::SharedCaseAccessDialog(
    bool documentsAvailable, std::shared_ptr<QString> chosen, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("sharedCaseAccess"));
    arabicDialog(this, text::changeAccess, 420);
    auto *column = new QVBoxLayout(this);
    column->addWidget(plainLabel(ar(text::changeAccess), this, { .role = TextRole::titleMedium }));
    // The second text of a pair is both the button's object name and the value handed to the
    // caller, so renaming one changes the result as well.
    std::vector<std::pair<const char *, const char *>> levels
        = { { text::optionReadOnly, "read_only" }, { text::optionReadPrint, "read_print" } };
    if (documentsAvailable) {
        levels.emplace_back(text::optionReadDocuments, "read_documents");
    }
    for (const auto &[label, level] : levels) {
        QPushButton *option = sharedFolderButton(label, level, this);
        // A click on a level is the whole answer, with no separate confirmation. The shared text
        // is written nowhere else in this dialog, so it keeps its earlier value when no level is
        // clicked.
        connect(option, &QPushButton::clicked, this, [this, chosen, level = QString::fromLatin1(level)] {
            *chosen = level;
            accept();
        });
        column->addWidget(option);
    }
    dialogFoot(this, column, text::cancel, "cancel");
}

SharedCaseAddDialog::SharedCaseAddDialog(const QString &title, const QString &number, bool levels,
    bool documents, std::shared_ptr<SharedCaseAddChoice> choice, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("sharedCaseAdd"));
    arabicDialog(this, text::addTitle, fixedWidth);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(plainLabel(ar(text::addTitle), this, { .role = TextRole::titleMedium }));
    // Made without a parent because scrollingList takes it in further down; the title above and
    // the buttons below stay outside the scrolled part.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto *caseLine = new QHBoxLayout;
    caseLine->addWidget(
        new GlyphIcon(outlinedIcon("balance"), 24, Theme::of(parent).scheme.primary, content));
    auto *names = new QVBoxLayout;
    names->addWidget(plainLabel(title, content, { .name = "addCaseTitle", .role = TextRole::titleSmall }));
    names->addWidget(tintedLabel(number, Tint::muted, content, { .name = "addCaseNumber" }));
    caseLine->addLayout(names, 1);
    column->addLayout(caseLine);
    column->addWidget(plainLabel(ar(text::otherOfficeMay), content, "permissionText"));

    QPushButton *add = sharedFolderButton(text::addTheCase, "addTheCase", this);
    // Stays null when no levels are offered. The documents box therefore needs levels too, as its
    // handler uses this pointer unchecked.
    QCheckBox *print = nullptr;
    if (levels) {
        print = new QCheckBox(ar(text::allowPrint), content);
        print->setObjectName(QStringLiteral("allowPrint"));
        connect(print, &QCheckBox::toggled, this, [choice](bool ticked) { choice->print = ticked; });
        column->addWidget(print);
    }
    if (levels && documents) {
        auto *box = new QCheckBox(ar(text::allowDocuments), content);
        box->setObjectName(QStringLiteral("allowDocuments"));
        // Documents include printing: the print box shows ticked and locked meanwhile.
        connect(box, &QCheckBox::toggled, this, [choice, print](bool ticked) {
            choice->documents = ticked;
            // Without the blocker, setChecked would fire the print box's own handler and overwrite
            // choice->print. With print unticked, ticking documents shows print ticked while
            // choice->print stays false, and unticking documents brings back the unticked box. A
            // reader of the choice must therefore take documents as including print, as both flags
            // need not be set.
            const QSignalBlocker quiet(print);
            print->setChecked(ticked || choice->print);
            print->setEnabled(!ticked);
        });
        column->addWidget(box);
    }
    auto *noteBox = new QCheckBox(ar(text::shareNote), content);
    noteBox->setObjectName(QStringLiteral("shareNote"));
    column->addWidget(noteBox);
    column->addWidget(tintedLabel(ar(text::noteShown), Tint::muted, content, { .name = "noteShown" }));
    auto *note = new QPlainTextEdit(content);
    note->setObjectName(QStringLiteral("noteField"));
    note->setPlaceholderText(ar(text::noteField));
    // Room for two lines of text, with 16 pixels over for the frame and margins.
    note->setFixedHeight(2 * note->fontMetrics().lineSpacing() + 16);
    note->hide();
    column->addWidget(note);
    // Unticking the box drops the note from the choice but not from the field, so ticking it again
    // restores the text. A ticked box with blank text disables adding; the note is otherwise
    // stored untrimmed, so " a " keeps its spaces.
    const auto refresh = [choice, noteBox, note, add] {
        choice->note = noteBox->isChecked() ? std::optional(note->toPlainText()) : std::nullopt;
        add->setEnabled(!noteBox->isChecked() || !note->toPlainText().trimmed().isEmpty());
    };
    connect(noteBox, &QCheckBox::toggled, this, [note, refresh](bool ticked) {
        note->setVisible(ticked);
        refresh();
    });
    connect(note, &QPlainTextEdit::textChanged, this, [note, refresh] {
        // The field takes no more than the limit: a character past it is refused.
        if (note->toPlainText().size() > noteLimit) {
            // The blocker keeps setPlainText from calling this handler again from inside itself.
            // The limit counts UTF-16 units, so a character outside the basic plane uses two.
            const QSignalBlocker quiet(note);
            note->setPlainText(note->toPlainText().left(noteLimit));
            // Setting the text puts the cursor at the start, and further typing would land in
            // front of the note.
            note->moveCursor(QTextCursor::End);
        }
        refresh();
    });
    column->addStretch();
    outer->addWidget(scrollingList(content, this));

    dialogFoot(this, outer, text::cancel, "cancel", add);
    // Brings the choice in line with the unticked note box from the start: the note is cleared and
    // the add button enabled, so a case can be added without touching anything.
    refresh();
}

} // namespace rarade

#include "moc_shared_cases_dialogs.cpp"
