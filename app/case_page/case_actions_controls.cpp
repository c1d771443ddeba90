/*
 * Puts the buttons that open the case page's forms into the page's seams, as callbacks the page
 * runs with itself and a place to fill. Each callback first asks the page's controller about
 * permission, role or row state, and adds nothing when the answer is no. A click then takes one
 * path for all of them: it gathers the target from the page as it stands, starts the action on it,
 * and reloads the case if the action completes with true and the page is still shown. The controls
 * keep no state of their own beyond what their click handlers capture.
 */
#include "app/case_page/case_actions_controls.h"

#include "app/case_page/case_actions.h"
#include "app/case_page/case_page.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <functional>
#include <utility>

namespace rarade {

namespace {

using Action = std::function<Task<bool>(case_actions::CaseActionTarget)>;

// Reads the controller at the moment of the call, so a target holds the case as it is when the
// form opens. The record is a copy: a reload while the dialog is open does not change it. Before
// the case has loaded the record is an empty object rather than null.
case_actions::CaseActionTarget targetOf(CasePage &page)
{
    CasePageController &state = page.controller();
    return {
        .page = &state, .caseId = state.caseId(), .caseRecord = state.caseRecord().value_or(Json::object())
    };
}

// The action, then the reload it asks for while the page is still shown; awaited for the
// classification, whose form completes only once the case shows its new type.
Task<> runThenReload(CasePageController *state, Task<bool> action, bool awaitReload)
{
    // The task is a by-value parameter, so it lives in this coroutine's frame for as long as the
    // wait lasts.
    const bool reload = co_await state->untilClosed(std::move(action));
    // The page may have left the screen while the dialog was open, so shown() is asked after the
    // await and not before it.
    if (!reload || !state->shown()) {
        co_return;
    }
    if (awaitReload) {
        co_await state->load();
    } else {
        state->reload();
    }
}

void start(CasePage &page, const Action &action, bool awaitReload = false)
{
    // The target is built before the action is called and passed by value; the action thus needs
    // no reference into this call, which returns while the dialog may still be open.
    page.run(runThenReload(&page.controller(), action(targetOf(page)), awaitReload));
}

// The key becomes the object name by which the control can be found. The new button belongs to the
// place's parent and is handed to the caller only for further styling.
QPushButton *button(CasePage &page, CasePlace &place, const QString &text, const char *key, Action action,
    bool awaitReload = false)
{
    auto *control = new QPushButton(text, place.parent());
    control->setObjectName(QString::fromLatin1(key));
    // The page is the connection's context object, so the handler cannot run once the page is
    // destroyed. The target is not captured here: start() gathers it anew at each click.
    QObject::connect(control, &QPushButton::clicked, &page,
        [page = &page, action = std::move(action), awaitReload] { start(*page, action, awaitReload); });
    place.add(control);
    return control;
}

// An exact match on the role; an empty or different role gives false. The archive and attendance
// buttons ask this alone, while adding a docket alias asks for write access as well.
bool ownerOrLawyer(const CasePageController &state)
{
    const QString role = state.role();
    return role == QLatin1String("OFFICE_OWNER") || role == QLatin1String("LAWYER");
}

} // namespace

void addCaseActionControls(CasePageSeams &seams)
{
    // Asks the permission alone: a case shared read-only is still classified for its deadlines.
    seams.caseType.push_back([](CasePage &page, CasePlace &place) {
        CasePageController &state = page.controller();
        if (!state.can("cases.write")) {
            return;
        }
        // A text button at the reading start of its own line, not a bar across the page.
        auto *line = new QWidget(place.parent());
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        // A place of its own that adds to the row, so that button() can fill this line just as it
        // fills the page. The outer place then receives the line as one widget.
        CasePlace inLine(line, [row](QWidget *control) { row->addWidget(control); });
        const Json record = state.caseRecord().value_or(Json::object());
        // The only control that awaits the reload: its task ends after load() has finished and not
        // when the dialog closes.
        auto *control = button(page, inLine, case_actions::caseTypeLabel(page.context(), record),
            "case-type-button", case_actions::setCaseClassification, true);
        control->setFlat(true);
        control->setIcon(glyphIcon(filledIcon("label"), 20, page.context().theme().paletteOrDefault().ink()));
        row->addStretch(1);
        place.add(line);
    });
    seams.headerButtons.push_back([](CasePage &page, CasePlace &place) {
        CasePageController &state = page.controller();
        if (state.canWrite("cases.write")) {
            button(page, place, state.context().text("تعديل رقم الملف", "Edit file number"),
                "edit-case-file-number", case_actions::editFileNumber);
        }
    });
    seams.quickAccess.push_back([](CasePage &page, std::vector<CaseTile> &tiles) {
        CasePageController &state = page.controller();
        if (!state.canWrite("sessions.write")) {
            return;
        }
        // A tile is plain data and not a widget, so it calls start() from its own tap handler
        // instead of going through button().
        tiles.push_back({ .icon = filledIcon("event"),
            .title = state.context().text("جدولة جلسة", "Schedule hearing"),
            .subtitle
            = state.context().text("أضف موعد الجلسة إلى جدول المكتب", "Add a hearing to the office calendar"),
            .onTap = [page = &page] { start(*page, case_actions::scheduleHearing); },
            .key = QStringLiteral("case-schedule-hearing") });
    });
    seams.caseButtons.push_back([](CasePage &page, CasePlace &place) {
        CasePageController &state = page.controller();
        if (state.canWrite("messages.write")) {
            button(page, place, state.s()(QStringLiteral("send")), "case-send-message",
                case_actions::sendMessage);
        }
        // The same Arabic text in both languages.
        if (ownerOrLawyer(state)) {
            button(page, place, QString::fromUtf8("حفظ القضية ونقلها إلى الأرشيف"), "case-archive",
                case_actions::archive);
        }
    });
    seams.docketAliasesTop.push_back([](CasePage &page, CasePlace &place) {
        CasePageController &state = page.controller();
        if (state.canWrite("cases.write") && ownerOrLawyer(state)) {
            button(page, place, state.s()(QStringLiteral("addDocketAlias")), "case-add-docket-alias",
                case_actions::addDocketAlias);
        }
    });
    seams.docketAliasRow.push_back(
        [](CasePage &page, const RecordListModel &rows, int row, CasePlace &place) {
            CasePageController &state = page.controller();
            // Both must hold: with the owner's role a DRAFT row gets the button and a row of
            // another status gets none.
            if (state.role() != QLatin1String("OFFICE_OWNER")
                || rows.value(row, "status").toString() != u"DRAFT") {
                return;
            }
            // The record is copied out of the model now, since the row number may point to another
            // record, or to none, by the time of the click.
            const Json alias = rows.record(row);
            auto *control = button(page, place, state.s()(QStringLiteral("verifyDocketAlias")),
                "case-verify-docket-alias", [alias](case_actions::CaseActionTarget target) {
                    // This lambda is no coroutine; it only passes on a copy of the alias, so the
                    // running action does not depend on the lambda's captures.
                    return case_actions::verifyDocketAlias(std::move(target), alias);
                });
            control->setFlat(true);
        });
    seams.linkedCasesTop.push_back([](CasePage &page, CasePlace &place) {
        CasePageController &state = page.controller();
        if (state.canWrite("cases.write")) {
            button(
                page, place, state.s()(QStringLiteral("linkCase")), "case-link-case", case_actions::linkCase);
        }
    });
    seams.workLogTop.push_back([](CasePage &page, CasePlace &place) {
        CasePageController &state = page.controller();
        if (ownerOrLawyer(state)) {
            button(page, place, state.s()(QStringLiteral("recordAttendance")), "case-record-attendance",
                case_actions::recordAttendance);
        }
    });
}

} // namespace rarade
