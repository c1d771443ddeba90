/*
 * Draws the office copy's progress as a band with a bold line, a thin bar and a count line. The
 * widget owns a poll object and redraws from its view whenever it reports a change; it keeps no
 * copy of the status. Without a view the whole band hides.
 */
#include "app/library/library_sync_status.h"

#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace rarade {

namespace {

// The bar takes whole numbers, so the fraction is spread over this many steps to move finely.
constexpr int barSteps = 1000;

} // namespace

LibrarySyncStatus::LibrarySyncStatus(const PageContext &context, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("office-library-sync-status"));
    // Its texts are Arabic whatever the language, and read from the right.
    setLayoutDirection(Qt::RightToLeft);
    // A plain QWidget paints its palette's window colour only when this is on; the band colour set
    // below depends on it.
    setAutoFillBackground(true);
    QPalette band = palette();
    band.setColor(QPalette::Window, Theme::of(parent).scheme.surfaceHigh);
    setPalette(band);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 10, 24, 10);
    column->setSpacing(6);
    line_ = plainLabel(QString(), this, PlainLabelOptions { .name = "library-sync-line" });
    QFont bold = line_->font();
    bold.setBold(true);
    line_->setFont(bold);
    column->addWidget(line_);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("library-sync-bar"));
    bar_->setTextVisible(false);
    bar_->setMaximumHeight(6);
    column->addWidget(bar_);
    counts_ = plainLabel(QString(), this, PlainLabelOptions { .name = "library-sync-counts" });
    column->addWidget(counts_);
    poll_ = new LibrarySyncPoll(context, this);
    connect(poll_, &PageController::changed, this, &LibrarySyncStatus::present);
    // The poll is built before the connection is made, so the first state is read directly here.
    // With no answer yet, this hides the band.
    present();
}

void LibrarySyncStatus::present()
{
    const std::optional<LibrarySyncView> &view = poll_->view();
    setVisible(view.has_value());
    if (!view) {
        return;
    }
    line_->setText(view->line);
    bar_->setVisible(view->bar);
    counts_->setVisible(view->bar);
    counts_->setText(view->counts);
    if (view->indeterminate) {
        // A range of 0 to 0 makes QProgressBar show a busy animation instead of a value.
        bar_->setRange(0, 0);
    } else {
        bar_->setRange(0, barSteps);
        // A fraction of 0.256 becomes step 256 of 1000.
        bar_->setValue(int(std::lround(view->fraction * barSteps)));
    }
}

} // namespace rarade

#include "moc_library_sync_status.cpp"
