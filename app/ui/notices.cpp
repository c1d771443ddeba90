/*
 * Shows short texts one at a time in a label laid over the foot of a window. show() puts a text in
 * a queue, and showNext() takes the front one, displays it and starts a timer that calls
 * showNext() again, until the queue is empty and the label hides. An event filter on the window
 * keeps the label in place on resize.
 */
#include "app/ui/notices.h"

#include "app/ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace rarade {

NoticeBoard *NoticeBoard::of(QWidget *window, TimerSource &timers)
{
    Q_ASSERT(window != nullptr);
    // Direct children only: a dialog nested under this window may have a board of its own, which
    // must not be taken for this one.
    if (auto *board = window->findChild<NoticeBoard *>(QString(), Qt::FindDirectChildrenOnly)) {
        return board;
    }
    return new NoticeBoard(window, timers);
}

NoticeBoard::NoticeBoard(QWidget *window, TimerSource &timers)
    : QObject(window)
    , window_(window)
    , timers_(timers)
    , label_(new QLabel(window))
{
    label_->setObjectName(QStringLiteral("notice"));
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    // The snack bar's look: the theme's ink under surface-coloured text.
    const Theme &theme = Theme::of(window);
    const auto rgba = [](const QColor &c) {
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(c.red())
            .arg(c.green())
            .arg(c.blue())
            .arg(c.alpha());
    };
    label_->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; padding: 10px 16px; border-radius: 6px; }")
            .arg(rgba(theme.scheme.onSurface), rgba(theme.scheme.surface)));
    label_->hide();
    window->installEventFilter(this);
}

void NoticeBoard::show(const QString &text, std::chrono::milliseconds duration)
{
    queue_.append({ text, duration });
    // A running timer means a text is on screen, so the new one just waits. With two texts of 5 s
    // shown together, the first stays from 0 to 5 s, the second from 5 to 10 s.
    if (!timer_.isActive()) {
        showNext();
    }
}

QStringList NoticeBoard::waiting() const
{
    QStringList texts;
    for (const Waiting &next : queue_) {
        texts.append(next.text);
    }
    return texts;
}

QString NoticeBoard::current() const
{
    // isHidden() reflects the label's own hide(), so the text is reported even while the window
    // itself is not on screen.
    return label_->isHidden() ? QString() : label_->text();
}

void NoticeBoard::showNext()
{
    if (queue_.isEmpty()) {
        label_->hide();
        return;
    }
    const Waiting next = queue_.takeFirst();
    label_->setText(next.text);
    // Placed after the text is set, since the wrapped text decides the label's height and so its
    // top edge.
    place();
    label_->show();
    label_->raise();
    timer_ = timers_.start(next.duration, [this] { showNext(); });
}

void NoticeBoard::place()
{
    if (!window_) {
        return;
    }
    const int margin = 16;
    // At most 560 wide, with 16 free on either side: a window of 400 gives 368, one of 1000 gives
    // 560.
    const int width = qMin(window_->width() - 2 * margin, 560);
    label_->setFixedWidth(qMax(width, 0));
    label_->adjustSize();
    label_->move((window_->width() - label_->width()) / 2, window_->height() - label_->height() - margin);
}

bool NoticeBoard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Resize && !label_->isHidden()) {
        place();
    }
    return QObject::eventFilter(watched, event);
}

namespace forms {

void notice(QWidget *context, const QString &text)
{
    if (context == nullptr) {
        return;
    }
    NoticeBoard::of(context->window())->show(text);
}

} // namespace forms

} // namespace rarade

#include "moc_notices.cpp"
