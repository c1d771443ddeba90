/*
 * Reads which dashboard panels a user wants and in what order, and places their widgets in
 * columns. The controller belongs to one account; it begins with the default layout and replaces
 * it only with an answer that passes the check. The widget makes a frame for each known id when it
 * is built and asks for the first read when it is shown. Each change signal makes it lay itself
 * out again from the controller's state.
 */
#include "app/dashboard/personal/personal_dashboard_panels.h"

#include "app/dashboard/home/today_agenda.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade {

PersonalPanelsController::PersonalPanelsController(
    PageContext context, bool arabic, QString key, QObject *parent)
    : PageController(std::move(context), parent)
    , arabic_(arabic)
    , key_(std::move(key))
    , panels_(personal_panels::defaultLayout())
{
    setObjectName(QStringLiteral("personal-panels:") + key_);
}

// All three parts count: the same user id on another server or in another office gives another
// key, so that of() does not reuse the wrong layout.
QString PersonalPanelsController::keyOf(const PageContext &context)
{
    const ApiClient &api = context.api();
    return api.server() + QLatin1Char(':') + api.office() + QLatin1Char(':') + context.session().userId();
}

PersonalPanelsController *PersonalPanelsController::of(
    QObject *owner, const PageContext &context, bool arabic)
{
    const QString key = keyOf(context);
    PersonalPanelsController *found = nullptr;
    // The owner's direct children serve as the register of groups, so no separate list has to be
    // kept. findChildren returns a list of its own, which lets the loop delete groups as it goes.
    for (auto *group :
        owner->findChildren<PersonalPanelsController *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (group->key() == key) {
            found = group;
        } else {
            // Another account's layout: its read ends with it.
            delete group;
        }
    }
    return found ? found : new PersonalPanelsController(context, arabic, key, owner);
}

void PersonalPanelsController::start()
{
    // The dashboard calls this at each show event, but only the first call reads, even if that
    // read fails. The retry button calls load directly and so is not held back here.
    if (started_) {
        return;
    }
    started_ = true;
    load();
}

void PersonalPanelsController::load()
{
    // The guard must be reading_, not loading_. loading_ is true from construction, so that the
    // bar shows before the first read, and testing it here would keep that read from ever
    // starting.
    if (reading_) {
        return;
    }
    reading_ = true;
    loading_ = true;
    emit changed();
    run(fetch(), [this](const ApiFailure &) {
        // The layout in use stays; the message is the retry.
        errorText_ = personal_panels::fallbackText(arabic_);
        finish();
    });
}

Task<> PersonalPanelsController::fetch()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer
        = co_await context().api().get(QLatin1String(personal_panels::path), std::move(options));
    if (keyOf(context()) != key_) {
        // Another account signed in meanwhile: its own group reads its layout.
        co_return;
    }
    // The panels are stored before finish sends the signal that makes the view fetch them. An
    // earlier error is cleared only here, so the retry button stays visible while another read
    // runs.
    if (auto panels = personal_panels::accepted(answer)) {
        panels_ = personal_panels::savedPanels(*panels);
        errorText_.reset();
    } else {
        errorText_ = personal_panels::fallbackText(arabic_);
    }
    finish();
}

void PersonalPanelsController::finish()
{
    reading_ = false;
    loading_ = false;
    emit changed();
}

PersonalDashboardPanels::PersonalDashboardPanels(const PageContext &context,
    PersonalPanelsController *controller, std::map<QString, QWidget *> panels, bool arabic, Open onOpen,
    QWidget *parent)
    : LayoutWidget(parent)
    , controller_(controller)
    , progress_(new QProgressBar(this))
    , retry_(new QPushButton(this))
{
    setObjectName(QStringLiteral("personal-dashboard-panels"));
    progress_->setObjectName(QStringLiteral("personal-panels-progress"));
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(4);
    retry_->setObjectName(QStringLiteral("personal-panels-retry"));
    setButtonVariant(retry_, "text");
    retry_->setText(personal_panels::fallbackText(arabic));
    connect(retry_, &QPushButton::clicked, controller_, &PersonalPanelsController::load);
    // Each known id gets a frame, even when no view was given for it, because arrange looks frames
    // up by id.
    for (const QString &id : personal_panels::knownIds()) {
        auto *frame = new QWidget(this);
        frame->setObjectName(QStringLiteral("compact-panel-") + id);
        auto *layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        const auto given = panels.find(id);
        QWidget *view = given != panels.end() ? given->second : nullptr;
        if (id == QLatin1String("appointments")) {
            // The group's own panel: the user's day, in a card.
            delete view;
            auto *card = new PlainCard(frame);
            card->setObjectName(QStringLiteral("personal-agenda-card"));
            auto *inner = new QVBoxLayout(card);
            inner->setContentsMargins(8, 8, 8, 8);
            // Moving onOpen inside a loop relies on knownIds() holding this id only once; a second
            // agenda would get an emptied function.
            inner->addWidget(new PersonalTodayAgenda(context, arabic, std::move(onOpen), card));
            view = card;
        }
        if (view) {
            // From here on the frame owns the view and deletes it with itself.
            view->setParent(frame);
            layout->addWidget(view);
        }
        frames_.emplace(id, frame);
        // Taking out each id that has been dealt with leaves only the unplaced views for the loop
        // below.
        panels.erase(id);
    }
    // Views of ids the group does not place are not kept.
    for (auto &[id, view] : panels) {
        delete view;
    }
    connect(controller_, &PageController::changed, this, &PersonalDashboardPanels::refresh);
    refresh();
}

void PersonalDashboardPanels::showEvent(QShowEvent *event)
{
    LayoutWidget::showEvent(event);
    // The pointer becomes null when the group is deleted, as of() does once another account is in
    // use. Each use in this class checks it for that reason.
    if (controller_) {
        controller_->start();
    }
}

void PersonalDashboardPanels::refresh()
{
    progress_->setVisible(controller_ && controller_->loading());
    retry_->setVisible(controller_ && controller_->errorText());
    // The bar and the button take height above the columns, so showing or hiding either one moves
    // all the panels.
    relayout();
}

// Measures and places in one pass, so that the height returned agrees with the positions set. With
// apply false no widget is touched and only the height is worked out. The bar and the button are
// counted by the controller's state, the same state refresh uses to show them.
int PersonalDashboardPanels::arrange(int width, bool apply) const
{
    int top = 0;
    if (controller_ && controller_->loading()) {
        if (apply) {
            progress_->setGeometry(0, 0, width, progress_->height());
        }
        top += progress_->height() + personal_panels::gap;
    }
    if (controller_ && controller_->errorText()) {
        const int height = retry_->sizeHint().height();
        if (apply) {
            retry_->setGeometry(0, top, width, height);
        }
        top += height + personal_panels::gap;
    }
    const std::vector<personal_panels::SavedPanel> panels
        = controller_ ? controller_->panels() : personal_panels::defaultLayout();
    const auto columns = personal_panels::arrange(panels, width);
    const int count = int(columns.size());
    // At least one column is needed, as count divides here. If the gap were 16, a width of 1232
    // with three columns would give (1232 - 32) / 3 = 400. The columns would then start at 0, 416
    // and 832, or from right to left at 832, 416 and 0. The division drops any remainder.
    const int columnWidth = (width - personal_panels::gap * (count - 1)) / count;
    // Qt does not mirror positions given to setGeometry, so the right-to-left order has to be
    // computed by hand.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    int bottom = top;
    QSet<QString> placed;
    for (int c = 0; c < count; ++c) {
        const int x = rightToLeft ? width - (c + 1) * columnWidth - c * personal_panels::gap
                                  : c * (columnWidth + personal_panels::gap);
        int y = top;
        for (const personal_panels::Placed &panel : columns[size_t(c)]) {
            if (apply) {
                // at() throws for an id without a frame, so the layout may name only ids from
                // knownIds().
                if (QWidget *frame = frames_.at(panel.id)) {
                    frame->setGeometry(x, y, columnWidth, panel.height);
                    frame->show();
                }
            }
            placed.insert(panel.id);
            y += panel.height + personal_panels::gap;
        }
        // The tallest column decides the height, which includes the gap after its last panel. With
        // nothing placed it is just the space used by the bar and the button.
        bottom = std::max(bottom, y);
    }
    if (apply) {
        // Frames left out of the layout are hidden, not deleted, since a later read may place them
        // again.
        for (const auto &[id, frame] : frames_) {
            if (!placed.contains(id)) {
                frame->hide();
            }
        }
    }
    return bottom;
}

} // namespace rarade
