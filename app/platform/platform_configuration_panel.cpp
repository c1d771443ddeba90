/*
 * Draws the configuration page as one disposable body widget, rebuilt whole from the controller's
 * state each time the controller reports a change. What it shows is read afresh from the
 * controller, and a click only passes back a row index or a category key. The controller then
 * updates its state and row models and emits changed, which leads back to rebuild(). Construction
 * draws the controller's initial state, and loading is not asked for until the panel is shown.
 */
#include "app/platform/platform_configuration_panel.h"

#include "app/platform/configuration_vocabulary.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

PlatformConfigurationPanel::PlatformConfigurationPanel(
    const PageContext &context, PlatformConfigurationOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new PlatformConfigurationController(context, std::move(options), this))
    , layout_(new QVBoxLayout(this))
{
    // The controller is a child of the panel, so it is destroyed with the panel, and the staged
    // changes go too.
    setObjectName(QStringLiteral("platform-configuration-panel"));
    layout_->setContentsMargins(0, 0, 0, 0);
    connect(controller_, &PageController::changed, this, &PlatformConfigurationPanel::rebuild);
    // Nothing has been emitted yet, so the first drawing is made by hand. The controller starts
    // out busy, so an authorized owner first sees the busy bar and chips without an action.
    rebuild();
}

void PlatformConfigurationPanel::showEvent(QShowEvent *event)
{
    // Qt sends this event on each showing, not just the first, so start() is called again after a
    // hide and telling the first showing apart is left to the controller.
    QWidget::showEvent(event);
    controller_->start();
}

void PlatformConfigurationPanel::rebuild()
{
    // The change may come from a click on a button inside the old body. Deleting that body here
    // could destroy the button while its signal is still being delivered, so it is handed to
    // retire() instead.
    if (body_) {
        retire(body_);
    }
    // Replaced before the early return below, so body_ refers to the current body on every path
    // and the next rebuild retires the right one.
    body_ = new QWidget(this);
    layout_->addWidget(body_);
    auto *column = new QVBoxLayout(body_);
    const Strings &strings = context_.strings();
    PlatformConfigurationController &panel = *controller_;
    if (!panel.authorized()) {
        column->addWidget(
            plainLabel(strings(QStringLiteral("unauthorized")), body_, "configuration-unauthorized"));
        return;
    }
    const bool busy = panel.busy();
    const bool failed = panel.error().has_value();
    column->addWidget(plainLabel(strings(QStringLiteral("masterControlCenter")), body_,
        { .name = "configuration-title", .role = TextRole::titleLarge }));
    column->addWidget(plainLabel(strings(QStringLiteral("configurationRestrictionPolicy")), body_));
    column->addWidget(plainLabel(configurationLine(strings, "version", QString::number(panel.revision())),
        body_, "configuration-revision"));
    if (failed) {
        auto *retry = new QPushButton(strings(QStringLiteral("retry")), body_);
        retry->setObjectName(QStringLiteral("configuration-retry"));
        retry->setEnabled(!busy);
        connect(retry, &QPushButton::clicked, controller_, &PlatformConfigurationController::load);
        column->addWidget(retry);
    }
    auto *chips = new WrappingRow(8, body_);
    for (const ConfigurationTerm &term : configuration_tables::categories()) {
        const QString category = QLatin1String(term.key);
        shortcut_filter::ChipOptions options;
        options.key = QStringLiteral("configuration-category-") + category;
        std::function<void(bool)> choose;
        // While busy the callback stays empty, so a chip cannot switch category in the middle of a
        // request. The bool is ignored: clicking the selected chip selects it again and does not
        // clear it.
        if (!busy) {
            choose = [this, category](bool) { controller_->select(category); };
        }
        chips->add(shortcut_filter::shortcutFilter(strings(QLatin1String(term.text)), std::move(choose),
            panel.category() == category, options, chips));
    }
    column->addWidget(chips);
    if (busy) {
        column->addWidget(busyBar(body_, { .name = "configuration-busy" }));
    }
    if (failed) {
        column->addWidget(tintedLabel(*panel.error(), Tint::error, body_, { .name = "configuration-error" }));
    }
    // Adds a card with its texts to the column and returns the card's row, so the caller can
    // append buttons. The texts take all the stretch, which keeps those buttons at the far end.
    const auto rowCard = [this, column](const RecordListModel &model, int row, const char *name) {
        auto *card = new QWidget(body_);
        card->setObjectName(QLatin1String(name));
        auto *line = new QHBoxLayout(card);
        auto *texts = new QVBoxLayout;
        texts->addWidget(
            plainLabel(model.value(row, "title").toString(), card, { .role = TextRole::titleSmall }));
        const QString detail = model.value(row, "detail").toString();
        if (!detail.isEmpty()) {
            texts->addWidget(plainLabel(detail, card));
        }
        line->addLayout(texts, 1);
        column->addWidget(card);
        return line;
    };
    if (panel.category() == QLatin1String("governance")) {
        column->addWidget(plainLabel(strings(QStringLiteral("configurationInvariantsReadOnly")), body_));
        for (const QString &text : panel.invariantTexts()) {
            auto *row = new QWidget(body_);
            row->setObjectName(QStringLiteral("configuration-invariant"));
            auto *line = new QHBoxLayout(row);
            auto *lock = new QLabel(row);
            lock->setPixmap(glyphIcon(filledIcon("lock"), 18, Theme::of(this).scheme.primary).pixmap(18, 18));
            line->addWidget(lock);
            line->addWidget(plainLabel(text, row), 1);
            column->addWidget(row);
        }
    }
    if (panel.category() == QLatin1String("history")) {
        const RecordListModel &history = panel.history();
        for (int i = 0; i < history.rowCount(); ++i) {
            QHBoxLayout *line = rowCard(history, i, "configuration-history-row");
            // Created under body_, but adding it to the line moves it to the card, since the
            // layout belongs to the card.
            auto *open = new QToolButton(body_);
            open->setObjectName(QStringLiteral("configuration-history-open"));
            open->setIcon(glyphIcon(filledIcon("chevron_left"), 18, Theme::of(this).scheme.primary));
            // The index is captured by value and must match the history model's order: the third
            // row holds 2 and calls historyDetail(2).
            connect(open, &QToolButton::clicked, this, [this, i] { controller_->historyDetail(i); });
            line->addWidget(open);
            auto *rollback = new QPushButton(strings(QStringLiteral("configurationRollbackPreview")), body_);
            rollback->setObjectName(QStringLiteral("configuration-rollback"));
            connect(rollback, &QPushButton::clicked, this, [this, i] { controller_->rollbackPreview(i); });
            line->addWidget(rollback);
        }
    }
    // Not an alternative to the two sections above: this runs for every category and draws nothing
    // when the settings model is empty.
    const RecordListModel &settings = panel.settings();
    for (int i = 0; i < settings.rowCount(); ++i) {
        QHBoxLayout *line = rowCard(settings, i, "configuration-setting");
        auto *edit = new QToolButton(body_);
        edit->setObjectName(QStringLiteral("configuration-edit"));
        edit->setIcon(glyphIcon(filledIcon("edit"), 18, Theme::of(this).scheme.primary));
        edit->setToolTip(strings(QStringLiteral("configurationStageSetting")));
        edit->setEnabled(!busy && !failed);
        connect(edit, &QToolButton::clicked, this, [this, i] { controller_->editSetting(i); });
        line->addWidget(edit);
    }
    if (settings.rowCount() > 0) {
        auto *reset = new QPushButton(strings(QStringLiteral("configurationResetPreview")), body_);
        reset->setObjectName(QStringLiteral("configuration-reset"));
        reset->setEnabled(!busy && !failed);
        connect(reset, &QPushButton::clicked, controller_, &PlatformConfigurationController::resetPreview);
        column->addWidget(reset);
    }
    const RecordListModel &staged = panel.staged();
    // Shown whatever the category, so changes staged under different ones are listed and previewed
    // together. With nothing staged the preview button is absent too, so an empty set cannot be
    // sent from here.
    if (staged.rowCount() > 0) {
        column->addWidget(dividerLine(body_));
        column->addWidget(plainLabel(
            configurationLine(strings, "configurationStagedChanges", QString::number(staged.rowCount())),
            body_, "configuration-staged-count"));
        for (int i = 0; i < staged.rowCount(); ++i) {
            QHBoxLayout *line = rowCard(staged, i, "configuration-staged");
            auto *remove = new QToolButton(body_);
            remove->setObjectName(QStringLiteral("configuration-remove-staged"));
            remove->setIcon(glyphIcon(filledIcon("close"), 18, Theme::of(this).scheme.primary));
            remove->setToolTip(strings(QStringLiteral("configurationRemoveDraft")));
            // Removing row 0 of three turns the old row 1 into row 0. The captured indexes stay
            // right only because a reported change redraws all rows with new ones.
            connect(remove, &QToolButton::clicked, this, [this, i] { controller_->removeStaged(i); });
            line->addWidget(remove);
        }
        auto *preview = new QPushButton(strings(QStringLiteral("configurationPreview")), body_);
        preview->setObjectName(QStringLiteral("preview-platform-configuration"));
        // Only a running request blocks the preview; unlike editing and reset, it stays available
        // while an error is shown.
        preview->setEnabled(!busy);
        connect(
            preview, &QPushButton::clicked, controller_, &PlatformConfigurationController::previewChanges);
        column->addWidget(preview);
    }
}

} // namespace rarade

#include "moc_platform_configuration_panel.cpp"
