/*
 * Runs a countdown in a modal dialog and turns its end into a yes or no. arm() starts a one-second
 * wait and tick() counts it, then waits again, accepts, or stalls with no timer running. The undo
 * button rejects, and accept and reject both pass through done(), which cancels the timer.
 * confirmAfterCountdown() opens the dialog and awaits its result.
 */
#include "app/documents/pending_file_deletion.h"

#include "app/ui/kit/inline_text.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

namespace rarade {

// An empty frontMost is replaced before the body runs, so tick() can call it unchecked. arm()
// comes last, when line_ exists for tick() to write to.
PendingFileDeletion::PendingFileDeletion(
    const PageContext &context, const QString &fileName, FrontMost frontMost, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    , frontMost_(frontMost ? std::move(frontMost) : FrontMost(&PendingFileDeletion::frontMostInApplication))
{
    setObjectName(QStringLiteral("pending-file-deletion"));
    setModal(true);
    setWindowDirection(this, context);
    const bool arabic = context.isArabic();
    const QString title = inlineText(arabic, u"حذف مستند", u"Delete a document");
    setWindowTitle(title);
    // The raised-panel look: its background on the whole window.
    const CardLook card = officePanelCardTheme(context.theme());
    if (card.color) {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, *card.color);
        setPalette(colours);
        setAutoFillBackground(true);
    }
    setMinimumWidth(360);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("pending-file-deletion-title"));
    heading->setFont(context.theme().font(TextRole::titleMedium));
    column->addWidget(heading);
    auto *name = new QLabel(fileName, this);
    name->setObjectName(QStringLiteral("pending-file-deletion-name"));
    // A file name holding HTML tags is shown letter by letter, not read as rich text.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    // The name starts where the reader starts, whatever script it is in.
    name->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute | (arabic ? Qt::AlignRight : Qt::AlignLeft));
    column->addWidget(name);
    line_ = new QLabel(this);
    line_->setObjectName(QStringLiteral("pending-file-deletion-line"));
    line_->setWordWrap(true);
    column->addWidget(line_);
    auto *undo = new QPushButton(inlineText(arabic, u"تراجع عن الحذف", u"Undo deletion"), this);
    undo->setObjectName(QStringLiteral("undo-deletion"));
    // Enter presses this button, so the key keeps the file.
    undo->setDefault(true);
    connect(undo, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(undo, 0, Qt::AlignTrailing);

    line_->setText(line());
    arm();
}

// An open menu or combo box list is a popup, not a modal widget, hence the second test.
bool PendingFileDeletion::frontMostInApplication(const QWidget *dialog)
{
    return QApplication::activeModalWidget() == dialog && QApplication::activePopupWidget() == nullptr;
}

QString PendingFileDeletion::line() const
{
    const bool arabic = context_.isArabic();
    if (remaining_ <= 0) {
        return inlineText(arabic, u"أُلغي الحذف.", u"Deletion cancelled.");
    }
    const QString count = QString::number(remaining_);
    return arabic ? QStringLiteral("يمكنك التراجع خلال ") + count + QStringLiteral(" ثوانٍ.")
                  : QStringLiteral("Undo within ") + count + QStringLiteral(" seconds.");
}

void PendingFileDeletion::done(int result)
{
    timer_.cancel();
    QDialog::done(result);
}

void PendingFileDeletion::arm()
{
    timer_ = context_.timers().start(std::chrono::seconds(1), [this] { tick(); });
}

// The first tick leaves 6 seconds, the sixth leaves 1, and the seventh decides instead of counting
// on.
void PendingFileDeletion::tick()
{
    ++ticks_;
    if (ticks_ < seconds) {
        remaining_ = seconds - ticks_;
        line_->setText(line());
        arm();
        return;
    }
    if (frontMost_(this)) {
        accept();
        return;
    }
    // Covered: the user may not have seen the countdown end, so nothing is deleted.
    remaining_ = 0;
    line_->setText(line());
}

Task<bool> confirmAfterCountdown(QWidget *parent, const PageContext &context, const QString &fileName,
    PendingFileDeletion::FrontMost frontMost)
{
    auto *dialog = new PendingFileDeletion(context, fileName, std::move(frontMost), parent);
    // The dialog deletes itself when it closes, so it must not be touched after the co_await; the
    // answer comes from the awaited value.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    const int answer = co_await awaitDialog(dialog);
    // A result other than Accepted, such as the one from the undo button, keeps the file.
    co_return answer == QDialog::Accepted;
}

} // namespace rarade

#include "moc_pending_file_deletion.cpp"
