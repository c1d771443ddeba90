#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/ui/page/page_context.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;

// The seven seconds in which a deletion can still be undone: the dialog counts down once a second
// and, at the seventh tick, answers "go ahead" when nothing covers it. Covered at that moment, it
// stalls on "Deletion cancelled." and only "Undo deletion" leads out, so that nobody loses a file
// to a countdown they could not see.
namespace rarade {

class PendingFileDeletion : public QDialog {
    Q_OBJECT

public:
    static constexpr int seconds = 7;
    // Whether the dialog is in front of everything else of the application at the seventh tick.
    using FrontMost = std::function<bool(const QWidget *dialog)>;

    // The countdown starts here, on the context's timers. A null frontMost: frontMostInApplication.
    PendingFileDeletion(
        const PageContext &context, const QString &fileName, FrontMost frontMost, QWidget *parent = nullptr);

    // No other modal dialog, window or popup of the application above the dialog.
    static bool frontMostInApplication(const QWidget *dialog);

    // Seconds left on the line; 0 once stalled.
    int remaining() const { return remaining_; }
    bool counting() const { return timer_.isActive(); }
    QString line() const;

    // Whatever closes the dialog stops the countdown.
    void done(int result) override;

private:
    void arm();
    void tick();

    PageContext context_;
    FrontMost frontMost_;
    int ticks_ = 0;
    int remaining_ = seconds;
    TimerHandle timer_;
    QLabel *line_;
};

// Shows the countdown over parent, modal; true when the deletion may go ahead, false when it was
// undone or the dialog went otherwise.
Task<bool> confirmAfterCountdown(QWidget *parent, const PageContext &context, const QString &fileName,
    PendingFileDeletion::FrontMost frontMost = {});

} // namespace rarade
