/*
 * Stacks the web view, the native page's slot and the cover, and places them from the controller's
 * state. Each change the controller signals, each resize and each reconfigure leads to place(),
 * which alone decides geometry and visibility once the widgets are built. An application-wide
 * event filter reports keys and presses on the native page to the controller without consuming
 * them. The controller is created before the view and destroyed before it.
 */
#include "app/shell/desktop_chrome/desktop_chrome.h"

#include "app/ui/theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace rarade {

DesktopChrome::DesktopChrome(PageContext context, const ChromeWebViewMaker &maker, const QString &pagePath,
    QString identity, DesktopChromeConfig config, QWidget *parent)
    : QWidget(parent)
    , identity_(std::move(identity))
{
    setObjectName(u"literal-desktop"_qs);
    controller_ = std::make_unique<DesktopChromeController>(std::move(context), std::move(config), this);
    slot_ = new QWidget(this);
    slot_->setObjectName(u"desktop-native-slot"_qs);
    auto *slotLayout = new QVBoxLayout(slot_);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slot_->hide();
    themeNativePlace(controller_->config().nativeTheme);

    cover_ = new QWidget(this);
    cover_->setObjectName(u"desktop-cover"_qs);
    cover_->setAutoFillBackground(true);
    QPalette palette = cover_->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(coverColour));
    cover_->setPalette(palette);
    auto *coverColumn = new QVBoxLayout(cover_);
    progress_ = new QProgressBar(cover_);
    progress_->setObjectName(u"desktop-progress"_qs);
    // Equal limits make the bar a busy indicator, as no amount of progress is known.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedWidth(160);
    coverColumn->addWidget(progress_, 0, Qt::AlignCenter);
    error_ = new QLabel(cover_);
    error_->setObjectName(u"desktop-error"_qs);
    // Keeps Qt from reading markup into the message.
    error_->setTextFormat(Qt::PlainText);
    error_->setAlignment(Qt::AlignCenter);
    error_->setLayoutDirection(Qt::RightToLeft);
    error_->hide();
    coverColumn->addWidget(error_, 0, Qt::AlignCenter);

    // Connected before start(), so a change signalled while starting already reaches place().
    connect(controller_.get(), &PageController::changed, this, &DesktopChrome::place);
    qApp->installEventFilter(this);

    if (maker) {
        view_ = maker(this);
    }
    if (view_ && view_->widget()) {
        view_->widget()->setParent(this);
        view_->widget()->lower();
    }
    // Without a maker, or with a view that has no widget, the controller is started with null and
    // has no view to drive.
    controller_->start(view_ && view_->widget() ? view_.get() : nullptr, pagePath);
    place();
}

DesktopChrome::~DesktopChrome()
{
    // Removed first, because eventFilter uses the controller that is reset next.
    qApp->removeEventFilter(this);
    // The work goes before the view it drives, so no step resumes on a view that is gone.
    controller_.reset();
    view_.reset();
}

void DesktopChrome::themeNativePlace(const Theme &theme)
{
    if (slotTheme_ && *slotTheme_ == theme) {
        return;
    }
    slotTheme_ = theme;
    Theme::set(slot_, theme);
}

void DesktopChrome::reconfigure(DesktopChromeConfig config, QWidget *content)
{
    themeNativePlace(config.nativeTheme);
    controller_->reconfigure(std::move(config));
    if (content && content->parentWidget() != slot_) {
        slot_->layout()->addWidget(content);
    }
    if (content) {
        // Qt hides a widget when its parent changes, so content that was just moved has to be
        // shown again.
        content->show();
    }
    content_ = content;
    place();
}

void DesktopChrome::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void DesktopChrome::place()
{
    const DesktopChromeController &state = *controller_;
    if (view_ && view_->widget()) {
        view_->widget()->setGeometry(rect());
        view_->widget()->setVisible(state.loaded());
    }
    // Page coordinates: the same on screen in either direction.
    const bool native = state.nativeVisible() && state.nativeRect() && state.painted();
    // The slot needs a rectangle from the page and a painted page. While hidden it keeps its last
    // geometry.
    if (native) {
        slot_->setGeometry(state.nativeGeometry(size()));
    }
    slot_->setVisible(native);
    cover_->setGeometry(rect());
    cover_->setVisible(!state.painted());
    // The view was lowered at construction, so raising the cover gives the order view, slot,
    // cover.
    cover_->raise();
    const bool failed = state.errorText().has_value();
    // An error replaces the busy bar; the two are never shown together.
    progress_->setVisible(!failed);
    error_->setVisible(failed);
    error_->setText(state.errorText().value_or(QString()));
}

bool DesktopChrome::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        // Every key event passes through each window it crosses; take it once, at the focus.
        if (watched == QApplication::focusWidget()) {
            controller_->workKey(*static_cast<QKeyEvent *>(event), QApplication::focusWidget());
        }
    } else if (type == QEvent::MouseButtonPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // A press on any widget inside the native page counts, not only one on the slot itself.
        if (widget && (widget == slot_ || slot_->isAncestorOf(widget))) {
            controller_->nativePointerPressed();
        }
    }
    // The event goes on to its receiver whatever the controller did with it.
    return QWidget::eventFilter(watched, event);
}

} // namespace rarade

#include "moc_desktop_chrome.cpp"
