/*
 * Draws a device tile and redraws its parts from the state its controller holds. The constructor
 * builds the head once and ends in drawBody(), which replaces the chevron and, for an opened tile,
 * builds the facts, the approval button and a holder for the sign-ins that drawSessions() fills. A
 * tap on the head runs toggle(), while the controller's changed() signal redraws the sign-ins
 * alone. The body and sign-in pointers are null while those parts are not shown, and the accessors
 * depend on that.
 */
#include "app/office/device_details.h"

#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/row_button.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The kit has no tablet: a tablet takes the phone's glyph, the handheld nearest to it.
QWidget *deviceIcon(const QString &icon, const Theme &theme, QWidget *parent)
{
    // The object name keeps the icon asked for even where the picture is shared: "tablet" draws
    // the phone glyph but is named "deviceIcon-tablet".
    if (icon != u"computer") {
        auto *glyph = new GlyphIcon(filledIcon("phone"), 28, theme.scheme.primary, parent);
        glyph->setObjectName(QStringLiteral("deviceIcon-") + icon);
        return glyph;
    }
    auto *glyph = new OfficeIcon({ .glyph = filledIcon("devices"),
                                     .size = 30,
                                     .color = theme.scheme.primary,
                                     .artwork = QStringLiteral("desktop_computer") },
        parent);
    glyph->setObjectName(QStringLiteral("deviceIcon-computer"));
    return glyph;
}

// A line that opens something on a tap, and on Enter or Space once it has the focus.
class TapLine : public Tappable<QWidget> {
public:
    TapLine(std::function<void()> onTap, QWidget *parent)
        : Tappable(std::move(onTap), parent)
    {
        // A plain QWidget takes no focus by default, and without focus keyPressEvent() would not
        // be reached.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // Taking the press makes the release come here.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        // Key_Return is the main key and Key_Enter the keypad's, so both are tested. A key event
        // arrives accepted, so returning after tap() also keeps it from travelling on to the
        // parent.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            tap();
            return;
        }
        Tappable::keyPressEvent(event);
    }
};

// Handing the owner to the layout installs it there, so the owner must not have a layout yet. The
// zero margins replace the style's default ones; callers set their own afterwards where they want
// some.
QVBoxLayout *tightColumn(QWidget *owner, int spacing)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

} // namespace

// The controller is made as a child of the tile and goes with it. Just the onOpenedChanged member
// is moved out of the options, so options.opened is still good when the controller is constructed.
// The callbacks may be empty; each is tested before it is called.
DeviceDetails::DeviceDetails(const PageContext &context, Json device, bool historyMode,
    RecordAction onManageDevice, RecordAction onOpenSession, DeviceDetailsOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , onManageDevice_(std::move(onManageDevice))
    , onOpenSession_(std::move(onOpenSession))
    , onOpenedChanged_(std::move(options.onOpenedChanged))
    , controller_(new DeviceDetailsController(context, std::move(device), historyMode, options.opened, this))
{
    setObjectName(QStringLiteral("DeviceDetails"));
    const Theme &theme = Theme::of(this);
    const DeviceHead &drawn = controller_->head();
    column_ = tightColumn(this, 10);
    column_->setContentsMargins(12, 10, 12, 10);

    head_ = new TapLine([this] { toggle(); }, this);
    head_->setObjectName(QStringLiteral("deviceHead"));
    auto *headLine = new QHBoxLayout(head_);
    headLine->setContentsMargins(0, 0, 0, 0);
    headLine->setSpacing(12);
    headLine->addWidget(deviceIcon(drawn.icon, theme, head_), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = plainLabel(drawn.title, head_, { .name = "deviceTitle", .role = TextRole::titleSmall });
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    texts->addWidget(title_);
    summary_ = tintedLabel(
        drawn.summary, Tint::muted, head_, { .name = "deviceSummary", .role = TextRole::bodySmall });
    texts->addWidget(summary_);
    if (!drawn.serialLine.isEmpty()) {
        texts->addWidget(tintedLabel(
            drawn.serialLine, Tint::muted, head_, { .name = "deviceSerial", .role = TextRole::bodySmall }));
    }
    headLine->addLayout(texts, 1);
    head_->setAccessibleName(title_->text());
    column_->addWidget(head_);

    // The test on body_ matters because drawSessions() needs sessionsColumn_, which exists only
    // inside an opened history body. During toggle() this runs before drawBody(): on opening there
    // is no body yet and nothing happens, on closing the old body's sign-ins are redrawn once more
    // and then retired with it.
    connect(controller_, &PageController::changed, this, [this] {
        if (body_ && controller_->historyMode()) {
            drawSessions();
        }
    });
    drawBody();
}

void DeviceDetails::toggle()
{
    // The controller changes first because drawBody() reads the state from it. The callback comes
    // last, so its receiver gets the new state when the tile already shows it.
    controller_->setOpened(!controller_->opened());
    drawBody();
    if (onOpenedChanged_) {
        onOpenedChanged_(controller_->opened());
    }
}

void DeviceDetails::drawBody()
{
    const bool opened = controller_->opened();
    const Theme &theme = Theme::of(this);
    if (chevron_) {
        retire(chevron_);
    }
    chevron_ = new GlyphIcon(
        filledIcon(opened ? "expand_less" : "expand_more"), 22, theme.scheme.onSurfaceVariant, head_);
    chevron_->setObjectName(QStringLiteral("chevron"));
    // The constructor gave the head a QHBoxLayout, so the cast holds; another layout type there
    // would break it. Adding at the end puts the chevron after the texts, where the old one stood.
    static_cast<QHBoxLayout *>(head_->layout())->addWidget(chevron_, 0, Qt::AlignTop);
    head_->setAccessibleDescription(opened ? inlineText(context_.isArabic(), "مفتوح", "Expanded")
                                           : inlineText(context_.isArabic(), "مغلق", "Collapsed"));
    // The column and the part for the sign-ins belong to the body being retired, so all three
    // pointers are cleared together. Otherwise drawSessions() and the accessors would go on
    // working with the old body.
    if (body_) {
        retire(body_);
        body_ = nullptr;
        sessionsColumn_ = nullptr;
        sessionsPart_ = nullptr;
    }
    if (!opened) {
        return;
    }
    const bool arabic = context_.isArabic();
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("deviceBody"));
    auto *lines = tightColumn(body_, 6);
    // Under the head's texts, past its icon.
    lines->setContentsMargins(42, 0, 0, 0);
    for (const DeviceFact &fact : controller_->facts()) {
        QLabel *line = plainLabel(fact.label + QStringLiteral(" · ") + fact.value, body_);
        // factLines() finds these labels by the "fact-" prefix and by their being direct children
        // of body_, so both must stay. The fact with the key "os" becomes "fact-os".
        line->setObjectName(QStringLiteral("fact-") + fact.key);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        lines->addWidget(line);
    }
    // offersApproval() is false in history mode, so a tile shows either this button or the
    // sign-ins below, not both.
    if (controller_->offersApproval()) {
        QPushButton *manage = rowButton(body_, lines, QStringLiteral("manageApproval"), QIcon(),
            inlineText(arabic, "إدارة الاعتماد", "Manage approval"), "outlined");
        connect(manage, &QPushButton::clicked, this, [this] {
            if (onManageDevice_) {
                onManageDevice_(controller_->device());
            }
        });
    }
    if (controller_->historyMode()) {
        lines->addSpacing(4);
        lines->addWidget(plainLabel(inlineText(arabic, "جلسات الدخول المسجّلة", "Recorded sign-ins"), body_,
            { .name = "sessionsHeading", .role = TextRole::titleSmall }));
        lines->addWidget(tintedLabel(inlineText(arabic, "يعرض السجل جلسات الدخول التي أنشأها الخادم.",
                                         "The history displays sign-in sessions created by the server."),
            Tint::muted, body_, { .name = "sessionsNote", .role = TextRole::bodySmall }));
        // The holder keeps the sign-ins' place in the body, so drawSessions() can replace its
        // content again and again without touching the lines around it.
        auto *holder = new QWidget(body_);
        sessionsColumn_ = tightColumn(holder, 0);
        lines->addWidget(holder);
        drawSessions();
    }
    column_->addWidget(body_);
}

// Replaces the whole sign-in part on each call, so a loading bar, retry button or pager of an
// earlier state cannot linger. Call it only while the body is open in history mode, since the new
// part goes into sessionsColumn_.
void DeviceDetails::drawSessions()
{
    if (sessionsPart_) {
        retire(sessionsPart_);
        sessionsPart_ = nullptr;
    }
    // The first read is queued by the controller, so a freshly opened body usually gets here
    // before it has begun. The holder then stays empty until changed() brings the next call.
    if (!controller_->sessionsAsked()) {
        return;
    }
    const bool arabic = context_.isArabic();
    PagedListController &list = controller_->sessionsList();
    RecordListModel &rows = controller_->sessions();
    sessionsPart_ = new QWidget(body_);
    sessionsPart_->setObjectName(QStringLiteral("sessions"));
    auto *column = tightColumn(sessionsPart_, 2);
    const PageController::Status status = list.state().status;
    if (status == PageController::Status::loading) {
        column->addWidget(busyBar(sessionsPart_, { .name = "sessionsLoading", .thin = true }));
    } else if (status == PageController::Status::failed) {
        QPushButton *retry = rowButton(sessionsPart_, column, QStringLiteral("sessionsRetry"), QIcon(),
            inlineText(arabic, "تعذر جلب السجل · إعادة المحاولة", "Could not load history · retry"), "text");
        connect(retry, &QPushButton::clicked, &list, &PagedListController::retry);
    } else if (rows.rowCount() == 0 && list.page() == 1) {
        // Said on page 1 only: an empty page 2 does not mean that nothing was recorded, and the
        // pager, which pages() keeps beyond page 1, is still there.
        column->addWidget(tintedLabel(inlineText(arabic, "لا توجد جلسات مسجلة.", "No recorded sessions."),
            Tint::muted, sessionsPart_, { .name = "noSessions" }));
    }
    // Columns are found by key, so their order in the controller can change without breaking the
    // rows drawn here.
    const int created = rows.columnOf("created_at");
    const int ends = rows.columnOf("ends");
    for (int i = 0; i < rows.rowCount(); ++i) {
        // The action holds its own copy of the record, so a line still opens the sign-in it shows
        // even if the model has been refilled since.
        auto *line = new TapLine(
            [this, record = rows.record(i)] {
                if (onOpenSession_) {
                    onOpenSession_(record);
                }
            },
            sessionsPart_);
        line->setObjectName(QStringLiteral("session"));
        auto *texts = tightColumn(line, 0);
        texts->setContentsMargins(0, 2, 0, 2);
        texts->addWidget(
            plainLabel(rows.cell(i, created).toString(), line, { .role = TextRole::labelLarge }));
        texts->addWidget(
            tintedLabel(rows.cell(i, ends).toString(), Tint::muted, line, { .role = TextRole::bodySmall }));
        line->setAccessibleName(rows.cell(i, created).toString());
        column->addWidget(line);
    }
    // After a failed read the retry button stands without a pager. While a page loads the pager
    // may stay, with canGoBack() and canGoForward() deciding which way it can be used.
    if (status != PageController::Status::failed && controller_->pages()) {
        auto *pager = new Pager(
            inlineText(arabic, "السابق", "Previous"), inlineText(arabic, "التالي", "Next"), sessionsPart_);
        pager->setObjectName(QStringLiteral("sessionsPager"));
        pager->setPage(list.page(), list.pageCount());
        pager->setAllowed(list.canGoBack(), list.canGoForward());
        connect(pager, &Pager::previousClicked, &list, &PagedListController::previousPage);
        connect(pager, &Pager::nextClicked, &list, &PagedListController::nextPage);
        column->addWidget(pager);
    }
    sessionsColumn_->addWidget(sessionsPart_);
}

QPushButton *DeviceDetails::manageButton() const
{
    // Null has two causes here: the tile is closed, or it is open and the controller offers no
    // approval.
    return body_ ? body_->findChild<QPushButton *>(QStringLiteral("manageApproval")) : nullptr;
}

QList<QLabel *> DeviceDetails::factLines() const
{
    QList<QLabel *> out;
    if (body_) {
        for (QLabel *label : body_->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            // The heading and the note of the sign-ins are direct labels of the body as well; the
            // prefix leaves them out.
            if (label->objectName().startsWith(QLatin1String("fact-"))) {
                out.append(label);
            }
        }
    }
    return out;
}

QList<QWidget *> DeviceDetails::sessionRows() const
{
    QList<QWidget *> out;
    if (sessionsPart_) {
        // Looks inside the current part only, so lines of a part that has been replaced are not
        // returned.
        out = sessionsPart_->findChildren<QWidget *>(QStringLiteral("session"), Qt::FindDirectChildrenOnly);
    }
    return out;
}

Pager *DeviceDetails::pager() const
{
    return sessionsPart_ ? sessionsPart_->findChild<Pager *>(QStringLiteral("sessionsPager")) : nullptr;
}

QPushButton *DeviceDetails::retryButton() const
{
    return sessionsPart_ ? sessionsPart_->findChild<QPushButton *>(QStringLiteral("sessionsRetry")) : nullptr;
}

} // namespace rarade

#include "moc_device_details.cpp"
