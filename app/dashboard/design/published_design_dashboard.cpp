/*
 * Draws a design's visible panels as boxes that wrap from line to line. Each notification of the
 * design runs sync, which reuses boxes by panel id, has the subclass make the missing ones, fills
 * them all and releases those left over; arrange then works out the rectangles. The flow holds the
 * built-in views and lends each to the box of its id, so a view has to be taken back before that
 * box goes. PublishedDesignDashboard adds the read-only boxes: a title over a view or over a card
 * of plain text.
 */
#include "app/dashboard/design/published_design_dashboard.h"

#include "app/dashboard/design/developer_design.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace rarade {

namespace design_flow {

int panelWidth(double tenths, int available, int fullWidthBelow)
{
    if (available < fullWidthBelow) {
        return std::max(0, available);
    }
    // The two gaps come off first so that tenths adding up to ten fill a line of three exactly: at
    // 1018 available, 3, 3 and 4 give 300, 300 and 400, plus 18. Rounding down keeps the sum from
    // passing the line's end.
    const double share = std::floor(tenths * (available - 2 * gap) / 10.0);
    // A width that is not finite takes the narrowest size, as converting it to int would be
    // undefined. std::clamp needs available to be at least 240, which the return above ensures
    // while fullWidthBelow is 240 or more, as both constants in the header are.
    const double bounded
        = std::isfinite(share) ? std::clamp(share, double(narrowest), double(available)) : narrowest;
    return int(bounded);
}

std::vector<QRect> place(const std::vector<QSize> &boxes, int available, bool rightToLeft)
{
    std::vector<QRect> placed;
    placed.reserve(boxes.size());
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (const QSize &size : boxes) {
        // x already includes the gap after the box before. At 1018 available, boxes of 300 and 300
        // leave x at 618, and a third of 400 ends at exactly 1018 and stays. The x > 0 test keeps
        // a box wider than the line from leaving an empty line above it.
        if (x > 0 && x + size.width() > available) {
            x = 0;
            y += lineHeight + gap;
            lineHeight = 0;
        }
        // Wrapping is the same in both directions; only the left edge is mirrored. The first box
        // of 300 in 1018 lies at 718.
        const int left = rightToLeft ? available - x - size.width() : x;
        placed.emplace_back(left, y, size.width(), size.height());
        x += size.width() + gap;
        lineHeight = std::max(lineHeight, size.height());
    }
    return placed;
}

} // namespace design_flow

DesignPanelFlow::DesignPanelFlow(
    DeveloperDesign *design, std::map<QString, QWidget *> builtInViews, int fullWidthBelow, QWidget *parent)
    : LayoutWidget(parent)
    , design_(design)
    , views_(std::move(builtInViews))
    , fullWidthBelow_(fullWidthBelow)
{
    // The views wait hidden as children of the flow until a box takes them; each pointer handed in
    // must be non-null.
    for (const auto &[id, view] : views_) {
        view->setParent(this);
        view->hide();
    }
    // A null design is allowed and shows no panels. sync is not called here, because makeBox and
    // fill are still pure virtual while this constructor runs.
    if (design) {
        connect(design, &DeveloperDesign::notified, this, &DesignPanelFlow::sync);
    }
}

DesignPanelFlow::~DesignPanelFlow() = default;

std::vector<QWidget *> DesignPanelFlow::boxes() const
{
    std::vector<QWidget *> out;
    for (const Shown &shown : shown_) {
        out.push_back(shown.box);
    }
    return out;
}

QWidget *DesignPanelFlow::box(const QString &id) const
{
    for (const Shown &shown : shown_) {
        if (shown.id == id) {
            return shown.box;
        }
    }
    return nullptr;
}

bool DesignPanelFlow::shows(const Json &panel) const
{
    return panelVisible(panel);
}

QWidget *DesignPanelFlow::builtInView(const QString &id) const
{
    const auto found = views_.find(id);
    return found == views_.end() ? nullptr : found->second;
}

void DesignPanelFlow::release(QWidget *box)
{
    // A built-in view outlives the box of a hidden panel: it comes back when the panel does.
    for (const auto &[id, view] : views_) {
        // The view may sit at any depth in the box. It has to leave before the box is retired,
        // since Qt deletes a widget's children along with it.
        if (box->isAncestorOf(view)) {
            view->hide();
            view->setParent(this);
        }
    }
    retire(box);
}

void DesignPanelFlow::sync()
{
    // The old boxes move aside, and each one matched below is erased from kept. What remains after
    // the loop belongs to panels that are gone or hidden.
    std::vector<Shown> kept = std::move(shown_);
    shown_.clear();
    // design_ is a QPointer, so a design already deleted reads as null here and the flow empties.
    const Json panels = design_ ? design_->panels() : Json::array();
    for (const Json &panel : panels) {
        if (!panel.is_object() || !shows(panel)) {
            continue;
        }
        const QString id = panelId(panel);
        QWidget *box = nullptr;
        const auto found
            = std::find_if(kept.begin(), kept.end(), [&id](const Shown &shown) { return shown.id == id; });
        if (found != kept.end()) {
            box = found->box;
            kept.erase(found);
        } else {
            box = makeBox(id);
            box->setParent(this);
        }
        // Kept boxes are filled as well, because the title or content may have changed under the
        // same id.
        fill(box, panel);
        // Qt leaves a child added to a parent that is already visible hidden until it is shown.
        box->show();
        shown_.push_back({ id, box, panelWidthTenths(panel), panelHeight(panel) + design_flow::titleRoom });
    }
    for (const Shown &gone : kept) {
        release(gone.box);
    }
    relayout();
    update();
}

// Returns the height needed at this width; the boxes move only when apply is true, so measuring
// changes nothing.
int DesignPanelFlow::arrange(int width, bool apply) const
{
    std::vector<QSize> sizes;
    sizes.reserve(shown_.size());
    for (const Shown &shown : shown_) {
        sizes.emplace_back(design_flow::panelWidth(shown.tenths, width, fullWidthBelow_), shown.height);
    }
    const std::vector<QRect> placed = design_flow::place(sizes, width, layoutDirection() == Qt::RightToLeft);
    int bottom = 0;
    for (size_t at = 0; at < placed.size(); ++at) {
        if (apply) {
            shown_[at].box->setGeometry(placed[at]);
        }
        // QRect::bottom() is the last row inside the box: at y 0 and height 238 it is 237, hence
        // the 1. The maximum is needed because the last box of a line may be shorter than its
        // neighbours.
        bottom = std::max(bottom, placed[at].bottom() + 1);
    }
    return bottom;
}

QScrollArea *designContentCard(const QString &objectName, QWidget *parent)
{
    // The card under it shows through.
    QScrollArea *scroll = scrollArea(parent, { .seeThrough = true });
    scroll->setObjectName(objectName);
    auto *text = new QLabel(scroll);
    // setDesignContent finds the label by this name, so the two must stay the same.
    text->setObjectName(QStringLiteral("design-content-text"));
    // The owner's text is shown as the characters typed, never as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    text->setContentsMargins(12, 12, 12, 12);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    scroll->setWidget(text);
    // setWidget fills the widget's background; the card's shows instead.
    text->setAutoFillBackground(false);
    return scroll;
}

void setDesignContent(QWidget *card, const QString &text)
{
    // The search goes through all descendants; a card without such a label is left as it is.
    auto *label = card->findChild<QLabel *>(QStringLiteral("design-content-text"));
    if (label && label->text() != text) {
        label->setText(text);
    }
}

namespace {

// One published panel: its title over the built-in view or the content card.
class PublishedPanel : public QWidget {
public:
    PublishedPanel(const QString &id, QWidget *view, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("published-") + id);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        title_ = new UserText(QString(), TextStyle { .size = 14, .weight = 700 }, this);
        title_->setObjectName(QStringLiteral("published-title"));
        title_->setTextFormat(Qt::PlainText);
        title_->setContentsMargins(6, 6, 6, 6);
        alignAtReadingStart(title_);
        layout->addWidget(title_);
        // With a view, content_ stays null and fill touches only the title. The view is shown
        // explicitly because the flow hid it when it took it over.
        if (view) {
            body_ = view;
            view->setParent(this);
            view->show();
        } else {
            auto *card = new PlainCard(this);
            auto *cardLayout = new QVBoxLayout(card);
            // Inside the part of the card that is drawn.
            cardLayout->setContentsMargins(6, 2, 6, 10);
            content_ = designContentCard(QStringLiteral("published-content"), card);
            cardLayout->addWidget(content_);
            body_ = card;
        }
        layout->addWidget(body_, 1);
    }
    void fill(const Json &panel)
    {
        const QString title = panelTitle(panel);
        if (title_->text() != title) {
            title_->setText(title);
        }
        if (content_) {
            setDesignContent(content_, panelContent(panel));
        }
    }

private:
    UserText *title_;
    QWidget *body_ = nullptr;
    QWidget *content_ = nullptr;
};

} // namespace

PublishedDesignDashboard::PublishedDesignDashboard(
    DeveloperDesign *design, std::map<QString, QWidget *> builtInViews, bool customOnly, QWidget *parent)
    : DesignPanelFlow(design, std::move(builtInViews), design_flow::publishedFullWidthBelow, parent)
    , customOnly_(customOnly)
{
    setObjectName(QStringLiteral("published-design-dashboard"));
    // Runs last, once customOnly_ is set and virtual calls reach this class's shows, makeBox and
    // fill.
    sync();
}

bool PublishedDesignDashboard::shows(const Json &panel) const
{
    return DesignPanelFlow::shows(panel) && (!customOnly_ || isCustomPanelId(panelId(panel)));
}

QWidget *PublishedDesignDashboard::makeBox(const QString &id)
{
    return new PublishedPanel(id, builtInView(id), this);
}

void PublishedDesignDashboard::fill(QWidget *box, const Json &panel)
{
    // The cast holds because the flow passes only boxes that makeBox above created.
    static_cast<PublishedPanel *>(box)->fill(panel);
}

} // namespace rarade

#include "moc_published_design_dashboard.cpp"
