/*
 * Shows the required actions by category: a row of gradient cards with counts above a panel of the
 * matching deadlines. A click on a card goes to the controller, whose `changed` signal runs
 * `rebuild`; that makes new cards from the controller's state and then lets `replacePanel` decide
 * whether the panel must change too. The panel reports its own edits back so that the counts are
 * refreshed. Cards are laid out by `RequiredActionCards`, side by side or stacked, and are
 * presented to assistive technology as selectable buttons.
 */
#include "app/case_page/required_actions_board.h"

#include "app/case_page/case_deadline_panel.h"
#include "app/ui/fonts.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Used both for the card's size hints and for the geometry set in `arrange`; the two have to
// agree, or the space reserved for the cards would not match what they fill.
constexpr int cardHeight = 116;

// The two names point at string literals, which live as long as the program, so a look can be
// copied and returned freely.
struct CategoryLook {
    const char16_t *arabic, *english;
    IconGlyph icon;
    std::pair<QColor, QColor> gradient;
};

CategoryLook lookOf(const QString &category, const Theme &theme)
{
    const ActionColours &colours = theme.actions;
    if (category == u"urgent") {
        return { u"القرارات المستعجلة", u"Urgent orders", roundedIcon("timer"), colours.urgentOrders };
    }
    if (category == u"task") {
        return { u"إجراءات المحامين", u"Lawyer tasks", roundedIcon("task_alt"), colours.lawyerTasks };
    }
    // The fallback: a category that is neither "urgent" nor "task" gets the look of the deadlines.
    return { u"المدد القانونية المتبقية", u"Zeziv deadlines", roundedIcon("balance"), colours.deadlines };
}

// A card's title, drawn on its gradient in the palette's colour for text on the brand: the
// application's style sheet colours labels for the page, not for a dark card.
class CardTitle : public QWidget {
public:
    CardTitle(const QString &text, const QColor &colour, const QFont &font, QWidget *parent)
        : QWidget(parent)
        , text_(text)
        , colour_(colour)
    {
        setObjectName(QStringLiteral("title"));
        setFont(font);
        // Without this a click on the title would be aimed at this child first; now the card
        // underneath is the direct target.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // Asks for the width of the title on a single line but the height of two, so the title has
        // room to wrap once when the card is narrower.
        return { metrics.horizontalAdvance(text_), metrics.height() * 2 };
    }
    QSize minimumSizeHint() const override { return { 40, QFontMetrics(font()).height() }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(colour_);
        painter.setFont(font());
        // `AlignLeading` follows the layout direction: the title starts at the left in English and
        // at the right in Arabic.
        painter.drawText(rect(), int(Qt::AlignVCenter | Qt::AlignLeading | Qt::TextWordWrap), text_);
    }

private:
    QString text_;
    QColor colour_;
};

// The count on a card: a light pill with the number of cases.
class CountBadge : public QWidget {
public:
    CountBadge(const QString &text, const QColor &ink, QWidget *parent)
        : QWidget(parent)
        , text_(text)
        , ink_(ink)
    {
        setObjectName(QStringLiteral("count"));
        setAccessibleName(text);
        QFont bold = font();
        bold.setBold(true);
        bold = scaledFont(bold, 1.3);
        setFont(bold);
    }
    const QString &text() const { return text_; }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // Short counts share one width: text 12 pixels wide would need 36 and gets 44, while text
        // 40 pixels wide gets 64.
        return { qMax(44, metrics.horizontalAdvance(text_) + 24), metrics.height() + 10 };
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Half a pixel is taken off each side so the smoothed edge stays inside the widget. The
        // radius of half the height gives the pill its round ends.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        shape.addRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.fillPath(shape, DesktopPalette::of(this).sheet());
        painter.setPen(ink_);
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    QColor ink_;
};

// A card reads to assistive technology as a button that is selected or not: a checkable Qt button
// would read as a check box.
class CardAccessible : public QAccessibleWidget {
public:
    explicit CardAccessible(QWidget *card)
        : QAccessibleWidget(card, QAccessible::Button)
    {
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The cast holds because `cardAccessible` creates this object for a `RequiredActionCard`
        // and nothing else.
        const bool selected = static_cast<const RequiredActionCard *>(widget())->selected();
        state.selectable = true;
        state.selected = selected;
        state.checkable = true;
        state.checked = selected;
        return state;
    }
    // Offers pressing as the single action, although the state above says checkable, so a card is
    // operated as a button and not toggled.
    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString &action) override
    {
        if (action == pressAction()) {
            // Goes through the button's own `click()`, so a press from assistive technology emits
            // the same `clicked` signal as the mouse.
            static_cast<RequiredActionCard *>(widget())->click();
        }
    }
};

// Qt asks the installed factories with a class name and an object. Returning null for other
// classes leaves them to the other factories and to Qt's own handling.
QAccessibleInterface *cardAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(RequiredActionCard::staticMetaObject.className())
        && object->isWidgetType()) {
        return new CardAccessible(static_cast<QWidget *>(object));
    }
    return nullptr;
}

} // namespace

RequiredActionCard::RequiredActionCard(const QString &category, const QString &title, const QString &count,
    const QString &countHint, bool selected, QWidget *parent)
    : QAbstractButton(parent)
    , category_(category)
    , selected_(selected)
{
    setObjectName(QStringLiteral("category-") + category);
    // The initialiser of a static local runs once, so the factory is installed with the first card
    // and not again for each later one.
    static const bool announced = [] {
        QAccessible::installFactory(cardAccessible);
        return true;
    }();
    (void)announced;
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    const Theme &theme = Theme::of(parent);
    const DesktopPalette palette = theme.paletteOrDefault();
    const CategoryLook look = lookOf(category, theme);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(18, 14, 18, 14);
    line->setSpacing(12);
    auto *icon = new GlyphIcon(look.icon, 34, palette.onBrand(), this);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(icon, 0, Qt::AlignVCenter);
    QFont bold = theme.font(TextRole::titleMedium);
    bold.setBold(true);
    line->addWidget(new CardTitle(title, palette.onBrand(), bold, this), 1);
    auto *badge = new CountBadge(count, look.gradient.second, this);
    // The badge, unlike the icon and the title, stays open to the mouse because its tooltip needs
    // the hover. A press on it is still ignored by the plain widget and passes up to the card.
    badge->setToolTip(countHint);
    badge_ = badge;
    line->addWidget(badge, 0, Qt::AlignVCenter);
    // The arrow is added at construction only, so a card shows a new selection by being replaced,
    // which is what `rebuild` does.
    if (selected) {
        auto *arrow = new GlyphIcon(roundedIcon("expand_more"), 26, palette.onBrand(), this);
        arrow->setObjectName(QStringLiteral("selected-mark"));
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(arrow, 0, Qt::AlignVCenter);
    }
}

QString RequiredActionCard::countText() const
{
    // `badge_` is set once, in the constructor, and always to a `CountBadge`, so the cast is
    // valid.
    return static_cast<const CountBadge *>(badge_)->text();
}

QSize RequiredActionCard::sizeHint() const
{
    return { 300, cardHeight };
}

QSize RequiredActionCard::minimumSizeHint() const
{
    return { 200, cardHeight };
}

void RequiredActionCard::paintEvent(QPaintEvent *)
{
    const Theme &theme = Theme::of(this);
    // Looked up again on each paint, so the gradient is taken from the theme in force at that
    // moment.
    const CategoryLook look = lookOf(category_, theme);
    const DesktopPalette palette = theme.paletteOrDefault();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 1.5 is half of the widest pen used below, so the 3-pixel border of a selected
    // card is not clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // The gradient runs from the top corner where reading starts to the opposite bottom corner, so
    // it is mirrored for Arabic.
    QLinearGradient fill(layoutDirection() == Qt::RightToLeft ? box.topRight() : box.topLeft(),
        layoutDirection() == Qt::RightToLeft ? box.bottomLeft() : box.bottomRight());
    fill.setColorAt(0, look.gradient.first);
    fill.setColorAt(1, look.gradient.second);
    QPainterPath shape;
    shape.addRoundedRect(box, 18, 18);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(palette.onBrand(selected_ ? 235 : 60), selected_ ? 3 : 1));
    painter.drawPath(shape);
    if (isDown()) {
        painter.fillPath(shape, palette.onBrand(30));
    }
}

RequiredActionCards::RequiredActionCards(QWidget *parent)
    : LayoutWidget(parent)
{
    setObjectName(QStringLiteral("category-cards"));
}

void RequiredActionCards::setCards(std::vector<RequiredActionCard *> cards)
{
    // The old cards are retired before the list is overwritten, since afterwards nothing here
    // would point to them.
    for (RequiredActionCard *old : cards_) {
        retire(old);
    }
    cards_ = std::move(cards);
    for (RequiredActionCard *card : cards_) {
        card->setParent(this);
        // A child added to a parent that is already on screen stays hidden until it is shown
        // explicitly.
        card->show();
    }
    relayout();
}

// With `apply` false nothing is moved and only the height for this width is computed, so measuring
// and placing share the same arithmetic.
int RequiredActionCards::arrange(int width, bool apply) const
{
    const int count = int(cards_.size());
    // Leaves early with no cards, which also keeps the division by `count` below from dividing by
    // zero.
    if (count == 0) {
        return 0;
    }
    const bool beside = width >= required_actions_board::sideBySideWidth;
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    if (beside) {
        // Three cards in a width of 924, if that is enough to sit side by side, get (924 - 24) / 3
        // = 300 each, at x = 0, 312 and 624. From right to left the first card is placed at 924 -
        // 0 - 300 = 624 instead.
        const int each = (width - 12 * (count - 1)) / count;
        for (int i = 0; apply && i < count; ++i) {
            const int x = i * (each + 12);
            cards_[size_t(i)]->setGeometry(rightToLeft ? width - x - each : x, 0, each, cardHeight);
        }
        return cardHeight;
    }
    for (int i = 0; apply && i < count; ++i) {
        cards_[size_t(i)]->setGeometry(0, i * (cardHeight + 8), width, cardHeight);
    }
    // Gaps lie between cards only, so three stacked cards need 3 * 116 + 2 * 8 = 364.
    return count * cardHeight + (count - 1) * 8;
}

RequiredActionsBoard::RequiredActionsBoard(const PageContext &context, Options options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new RequiredActionsBoardController(context, std::move(options), this))
{
    setObjectName(QStringLiteral("required-actions-board"));
    setLayoutDirection(context.direction());
    column_ = scrollingColumn(this, { .margins = QMargins(16, 16, 16, 16), .spacing = 0 });
    QWidget *content = column_->parentWidget();
    cards_ = new RequiredActionCards(content);
    column_->addWidget(cards_);
    column_->addSpacing(18);
    showAll_ = new QPushButton(glyphIcon(roundedIcon("balance"), 18, context.theme().scheme.primary),
        inlineText(context.isArabic(), u"عرض جميع المدد القانونية", u"Show all legal deadlines"), content);
    showAll_->setObjectName(QStringLiteral("show-all"));
    setButtonVariant(showAll_, "outlined");
    connect(showAll_, &QPushButton::clicked, controller_, &RequiredActionsBoardController::showAll);
    column_->addWidget(showAll_, 0, Qt::AlignLeading);
    // The stretch has to remain the last item of the column: `replacePanel` finds its place by
    // counting back one from the end.
    column_->addStretch();
    connect(controller_, &PageController::changed, this, &RequiredActionsBoard::rebuild);
    rebuild();
    // Started last, once the signal is connected and the first cards exist, so changes the
    // controller announces from here on reach `rebuild`.
    controller_->start();
}

void RequiredActionsBoard::rebuild()
{
    const RequiredActionsBoardController &state = *controller_;
    const bool arabic = context_.isArabic();
    const QString hint
        = inlineText(arabic, u"القضايا المفتوحة التي تحتاج إلى إجراء", u"Open cases that need action");
    std::vector<RequiredActionCard *> cards;
    for (const QString &category : required_actions_board::categories()) {
        // The dash stays while no counts are present and also when they lack this category, so an
        // unknown number is not shown as zero.
        QString count = QStringLiteral("—");
        if (state.counts()) {
            const auto found = state.counts()->find(category);
            if (found != state.counts()->end()) {
                count = QString::number(found->second);
            }
        }
        const CategoryLook look = lookOf(category, context_.theme());
        auto *card = new RequiredActionCard(category, inlineText(arabic, look.arabic, look.english), count,
            hint, category == state.selectedCategory(), cards_);
        connect(card, &QAbstractButton::clicked, controller_,
            [this, category] { controller_->select(category); });
        cards.push_back(card);
    }
    cards_->setCards(std::move(cards));
    // The button appears only while the panel is narrowed to one action, as it is the way back to
    // the full list.
    showAll_->setVisible(state.focusedActionId().has_value());
    replacePanel();
}

void RequiredActionsBoard::replacePanel()
{
    const RequiredActionsBoardController &state = *controller_;
    auto wanted = std::make_pair(state.selectedCategory(), state.focusedActionId());
    // `rebuild` also runs when just the counts change. Keeping the panel for an unchanged category
    // and action preserves what the user is doing in it, and keeps a panel that has just reported
    // an edit from being replaced because of its own report.
    if (panelFor_ == wanted) {
        return;
    }
    panelFor_ = wanted;
    if (panel_) {
        retire(panel_);
    }
    CaseDeadlinePanelOptions options;
    // With a focused action the panel is given that id and `active` is off; without one it is the
    // other way round.
    options.actionId = state.focusedActionId();
    options.active = !state.focusedActionId();
    options.category = state.selectedCategory();
    options.assignmentView = true;
    options.onChanged = [this] { controller_->refreshCounts(); };
    options.onOpenCase = state.options().onOpenCase;
    panel_ = new CaseDeadlinePanel(context_, std::move(options), cards_->parentWidget());
    // After the cards, the spacing and the button; before the stretch.
    column_->insertWidget(column_->count() - 1, panel_);
    panel_->show();
}

} // namespace rarade

#include "moc_required_actions_board.cpp"
