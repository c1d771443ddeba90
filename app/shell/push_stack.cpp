#include "app/shell/push_stack.h"

#include "app/ui/kit/office_icons.h"
#include "app/ui/page/page_result.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The frame of a pushed page: its bar and the page. Escape that nothing inside took goes back.
class PushedFrame : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> back;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && back) {
            back();
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

} // namespace

PushStack::PushStack(QStackedLayout &layers)
    : layers_(layers)
{
}

int PushStack::count() const
{
    return layers_.count() - 1;
}

void PushStack::clear()
{
    clearing_ = true;
    QWidget *root = layers_.parentWidget();
    for (QWidget *overlay : root->findChildren<QWidget *>(u"pushed-page"_qs, Qt::FindDirectChildrenOnly)) {
        layers_.removeWidget(overlay);
        delete overlay;
    }
}

Task<Json> PushStack::push(QString title, QWidget *page, bool arabic, AbortSignal abort)
{
    QWidget *root = layers_.parentWidget();
    Completion<Json> closed;
    auto *overlay = new PushedFrame(root);
    overlay->setObjectName(u"pushed-page"_qs);
    overlay->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(overlay);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget(overlay);
    bar->setObjectName(u"pushed-page-bar"_qs);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 8, 6);
    auto *back = new QToolButton(bar);
    back->setObjectName(u"pushed-page-back"_qs);
    back->setAutoRaise(true);
    // The arrow points back: towards the reading start.
    back->setIcon(glyphIcon(
        roundedIcon(arabic ? "arrow_forward" : "arrow_back"), 22, Theme::of(root).scheme.onSurface));
    back->setToolTip(Strings::forLanguage(arabic)(QStringLiteral("back")));
    back->setAccessibleName(back->toolTip());
    row->addWidget(back);
    auto *heading = new QLabel(title.isEmpty() ? page->windowTitle() : title, bar);
    heading->setObjectName(u"pushed-page-title"_qs);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(Theme::of(root).font(TextRole::titleMedium));
    if (title.isEmpty()) {
        // Untitled pushes (the settings hub's pages) name themselves, also once they are made.
        QObject::connect(page, &QWidget::windowTitleChanged, heading, &QLabel::setText);
    }
    row->addWidget(heading, 1);
    column->addWidget(bar);
    page->setParent(overlay);
    column->addWidget(page, 1);

    const auto close = [this, overlay, closed](const Json &result) {
        if (closed.isDone()) {
            return;
        }
        layers_.removeWidget(overlay);
        layers_.setCurrentIndex(layers_.count() - 1);
        overlay->hide();
        overlay->deleteLater();
        closed.complete(result);
    };
    PageResult *ending = dynamic_cast<PageResult *>(page);
    QPointer<QWidget> alive(page);
    overlay->back = [close, ending, alive] {
        // A page that is busy, or steps back within itself, stays.
        if (alive && ending && !ending->canLeave()) {
            return;
        }
        close(Json());
    };
    if (ending) {
        ending->watchFinish(close);
    }
    QObject::connect(back, &QToolButton::clicked, overlay, [overlay] { overlay->back(); });
    QObject::connect(page, &QObject::destroyed, [closed] { closed.complete(Json()); });
    // A page that closes itself takes its overlay with it.
    QObject::connect(page, &QObject::destroyed, overlay, [this, overlay] {
        if (!clearing_) {
            layers_.removeWidget(overlay);
            layers_.setCurrentIndex(layers_.count() - 1);
            overlay->deleteLater();
        }
    });
    layers_.addWidget(overlay);
    layers_.setCurrentWidget(overlay);
    Json result = co_await closed;
    abort.throwIfAborted();
    co_return result;
}

} // namespace rarade
