/*
 * Builds the phone layout of the shell from a model of what to show and a set of callbacks for
 * what the user does. buildFrame() stacks the brand header, top bar, content and bottom bar, and
 * lays a scrim and a drawer over them, hidden until opened. Widgets keep copies of the callbacks
 * they need and hand keys, typed text and scroll positions up through them; marks and names are
 * set at construction, so a new choice needs a new frame. The services page and the alert stand
 * apart from the frame and are placed by their callers.
 */
#include "app/shell/shell_frame.h"

#include "app/shell/navigation_table.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/palette.h"
#include "app/ui/reading_direction.h"
#include "app/ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade::shell {

namespace {

// What the header and the drawer draw on the deep colour: the marked row and the names on brand,
// the drawer's own greys for section titles, rows, the role and the rule.
const QColor kWhite = DesktopPalette {}.onBrand();
const QColor kSectionTitle = QColor::fromRgba(0xFFD4DCE8);
const QColor kRowText = QColor::fromRgba(0xFFC6C7CD);
const QColor kRule = QColor::fromRgba(0xFF34363A);
const QColor kRoleText = QColor::fromRgba(0xFF9EA3AD);

// Asks the widget's theme for the font instead of making one here, so the frame's texts are set by
// the same theme as the widgets around them.
QFont sizedFont(const QWidget *widget, double size, int weight)
{
    TextStyle style;
    style.size = size;
    style.weight = weight;
    return Theme::of(widget).font(style);
}

// A label of the frame: named, sized, coloured and kept at the reading start.
QLabel *frameLabel(
    const QString &text, const char *name, double size, int weight, const QColor &foreground, QWidget *parent)
{
    auto *label = plainLabel(text, parent, { .name = name, .wrap = false });
    label->setFont(sizedFont(parent, size, weight));
    tint(label, foreground);
    return label;
}

// A child widget does not paint its own Window colour by default, so setting the palette alone
// would leave the parent showing through.
void fill(QWidget *widget, const QColor &background)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
}

// A one-line label that ends in "…" when its text does not fit, rather than asking for the width
// of the whole text; the whole text is then its tooltip.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(const QString &text, QWidget *parent)
        : QLabel(parent)
        , full_(text)
    {
        setTextFormat(Qt::PlainText);
        // The accessible name keeps the whole text, so a screen reader does not read out the
        // shortened one.
        setAccessibleName(text);
        QLabel::setText(text);
    }

    // Measured from the full text and not from what is shown. A label already cut short would
    // otherwise ask only for the width of its cut text and would not grow back when room returns.
    QSize sizeHint() const override
    {
        const QMargins margins = contentsMargins();
        return { fontMetrics().horizontalAdvance(full_) + margins.left() + margins.right(),
            QLabel::sizeHint().height() };
    }
    // Lets a layout squeeze the label down to the ellipsis; QLabel's own minimum would hold on to
    // the width of the text it shows.
    QSize minimumSizeHint() const override
    {
        const QMargins margins = contentsMargins();
        return { fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height() };
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        // A new font changes the width of the text without any resize, so the cut has to be made
        // again.
        if (event->type() == QEvent::FontChange) {
            elide();
        }
    }

private:
    void elide()
    {
        // The contents rectangle leaves out the margins that sizeHint() adds, so both count the
        // same room for the text.
        const int room = contentsRect().width();
        QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, room);
        // The elision measures with the layout's shaping, which can come out a pixel or two past
        // what the label draws: cut until the drawn text fits.
        for (int narrower = room - 1;
             shown != full_ && narrower > 0 && fontMetrics().horizontalAdvance(shown) > room; --narrower) {
            // With a room of 100 the passes try 99, 98 and so on. They stop when the drawn text
            // fits, when the full text comes back or when no width is left.
            shown = fontMetrics().elidedText(full_, Qt::ElideRight, narrower);
        }
        // A text that has not changed is left alone, so a resize that cuts nothing new causes no
        // further layout work.
        if (shown != text()) {
            QLabel::setText(shown);
        }
        setToolTip(shown == full_ ? QString() : full_);
    }

    QString full_;
};

// A row of the sidebar: the office icon and the label; filled when marked. Tab reaches it, Enter
// or Space chooses it like a tap.
class SidebarRow : public Tappable<QWidget> {
public:
    SidebarRow(
        const Destination &destination, bool marked, bool olive, std::function<void()> onTap, QWidget *parent)
        : Tappable(std::move(onTap), parent)
        , marked_(marked)
        , fill_(DesktopPalette { olive }.sidebarMarked())
    {
        setObjectName(u"nav-"_qs + destination.key);
        // The mark is also set as a property, which can be read from outside although this class
        // is local to the file.
        setProperty("marked", marked);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(destination.label);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        OfficeIconLook look;
        look.glyph = destination.icon;
        look.size = 22;
        look.color = kWhite;
        look.artwork = officeIconArtwork(destination.icon);
        row->addWidget(new OfficeIcon(look, this));
        auto *label = new ElidedLabel(destination.label, this);
        label->setObjectName(u"label"_qs);
        label->setFont(sizedFont(this, 14, 700));
        tint(label, marked ? kWhite : kRowText);
        // The label takes the rest of the row, so its text has to be told to stay at the reading
        // start, beside the icon.
        alignAtReadingStart(label);
        row->addWidget(label, 1);
    }

    bool marked() const { return marked_; }

protected:
    // Paints in layers: the fill of a marked row, the faint outline each row has, then the focus
    // ring on top.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Half a pixel inwards on each side: the pen of width 1 is centred on the path, so it
        // covers the outermost pixel exactly instead of being cut in half by the widget's edge.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        if (marked_) {
            painter.fillPath(shape, fill_);
        }
        painter.setPen(QPen(withAlpha(kWhite, 28), 1));
        painter.drawPath(shape);
        if (hasFocus()) {
            QPainterPath ring;
            // With an inset of 1.5 the pen of width 2 covers the band from 0.5 to 2.5 pixels
            // inside the edge. The radius is one less than the outline's because the ring lies one
            // pixel further in, which keeps the corners parallel.
            ring.addRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 13, 13);
            painter.setPen(QPen(kWhite, 2));
            painter.drawPath(ring);
        }
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Nothing touches the row after the tap, as the choice can rebuild the shell and end
            // this row with it.
            tap();
            return;
        default:
            // The base class ignores the key, which lets it travel on to the parent; the keys
            // handled above stop at the row.
            QWidget::keyPressEvent(event);
        }
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        // The ring is drawn by paintEvent() from hasFocus(), so a change of focus has to be
        // followed by a repaint.
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }

private:
    bool marked_;
    QColor fill_;
};

// The picture strip at the head of the drawer.
class SidebarArtwork : public QWidget {
public:
    explicit SidebarArtwork(QWidget *parent)
        : QWidget(parent)
        , logo_(QStringLiteral(":/assets/brand/zirore_vavoz_logo.png"))
    {
        setObjectName(u"sidebar-artwork"_qs);
        setAccessibleName(u"ZIRORE VAVOZ"_qs);
        setFixedHeight(100);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Without the picture the strip stays empty but keeps its fixed height, so the drawer's
        // layout does not change.
        if (logo_.isNull()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // In a strip 304 wide and 100 high the picture may take 280 by 84. One of 400 by 200 is
        // scaled to 168 by 84 and drawn at 68, 8, in the middle.
        const QSize size = logo_.size().scaled(QSize(width() - 24, height() - 16), Qt::KeepAspectRatio);
        painter.drawImage(
            QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size), logo_);
    }

private:
    QImage logo_;
};

QWidget *brandHeader(const FrameModel &model, QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(u"mobile-brand-header"_qs);
    fill(header, DesktopPalette { model.olive }.deep());
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    auto *logo = new QLabel(header);
    logo->setObjectName(u"brand-logo"_qs);
    logo->setAccessibleName(u"ZIRORE VAVOZ"_qs);
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/brand/zirore_vavoz_logo.png"))
                        .scaled(42, 42, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setFixedSize(42, 42);
    row->addWidget(logo);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    auto *product = plainLabel(u"ZIRORE VAVOZ"_qs, header, { .wrap = false, .readingStart = false });
    product->setObjectName(u"brand-name"_qs);
    product->setLayoutDirection(Qt::LeftToRight);
    product->setFont(sizedFont(header, 16, 700));
    tint(product, kWhite);
    // Written left to right, but placed beside the logo at the reading start.
    product->setAlignment(
        Qt::AlignVCenter | Qt::AlignAbsolute | (model.arabic ? Qt::AlignRight : Qt::AlignLeft));
    names->addWidget(product);
    auto *user = frameLabel(model.userName, "brand-user", 12, 400, kWhite, header);
    // The label does not wrap, so its minimum would be the width of the whole name; a minimum of
    // one pixel lets a long name be cut instead of widening the header.
    user->setMinimumWidth(1);
    names->addWidget(user);
    row->addLayout(names, 1);
    row->addWidget(new GlyphIcon(roundedIcon("balance"), 26, Theme::of(header).scheme.error, header));
    return header;
}

QToolButton *barButton(const char *name, const IconGlyph &glyph, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(glyphIcon(glyph, 22, Theme::of(parent).scheme.onSurface));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    // The button shows only an icon, so the tip is also what a screen reader has to go by.
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setMinimumSize(40, 40);
    return button;
}

QWidget *topBar(
    const FrameModel &model, const FrameActions &actions, std::function<void()> openMenu, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(u"shell-top-bar"_qs);
    // Laid out left to right in both languages, like the brand name.
    bar->setLayoutDirection(Qt::LeftToRight);
    fill(bar, DesktopPalette { model.olive }.surface());
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(4);

    const bool arabic = model.arabic;
    auto *account = barButton("my-account-menu", outlinedIcon("account_circle"),
        inlineText(arabic, u"إعدادات حسابي والمكتب", u"Account and office settings"), bar);
    auto *menu = new QMenu(account);
    menu->setObjectName(u"account-menu"_qs);
    // The menu is given the language's direction itself, because the bar it hangs from is fixed
    // left to right. The search field below needs the same.
    menu->setLayoutDirection(readingDirection(arabic));
    QAction *fonts = menu->addAction(inlineText(arabic, u"خطوط حسابي", u"My account fonts"));
    fonts->setObjectName(u"account-menu-fonts"_qs);
    // The callback is copied into the connection, since the actions are only passed in by
    // reference and may be gone when the menu is used. With the bar as context the connection ends
    // together with the bar. The other connections in this function follow the same pattern.
    QObject::connect(fonts, &QAction::triggered, bar, [open = actions.openFonts] { open(); });
    QAction *contact
        = menu->addAction(inlineText(arabic, u"بيانات التواصل مع المكتب", u"Office contact details"));
    contact->setObjectName(u"account-menu-contact"_qs);
    QObject::connect(contact, &QAction::triggered, bar, [open = actions.openContact] { open(); });
    account->setMenu(menu);
    // The button does nothing of its own, so a press opens the menu at once, without the delay of
    // the default mode.
    account->setPopupMode(QToolButton::InstantPopup);
    row->addWidget(account);

    auto *fontsButton = barButton("account-font-settings", outlinedIcon("text_fields"),
        inlineText(arabic, u"خطوط حسابي", u"My account fonts"), bar);
    QObject::connect(fontsButton, &QToolButton::clicked, bar, [open = actions.openFonts] { open(); });
    row->addWidget(fontsButton);

    auto *notifications
        = barButton("shell-notifications", roundedIcon("notifications_none"), model.notificationsTip, bar);
    QObject::connect(notifications, &QToolButton::clicked, bar, [go = actions.notifications] { go(); });
    row->addWidget(notifications);

    auto *search = new QLineEdit(bar);
    search->setObjectName(u"global-search"_qs);
    search->setLayoutDirection(readingDirection(arabic));
    search->setPlaceholderText(model.searchHint);
    // setText() does not emit textEdited, so putting the text back into a rebuilt bar is not
    // reported as typing.
    search->setText(model.searchText);
    search->setEnabled(model.searchEnabled);
    search->setClearButtonEnabled(true);
    search->addAction(glyphIcon(roundedIcon("search"), 18, Theme::of(bar).scheme.onSurfaceVariant),
        QLineEdit::LeadingPosition);
    // The field takes the room the buttons leave, but in a narrow window it is not squeezed below
    // this width.
    search->setMinimumWidth(80);
    QObject::connect(search, &QLineEdit::textEdited, bar,
        [edited = actions.searchEdited](const QString &text) { edited(text); });
    QObject::connect(search, &QLineEdit::returnPressed, bar, [submit = actions.submitSearch] { submit(); });
    row->addWidget(search, 1);

    auto *menuButton = barButton("shell-menu", roundedIcon("menu"), model.menuTip, bar);
    QObject::connect(menuButton, &QToolButton::clicked, bar, [openMenu] { openMenu(); });
    row->addWidget(menuButton);
    column->addLayout(row);
    auto *rule = new QWidget(bar);
    rule->setFixedHeight(1);
    fill(rule, Theme::of(bar).scheme.outlineVariant);
    column->addWidget(rule);
    return bar;
}

// Choices go through select instead of actions.choose, which lets the frame put the drawer away
// before it passes the key on. Scrolling and sign-out use the actions directly.
QWidget *drawerColumn(const FrameModel &model, const FrameActions &actions,
    std::function<void(const QString &)> select, QWidget *parent)
{
    auto *drawer = new QWidget(parent);
    drawer->setObjectName(u"shell-drawer"_qs);
    fill(drawer, DesktopPalette { model.olive }.deep());
    auto *column = new QVBoxLayout(drawer);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(8);
    column->addWidget(new SidebarArtwork(drawer));
    QScrollArea *scroll
        = scrollArea(drawer, { .name = "sidebar-scroll", .sideways = false, .seeThrough = true });
    // The scroll area, its viewport and the sidebar all lie over the drawer's deep colour, so each
    // of them has to be transparent for it to show.
    scroll->setStyleSheet(
        u"#sidebar-scroll, #sidebar-scroll > QWidget, #approved-sidebar-groups { background: transparent; }"_qs);
    // The language of the section titles follows the drawer's layout direction, which it inherits
    // from the frame, and not the model's language flag.
    auto *sidebar = new ExpandableSidebar(model.sidebar, model.markedSidebarKey, model.olive,
        drawer->layoutDirection() == Qt::RightToLeft, std::move(select), scroll);
    scroll->setWidget(sidebar);
    column->addWidget(scroll, 1);
    // A choice builds the sidebar again: it keeps the place the reader scrolled to, once laid out.
    QScrollBar *bar = scroll->verticalScrollBar();
    // The range is still empty when the drawer is built, so a value set now would be cut to zero.
    // With a stored position of 300, a first maximum of 120 puts the bar at 120; a later maximum
    // of 500 puts it at 300 and sets the property, after which further range changes leave the
    // reader's place alone. A stored position of zero needs no restoring.
    if (model.sidebarScroll > 0) {
        QObject::connect(
            bar, &QScrollBar::rangeChanged, bar, [bar, position = model.sidebarScroll](int, int maximum) {
                // As near as the new list allows, until it is long enough to stand exactly there.
                if (bar->property("restored").isNull()) {
                    bar->setValue(std::min(position, maximum));
                    if (maximum >= position) {
                        bar->setProperty("restored", true);
                    }
                }
            });
    }
    QObject::connect(
        bar, &QScrollBar::valueChanged, drawer, [scrolled = actions.sidebarScrolled, bar](int value) {
            // A sidebar on its way out says nothing.
            if (scrolled && bar->isVisible() && (!bar->property("restored").isNull() || value > 0)) {
                scrolled(value);
            }
        });
    auto *rule = new QWidget(drawer);
    rule->setFixedHeight(1);
    fill(rule, kRule);
    column->addWidget(rule);
    auto *who = new QVBoxLayout;
    who->setContentsMargins(16, 0, 16, 0);
    who->setSpacing(2);
    who->addWidget(frameLabel(model.userName, "drawer-user", 14, 700, kWhite, drawer));
    who->addWidget(frameLabel(model.roleText, "drawer-role", 12, 400, kRoleText, drawer));
    column->addLayout(who);
    auto *signOut = new QPushButton(glyphIcon(roundedIcon("logout"), 20, kWhite), model.signOutText, drawer);
    signOut->setObjectName(u"drawer-sign-out"_qs);
    setButtonVariant(signOut, "text");
    signOut->setStyleSheet(
        u"QPushButton { color: %1; background: transparent; border: none; padding: 6px 16px; }"_qs.arg(
            cssColor(kWhite)));
    QObject::connect(signOut, &QPushButton::clicked, drawer, [out = actions.signOut] { out(); });
    // The alignment keeps the button at its own width on the reading side instead of stretching it
    // across the drawer.
    column->addWidget(signOut, 0, Qt::AlignLeading);
    return drawer;
}

QWidget *bottomBar(const FrameModel &model, const FrameActions &actions, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(u"mobile-primary-navigation"_qs);
    fill(bar, DesktopPalette { model.olive }.surface());
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    const QColor brand = DesktopPalette { model.olive }.brand();
    for (int i = 0; i < int(model.phoneItems.size()); ++i) {
        const Destination &item = model.phoneItems[i];
        // An index that matches no item, such as -1, leaves the whole bar unmarked.
        const bool marked = i == model.markedPhoneItem;
        auto *button = new QPushButton(bar);
        button->setObjectName(u"phone-nav-"_qs + item.key);
        button->setCheckable(true);
        button->setChecked(marked);
        button->setAccessibleName(item.label);
        setButtonVariant(button, "text");
        auto *cell = new QVBoxLayout(button);
        cell->setContentsMargins(2, 4, 2, 4);
        cell->setSpacing(2);
        auto *icon = new JourneyIcon(
            item.key, item.icon, marked ? brand : Theme::of(bar).scheme.onSurfaceVariant, 24, button);
        // Clicks on the icon and on the label pass through to the button, so the whole cell acts
        // as one target.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        cell->addWidget(icon, 0, Qt::AlignHCenter);
        // A label longer than its cell wraps to a second line rather than being cut on both sides;
        // every cell has room for two, so the bar keeps one height whatever the labels.
        auto *label = plainLabel(item.label, button, { .wrap = false, .readingStart = false });
        label->setObjectName(u"label"_qs);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        label->setFont(sizedFont(bar, 11, marked ? 700 : 500));
        tint(label, marked ? brand : Theme::of(bar).scheme.onSurfaceVariant);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Overrides the width the longest word would ask for, so the cells can share a narrow
        // window evenly.
        label->setMinimumWidth(1);
        // Two lines of either script: the Arabic fallback face stands taller than the Latin one.
        const int twoLines
            = QFontMetrics(label->font())
                  .boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignHCenter, u"Ag حقيبة\nAg حقيبة"_qs)
                  .height();
        // Measured with a sample of two lines that mixes both scripts, in the label's own font, so
        // the room follows the text size the theme gives.
        label->setMinimumHeight(twoLines);
        cell->addWidget(label, 1);
        // The sum is the cell from top to bottom: margin, icon, spacing, two lines, margin. Two
        // lines of 30 pixels give 64; two lines of 20 would give 54, and the floor of 56 holds. A
        // button does not take its minimum from the layout inside it, so the height is worked out
        // here and must follow the margins, spacing and icon size set above.
        button->setMinimumHeight(std::max(56, 4 + 24 + 2 + twoLines + 4));
        // The key is copied because item refers into the model, which need not live as long as the
        // bar.
        QObject::connect(
            button, &QPushButton::clicked, bar, [choose = actions.choose, key = item.key] { choose(key); });
        row->addWidget(button, 1);
    }
    return bar;
}

} // namespace

// Walks the sections in their fixed order and, within each, the destinations in the order given,
// so the rows come out grouped however the list is mixed. A title is made together with the first
// row of its section: two destinations of one section give one title and two rows, and a section
// without destinations leaves nothing behind. All sections stand open.
ExpandableSidebar::ExpandableSidebar(const std::vector<Destination> &destinations, const QString &marked,
    bool olive, bool rightToLeft, std::function<void(const QString &)> onSelect, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"approved-sidebar-groups"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 12, 4);
    column->setSpacing(4);
    for (const nav::Section section : nav::sectionOrder) {
        bool titled = false;
        for (const Destination &destination : destinations) {
            if (nav::sectionOf(destination.key) != section) {
                continue;
            }
            if (!titled) {
                titled = true;
                auto *title
                    = frameLabel(nav::sectionTitle(section, rightToLeft), "", 11, 700, kSectionTitle, this);
                title->setObjectName(u"section-"_qs + QString::number(int(section)));
                title->setContentsMargins(4, 10, 4, 2);
                column->addWidget(title);
            }
            // Each row gets its own copy of the callback and of its key, so neither the list nor
            // the argument has to outlive this constructor.
            column->addWidget(new SidebarRow(
                destination, destination.key == marked, olive,
                [onSelect, key = destination.key] { onSelect(key); }, this));
        }
    }
    // Takes up the height left over, so a short list stays at the top of the drawer instead of
    // being spread out.
    column->addStretch();
}

// The phone frame: the column, the bottom bar, and the drawer over everything when open.
class PhoneFrame : public QWidget {
public:
    PhoneFrame(const FrameModel &model, QWidget *content, const FrameActions &actions, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"phone-frame"_qs);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(brandHeader(model, this));
        column->addWidget(topBar(
            model, actions, [this] { setDrawerOpen(true); }, this));
        // Adding the content to the layout makes it a child of the frame, which from then on ends
        // it together with itself. The stretch gives it the height the bars leave.
        column->addWidget(content, 1);
        column->addWidget(bottomBar(model, actions, this));

        // The scrim and the drawer are kept out of the layout, since they have to lie over the
        // other parts; place() sets their geometry by hand.
        scrim_ = new QWidget(this);
        scrim_->setObjectName(u"drawer-scrim"_qs);
        scrim_->setAttribute(Qt::WA_StyledBackground);
        scrim_->setStyleSheet(u"background: %1;"_qs.arg(cssColor(DesktopPalette { model.olive }.scrim())));
        // A plain widget has no click signal, so the frame watches the scrim's events for the tap
        // that closes the drawer.
        scrim_->installEventFilter(this);
        drawer_ = drawerColumn(
            model, actions,
            [this, choose = actions.choose](const QString &key) {
                // The drawer closes first, then the choice rebuilds the shell.
                setDrawerOpen(false);
                // Comes last because the rebuild can end this frame and the drawer with it;
                // nothing of the frame is used afterwards.
                choose(key);
            },
            this);
        scrim_->hide();
        drawer_->hide();
    }

    // isVisible() also depends on the parents, so the answer is false while the frame itself is
    // not shown, even if the drawer was opened.
    bool drawerOpen() const { return drawer_->isVisible(); }
    void setDrawerOpen(bool open)
    {
        if (open) {
            // Placed before it is shown, so the drawer does not appear for a moment at an old
            // size.
            place();
            scrim_->show();
            scrim_->raise();
            drawer_->show();
            // Raised after the scrim: the other way round the scrim would cover the drawer, and a
            // tap on a row would close it instead of choosing.
            drawer_->raise();
        } else {
            drawer_->hide();
            scrim_->hide();
        }
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == scrim_ && event->type() == QEvent::MouseButtonRelease) {
            setDrawerOpen(false);
            // The release is used up here; other events of the scrim go on as usual.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void place()
    {
        scrim_->setGeometry(rect());
        // Takes 85 percent of the frame but no more than 304: a frame of 320 gives 272, while one
        // of 400 would give 340 and is held at 304. The strip beside the drawer is left to the
        // scrim, so there is always a place to tap it closed.
        const int width = std::min(304, int(this->width() * 0.85));
        // At the start side: the right in Arabic.
        const int x = layoutDirection() == Qt::RightToLeft ? this->width() - width : 0;
        drawer_->setGeometry(x, 0, width, height());
    }

    QWidget *scrim_;
    QWidget *drawer_;
};

QWidget *buildFrame(const FrameModel &model, QWidget *content, const FrameActions &actions, QWidget *parent)
{
    return new PhoneFrame(model, content, actions, parent);
}

// PhoneFrame is known only in this source file, so callers hold a plain widget and the cast finds
// out what it is. For null or another kind of widget nothing happens, and drawerOpen() answers
// false.
void openDrawer(QWidget *frame)
{
    if (auto *phone = dynamic_cast<PhoneFrame *>(frame)) {
        phone->setDrawerOpen(true);
    }
}

bool drawerOpen(const QWidget *frame)
{
    const auto *phone = dynamic_cast<const PhoneFrame *>(frame);
    return phone && phone->drawerOpen();
}

ServicesGrid::ServicesGrid(const std::vector<Destination> &services, bool arabic,
    std::function<void(const QString &)> onOpen, QWidget *parent)
    : LayoutWidget(parent)
{
    setObjectName(u"mobile-services-grid"_qs);
    Q_UNUSED(arabic);
    const QColor ink = Theme::of(this).scheme.onSurface;
    for (const Destination &service : services) {
        auto *tile = new QPushButton(this);
        tile->setObjectName(u"mobile-service-"_qs + service.key);
        tile->setAccessibleName(service.label);
        setButtonVariant(tile, "outlined");
        auto *cell = new QVBoxLayout(tile);
        cell->setContentsMargins(8, 10, 8, 10);
        cell->setSpacing(6);
        auto *icon = new JourneyIcon(service.key, service.icon, ink, 33, tile);
        // As in the bottom bar, the tile itself has to receive the clicks made on its icon and
        // label.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        cell->addWidget(icon, 0, Qt::AlignHCenter);
        auto *label = plainLabel(service.label, tile, { .wrap = false, .readingStart = false });
        label->setObjectName(u"label"_qs);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFont(sizedFont(this, 14, 600));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        cell->addWidget(label, 1);
        connect(tile, &QPushButton::clicked, this, [onOpen, key = service.key] { onOpen(key); });
        // The place in this list is the place in the grid; the tiles are in no layout and get
        // their geometry from arrange().
        tiles_.push_back(tile);
    }
}

// Measures and places in one pass: without apply it only returns the height needed for a width, so
// the height asked for and the one used cannot differ. For three columns in 360 a tile is (360 -
// 24) / 3 = 112 wide and the columns start at 0, 124 and 248; from right to left the first tile
// stands at 248. Five tiles with no allowance take two rows, 114 + 12 + 114 = 240 high.
int ServicesGrid::arrange(int width, bool apply) const
{
    constexpr int gap = 12;
    // The divisor of the steps below, so it has to be at least 1.
    const int columns = columnsAt(width);
    const double scaled = Theme::of(this).scaler.scale(16);
    // Larger text makes the tiles taller: if 16 is scaled to 24, a tile is 114 + 8 = 122 high.
    // Text scaled down takes nothing away, and the growth ends at 80.
    const int allowance = std::clamp(int(scaled - 16), 0, 80);
    const int tileHeight = 114 + allowance;
    // In a width smaller than the gaps the division would give zero or less, so a tile is kept at
    // least one pixel wide.
    const int tileWidth = std::max(1, (width - gap * (columns - 1)) / columns);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    int y = 0;
    for (int i = 0; i < int(tiles_.size()); ++i) {
        const int column = i % columns;
        y = (i / columns) * (tileHeight + gap);
        if (apply) {
            const int x = column * (tileWidth + gap);
            tiles_[i]->setGeometry(rightToLeft ? width - x - tileWidth : x, y, tileWidth, tileHeight);
        }
    }
    // Ends at the lower edge of the last row, with no gap after it; a grid without tiles takes no
    // height.
    return tiles_.empty() ? 0 : y + tileHeight;
}

QWidget *buildServicesPage(const std::vector<Destination> &services, bool arabic, const QString &userName,
    std::function<void(const QString &)> onOpen, QWidget *parent)
{
    const auto [scroll, body, column] = scrollingPart(parent,
        { .name = "mobile-services-scroll",
            .sideways = false,
            .margins = QMargins(16, 16, 16, 16),
            .spacing = 6 });
    // With the bar always there, the grid's width does not depend on its height. A bar that came
    // and went would narrow the grid, which could change its columns and with them the height that
    // called for the bar.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *heading = plainLabel(inlineText(arabic, u"كل خدماتك", u"Your services"), body,
        { .name = "services-heading", .wrap = false });
    heading->setFont(sizedFont(body, 20, 700));
    column->addWidget(heading);
    auto *name = plainLabel(userName, body, { .name = "services-user", .wrap = false });
    column->addWidget(name);
    column->addSpacing(10);
    column->addWidget(new ServicesGrid(services, arabic, std::move(onOpen), body));
    column->addStretch();
    return scroll;
}

ShellAlert::ShellAlert(TimerSource &timers, QWidget *parent)
    : QWidget(parent)
    , timers_(timers)
    , text_(plainLabel({}, this, { .wrap = false, .readingStart = false }))
    , action_(new QPushButton(this))
{
    setObjectName(u"push-alert"_qs);
    // Without this attribute a subclass of QWidget does not paint the background its style sheet
    // names.
    setAttribute(Qt::WA_StyledBackground);
    const DesktopPalette palette = DesktopPalette::of(parent);
    setStyleSheet(u"#push-alert { background: %1; border-radius: 10px; } QLabel { color: %2; }"_qs.arg(
        cssColor(withAlpha(palette.ink(), 235)), cssColor(palette.onBrand())));
    text_->setObjectName(u"push-alert-text"_qs);
    action_->setObjectName(u"push-alert-open"_qs);
    setButtonVariant(action_, "text");
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 6, 8, 6);
    row->addWidget(text_, 1);
    row->addWidget(action_);
    connect(action_, &QPushButton::clicked, this, [this] {
        hide();
        timer_.cancel();
        if (onAction_) {
            // The action is moved out before it runs, so it runs at most once for each show. It
            // may call show() itself: the new action it sets there is not wiped afterwards.
            auto action = std::exchange(onAction_, {});
            action();
        }
    });
    // The alert is in no layout, so it has to watch its parent's resizes to keep its place. The
    // parent must not be null.
    parent->installEventFilter(this);
    // Hidden explicitly, as a child that was not would appear together with its parent.
    hide();
}

// The texts go in before place(), which measures them. A call while an earlier notice is still up
// replaces its text and its action.
void ShellAlert::show(const QString &text, const QString &actionText, std::function<void()> action)
{
    text_->setText(text);
    action_->setText(actionText);
    onAction_ = std::move(action);
    place();
    // Named in full because the show() of this class hides the one of the base class.
    QWidget::show();
    raise();
    timer_ = timers_.start(std::chrono::seconds(5), [this] {
        hide();
        // An action that was not taken in time is dropped, and with it whatever it had captured.
        onAction_ = {};
    });
}

QString ShellAlert::text() const
{
    return isVisible() || !text_->text().isEmpty() ? text_->text() : QString();
}

bool ShellAlert::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        place();
    }
    // The filter only looks on, so the parent still handles its own resize.
    return false;
}

// Centres the alert with its lower edge 72 pixels above the parent's. In a parent 360 wide, a text
// that needs 250 gets the least width of 320 and one that needs 500 gets 336, which leaves 12 on
// each side. With a parent 700 high and an alert of 44, the top is at 584.
void ShellAlert::place()
{
    const QWidget *host = parentWidget();
    adjustSize();
    const int width = std::min(host->width() - 24, std::max(320, sizeHint().width()));
    const int height = sizeHint().height();
    setGeometry((host->width() - width) / 2, host->height() - height - 72, width, height);
}

} // namespace rarade::shell
