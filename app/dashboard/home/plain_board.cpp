/*
 * Builds the board in one pass: the page state's answer and lists become a row of panels, each
 * with a key, an icon and a finished content widget, which are then wrapped in cards and put into
 * a grid. The module's actions follow in a second grid when there are some. The board widget owns
 * what is built, and plainBoard itself updates nothing afterwards, so showing a new answer takes a
 * new call.
 */
#include "app/dashboard/home/plain_board.h"

#include "app/dashboard/home/dashboard_blocks.h"
#include "app/dashboard/home/dashboard_rules.h"
#include "app/dashboard/home/home_rows.h"
#include "app/modules/action_bar.h"
#include "app/modules/module_page_state.h"
#include "app/net/api/api.h"
#include "app/ui/kit/flow_grid.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The key serves twice, as the string to look up and in the object name: "cases" finds the label's
// text and names the line "stat-cases". The label takes the stretch, which pushes the value to the
// far end of the row.
QWidget *statLine(const Strings &strings, const char *key, const QString &value, QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("stat-") + QString::fromLatin1(key));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 13);
    auto *label = new UserText(strings(QString::fromLatin1(key)), std::nullopt, line);
    alignAtReadingStart(label);
    row->addWidget(label, 1);
    auto *shown = new UserText(value, TextStyle { .size = 25, .weight = 800 }, line);
    shown->setTextFormat(Qt::PlainText);
    shown->setObjectName(QStringLiteral("stat-value"));
    row->addWidget(shown);
    return line;
}

// One panel before it gets its card. The key and icon are bare pointers, so they must outlive the
// building of the board, as string literals do. The content is made beforehand with the board as
// its parent and handed to the card later.
struct Panel {
    const char *key;
    const char *icon;
    QWidget *content;
    bool warning = false;
};

// Stacks the pieces in the order given and makes them children of the new box, whatever parent
// they were made with. Null pieces are skipped, so a caller can pass an optional widget without
// checking it first.
QWidget *column(QWidget *parent, std::initializer_list<QWidget *> pieces)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (QWidget *piece : pieces) {
        if (piece) {
            piece->setParent(box);
            layout->addWidget(piece);
        }
    }
    return box;
}

} // namespace

QWidget *plainBoard(ModulePageState &state, QWidget *parent)
{
    const PageContext &context = state.context();
    const Strings &strings = context.strings();
    const Json answer = state.answerObject();
    auto *board = new QWidget(parent);
    board->setObjectName(QStringLiteral("plain-board"));
    auto *layout = new QVBoxLayout(board);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(18);

    std::vector<Panel> panels;
    const HomeLists &lists = HomeLists::of(state);
    const auto mini = [&](dashboard::HomeList list, const char *module) {
        return dashboard::miniRecords(state, lists, list, QString::fromLatin1(module), board);
    };
    // The order of these calls gives each panel its index. boardOrder below is told only how many
    // panels there are, so a panel left out for lack of permission moves the ones after it up by
    // one.
    panels.push_back({ "todaySessions", "today", mini(dashboard::HomeList::todaySessions, "sessions") });
    // Without status counts in the answer the panel still appears, with three zeros.
    panels.push_back({ "casesByStatus", "balance",
        dashboard::caseStatusSummary(
            state, dashboard::caseStatus(answer).value_or(std::array<qint64, 3> { 0, 0, 0 }), board) });
    panels.push_back({ "calendar", "calendar_month", dashboard::calendar(state, answer, false, board) });
    if (context.can(QStringLiteral("cases.read"))) {
        panels.push_back({ "recentCases", "folder_open", mini(dashboard::HomeList::recentCases, "cases") });
    }
    panels.push_back({ "todayTasks", "task_alt", mini(dashboard::HomeList::todayTasks, "tasks") });
    if (context.can(QStringLiteral("documents.read"))) {
        panels.push_back(
            { "recentDocuments", "description", mini(dashboard::HomeList::recentDocuments, "documents") });
    }
    panels.push_back({ "upcoming", "event", mini(dashboard::HomeList::upcoming, "sessions") });
    panels.push_back({ "performance", "bar_chart",
        column(board,
            { statLine(strings, "cases", dashboard::countText(answer, {}, "cases_total"), board),
                statLine(strings, "activeCases", dashboard::countText(answer, {}, "active_cases"), board),
                statLine(strings, "closedCases", dashboard::countText(answer, "performance", "closed_cases"),
                    board) }) });
    panels.push_back(
        { "inbox", "notifications_none", mini(dashboard::HomeList::notifications, "notifications") });
    QPushButton *devices = nullptr;
    // The button is made only when the answer gives a number of pending devices; otherwise the
    // pointer stays null and column leaves it out.
    if (const auto pending = dashboard::pendingDevices(answer)) {
        devices = new QPushButton(glyphIcon(filledIcon("security"), 18, context.theme().scheme.onPrimary),
            strings(QStringLiteral("pendingDeviceAlert")) + QStringLiteral(": ") + QString::number(*pending),
            board);
        devices->setObjectName(QStringLiteral("pending-devices"));
        setButtonVariant(devices, "filled");
        // The address is captured by value because the click comes after this function's locals
        // are gone. The board is the connection's context object, so the connection ends with it.
        Navigator *navigator = &context.navigator();
        QObject::connect(devices, &QPushButton::clicked, board,
            [navigator] { navigator->choose(QStringLiteral("devices")); });
    }
    // The trailing true sets the warning flag, which gives this card the scheme's error colour in
    // place of the secondary one.
    panels.push_back({ "attention", "priority_high",
        column(board, { devices, mini(dashboard::HomeList::needsAttention, "sessions") }), true });
    auto *suggestions = new UserText(strings(QStringLiteral("noSuggestions")), std::nullopt, board);
    suggestions->setWordWrap(true);
    alignAtReadingStart(suggestions);
    panels.push_back({ "suggestions", "info", suggestions });

    auto *grid = new FlowGrid({ .columns = dashboard::boardColumns, .gap = 18 }, board);
    grid->setObjectName(QStringLiteral("board-panels"));
    // The values are indexes into panels, so they must stay below its size. An index given twice
    // would hand the same content widget to two cards, and one left out would leave its content
    // outside the grid.
    for (const int index : dashboard::boardOrder(int(panels.size()), context.isArabic())) {
        const Panel &panel = panels[size_t(index)];
        auto *card = new DashboardCard(
            { .title = strings(QString::fromLatin1(panel.key)),
                .icon = filledIcon(panel.icon),
                .color = panel.warning ? context.theme().scheme.error : context.theme().scheme.secondary,
                .iconSize = 20,
                .tinted = true },
            panel.content, grid);
        card->setObjectName(QStringLiteral("dashboard-panel-") + QString::fromLatin1(panel.key));
        grid->add(card);
    }
    layout->addWidget(grid);

    const std::vector<ModuleAction> actions = state.actionBar().actions();
    // With no actions the second grid is not made at all, so the board gets no empty row and no
    // extra spacing.
    if (!actions.empty()) {
        auto *row
            = new FlowGrid({ .columns = dashboard::boardActionColumns, .gap = 12, .fixedHeight = 64 }, board);
        row->setObjectName(QStringLiteral("board-actions"));
        for (const ModuleAction &action : actions) {
            auto *card = new PlainCard(row);
            auto *inside = new QHBoxLayout(card);
            auto *button = new QPushButton(action.text, card);
            button->setObjectName(QStringLiteral("action-") + action.name);
            button->setFlat(true);
            // An action without a handler still shows, as a disabled button with nothing connected
            // to it.
            button->setEnabled(bool(action.handler));
            if (action.handler) {
                QObject::connect(button, &QPushButton::clicked, card, action.handler);
            }
            inside->addWidget(button, 0, Qt::AlignCenter);
            row->add(card);
        }
        layout->addWidget(row);
    }
    return board;
}

} // namespace rarade
