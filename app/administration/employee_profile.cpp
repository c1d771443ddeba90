/*
 * Draws one employee's record as a column of titled cards and keeps it in step with its
 * controller. The constructor builds the fixed frame once and asks the controller to load; the
 * controller's changed signal runs fillSections(), which drops the old cards and builds new ones
 * from the controller's lines and event rows. Write buttons call into the controller, which loads
 * again after its dialog has closed, so a write shows up through another refill. The owner's two
 * panels are kept across refills and put back into the layout. The query methods at the end read
 * the shown widgets back by object name and property.
 */
#include "app/administration/employee_profile.h"

#include "app/administration/employee_attendance.h"
#include "app/administration/employee_certificates.h"
#include "app/administration/salary_editor.h"
#include "app/net/api/api.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {
// The controller is a child of the page and ends with it. The employee id is moved into it, so the
// panels below take the id from the controller and not from the parameter.
EmployeeProfilePage::EmployeeProfilePage(const PageContext &context, QString employeeId, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new EmployeeProfileController(context, std::move(employeeId), this))
{
    const bool arabic = context.isArabic();
    const Theme &theme = Theme::of(this);
    setObjectName(QStringLiteral("employeeProfile"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->addStretch(1);
    refresh_ = new QToolButton(this);
    refresh_->setObjectName(QStringLiteral("refreshProfile"));
    refresh_->setIcon(glyphIcon(filledIcon("refresh"), 20, theme.scheme.primary));
    refresh_->setToolTip(inlineText(arabic, "تحديث", "Refresh"));
    refresh_->setAutoRaise(true);
    // load() leaves the held answer in place until a new one is applied, so the cards stay
    // readable during a reload.
    connect(refresh_, &QToolButton::clicked, this, [this] { controller_->load(); });
    header->addWidget(refresh_);
    column->addLayout(header);

    busy_ = rarade::busyBar(this, { .name = "profileLoading", .thin = true });
    column->addWidget(busy_);
    retry_ = new QPushButton(this);
    retry_->setObjectName(QStringLiteral("retryProfile"));
    retry_->setFlat(true);
    connect(retry_, &QPushButton::clicked, this, [this] { controller_->load(); });
    column->addWidget(retry_, 0, Qt::AlignLeading);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget(scroll);
    auto *innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 0, 0, 0);
    // Inside the scroll area, right above the cards it speaks about; the retry button stays
    // outside, as there are no cards when it shows.
    error_ = tintedLabel(QString(), Tint::error, inner, { .name = "profileError" });
    innerColumn->addWidget(error_);
    // A widget of its own for the cards, so a refill can empty its layout without touching the
    // error label or the stretch below.
    sections_ = new QWidget(inner);
    sectionsColumn_ = new QVBoxLayout(sections_);
    sectionsColumn_->setContentsMargins(0, 0, 0, 0);
    sectionsColumn_->setSpacing(12);
    innerColumn->addWidget(sections_);
    innerColumn->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    // Built once: a reload updates the sections around it and leaves its own reads alone.
    if (controller_->ownerView()) {
        attendance_ = new EmployeeAttendancePanel(context, controller_->employeeId(), sections_);
        // Not in the layout yet, so it has to be hidden by hand: a child made before its parent is
        // shown would otherwise appear with the parent, over the loading state.
        attendance_->hide();
        achievements_ = new EmployeeAchievementsPanel(context, controller_->employeeId(), sections_);
        achievements_->hide();
    }
    // Connected before load(), because the demo office may answer at once. The direct
    // fillSections() call sets the loading state, which no signal announces.
    connect(controller_, &PageController::changed, this, &EmployeeProfilePage::fillSections);
    fillSections();
    controller_->load();
}

// Builds one card: a row for each line, then whatever "more" adds below the rows. The card is
// returned without a place in the layout; the order of the calls in fillSections() decides where
// it stands.
QWidget *EmployeeProfilePage::section(const QString &title,
    const std::vector<EmployeeProfileController::Line> &lines,
    const std::function<void(QWidget *, QVBoxLayout *)> &more)
{
    const bool arabic = context_.isArabic();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    for (const auto &[label, value] : lines) {
        auto *line = new QHBoxLayout;
        // The label takes the spare width and the value does not wrap, so a long label gives way
        // and not the amount.
        line->addWidget(plainLabel(writtenNumbers(label, arabic), body, "lineLabel"), 1);
        // Amounts and dates keep their own order inside an Arabic line.
        line->addWidget(
            plainLabel(writtenNumbers(value, arabic), body, { .name = "lineValue", .wrap = false }));
        column->addLayout(line);
    }
    if (more) {
        more(body, column);
    }
    auto *card
        = new ReferenceSection(title, filledIcon("badge"), body, std::nullopt, nullptr, false, sections_);
    // The cards share this object name; the property tells them apart for sectionTitles() and
    // lines().
    card->setObjectName(QStringLiteral("profileSection"));
    card->setProperty("sectionTitle", title);
    return card;
}

// Makes the button without asking for rights: closingButton in fillSections() leaves it out for a
// user who may not write, and the controller's action checks again. The name is the one button()
// finds it by.
QPushButton *EmployeeProfilePage::writeButton(
    QWidget *parent, const char *name, const QString &text, void (EmployeeProfileController::*action)())
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // The controller is captured itself: GCC 12 checks a member-function call through a captured
    // `this` against the lambda, and the sanitizers stop on it.
    connect(button, &QPushButton::clicked, controller_,
        [controller = controller_, action] { (controller->*action)(); });
    return button;
}

// Four states come from two facts. No answer and no error shows the busy bar; an error without an
// answer shows the retry button with the error as its text; both together show the error above the
// last good cards; an answer alone shows just the cards.
void EmployeeProfilePage::fillSections()
{
    const bool arabic = context_.isArabic();
    setWindowTitle(controller_->title());
    const bool answered = controller_->hasAnswer();
    const std::optional<QString> &error = controller_->error();
    busy_->setVisible(!answered && !error);
    retry_->setVisible(!answered && error);
    retry_->setText(error.value_or(QString()));
    error_->setVisible(answered && error);
    error_->setText(error.value_or(QString()));

    // takeAt() hands the layout item over, so it is deleted here; that does not delete its widget.
    // Cards go to retire(), while the owner's panels stay children of sections_ and are added
    // again below.
    while (QLayoutItem *item = sectionsColumn_->takeAt(0)) {
        if (QWidget *piece = item->widget(); piece && piece != achievements_ && piece != attendance_) {
            retire(piece);
        }
        delete item;
    }
    // Both are null unless the owner is signed in. The casts give the list one common pointer
    // type.
    for (QWidget *panel : { static_cast<QWidget *>(attendance_), static_cast<QWidget *>(achievements_) }) {
        if (panel) {
            panel->setVisible(answered);
        }
    }
    // Without an answer the line methods would fill the cards with placeholders, so none are
    // built.
    if (!answered) {
        return;
    }
    const bool writer = controller_->writer();
    // Gives a function that fits the "more" argument of section(). It captures by value because it
    // outlives the call that made it. For a user without write rights it adds nothing, so the
    // callers need no check of their own.
    const auto closingButton
        = [this, writer](const char *name, QString text, void (EmployeeProfileController::*action)()) {
              return [this, writer, name, text, action](QWidget *body, QVBoxLayout *column) {
                  if (writer) {
                      column->addWidget(writeButton(body, name, text, action), 0, Qt::AlignLeading);
                  }
              };
          };
    sectionsColumn_->addWidget(
        section(inlineText(arabic, "البيانات الشخصية والوظيفية", "Personal and employment details"),
            controller_->personalLines()));
    if (attendance_) {
        sectionsColumn_->addWidget(attendance_);
    }
    if (achievements_) {
        sectionsColumn_->addWidget(achievements_);
    }
    sectionsColumn_->addWidget(
        section(inlineText(arabic, "رصيد الإجازات", "Leave balance"), controller_->leaveLines()));
    sectionsColumn_->addWidget(section(inlineText(arabic, "الراتب الشهري المفصّل", "Monthly salary breakdown"),
        controller_->salaryLines(),
        closingButton("editSalary", inlineText(arabic, "تعديل مكونات الراتب", "Edit salary components"),
            &EmployeeProfileController::editSalary)));
    // Capturing by reference holds here because section() runs the function before it returns; it
    // must not be stored for later.
    const auto annualMore = [&](QWidget *body, QVBoxLayout *column) {
        column->addWidget(
            plainLabel(inlineText(arabic, "تُحسب من إجمالي الراتب وتُضاف إلى الأساسي مرة واحدة لكل سنة.",
                           "Calculated from gross salary and added to basic once per year."),
                body, "annualNote"));
        // The second pair of brackets runs the returned function at once, which puts the button
        // below the note.
        closingButton("setIncrease",
            inlineText(arabic, "تحديد نسبة هذا الموظف", "Set this employee’s percentage"),
            &EmployeeProfileController::setIncrease)(body, column);
    };
    sectionsColumn_->addWidget(section(
        inlineText(arabic, "الزيادة السنوية", "Annual increase"), controller_->annualLines(), annualMore));
    // The card has no label and value rows, so its whole body is built here, with the button above
    // the history.
    const auto eventsMore = [&](QWidget *body, QVBoxLayout *column) {
        closingButton("addEntry", inlineText(arabic, "إضافة إجراء", "Add entry"),
            &EmployeeProfileController::addEntry)(body, column);
        const RecordListModel &events = controller_->events();
        // Without rows the loop below adds nothing, and this text keeps the card from being empty.
        if (events.rowCount() == 0) {
            column->addWidget(plainLabel(
                inlineText(arabic, "لا توجد إجراءات مسجلة.", "No entries recorded."), body, "noEntries"));
        }
        const Theme &theme = Theme::of(this);
        for (int row = 0; row < events.rowCount(); ++row) {
            auto *line = new QHBoxLayout;
            auto *texts = new QVBoxLayout;
            texts->addWidget(
                plainLabel(writtenNumbers(events.cell(row, events.columnOf("title")).toString(), arabic),
                    theme.text[TextRole::titleSmall].merged(TextStyle { .weight = 700 }), body,
                    { .name = "eventTitle" }));
            // Free text, added as entered: unlike the title and the amount it does not pass
            // through writtenNumbers().
            const QString note = events.cell(row, events.columnOf("note")).toString();
            if (!note.isEmpty()) {
                texts->addWidget(plainLabel(note, body, "eventNote"));
            }
            line->addLayout(texts, 1);
            // The controller gives an empty text for a kind without money: a warning has no amount
            // label, a bonus has one.
            const QString amount = events.cell(row, events.columnOf("amount")).toString();
            if (!amount.isEmpty()) {
                line->addWidget(plainLabel(
                    writtenNumbers(amount, arabic), body, { .name = "eventAmount", .wrap = false }));
            }
            column->addLayout(line);
        }
    };
    sectionsColumn_->addWidget(section(inlineText(arabic, "الإنذارات والمكافآت والخصومات وسجل الزيادات",
                                           "Warnings, bonuses, deductions and increase history"),
        {}, eventsMore));
}

// Titles in layout order, empty before the first answer. Cards give their title in the page's
// language, while the certificates give a fixed word in either language.
QStringList EmployeeProfilePage::sectionTitles() const
{
    QStringList titles;
    for (int i = 0; i < sectionsColumn_->count(); ++i) {
        QWidget *piece = sectionsColumn_->itemAt(i)->widget();
        if (piece == achievements_) {
            titles.append(QStringLiteral("achievements"));
        } else if (piece && piece != attendance_) {
            titles.append(piece->property("sectionTitle").toString());
        }
    }
    return titles;
}

// The title must equal the shown one, language included; an unknown title gives an empty list. The
// leave card, for example, gives six texts: three labels, each followed by its value.
QStringList EmployeeProfilePage::lines(const QString &sectionTitle) const
{
    QStringList texts;
    for (int i = 0; i < sectionsColumn_->count(); ++i) {
        QWidget *piece = sectionsColumn_->itemAt(i)->widget();
        if (!piece || piece == achievements_ || piece == attendance_
            || piece->property("sectionTitle").toString() != sectionTitle) {
            continue;
        }
        // Labels in reading order: a line's label, then its value.
        for (QLabel *label : piece->findChildren<QLabel *>()) {
            // The names set in section() and fillSections(). A new kind of label there is left out
            // of the result until its name is listed here.
            static const QStringList shown { QStringLiteral("lineLabel"), QStringLiteral("lineValue"),
                QStringLiteral("annualNote"), QStringLiteral("noEntries"), QStringLiteral("eventTitle"),
                QStringLiteral("eventNote"), QStringLiteral("eventAmount") };
            if (shown.contains(label->objectName())) {
                texts.append(label->text());
            }
        }
    }
    return texts;
}

// Looks below sections_, so the refresh and retry buttons are not found this way. The write
// buttons do not exist before the first answer, nor for a user without write rights.
QPushButton *EmployeeProfilePage::button(const char *name) const
{
    return sections_->findChild<QPushButton *>(QString::fromLatin1(name));
}

} // namespace rarade

#include "moc_employee_profile.cpp"
