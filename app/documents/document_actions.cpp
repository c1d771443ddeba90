/*
 * Builds the menu button of one document. The constructor asks the controller what the record
 * allows and adds the entries in the order they are shown; each is a QAction with its key as
 * object name. A triggered entry goes through action() to the controller, which checks the key
 * again and does the work. The delete entry is a widget that draws itself and triggers its action
 * by hand. The controller's documentChanged() leaves as changed(), for the holder to act on.
 */
#include "app/documents/document_actions.h"

#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QWidgetAction>

#include <functional>

namespace rarade {

namespace {

constexpr int iconSize = 18;

// A menu entry in the error colour: a menu draws every entry in one text colour, so this one draws
// itself, with the menu's own hover and its keyboard choice.
class DangerEntry final : public Tappable<QWidget> {
public:
    DangerEntry(const QIcon &icon, const QString &text, const Theme &theme, std::function<void()> chosen,
        QWidget *parent)
        : Tappable(std::move(chosen), parent)
        , hover_(withAlpha(theme.scheme.primary, 28))
    {
        // An entry of a menu, which shows no hand over its entries.
        unsetCursor();
        // Without a focus policy the entry could not be reached by keyboard, and both
        // keyPressEvent() and the focus test in paintEvent() would have nothing to work on.
        setFocusPolicy(Qt::StrongFocus);
        // Makes Qt send the hover events that event() looks for.
        setAttribute(Qt::WA_Hover);
        setMinimumHeight(36);
        auto *row = new QHBoxLayout(this);
        // The icon and the text stand where the menu puts those of its other entries; the margins
        // of a layout stay where they are written, whatever the direction.
        const bool rightToLeft = parent && parent->layoutDirection() == Qt::RightToLeft;
        // The wide margin goes on the side where the text ends: in Arabic the row starts at the
        // right, so the left margin is 28 and the icon stands 2 from the right edge.
        row->setContentsMargins(rightToLeft ? 28 : 2, 6, rightToLeft ? 2 : 28, 6);
        row->setSpacing(28);
        auto *picture = new QLabel(this);
        picture->setPixmap(icon.pixmap(iconSize, iconSize));
        row->addWidget(picture);
        auto *label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("danger-entry-text"));
        tint(label, theme.scheme.error);
        row->addWidget(label, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // With neither the mouse nor the focus on it, the entry paints nothing and the menu's own
        // background shows.
        if (!underMouse() && !hasFocus()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover_);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
            update();
        }
        return QWidget::event(event);
    }
    // The keys that choose the entry end here. The others, such as the arrows, go to QWidget,
    // which ignores them so that they reach the menu as the parent.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
            || event->key() == Qt::Key_Space) {
            tap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    QColor hover_;
};

} // namespace

DocumentActionsButton::DocumentActionsButton(
    const PageContext &context, Json record, bool writable, DocumentActionsOptions options, QWidget *parent)
    : QWidget(parent)
    , controller_(
          new DocumentActionsController(context, std::move(record), writable, std::move(options), this))
{
    const bool arabic = context.isArabic();
    const Theme &theme = context.theme();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = new QToolButton(this);
    // The id makes the name unique among the tiles of a page: a document with id 42 gets
    // "document-actions-42".
    button_->setObjectName(QStringLiteral("document-actions-") + controller_->id());
    button_->setToolTip(inlineText(arabic, u"إجراءات المستند", u"Document actions"));
    button_->setAccessibleName(button_->toolTip());
    button_->setIcon(glyphIcon(roundedIcon("more_vert"), 22, theme.scheme.onSurface));
    button_->setIconSize(QSize(22, 22));
    button_->setPopupMode(QToolButton::InstantPopup);
    // The dots say "menu" already: no arrow beside them.
    button_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    row->addWidget(button_);
    // setMenu() below takes no ownership, so the menu needs button_ as its parent to be deleted
    // with it.
    menu_ = new QMenu(button_);
    menu_->setObjectName(QStringLiteral("document-actions-menu"));
    // A menu is a window of its own: it takes the page's direction only when told.
    menu_->setLayoutDirection(context.direction());
    button_->setMenu(menu_);

    // Asked once: the list is fixed from here on and does not follow a later change of rights. The
    // controller tests canEdit() again when an action runs.
    const bool canEdit = controller_->canEdit();
    if (controller_->word()) {
        addEntry(QStringLiteral("open"),
            inlineText(arabic, u"فتح في Word أو محرر المستندات", u"Open in Word or document editor"), true);
    }
    if (canEdit) {
        addEntry(QStringLiteral("rename"), inlineText(arabic, u"إعادة التسمية", u"Rename"), true);
    }
    // Listed even without the right to edit, but then disabled, while renaming and deleting are
    // left out altogether.
    addEntry(QStringLiteral("sign"),
        inlineText(arabic, u"التوقيع والختم الإلكتروني", u"Electronic signature and stamp"), canEdit);
    if (canEdit && controller_->pageEditable()) {
        addEntry(QStringLiteral("pages"),
            inlineText(arabic, u"تدوير وقص وترتيب الصفحات", u"Rotate, crop and reorder pages"), true);
    }
    addEntry(QStringLiteral("share"), inlineText(arabic, u"مشاركة", u"Share"), true);
    if (canEdit) {
        addEntry(
            QStringLiteral("delete"), inlineText(arabic, u"حذف المستند", u"Delete document"), true, true);
    }
    connect(controller_, &DocumentActionsController::documentChanged, this, &DocumentActionsButton::changed);
}

// The key serves twice: as the object name that entry() searches for, and as the argument handed
// to the controller when the entry is triggered.
void DocumentActionsButton::addEntry(const QString &key, const QString &text, bool enabled, bool danger)
{
    const Theme &theme = controller_->context().theme();
    QAction *entry = nullptr;
    if (danger) {
        auto *widgetEntry = new QWidgetAction(menu_);
        widgetEntry->setText(text);
        QMenu *menu = menu_;
        auto *drawn = new DangerEntry(
            glyphIcon(roundedIcon("delete_outline"), iconSize, theme.scheme.error), text, theme,
            [widgetEntry, menu] {
                // A click on an embedded widget does not close the menu as a click on a plain
                // entry does, so it is closed by hand, before the action opens anything of its
                // own.
                menu->close();
                widgetEntry->trigger();
            },
            menu_);
        // Set before the action is added, since the menu asks for the widget at that moment. The
        // action owns the widget from here on.
        widgetEntry->setDefaultWidget(drawn);
        entry = widgetEntry;
        menu_->addAction(entry);
    } else {
        entry = menu_->addAction(text);
        if (key == u"sign") {
            entry->setIcon(glyphIcon(roundedIcon("draw"), iconSize, theme.scheme.onSurface));
        }
    }
    entry->setObjectName(key);
    entry->setEnabled(enabled);
    // Covers both kinds of entry, as the drawn one ends in trigger() too.
    connect(entry, &QAction::triggered, this, [this, key] { action(key); });
}

QAction *DocumentActionsButton::entry(const QString &key) const
{
    for (QAction *listed : menu_->actions()) {
        if (listed->objectName() == key) {
            return listed;
        }
    }
    return nullptr;
}

void DocumentActionsButton::action(const QString &key)
{
    controller_->action(key);
}

QWidget *makeDocumentActionsButton(const PageContext &context, const PageArgs &args, QWidget *parent)
{
    // Arguments without a document give an empty record here, not a failure.
    DocumentActionsController::Args given = DocumentActionsController::argsOf(args);
    return new DocumentActionsButton(context, std::move(given.record), given.writable, {}, parent);
}

} // namespace rarade

#include "moc_document_actions.cpp"
