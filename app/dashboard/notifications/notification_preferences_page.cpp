/*
 * Shows the notification kinds as switches in priority groups and passes each click to its
 * controller. The constructor stacks a waiting view and the scrolling content, connects the
 * signals, paints once and then opens the controller. Each changed signal runs refresh(), which
 * picks the view, rebuilds the rows if the catalog generation has moved, and copies the
 * controller's state into the widgets. A switch carries its kind's id in its object name, and
 * refresh() reads the id back from there to find the choice.
 */
#include "app/dashboard/notifications/notification_preferences_page.h"

#include "app/dashboard/notifications/notification_preferences.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <array>

namespace rarade {

namespace {

// Two kinds carry an example of what they announce.
QString example(bool arabic, const QString &id)
{
    if (id == QLatin1String("case_mention")) {
        return inlineText(arabic, u"مثل: تمت الإشارة إليك في قضية موكلك.",
            u"Example: You were mentioned in your client’s case.");
    }
    if (id == QLatin1String("daily_bag_ready")) {
        return inlineText(arabic, u"مثل: تم توزيع قضايا الغد، راجع حقيبتك.",
            u"Example: Tomorrow’s cases are assigned. Check your bag.");
    }
    // An empty text tells rebuildRows() to leave out the second line of the row.
    return {};
}

QString groupHeading(bool arabic, int priority)
{
    // The index is the priority itself, so callers must stay within 0 to kGroups - 1; at() throws
    // for anything else. Raising kGroups calls for another pair here, since entries left out would
    // be null pointers.
    static constexpr std::array<std::pair<const char *, const char *>,
        NotificationPreferencesController::kGroups>
        headings { {
            { "عاجلة وذات أولوية", "Urgent and priority" },
            { "الأعمال والطلبات", "Work and requests" },
            { "التحديثات العامة", "General updates" },
        } };
    return inlineText(arabic, headings.at(size_t(priority)).first, headings.at(size_t(priority)).second);
}

} // namespace

NotificationPreferencesPage::NotificationPreferencesPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new NotificationPreferencesController(context, this))
{
    const bool arabic = context_.isArabic();
    setObjectName(QStringLiteral("NotificationPreferencesPage"));
    setWindowTitle(inlineText(arabic, "اختيارات تنبيهاتك", "Your notification choices"));
    stack_ = new QStackedLayout(this);

    // While loading: only a progress indicator in the middle.
    auto *waiting = new QWidget(this);
    auto *waitingLayout = new QVBoxLayout(waiting);
    auto *spinner = busyBar(waiting, { .name = "notification-choices-loading" });
    spinner->setMaximumWidth(240);
    waitingLayout->addStretch();
    waitingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    waitingLayout->addStretch();
    // Added first, so it gets index 0, and the scrolling content added further down gets 1.
    // refresh() switches by these numbers, so the order of the two calls matters.
    stack_->addWidget(waiting);

    const ScrollingPart part = scrollingPart(this);
    QScrollArea *scroll = part.scroll;
    QWidget *column = part.content;
    QVBoxLayout *layout = part.column;
    layout->addWidget(plainLabel(inlineText(arabic, "أنت تختار ما يصلك", "Choose what reaches you"),
        TextStyle { .size = 20, .weight = 700 }, column));
    layout->addWidget(
        plainLabel(inlineText(arabic,
                       "فعّل أو أوقف كل نوع على حدة. تظهر الإشارات والمواعيد العاجلة أولاً، ثم "
                       "الأعمال المطلوبة، ثم التحديثات العامة. إيقاف التنبيه لا يحذف القضية أو "
                       "المهمة أو سجلها.",
                       "Enable or disable each type. Mentions and urgent deadlines come first, "
                       "followed by assigned work and general updates. Muting never deletes the "
                       "underlying work."),
            TextStyle { .size = 13 }, column));
    error_ = plainLabel(QString(), TextStyle { .size = 13, .color = context_.theme().scheme.error }, column);
    error_->setObjectName(QStringLiteral("notification-choices-error"));
    layout->addWidget(error_);

    auto *allRow = new QHBoxLayout;
    enableAll_ = new QPushButton(inlineText(arabic, "تفعيل الكل", "Enable all"), column);
    enableAll_->setObjectName(QStringLiteral("enable-all-notification-choices"));
    disableAll_ = new QPushButton(inlineText(arabic, "إيقاف الكل", "Disable all"), column);
    disableAll_->setObjectName(QStringLiteral("disable-all-notification-choices"));
    allRow->addWidget(enableAll_);
    allRow->addWidget(disableAll_);
    allRow->addStretch();
    layout->addLayout(allRow);

    // Holds nothing but the headings and cards. rebuildRows() can therefore empty its layout
    // without touching the buttons, and the search for switches in refresh() finds no other check
    // box.
    groups_ = new QWidget(column);
    groupsLayout_ = new QVBoxLayout(groups_);
    groupsLayout_->setContentsMargins(0, 0, 0, 0);
    groupsLayout_->setSpacing(8);
    layout->addWidget(groups_);

    auto *actions = new QHBoxLayout;
    save_ = new QPushButton(inlineText(arabic, "حفظ اختياراتي", "Save my choices"), column);
    save_->setObjectName(QStringLiteral("save-notification-choices"));
    save_->setDefault(true);
    refresh_ = new QPushButton(inlineText(arabic, "تحديث الحالة", "Refresh status"), column);
    refresh_->setObjectName(QStringLiteral("refresh-notification-choices"));
    actions->addWidget(save_);
    actions->addWidget(refresh_);
    actions->addStretch();
    layout->addLayout(actions);
    savingBar_ = busyBar(column, { .name = "notification-choices-saving" });
    savingBar_->setMaximumHeight(4);
    layout->addWidget(savingBar_);
    layout->addStretch();
    stack_->addWidget(scroll);

    // The lambdas fix the value: connected directly, clicked would pass its own checked state,
    // which is false for a plain button, and both buttons would switch everything off.
    connect(enableAll_, &QPushButton::clicked, controller_, [this] { controller_->setAll(true); });
    connect(disableAll_, &QPushButton::clicked, controller_, [this] { controller_->setAll(false); });
    connect(save_, &QPushButton::clicked, controller_, &NotificationPreferencesController::save);
    connect(refresh_, &QPushButton::clicked, controller_, &NotificationPreferencesController::refresh);
    connect(controller_, &PageController::changed, this, &NotificationPreferencesPage::refresh);
    // The controller starts out as loading, so this first paint shows the progress indicator.
    // open() follows once everything is connected, so that no change it reports is missed.
    refresh();
    controller_->open(this);
}

// Must run only for a new catalog. A click on a switch also ends in refresh(), but choose() leaves
// the generation alone; otherwise the switch would be deleted here while still sending its signal.
void NotificationPreferencesPage::rebuildRows()
{
    // takeAt() hands over the layout item but not its widget, so both are deleted. Deleting at
    // once, not later, keeps old switches out of the search that refresh() makes right after this.
    while (QLayoutItem *item = groupsLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool arabic = context_.isArabic();
    for (int priority = 0; priority < NotificationPreferencesController::kGroups; ++priority) {
        const auto rows = controller_->group(priority);
        // A group without kinds gets no heading. Kinds whose priority is missing or outside the
        // groups are never asked for and so get no row, though setAll() still covers them.
        if (rows.empty()) {
            continue;
        }
        auto *heading
            = plainLabel(groupHeading(arabic, priority), TextStyle { .size = 16, .weight = 700 }, groups_);
        heading->setObjectName(QStringLiteral("notification-group-") + QString::number(priority));
        groupsLayout_->addWidget(heading);
        for (const NotificationPreferencesController::Kind *kind : rows) {
            auto *card = new PlainCard(groups_);
            auto *row = new QHBoxLayout(card);
            // Inside the box the card paints, which leaves room for its shadow below.
            row->setContentsMargins(22, 12, 22, 20);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            const QString title = arabic ? kind->labelAr : kind->labelEn;
            texts->addWidget(plainLabel(title, TextStyle { .size = 14, .weight = 700 }, card));
            if (const QString subtitle = example(arabic, kind->id); !subtitle.isEmpty()) {
                texts->addWidget(plainLabel(subtitle, TextStyle { .size = 12 }, card));
            }
            row->addLayout(texts, 1);
            // Starts unchecked whatever the stored choice is; the loop in refresh() sets the real
            // state straight after the rebuild.
            auto *toggle = new QCheckBox(card);
            toggle->setObjectName(QStringLiteral("notification-choice-") + kind->id);
            toggle->setAccessibleName(title);
            // Copied for the lambda, because kind points into the controller's catalog, and the
            // next load replaces that while this switch still exists.
            const QString id = kind->id;
            connect(toggle, &QCheckBox::toggled, controller_,
                [this, id](bool on) { controller_->choose(id, on); });
            row->addWidget(toggle);
            groupsLayout_->addWidget(card);
        }
    }
}

void NotificationPreferencesPage::refresh()
{
    const NotificationPreferencesController &state = *controller_;
    // Loading again hides the rows behind the progress indicator; a failed load brings the content
    // back, with the error above whatever rows there were.
    stack_->setCurrentIndex(state.loading() ? 0 : 1);
    // Comes before the loop over the switches, so that newly built ones get their state in the
    // same pass.
    if (shownGeneration_ != state.catalogGeneration()) {
        shownGeneration_ = state.catalogGeneration();
        rebuildRows();
    }
    error_->setText(state.errorText().value_or(QString()));
    error_->setVisible(state.errorText().has_value());
    enableAll_->setEnabled(state.canSetAll());
    disableAll_->setEnabled(state.canSetAll());
    for (QCheckBox *toggle : groups_->findChildren<QCheckBox *>()) {
        // Without the blocker, setChecked() would call choose(), which marks the choices dirty and
        // emits changed even for an equal value, and so would start another refresh from within
        // this one.
        const QSignalBlocker quiet(toggle);
        // Cuts off the 20 characters of the prefix: "notification-choice-case_mention" gives
        // "case_mention". The prefix must match the one in rebuildRows(); with a wrong id
        // enabled() finds no entry and the switch would show on.
        toggle->setChecked(state.enabled(toggle->objectName().mid(int(qstrlen("notification-choice-")))));
        toggle->setEnabled(state.canEdit());
    }
    save_->setEnabled(state.canSave());
    // Stays usable while a pending save blocks the switches and the save button, since refreshing
    // is what lifts that block.
    refresh_->setEnabled(state.canRefresh());
    savingBar_->setVisible(state.saving());
}

} // namespace rarade

#include "moc_notification_preferences_page.cpp"
