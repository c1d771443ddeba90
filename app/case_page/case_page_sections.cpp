/*
 * Builds the body of the case page as widget trees: the panel of the selected section, and the
 * side column with the next hearing, a few counts and the case team. The data comes from the
 * controller's list models, whose named values are read row by row and turned into raised rows.
 * Hooks from the page's seams then get a place to add their own controls, at the top of a section
 * or at the end of a row. Clicks go back to the controller, through run(...) where it returns a
 * task. Nothing here loads records while building, so the panels show what the models hold at that
 * moment.
 */
#include "app/case_page/case_page.h"

#include "app/case_page/case_documents.h"
#include "app/case_page/case_page_text.h"
#include "app/modules/record_values.h"
#include "app/net/api/api.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/office_days.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>

// The case page's sections, their rows, and the aside.
namespace rarade {

using namespace case_page;

namespace {

// A row of a section: title, the lines under it, and the trailing pieces a place collects.
struct Row {
    // The raised row itself, the widget that goes into a section's column and parents the trailing
    // controls.
    QWidget *widget;
    // The horizontal layout inside the row. Its index 0 is the leading edge, where the timeline
    // inserts its dot ahead of the texts.
    QHBoxLayout *line;
    // An initially empty layout after the texts. Widgets are appended, so a status pill added
    // before the hooks run stays ahead of their controls.
    QHBoxLayout *end;
};
// Builds the texts first and wraps them in the raised row last, then hands back the layouts so
// that the caller can still add to them. An empty onTap is passed for rows that open nothing; a
// null name leaves the object name unset.
Row makeRow(const QString &title, const QStringList &lines, std::function<void()> onTap, const char *name)
{
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *heading = plainLabel(text_cut::shown(title), content, "row-title");
    // The label shows the cut text, so the whole title is handed over separately; without this the
    // cut part would be lost to the reader.
    text_cut::keepFull(heading, title);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    texts->addWidget(heading);
    for (const QString &text : lines) {
        // Blank values take no line: a task without a due day is a title alone, with no gap under
        // it.
        if (!text.isEmpty()) {
            auto *shown = plainLabel(text_cut::shown(text), content, "row-line");
            text_cut::keepFull(shown, text);
            texts->addWidget(shown);
        }
    }
    // Stretch 1 gives the texts the spare width and pushes the trailing pieces to the far end.
    line->addLayout(texts, 1);
    auto *end = new QHBoxLayout;
    end->setSpacing(6);
    line->addLayout(end);
    auto *row = new RaisedResultRow(content, std::move(onTap));
    if (name) {
        row->setObjectName(QString::fromLatin1(name));
    }
    return { row, line, end };
}

} // namespace

// Lays out the hooks' controls, then the rows, then the optional widget after them. The key does
// double duty: it is looked up for the title and becomes part of the panel's object name, so
// changing it changes both. A null `top` means the section has no place for hooks.
QWidget *CasePage::section(const QString &key, std::vector<QWidget *> rows, QWidget *parent,
    const std::vector<CasePageSeams::Place> *top, QWidget *after)
{
    const Strings &s = context_.strings();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    int placed = 0;
    if (top) {
        // The place lives on the stack for this call, so a hook must add its controls before it
        // returns and not keep the reference.
        CasePlace place(
            content, [column](QWidget *control) { column->addWidget(control, 0, Qt::AlignLeading); });
        fill(*top, place);
        placed = place.count();
    }
    for (QWidget *row : rows) {
        column->addWidget(row);
    }
    // Both conditions matter: a section without records but with one control from a hook has
    // placed == 1 and shows no empty note. `after` does not count here.
    if (rows.empty() && placed == 0) {
        auto *empty = new EmptyState(s, content);
        empty->setObjectName(QStringLiteral("section-empty"));
        column->addWidget(empty);
    }
    if (after) {
        column->addWidget(after, 0, Qt::AlignHCenter);
    }
    // Documents take their own wording instead of the general string for the key.
    const QString title = key == QLatin1String("documents")
        ? controller_->context().text("ملفات القضية", "Case files")
        : s(key);
    auto *panel
        = new ReferenceSection(title, outlinedIcon("folder_open"), content, {}, nullptr, false, parent);
    panel->setObjectName(QStringLiteral("case-panel-") + key);
    return panel;
}

// The callback makes a new task on each click, since a task object stands for one run. The button
// is disabled if a load is already under way when it is built; that state is read once, here.
QWidget *CasePage::moreButton(std::function<Task<>()> more, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(context_.strings()(QStringLiteral("showMore")), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setEnabled(!controller_->loadingMore());
    connect(button, &QPushButton::clicked, this, [this, more = std::move(more)] { run(more()); });
    return button;
}

std::vector<QWidget *> CasePage::hearingRows(QWidget *parent)
{
    (void)parent;
    const Strings &s = context_.strings();
    std::vector<QWidget *> rows;
    const RecordListModel &hearings = controller_->sessionsModel();
    for (int i = 0; i < hearings.rowCount(); ++i) {
        // The tap captures a copy of the record rather than the row index, so it still opens the
        // same hearing if the model's rows change later.
        Row row = makeRow(
            hearings.value(i, "dayShown").toString(), hearings.value(i, "lines").toStringList(),
            [this, hearing = hearings.record(i)] { run(controller_->openHearing(hearing)); }, "hearing-row");
        row.end->addWidget(new StatusPill(s, hearings.value(i, "status").toString(), false));
        // The row's layout pointer is copied into the callback because `row` is a local of this
        // loop pass.
        CasePlace place(row.widget, [end = row.end](QWidget *control) { end->addWidget(control); });
        fillRow(options_.seams.hearingRow, hearings, i, place);
        rows.push_back(row.widget);
    }
    return rows;
}

std::vector<QWidget *> CasePage::docketRows(QWidget *parent)
{
    (void)parent;
    std::vector<QWidget *> rows;
    const RecordListModel &aliases = controller_->docketAliasesModel();
    for (int i = 0; i < aliases.rowCount(); ++i) {
        Row row = makeRow(
            aliases.value(i, "title").toString(), { aliases.value(i, "line").toString() }, {}, "docket-row");
        // This row has no pill, so the hooks' controls are the first things at its end.
        CasePlace place(row.widget, [end = row.end](QWidget *control) { end->addWidget(control); });
        fillRow(options_.seams.docketAliasRow, aliases, i, place);
        rows.push_back(row.widget);
    }
    return rows;
}

std::vector<QWidget *> CasePage::linkRows(QWidget *parent)
{
    (void)parent;
    std::vector<QWidget *> rows;
    const RecordListModel &links = controller_->linksModel();
    for (int i = 0; i < links.rowCount(); ++i) {
        // Stays empty for a linked case without an id, as there would be nothing to open.
        std::function<void()> onTap;
        if (links.value(i, "opens").toBool()) {
            onTap = [this, link = links.record(i)] { run(controller_->openLinkedCase(link)); };
        }
        Row row = makeRow(links.value(i, "title").toString(), { links.value(i, "description").toString() },
            std::move(onTap), "linked-case-row");
        rows.push_back(row.widget);
    }
    return rows;
}

std::vector<QWidget *> CasePage::workLogRows(QWidget *parent)
{
    (void)parent;
    std::vector<QWidget *> rows;
    const RecordListModel &appearances = controller_->appearancesModel();
    for (int i = 0; i < appearances.rowCount(); ++i) {
        Row row = makeRow(appearances.value(i, "title").toString(),
            { appearances.value(i, "line").toString() }, {}, "appearance-row");
        row.end->addWidget(plainLabel(appearances.value(i, "date").toString(), row.widget));
        rows.push_back(row.widget);
    }
    // Events follow the attendances in one list, without being merged by date. The section counts
    // as empty when both models are.
    const RecordListModel &events = controller_->eventsModel();
    for (int i = 0; i < events.rowCount(); ++i) {
        Row row = makeRow(
            events.value(i, "title").toString(), { events.value(i, "line").toString() }, {}, "activity-row");
        rows.push_back(row.widget);
    }
    return rows;
}

std::vector<QWidget *> CasePage::taskRows(QWidget *parent)
{
    (void)parent;
    const Strings &s = context_.strings();
    std::vector<QWidget *> rows;
    const RecordListModel &tasks = controller_->tasksModel();
    for (int i = 0; i < tasks.rowCount(); ++i) {
        Row row = makeRow(
            tasks.value(i, "title").toString(), { tasks.value(i, "due").toString() }, {}, "task-row");
        // The pill goes in before the hooks run, which keeps the status ahead of their buttons.
        row.end->addWidget(new StatusPill(s, tasks.value(i, "status").toString(), false));
        CasePlace place(row.widget, [end = row.end](QWidget *control) { end->addWidget(control); });
        fillRow(options_.seams.taskRow, tasks, i, place);
        rows.push_back(row.widget);
    }
    return rows;
}

std::vector<QWidget *> CasePage::timelineRows(QWidget *parent)
{
    (void)parent;
    const QColor red = Theme::of(this).scheme.error;
    std::vector<QWidget *> rows;
    const RecordListModel &timeline = controller_->timelineModel();
    for (int i = 0; i < timeline.rowCount(); ++i) {
        Row row = makeRow(timeline.value(i, "title").toString(), { timeline.value(i, "date").toString() }, {},
            "timeline-row");
        auto *mark = plainLabel(QStringLiteral("●"), row.widget, "timeline-dot");
        tint(mark, red);
        // Inserted at index 0 to stand before the texts, and aligned to the top so that it sits by
        // the title rather than midway down a two-line row.
        row.line->insertWidget(0, mark, 0, Qt::AlignTop);
        rows.push_back(row.widget);
    }
    return rows;
}

// Builds the one section whose key matches the controller's selection; a key that matches no
// branch gives an empty column.
QWidget *CasePage::mainColumn(QWidget *parent)
{
    auto *main = new QWidget(parent);
    main->setObjectName(QStringLiteral("case-main"));
    auto *column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const CasePageController &state = *controller_;
    const QString &selected = state.selectedSection();
    const auto is = [&selected](const char *key) { return selected == QLatin1String(key); };
    if (is("sessions")) {
        QWidget *more = nullptr;
        // The button appears while the server's total exceeds the rows held: with a total of 12
        // and 5 rows it shows, with 12 and 12 it does not.
        if (state.sessionsTotal() > static_cast<qint64>(state.sessionsModel().rowCount())) {
            more = moreButton([this] { return controller_->allSessions(); }, "sessions-more", main);
        }
        column->addWidget(section(QStringLiteral("sessions"), hearingRows(main), main, nullptr, more));
    } else if (is("caseDocketAliases")) {
        column->addWidget(section(
            QStringLiteral("caseDocketAliases"), docketRows(main), main, &options_.seams.docketAliasesTop));
    } else if (is("linkedCases")) {
        column->addWidget(
            section(QStringLiteral("linkedCases"), linkRows(main), main, &options_.seams.linkedCasesTop));
    } else if (is("caseWorkLog")) {
        // Without activity data the panel says so instead of showing an empty list, which would
        // read as no work done. It keeps the object name section() would give, and the work log
        // hooks do not run.
        if (!state.activity()) {
            auto *note = plainLabel(state.context().text("تعذر تحميل سجل المحامين حاليًا",
                                        "Lawyer activity is temporarily unavailable"),
                main, "work-log-unavailable");
            auto *panel = new ReferenceSection(context_.strings()(QStringLiteral("caseWorkLog")),
                outlinedIcon("groups"), note, {}, nullptr, false, main);
            panel->setObjectName(QStringLiteral("case-panel-caseWorkLog"));
            column->addWidget(panel);
        } else {
            column->addWidget(
                section(QStringLiteral("caseWorkLog"), workLogRows(main), main, &options_.seams.workLogTop));
        }
    } else if (is("tasks")) {
        column->addWidget(section(QStringLiteral("tasks"), taskRows(main), main));
    } else if (is("documents")) {
        // The documents part is handed over as a single row, so section() never adds its own empty
        // note here.
        std::vector<QWidget *> rows { case_documents::section(*this, search_, main) };
        column->addWidget(section(QStringLiteral("documents"), std::move(rows), main));
    } else if (is("timeline")) {
        QWidget *more = nullptr;
        const auto total = state.timelineTotal();
        // An absent total is not treated as zero or as more to come: it simply gives no button.
        if (total && static_cast<qint64>(state.timelineModel().rowCount()) < *total) {
            more = moreButton([this] { return controller_->moreTimeline(); }, "timeline-more", main);
        }
        column->addWidget(section(QStringLiteral("timeline"), timelineRows(main), main, nullptr, more));
    }
    return main;
}

QWidget *CasePage::aside(QWidget *parent, int duplicates)
{
    const Strings &s = context_.strings();
    const CasePageController &state = *controller_;
    auto *aside = new QWidget(parent);
    aside->setObjectName(QStringLiteral("case-aside"));
    auto *column = new QVBoxLayout(aside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // ISO dates compare as text in date order, so "2025-03-09" < "2025-03-10" holds without
    // parsing.
    const QString today = forms::officeDay(context_.clock().nowUtc()).toString(Qt::ISODate);
    const RecordListModel &hearings = state.sessionsModel();
    std::vector<std::pair<QDateTime, int>> upcoming;
    for (int i = 0; i < hearings.rowCount(); ++i) {
        const QDateTime instant = hearings.value(i, "instant").toDateTime();
        // The test is by day, not by hour: a hearing earlier today still counts as upcoming until
        // its status marks it done. An unreadable instant is left out because it could not be
        // sorted.
        if (!instant.isValid() || hearings.value(i, "day").toString() < today
            || hearings.value(i, "done").toBool()) {
            continue;
        }
        upcoming.emplace_back(instant, i);
    }
    // Pairs are ordered by instant alone; stable sorting keeps the model's order for hearings at
    // the same time. The second member leads back to the model row.
    std::stable_sort(
        upcoming.begin(), upcoming.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    auto *next = new QWidget;
    auto *nextColumn = new QVBoxLayout(next);
    nextColumn->setContentsMargins(0, 0, 0, 0);
    if (!upcoming.empty()) {
        const int first = upcoming.front().second;
        const Json hearing = hearings.record(first);
        auto *day = plainLabel(hearings.value(first, "dayShown").toString(), next, "next-hearing-day");
        QFont big = day->font();
        big.setPointSizeF(20);
        big.setBold(true);
        day->setFont(big);
        nextColumn->addWidget(day);
        auto *open = new QPushButton(state.context().text("فتح الجلسة", "Open hearing"), next);
        open->setObjectName(QStringLiteral("open-next-hearing"));
        setButtonVariant(open, "filled");
        connect(
            open, &QPushButton::clicked, this, [this, hearing] { run(controller_->openHearing(hearing)); });
        nextColumn->addWidget(open, 0, Qt::AlignLeading);
    } else {
        nextColumn->addWidget(plainLabel(state.context().text("لا توجد جلسة قادمة ضمن المواعيد المعروضة",
                                             "No upcoming hearing in the listed dates"),
            next, "next-hearing-none"));
    }
    auto *nextPanel = new ReferenceSection(state.context().text("الجلسة القادمة", "Next hearing"),
        outlinedIcon("event"), next, {}, nullptr, false, aside);
    nextPanel->setObjectName(QStringLiteral("case-next-hearing"));
    column->addWidget(nextPanel);

    qint64 openTasks = 0;
    const RecordListModel &tasks = state.tasksModel();
    for (int i = 0; i < tasks.rowCount(); ++i) {
        // Adds 1 for a task not done and 0 otherwise: three tasks with one done give 2.
        openTasks += !tasks.value(i, "done").toBool();
    }
    std::vector<std::pair<QString, qint64>> glance;
    // Without the right to read documents the line is left out altogether, rather than showing a
    // count.
    if (state.can("documents.read")) {
        glance.emplace_back(s(QStringLiteral("documents")), state.documentsTotal());
    }
    glance.emplace_back(state.context().text("أسماء مكررة", "Duplicate names"), duplicates);
    // Counts the upcoming rows found above among the loaded hearings, so it can grow once more of
    // them are loaded.
    glance.emplace_back(
        state.context().text("جلسات قادمة", "Upcoming hearings"), static_cast<qint64>(upcoming.size()));
    glance.emplace_back(state.context().text("مهام مفتوحة", "Open tasks"), openTasks);
    auto *figures = new QWidget;
    auto *figureColumn = new QVBoxLayout(figures);
    figureColumn->setContentsMargins(0, 0, 0, 0);
    for (const auto &[label, value] : glance) {
        auto *line = new QHBoxLayout;
        line->addWidget(plainLabel(label, figures, "glance-label"), 1);
        auto *count = plainLabel(QString::number(value), figures, "glance-value");
        QFont bold = count->font();
        bold.setBold(true);
        count->setFont(bold);
        line->addWidget(count);
        figureColumn->addLayout(line);
    }
    auto *glancePanel = new ReferenceSection(state.context().text("نظرة سريعة", "At a glance"),
        filledIcon("trending_up"), figures, {}, nullptr, false, aside);
    glancePanel->setObjectName(QStringLiteral("case-at-a-glance"));
    column->addWidget(glancePanel);

    auto *team = new QWidget;
    auto *teamColumn = new QVBoxLayout(team);
    teamColumn->setContentsMargins(0, 0, 0, 0);
    auto *name = plainLabel(state.facts().teamLawyer, team, "case-team-lawyer");
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    teamColumn->addWidget(name);
    teamColumn->addWidget(
        plainLabel(state.context().text("محامي المتابعة الدائمة", "Ongoing case lawyer"), team));
    // The key must match the one mainColumn() tests, or the tap would lead to an empty column.
    auto *teamRow
        = new RaisedResultRow(team, [this] { controller_->selectSection(QStringLiteral("caseWorkLog")); });
    teamRow->setObjectName(QStringLiteral("case-team-row"));
    auto *teamPanel = new ReferenceSection(state.context().text("فريق القضية", "Case team"),
        outlinedIcon("groups"), teamRow, {}, nullptr, false, aside);
    teamPanel->setObjectName(QStringLiteral("case-team"));
    column->addWidget(teamPanel);
    // Takes up the spare height so the panels stay together at the top.
    column->addStretch(1);
    return aside;
}

} // namespace rarade
