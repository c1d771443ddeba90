/*
 * Builds the widgets the dashboard's layouts place, from the data and callbacks the host hands in.
 * A PanelBuilder works out the displayed dashboard once in its constructor; its methods then turn
 * lists into rows, cards and tiles, and panel() frames such content under a title. Click handlers
 * hold their own copies of the host's callbacks, so they do not depend on the builder once the
 * widgets stand, and in sample preview they are disabled or do nothing. header() stands apart: it
 * stacks picture, shade, text and action by hand.
 */
#include "app/dashboard/design/approved_dashboard_panels.h"

#include "app/dashboard/design/approved_dashboard_rules.h"
#include "app/dashboard/home/dashboard_blocks.h"
#include "app/dashboard/home/dashboard_rules.h"
#include "app/dashboard/home/home_header_image.h"
#include "app/dashboard/home/home_header_image_edit.h"
#include "app/modules/record_table.h"
#include "app/net/api/api.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_box.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

namespace rarade {

namespace approved_dashboard {

namespace {

// One line of text cut with an ellipsis to the width it is given.
class ElidedLine : public UserText {
public:
    ElidedLine(const QString &text, TextStyle style, QWidget *parent)
        : UserText(text, style, parent)
        , full_(text)
    {
        // Titles come from records, so characters such as < must show as typed and not be read as
        // markup.
        setTextFormat(Qt::PlainText);
        // The ignored width lets a layout make the line narrower than its text; with the usual
        // policy a long title would push its neighbours out and never be cut.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setToolTip(text);
        alignAtReadingStart(this);
    }
    // After a resize text() may hold the cut form, so this is the way to the whole text.
    const QString &fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        UserText::resizeEvent(event);
        // Cutting starts from full_ and not from text(), so words lost in a narrow box come back
        // when it widens.
        const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, std::max(0, width()));
        // setText asks the parent layout to measure again, so an unchanged text is left alone to
        // avoid a needless round of layout and resize.
        if (text() != shown) {
            setText(shown);
        }
    }

private:
    QString full_;
};

// A text button whose label is cut with an ellipsis when its card is narrow.
class ElidedButton : public QPushButton {
public:
    ElidedButton(const QString &text, QWidget *parent)
        : QPushButton(text, parent)
        , full_(text)
    {
        // As in ElidedLine, the label's length must not set the button's width, or the card could
        // not get narrower than its label.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setToolTip(text);
        // The name is set apart from the text so that a screen reader still gets the full label
        // once the visible one is cut.
        setAccessibleName(text);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPushButton::resizeEvent(event);
        // The room the style leaves for the label.
        const int room = std::max(0, width() - 24);
        // A button 100 wide has 76 pixels for its label, and one narrower than 24 has none.
        const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, room);
        if (text() != shown) {
            setText(shown);
        }
    }

private:
    QString full_;
};

// The thin line between two entries.
class Divider : public QWidget {
public:
    explicit Divider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The theme is looked up at each paint and not stored, so a repaint after a theme change
        // picks up the new colour.
        painter.fillRect(rect(), withAlpha(Theme::of(this).scheme.onSurface, 24));
    }
};

// A small coloured dot of the entry list.
class Dot : public QWidget {
public:
    Dot(int diameter, QColor color, QWidget *parent)
        : QWidget(parent)
        , diameter_(diameter)
        , color_(std::move(color))
    {
        // The box is 20 square whatever the diameter, so the titles after small and large dots
        // start at the same place.
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        // The dot is centred with fractions kept: a diameter of 7 starts at 6.5 and one of 18
        // starts at 1.
        painter.drawEllipse(
            QRectF((width() - diameter_) / 2.0, (height() - diameter_) / 2.0, diameter_, diameter_));
    }

private:
    int diameter_;
    QColor color_;
};

// A glyph drawn in a colour, optionally on a rounded square of another.
class Glyph : public QWidget {
public:
    Glyph(IconGlyph glyph, int size, QColor color, std::optional<QColor> ground, QWidget *parent)
        : QWidget(parent)
        , glyph_(std::move(glyph))
        , size_(size)
        , color_(std::move(color))
        , ground_(std::move(ground))
    {
        // A ground adds 6 pixels on every side, so a 16 pixel glyph gets a 28 pixel square;
        // without one the widget is just the glyph's size.
        const int box = ground_ ? size + 12 : size;
        setFixedSize(box, box);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (ground_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(*ground_);
            painter.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        paintGlyph(painter, QRectF(rect()), glyph_, size_, color_);
    }

private:
    IconGlyph glyph_;
    int size_;
    QColor color_;
    std::optional<QColor> ground_;
};

// The bordered box of a panel on the card colour.
class PanelFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const Theme &theme = Theme::of(this);
        OfficeBox box;
        // A theme may leave the card colour unset, and the surface colour then stands in.
        box.color = theme.card.color.value_or(theme.scheme.surface);
        box.border = Side { withAlpha(theme.scheme.onSurface, 30), 1 };
        box.corners = Corners::all(12);
        box.rim = false;
        box.paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), layoutDirection());
    }
};

// The small upright bar ahead of a panel's title. Its corner radius of 2 is half its width of 4,
// so both ends are fully round.
class RedBar : public QWidget {
public:
    explicit RedBar(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(4, 18);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::of(this).scheme.error);
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
    }
};

// A quick-action tile: the icon over a label of at most two lines, the first one in red.
class QuickTile : public QAbstractButton {
public:
    QuickTile(IconGlyph glyph, QString label, QString subtitle, bool highlighted, QWidget *parent)
        : QAbstractButton(parent)
        , glyph_(std::move(glyph))
        , subtitle_(std::move(subtitle))
        , highlighted_(highlighted)
    {
        // The label lives in the button's own text and is read back through text() when painting,
        // so there is no second copy to keep in step.
        setText(label);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        // The ignored width leaves the sharing to the row's stretch factors, so a long label does
        // not earn a wider tile.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    }
    QSize sizeHint() const override { return QSize(120, 82); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Theme &theme = Theme::of(this);
        const QColor ground = highlighted_ ? theme.scheme.error : theme.scheme.surface;
        const QColor ink = highlighted_ ? DesktopPalette::of(this).onBrand() : theme.scheme.onSurface;
        painter.setPen(highlighted_ ? Qt::NoPen : QPen(withAlpha(theme.scheme.onSurface, 30), 1));
        painter.setBrush(ground);
        // The half pixel inset puts the middle of the one pixel outline on pixel centres, which
        // keeps it sharp and inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        // The icon's band runs from 8 to 36, just above the label area that starts at 38; moving
        // one means moving the other.
        paintGlyph(painter, QRectF(0, 8, width(), 28), glyph_, 25, ink);
        QFont font = theme.font(TextStyle { .size = 12, .weight = 700 });
        painter.setFont(font);
        painter.setPen(ink);
        const QFontMetrics metrics(font);
        const QRect area(6, 38, width() - 12, height() - 40);
        int y = area.top();
        // A subtitle takes the place of the second label line, so the tile shows at most two lines
        // of text either way.
        for (const QString &line : wrapped(text(), font, area.width(), subtitle_.isEmpty() ? 2 : 1)) {
            painter.drawText(QRect(area.left(), y, area.width(), metrics.height()), Qt::AlignCenter, line);
            y += metrics.height();
        }
        if (!subtitle_.isEmpty()) {
            const QFont small = theme.font(TextStyle { .size = 10 });
            painter.setFont(small);
            const QFontMetrics smallMetrics(small);
            // y already stands below the label line drawn above, so the subtitle follows it
            // directly.
            painter.drawText(QRect(area.left(), y, area.width(), smallMetrics.height()), Qt::AlignCenter,
                smallMetrics.elidedText(subtitle_, Qt::ElideRight, area.width()));
        }
    }

private:
    // Breaks text into at most maxLines lines that fit width. With a limit of 2, the first line is
    // kept as broken and the second takes all the remaining text, cut with an ellipsis if it is
    // too long; with a limit of 1, the whole text is cut at once.
    static QStringList wrapped(const QString &text, const QFont &font, int width, int maxLines)
    {
        const QFontMetrics metrics(font);
        QStringList lines;
        QTextLayout layout(text, font);
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) {
                break;
            }
            // The width has to be set before the line's length is read and before the next line is
            // created, since it decides where the text breaks.
            line.setLineWidth(width);
            if (lines.size() == maxLines - 1) {
                // The text runs from this line's start to the very end, not to its own break, so
                // that the ellipsis shows when words are left over.
                lines << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
                break;
            }
            // A line keeps the space at which it broke, and that space would shift the centred
            // text.
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return lines;
    }

    IconGlyph glyph_;
    QString subtitle_;
    bool highlighted_;
};

// The cards of the attention strip side by side, four filling the width, the rest scrolled to.
class AttentionStrip : public QScrollArea {
public:
    // Cards are laid out by resizeEvent and not by a layout. A card must be a child of inner() to
    // scroll with the strip, and must also be passed to add() to be given a place.
    explicit AttentionStrip(QWidget *parent)
        : QScrollArea(parent)
        , inner_(new QWidget(this))
    {
        setObjectName(QStringLiteral("approved-attention-strip"));
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The inner widget's size is set by hand in resizeEvent; letting the scroll area fit it to
        // the viewport would squeeze it and leave nothing to scroll.
        setWidgetResizable(false);
        setWidget(inner_);
        setMinimumHeight(96);
    }
    QWidget *inner() const { return inner_; }
    // Records the card without moving or placing it; its place comes with the next resize, so
    // cards are added before the strip is first laid out.
    void add(QWidget *card) { cards_.push_back(card); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        const int width = viewport()->width();
        // The 24 covers the three gaps of 8 between four cards. A viewport 824 wide gives cards of
        // 200, and five of them need 1032, so the strip scrolls. Below a width of 264 the floor of
        // 60 applies and even four cards scroll.
        const int cardWidth = std::max(60, (width - 24) / 4);
        const int count = int(cards_.size());
        const int total = count * cardWidth + std::max(0, count - 1) * 8;
        const int height = viewport()->height();
        // Never narrower than the viewport, so that a few cards in a right-to-left layout still
        // begin at the right edge of the view.
        inner_->resize(std::max(width, total), height);
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        for (int i = 0; i < count; ++i) {
            const int x = i * (cardWidth + 8);
            // Right to left mirrors the offset: with an inner width of 824 and cards of 200, the
            // first card stands at 624 and the second at 416.
            cards_[size_t(i)]->setGeometry(
                rightToLeft ? inner_->width() - x - cardWidth : x, 0, cardWidth, height);
        }
    }

private:
    QWidget *inner_;
    std::vector<QWidget *> cards_;
};

// Makes one card for the strip, where parent is expected to be the strip's inner widget. The index
// goes into the object name only. The button alone carries the action; without an action it is
// shown but stays disabled.
QWidget *attentionCard(int index, const IconGlyph &icon, const QString &text, const QString &button,
    std::function<void()> action, bool enabled, QWidget *parent)
{
    auto *card = new PanelFrame(parent);
    card->setObjectName(QStringLiteral("attention-card-%1").arg(index));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    // The icon beside the text, so that the card fits the shortest row.
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    const Theme &theme = Theme::of(parent);
    top->addWidget(
        new Glyph(icon, 16, DesktopPalette::of(parent).onBrand(), theme.scheme.error, card), 0, Qt::AlignTop);
    QLabel *label = twoLineText(text, TextStyle { .size = 13, .weight = 600 }, card);
    label->setObjectName(QStringLiteral("attention-text"));
    alignAtReadingStart(label);
    top->addWidget(label, 1);
    layout->addLayout(top);
    // The stretch takes the spare height, so the buttons sit at the bottom of the cards whether
    // their text has one line or two.
    layout->addStretch();
    auto *press = new ElidedButton(button, card);
    press->setObjectName(QStringLiteral("attention-button"));
    setButtonVariant(press, "text");
    // The tighter padding and the lifted minimum height let the button fit in a low card.
    press->setStyleSheet(QStringLiteral("QPushButton { padding: 2px 8px; min-height: 0px; }"));
    // This test has to come before the action is moved into the connection below, which leaves it
    // unspecified.
    press->setEnabled(enabled && action != nullptr);
    if (action) {
        QObject::connect(press, &QPushButton::clicked, card, std::move(action));
    }
    layout->addWidget(press);
    return card;
}

using TapRow = Tappable<QWidget>;

} // namespace

// Keeps a reference to inputs, so they must outlive the builder; a temporary must not be passed.
// The displayed dashboard is worked out here once, and later changes to the inputs' dashboard do
// not reach it.
PanelBuilder::PanelBuilder(const PageContext &context, const ApprovedDashboardInputs &inputs)
    : context_(context)
    , inputs_(inputs)
    , display_(displayDashboard(inputs.dashboard, inputs.samplePreview, inputs.arabic))
{
}

// Without a permission callback from the host, the answer is no for every permission.
bool PanelBuilder::can(const char *permission) const
{
    return inputs_.can && inputs_.can(QString::fromLatin1(permission));
}

// Reads from display_, the dashboard as shown, and not from the host's own inputs, so lists follow
// the sample preview.
std::shared_ptr<const RecordListModel> PanelBuilder::displayed(std::string_view key) const
{
    return entryLines(dashboard::listOf(display_, key), previewing(), context_.strings());
}

// The table is built once and holds both languages, while the choice between them is made at each
// call. An id without an entry comes back as its own title.
QString PanelBuilder::title(const QString &id) const
{
    static const std::map<QString, std::pair<const char *, const char *>> titles = {
        { QStringLiteral("attention"), { "يحتاج انتباهك الآن", "Needs your attention" } },
        { QStringLiteral("todaySessions"), { "جلسات اليوم", "Today’s sessions" } },
        { QStringLiteral("appointments"), { "مواعيدي اليوم", "My schedule today" } },
        { QStringLiteral("resume"), { "تابع من حيث توقفت", "Continue your work" } },
        { QStringLiteral("calendar"), { "التقويم", "Calendar" } },
        { QStringLiteral("recentDocuments"), { "المستندات الحديثة", "Recent documents" } },
        { QStringLiteral("priorityCases"), { "القضايا ذات الأولوية", "Priority cases" } },
        { QStringLiteral("intercom"), { "الإنتركوم الداخلي", "Office intercom" } },
    };
    const auto found = titles.find(id);
    return found == titles.end() ? id : context_.text(found->second.first, found->second.second);
}

QWidget *PanelBuilder::panel(const QString &id, const QString &title, QWidget *content,
    std::optional<QString> destination, QWidget *parent) const
{
    auto *frame = new PanelFrame(parent);
    frame->setObjectName(QStringLiteral("approved-panel-") + id);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(5);
    auto *strip = new QHBoxLayout;
    strip->setSpacing(8);
    strip->addWidget(new RedBar(frame));
    auto *heading = new ElidedLine(title, TextStyle { .size = 16, .weight = 800 }, frame);
    heading->setObjectName(QStringLiteral("approved-panel-title"));
    // The title takes the width left over and is cut when short of room, while the link after it
    // keeps its full label.
    strip->addWidget(heading, 1);
    if (destination) {
        auto *all = new QPushButton(context_.text("عرض الكل ←", "View all →"), frame);
        all->setObjectName(QStringLiteral("approved-view-all"));
        setButtonVariant(all, "text");
        all->setEnabled(!previewing());
        // The callback is copied because the click comes long after this call, when the builder
        // and its inputs reference may be gone.
        const auto open = inputs_.openModule;
        QObject::connect(all, &QPushButton::clicked, frame, [open, module = *destination] {
            if (open) {
                open(module);
            }
        });
        strip->addWidget(all);
    }
    layout->addLayout(strip);
    // Content is usually made with the outer parent, before the frame exists; from here on the
    // frame owns it and deletes it.
    content->setParent(frame);
    layout->addWidget(content, 1);
    return frame;
}

QWidget *PanelBuilder::emptyText(const QString &text, QWidget *parent) const
{
    auto *label = new UserText(
        text, TextStyle { .size = 13, .color = Theme::of(parent).scheme.onSurfaceVariant }, parent);
    label->setObjectName(QStringLiteral("approved-empty"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Makes one row per line, with the leading mark chosen by kind; kind also goes back to the host
// with the tapped record. A null model and an empty one give the same empty text and no scroll
// area.
QWidget *PanelBuilder::entries(
    const std::shared_ptr<const RecordListModel> &lines, const QString &kind, QWidget *parent) const
{
    const int count = lines ? lines->rowCount() : 0;
    if (count == 0) {
        return emptyText(context_.text("لا توجد سجلات بعد", "No records yet"), parent);
    }
    QScrollArea *scroll = scrollArea(parent, { .name = "approved-entries", .sideways = false });
    auto *list = new QWidget(scroll);
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const Theme &theme = Theme::of(parent);
    const bool preview = previewing();
    const auto open = inputs_.openRecord;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            auto *divider = new Divider(list);
            divider->setObjectName(QStringLiteral("approved-entry-divider"));
            layout->addWidget(divider);
        }
        // The record is copied into the handler as the row is built, so a tap opens the entry the
        // row shows even if the model has changed since.
        auto *row = new TapRow(
            [open, record = lines->record(i), kind, preview] {
                if (!preview && open) {
                    open(record, kind);
                }
            },
            list);
        row->setObjectName(QStringLiteral("approved-entry"));
        // A tap does nothing in preview, so the pointer should not promise one.
        if (preview) {
            row->setCursor(Qt::ArrowCursor);
        }
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(4, 6, 4, 6);
        line->setSpacing(8);
        // Colours alternate by position and carry no meaning: rows 0 and 2 take the error colour,
        // rows 1 and 3 the secondary one.
        const QColor colour = i % 2 == 0 ? theme.scheme.error : theme.scheme.secondary;
        if (kind == QLatin1String("documents")) {
            line->addWidget(new Glyph(filledIcon("description"), 18, colour, std::nullopt, row));
        } else if (kind == QLatin1String("sessions")) {
            line->addWidget(new Glyph(filledIcon("balance"), 18, colour, std::nullopt, row));
        } else {
            // Tasks get a small dot of 7, and kinds without an icon of their own, such as cases, a
            // large one of 18.
            line->addWidget(new Dot(kind == QLatin1String("tasks") ? 7 : 18, colour, row));
        }
        auto *title = new ElidedLine(
            lines->value(i, "title").toString(), TextStyle { .size = 13, .weight = 600 }, row);
        title->setObjectName(QStringLiteral("approved-entry-title"));
        // The stretch gives the title the spare width, so it is the title that gets cut and never
        // the date.
        line->addWidget(title, 1);
        auto *date = new UserText(lines->value(i, "date").toString(),
            TextStyle { .size = 12, .color = theme.scheme.onSurfaceVariant }, row);
        date->setObjectName(QStringLiteral("approved-entry-date"));
        date->setTextFormat(Qt::PlainText);
        line->addWidget(date);
        layout->addWidget(row);
    }
    // Keeps a short list at the top instead of spreading its rows over the panel's height.
    layout->addStretch();
    scroll->setWidget(list);
    return scroll;
}

// Collects the items and the devices question first, lets attentionCards decide which cards to
// show, then builds them in that order. In preview the cards look the same but their buttons are
// disabled.
QWidget *PanelBuilder::attention(QWidget *parent) const
{
    const auto permission = [this](const QString &name) { return inputs_.can && inputs_.can(name); };
    const std::vector<AttentionItem> items = attentionItems(display_, permission);
    // The devices card needs both the right to review and a pending value in the displayed
    // dashboard; either one alone is not enough.
    const bool devices = mayReviewDevices(permission) && dashboard::pendingDevices(display_).has_value();
    auto *strip = new AttentionStrip(parent);
    const bool enabled = !previewing();
    const auto open = inputs_.openRecord;
    const auto module = inputs_.openModule;
    const std::vector<CardKind> cards = attentionCards(int(items.size()), devices);
    for (size_t i = 0; i < cards.size(); ++i) {
        QWidget *card = nullptr;
        switch (cards[i]) {
        case CardKind::item: {
            // The card's position doubles as the item's index, so attentionCards must put the item
            // cards first and give no more of them than there are items.
            const AttentionItem &item = items[i];
            const bool task = item.kind == QLatin1String("tasks");
            card = attentionCard(
                int(i), filledIcon(task ? "assignment" : "balance"), entryTitle(item.record, previewing()),
                context_.text("عرض التفاصيل", "View details"),
                [open, record = item.record, kind = item.kind] {
                    if (open) {
                        open(record, kind);
                    }
                },
                enabled, strip->inner());
            break;
        }
        case CardKind::devices:
            card = attentionCard(
                int(i), filledIcon("devices"),
                context_.text("أجهزة بانتظار الموافقة", "Devices awaiting approval"),
                context_.text("مراجعة الأجهزة", "Review devices"),
                [module] {
                    if (module) {
                        module(QStringLiteral("devices"));
                    }
                },
                enabled, strip->inner());
            break;
        case CardKind::nothing:
            // This card only tells the user that there is nothing to do, so it gets no action and
            // its button is disabled outside preview too.
            card = attentionCard(int(i), filledIcon("check_circle"),
                context_.text("لا توجد عناصر عاجلة حاليًا", "No urgent items right now"),
                context_.text("لا شيء للمراجعة", "Nothing to review"), nullptr, false, strip->inner());
            break;
        }
        strip->add(card);
    }
    return strip;
}

// Lays the offered actions out in the host's order as tiles of equal width. Preview keeps them
// visible but disabled and adds a voice note tile that has no action behind it.
QWidget *PanelBuilder::quickActions(QWidget *parent) const
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("approved-quick-actions"));
    row->setFixedHeight(quickRowHeight);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const bool preview = previewing();
    int shown = 0;
    for (const ApprovedQuickAction &quick : inputs_.quickActions) {
        if (!quick.action) {
            continue;
        }
        // The highlight goes to the first tile shown, not the first in the list: if the first
        // action is not offered, the second one becomes red.
        auto *tile = new QuickTile(
            IconGlyph { quick.icon, IconStyle::filled }, quick.label, QString(), shown == 0, row);
        tile->setObjectName(QStringLiteral("approved-quick-") + quick.key);
        tile->setEnabled(!preview);
        QObject::connect(tile, &QAbstractButton::clicked, row, [action = quick.action, preview] {
            if (!preview) {
                action();
            }
        });
        layout->addWidget(tile, 1);
        ++shown;
    }
    // The count leaves out the voice note tile below, so a preview without actions shows both this
    // text and that tile.
    if (shown == 0) {
        auto *none = emptyText(context_.text("لا توجد إجراءات متاحة", "No actions available"), row);
        none->setObjectName(QStringLiteral("approved-quick-none"));
        layout->addWidget(none, 1);
    }
    if (preview) {
        auto *voice = new QuickTile(filledIcon("mic"), context_.text("ملاحظة صوتية", "Voice note"),
            context_.text("معاينة شكلية فقط", "Visual preview only"), false, row);
        voice->setObjectName(QStringLiteral("approved-quick-voiceNote"));
        voice->setEnabled(false);
        // A stretch of 2 against 1 gives this tile about twice the width of an action tile,
        // leaving room for its subtitle.
        layout->addWidget(voice, 2);
    }
    return row;
}

// Returns a widget in every case: no maker, or a maker that returns null, gives a blank one whose
// object name tells which panel was asked for. Callers therefore need no null check.
QWidget *PanelBuilder::named(const QString &name, const Json &args, QWidget *parent) const
{
    if (QWidget *made = inputs_.panels ? inputs_.panels(name, args, parent) : nullptr) {
        return made;
    }
    // Not part of this build yet: its room stays empty.
    auto *room = new QWidget(parent);
    room->setObjectName(QStringLiteral("approved-unbuilt-") + name);
    return room;
}

QWidget *PanelBuilder::intercom(bool sample, QWidget *parent) const
{
    return named(QStringLiteral("OfficeIntercomPanel"),
        Json { { "arabic", inputs_.arabic }, { "sample", sample } }, parent);
}

// The calendar is made with the scroll area as its parent, and setWidget then takes it over.
// Without a calendar callback a blank widget fills the place.
QWidget *PanelBuilder::scrolledCalendar(QWidget *parent) const
{
    QScrollArea *scroll = scrollArea(parent, { .name = "approved-calendar-scroll", .sideways = false });
    QWidget *calendar = inputs_.calendar ? inputs_.calendar(scroll) : new QWidget(scroll);
    scroll->setWidget(calendar);
    return scroll;
}

// Builds all eight panels at every call, whether or not the layout places them; they belong to
// parent until they are moved elsewhere. Sessions feed two panels and recent cases two others,
// each with its own rows over the same model.
std::map<QString, QWidget *> PanelBuilder::panelMap(QWidget *parent) const
{
    // Without the permission the model stays null, so both session panels show the empty text
    // instead of disappearing.
    const std::shared_ptr<const RecordListModel> sessions
        = can("sessions.read") ? displayed("today_sessions") : nullptr;
    // The content is made with parent as its owner before this runs, and panel() then moves it
    // into the new frame.
    const auto framed = [&](const char *id, QWidget *content) {
        const QString key = QString::fromLatin1(id);
        return std::pair<const QString, QWidget *>(
            key, panel(key, title(key), content, std::nullopt, parent));
    };
    std::map<QString, QWidget *> map;
    map.insert(framed("attention", attention(parent)));
    map.insert(framed("todaySessions", entries(sessions, QStringLiteral("sessions"), parent)));
    map.insert(framed("appointments", entries(sessions, QStringLiteral("sessions"), parent)));
    map.insert(framed("resume", entries(inputs_.recentCases, QStringLiteral("cases"), parent)));
    map.insert(framed("calendar", scrolledCalendar(parent)));
    map.insert(
        framed("recentDocuments", entries(inputs_.recentDocuments, QStringLiteral("documents"), parent)));
    map.insert(framed("priorityCases", entries(inputs_.recentCases, QStringLiteral("cases"), parent)));
    // The shared map asks for the sample form of the intercom even outside preview; a layout that
    // needs the other form calls intercom itself.
    map.insert(framed("intercom", intercom(true, parent)));
    return map;
}

namespace {

// The header's layers without a layout: dark ground, picture, shade, text, then action. Sibling
// widgets stack in the order they are created, so the constructor's order matters. Text and action
// are optional, and their pointers stay null when not asked for.
class HeaderCard : public QWidget {
public:
    HeaderCard(const PageContext &context, const HeaderOptions &options, QWidget *parent)
        : QWidget(parent)
        , owner_(options.owner)
    {
        setObjectName(QStringLiteral("approved-header"));
        setFixedHeight(headerHeight);
        // The picture follows the session given in the options, else the page's own.
        AppSession &session = options.session ? *options.session : context.session();
        image_ = new SharedHomeHeaderImage(context, session, this);
        shade_ = new HomeHeaderShade(
            this, Qt::LeftEdge, withAlpha(QColor::fromRgba(home_header_image::kNearBlack), 208), 0.75);
        if (options.greeting) {
            text_ = new QWidget(this);
            // The text covers much of the header, and without this it would swallow clicks meant
            // for the widgets beneath it.
            text_->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto *layout = new QVBoxLayout(text_);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(4);
            auto *greeting = new ElidedLine(*options.greeting,
                TextStyle { .size = 25, .weight = 700, .color = DesktopPalette::of(parent).onBrand() },
                text_);
            greeting->setObjectName(QStringLiteral("approved-greeting"));
            layout->addWidget(greeting);
            auto *motto = new UserText(context.text("العدالة ليست هدفًا فقط .. بل مسؤولية مشتركة",
                                           "Justice is not only a goal; it is a shared responsibility."),
                TextStyle { .size = 13, .color = DesktopPalette::of(parent).onBrand() }, text_);
            motto->setObjectName(QStringLiteral("approved-motto"));
            motto->setTextFormat(Qt::PlainText);
            motto->setWordWrap(true);
            alignAtReadingStart(motto);
            layout->addWidget(motto);
            layout->addStretch();
        }
        if (options.action) {
            action_ = new HomeHeaderImageAction(context, options.actionSession, this);
        }
    }
    SharedHomeHeaderImage *image() const { return image_; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The dark ground shows wherever the picture leaves the header uncovered, so the light
        // text stays readable.
        painter.fillRect(rect(), QColor::fromRgba(home_header_image::kNearBlack));
    }
    void resizeEvent(QResizeEvent *) override
    {
        image_->setGeometry(rect());
        shade_->setGeometry(rect());
        if (text_) {
            // Room at the left for the office owner's edit button.
            const int left = owner_ ? 58 : 20;
            // Keeps 200 pixels free at the right and 8 below. At a width of 1000 the text gets 742
            // for an owner and 780 otherwise; a very narrow header gives it no width instead of a
            // negative one.
            text_->setGeometry(left, 20, std::max(0, width() - left - 200), height() - 28);
            text_->raise();
        }
        if (action_) {
            // Raised after the text, so the action stays on top and can be clicked where the two
            // overlap.
            action_->raise();
        }
    }

private:
    bool owner_;
    SharedHomeHeaderImage *image_ = nullptr;
    HomeHeaderShade *shade_ = nullptr;
    QWidget *text_ = nullptr;
    HomeHeaderImageAction *action_ = nullptr;
};

} // namespace

QWidget *header(const PageContext &context, HeaderOptions options, QWidget *parent)
{
    return new HeaderCard(context, options, parent);
}

} // namespace approved_dashboard

} // namespace rarade
