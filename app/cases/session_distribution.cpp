/*
 * Shows the dialog in which sessions are selected and assigned to a lawyer, built on
 * DistributionDialog. The controller holds the state, and the methods here read the period, the
 * visible rows and the selection from it each time they run. Callers go through
 * openSessionDistribution, which opens the dialog and waits for its result.
 */
#include "app/cases/session_distribution.h"

#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/work_strips.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QVBoxLayout>

namespace rarade {

// The base receives the controller first, and sessions_ is then taken from state() with its
// concrete type. The cast holds because the object passed to the base is created right here.
SessionDistribution::SessionDistribution(
    const PageContext &context, std::optional<QDate> startDay, bool arabic, QWidget *parent)
    : DistributionDialog(new SessionDistributionController(context, startDay, arabic),
        inlineText(arabic, "توزيع الجلسات", "Assign sessions"), parent)
    , sessions_(static_cast<SessionDistributionController *>(&state()))
{
    setObjectName(QStringLiteral("sessionDistribution"));
    // By this point sessions_ is set, which the methods below depend on.
    rebuild();
}

void SessionDistribution::addBody(QVBoxLayout *column, QWidget *content)
{
    const bool arabic = sessions_->arabic();
    if (sessions_->weekly()) {
        std::vector<QDate> days;
        for (int i = 0; i < 7; ++i) {
            // Position i in the list stands for the first day plus i days, so index 2 is two days
            // after the start.
            days.push_back(sessions_->firstDay().addDays(i).date());
        }
        // While the controller is busy this stays empty, so the cards get no handler for choosing
        // a day.
        std::function<void(int)> choose;
        if (!sessions_->busy()) {
            choose = [this](int index) { sessions_->chooseDay(index); };
        }
        auto *cards = new WorkdayCards(
            std::move(days), sessions_->weekdayCounts(), arabic, sessions_->dayFilter(), choose, content);
        cards->setObjectName(QStringLiteral("workdays"));
        column->addWidget(cards);
    }
    const RecordListModel &hearings = sessions_->hearings();
    const std::vector<int> rows = sessions_->visibleRows();
    // The notice waits until loading ends, so a period still being read is not presented as empty.
    if (rows.empty() && !sessions_->busy()) {
        column->addWidget(plainLabel(inlineText(arabic, "لا توجد جلسات مجدولة في الفترة المختارة",
                                         "No scheduled sessions in this period"),
            content, { .name = "empty", .role = TextRole::bodyMedium }));
    }
    // The entries are row numbers in the hearings model, not positions in the visible list, so
    // they must be used with that same model.
    for (const int row : rows) {
        column->addWidget(itemCard(hearings.value(row, "title").toString(),
            subtitle(hearings.value(row, "date").toString(), hearings.value(row, "holder").toString()),
            hearings.value(row, "id").toString(), content));
    }
}

// The height follows the rows that are visible, the same ones addBody makes cards for.
int SessionDistribution::contentHeight() const
{
    return heightFor(sessions_->weekly() ? 370 : leastHeight, int(sessions_->visibleRows().size()));
}

QString SessionDistribution::instruction() const
{
    return inlineText(sessions_->arabic(), "1. اختر المحامي   2. حدد الجلسات   3. اضغط موافق",
        "1. Choose lawyer   2. Select sessions   3. Confirm");
}

// The number comes from the selection, not from the count of visible rows.
QString SessionDistribution::countLine() const
{
    const QString count = QString::number(sessions_->selected().size());
    if (sessions_->arabic()) {
        return QString::fromUtf8("المحدد: ") + count
            + QString::fromUtf8(" — الإسناد الجديد يستبدل المحامي الحالي للجلسات المحددة فقط.");
    }
    return QStringLiteral("Selected: ") + count
        + QStringLiteral(". Only selected assignments will be replaced.");
}

namespace session_distribution {

// The context is taken by value, so the coroutine keeps its own copy while it is suspended.
Task<bool> openSessionDistribution(
    QWidget *parent, PageContext context, std::optional<QDate> startDay, bool arabic)
{
    auto *dialog = new SessionDistribution(context, startDay, arabic, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns without waiting for the user; the coroutine waits at awaitDialog instead of
    // blocking the event loop.
    dialog->open();
    const int result = co_await awaitDialog(dialog);
    // Uses only the copied result, because the dialog deletes itself on closing and must not be
    // touched after the wait. Any result other than Accepted gives false.
    co_return result == QDialog::Accepted;
}

} // namespace session_distribution

} // namespace rarade

#include "moc_session_distribution.cpp"
