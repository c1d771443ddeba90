/*
 * Builds the reference dashboard as one column: status bar, header, news strip, quick actions,
 * three rows of panels and a footer. referenceDashboard takes its inputs and permission checks
 * from the panel builder, picks sample or office records and wraps each content in a panel;
 * PanelRows then places those panels by the window's height. The urgent deadlines also open in a
 * dialog over the same window. Permissions and the choice between sample and office data are
 * settled once, during the build, so a change in either shows only in a newly built dashboard.
 */
#include "app/dashboard/design/reference_dashboard.h"

#include "app/case_page/case_deadline_panel.h"
#include "app/dashboard/design/approved_dashboard_rules.h"
#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "app/dashboard/home/dashboard_blocks.h"
#include "app/dashboard/home/zeziv_news_strip.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/layout_widget.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade::approved_dashboard {

namespace {

// The data status bar: amber while sample data shows, grey otherwise.
class StatusBar : public QWidget {
public:
    // The state is fixed for the bar's lifetime; switching between sample and live data takes a
    // new bar.
    StatusBar(bool previewing, QWidget *parent)
        : QWidget(parent)
        , previewing_(previewing)
    {
        setObjectName(QStringLiteral("dashboard-preview-status"));
        setFixedHeight(30);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The theme is looked up at each paint, so the background follows a theme change at the
        // next repaint, while the icon's colour in statusBar is chosen once.
        const Theme &theme = Theme::of(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(
            previewing_ ? withAlpha(theme.actions.ignored, 46) : withAlpha(theme.scheme.onSurface, 14));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    bool previewing_;
};

QWidget *statusBar(const PanelBuilder &panels, QWidget *parent)
{
    const PageContext &context = panels.context();
    const bool previewing = panels.previewing();
    auto *bar = new StatusBar(previewing, parent);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(10, 0, 4, 0);
    layout->setSpacing(8);
    const Theme &theme = Theme::of(parent);
    auto *icon
        = new OfficeIcon(OfficeIconLook { .glyph = filledIcon(previewing ? "science" : "shield"),
                             .size = 18,
                             .color = previewing ? theme.actions.ignored : theme.scheme.onSurfaceVariant },
            bar);
    icon->setObjectName(QStringLiteral("dashboard-preview-icon"));
    layout->addWidget(icon);
    auto *text = new UserText(previewing ? context.text("بيانات عرض وهمية — لا تُحفظ ولا تفتح سجلات فعلية",
                                  "Fictional preview data — not saved; record actions disabled")
                                         : context.text("بيانات المكتب الفعلية", "Live office data"),
        TextStyle { .size = 13, .weight = 600 }, bar);
    text->setObjectName(QStringLiteral("dashboard-preview-text"));
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text);
    layout->addStretch();
    auto *toggle = new QPushButton(previewing ? context.text("عرض البيانات الفعلية", "Show live data")
                                              : context.text("معاينة ببيانات وهمية", "Preview sample data"),
        bar);
    toggle->setObjectName(QStringLiteral("dashboard-preview-toggle"));
    setButtonVariant(toggle, "text");
    // Room in the 30-pixel bar: the text button without its usual padding.
    toggle->setStyleSheet(QStringLiteral("QPushButton { padding: 2px 10px; min-height: 0px; }"));
    toggle->setFixedHeight(26);
    // The callback is copied because the click comes long after this function has returned, when
    // the builder may no longer exist. An empty callback makes the button do nothing. With bar as
    // the context object, the connection ends when the bar is destroyed.
    const auto flip = panels.inputs().togglePreview;
    QObject::connect(toggle, &QPushButton::clicked, bar, [flip] {
        if (flip) {
            flip();
        }
    });
    layout->addWidget(toggle);
    return bar;
}

// One panel and its share of the row's width, relative to the shares of the other panels in that
// row.
struct RowPanel {
    QWidget *panel;
    int flex;
};

// The three rows of panels: the first two a third of what the window's height leaves, the last
// shorter, each panel as wide as its flex, always from the left.
class PanelRows : public LayoutWidget {
public:
    PanelRows(std::vector<std::vector<RowPanel>> rows, QWidget *parent)
        : LayoutWidget(parent)
        , rows_(std::move(rows))
    {
        setObjectName(QStringLiteral("approved-rows"));
        // The panels were built under another parent; from here on they are children of this
        // widget, which deletes them and sets their geometry itself.
        for (auto &row : rows_) {
            for (RowPanel &cell : row) {
                cell.panel->setParent(this);
            }
        }
    }

protected:
    bool event(QEvent *event) override
    {
        // The top-level window can differ after a show or a move to another parent, so both events
        // check again which window to watch.
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) {
            watchWindow();
        }
        return LayoutWidget::event(event);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Row heights come from the window's height, so a window made taller needs a new layout
        // even when this widget's own width stays the same. The event is only observed: it still
        // goes to the base class and on to the window.
        if (watched == watched_ && event->type() == QEvent::Resize) {
            relayout();
        }
        return LayoutWidget::eventFilter(watched, event);
    }
    int arrange(int width, bool apply) const override
    {
        const int h = rowHeight(window()->height());
        // One height for each row, indexed by the row number below. A fourth row would read past
        // the end of this array, so adding one needs a height here too.
        const int heights[] = { h, h, thirdRowHeight(h) };
        int y = 0;
        for (size_t r = 0; r < rows_.size(); ++r) {
            std::vector<int> flex;
            for (const RowPanel &cell : rows_[r]) {
                flex.push_back(cell.flex);
            }
            // Only the flex values go in and the cells come back in the same order, so cell i
            // belongs to panel i. The row must hold at least as many panels as there are cells.
            const std::vector<Cell> cells = rowCells(width, flex, gap);
            if (apply) {
                for (size_t i = 0; i < cells.size(); ++i) {
                    rows_[r][i].panel->setGeometry(cells[i].x, y, cells[i].width, heights[r]);
                }
            }
            // The gap goes between rows and not after the last, so three rows take h + gap + h +
            // gap + the third height.
            y += heights[r] + (r + 1 < rows_.size() ? gap : 0);
        }
        return y;
    }
    int preferredWidth() const override { return 1200; }

private:
    // Keeps the filter on a single window: the old one loses it before the new one gets it. With
    // the window unchanged nothing happens, so repeated shows neither add filters nor lay out
    // again. If the old window has been destroyed, the QPointer is null and there is nothing to
    // remove.
    void watchWindow()
    {
        QWidget *top = window();
        if (top != watched_) {
            if (watched_) {
                watched_->removeEventFilter(this);
            }
            watched_ = top;
            watched_->installEventFilter(this);
            relayout();
        }
    }

    std::vector<std::vector<RowPanel>> rows_;
    QPointer<QWidget> watched_;
};

QWidget *footer(const PageContext &context, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("approved-dashboard-footer"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(8);
    const Theme &theme = Theme::of(parent);
    layout->addWidget(new OfficeIcon(
        OfficeIconLook { .glyph = filledIcon("lightbulb"), .size = 18, .color = theme.actions.ignored },
        bar));
    auto *tip = new UserText(context.text("نصيحة اليوم: راجع مواعيدك ومستنداتك قبل الجلسة.",
                                 "Today’s tip: review your schedule and documents before your hearing."),
        TextStyle { .size = 12 }, bar);
    tip->setObjectName(QStringLiteral("approved-footer-tip"));
    layout->addWidget(tip);
    // The stretch holds the tip at the reading start and the motto at the far end; Qt mirrors both
    // in a right-to-left layout.
    layout->addStretch();
    auto *motto = new UserText(context.text("تقنية. كفاءة. ثقة.", "Technology. Efficiency. Trust."),
        TextStyle { .size = 12, .weight = 700, .color = theme.scheme.error }, bar);
    motto->setObjectName(QStringLiteral("approved-footer-motto"));
    layout->addWidget(motto);
    return bar;
}

// The settings shared by the dashboard panel and the enlarged dialog, so that both present the
// same view. Each caller adds its own callbacks afterwards.
CaseDeadlinePanelOptions urgentView()
{
    CaseDeadlinePanelOptions options;
    options.urgent = true;
    options.active = false;
    options.assignmentView = false;
    options.allowManualDeadline = false;
    return options;
}

// A stand-alone record holding nothing but the id: whoever receives it through openRecord can
// count on no other field.
Json caseRecord(const QString &caseId)
{
    return Json { { "id", json::toStd(caseId) } };
}

QWidget *priorityCases(const PanelBuilder &panels, QWidget *parent)
{
    const PageContext &context = panels.context();
    // In the preview, or without the right to read cases, the panel gets an empty body and no
    // CaseDeadlinePanel is created, so office deadlines never appear among sample data. A panel is
    // still returned because the third row needs its middle cell.
    if (panels.previewing() || !panels.can("cases.read")) {
        return panels.panel(QStringLiteral("priorityCases"),
            context.text("مطلوب إجراء عاجل", "Urgent action required"), new QWidget(parent), std::nullopt,
            parent);
    }
    // Copied out of the inputs, since the callbacks below run after this function has returned. If
    // it is empty, choosing a case does nothing.
    const auto open = panels.inputs().openRecord;
    const auto openCase = [open](const Json &record) {
        if (open) {
            open(record, QStringLiteral("cases"));
        }
    };
    CaseDeadlinePanelOptions options = urgentView();
    // Set only for the dashboard panel; the dialog keeps the default.
    options.loadAll = true;
    options.onOpenCase = [openCase](const QString &caseId) { openCase(caseRecord(caseId)); };
    QScrollArea *scroll = scrollArea(parent, { .name = "approved-priority-scroll", .sideways = false });
    // The lambda holds its own copy of the context, so it does not depend on the builder staying
    // alive. The scroll area is captured as a plain pointer, which holds because the deadline
    // panel that keeps this callback is its child and goes with it.
    options.onExpand = [context, openCase, scroll] { expandedDeadlines(context, openCase, scroll)->open(); };
    auto *deadlines = new CaseDeadlinePanel(context, std::move(options), scroll);
    deadlines->setObjectName(QStringLiteral("approved-priority-deadlines"));
    scroll->setWidget(deadlines);
    return panels.panel(QStringLiteral("priorityCases"), panels.title(QStringLiteral("priorityCases")),
        scroll, std::nullopt, parent);
}

} // namespace

// Returns the dialog without opening it; the caller does that. It deletes itself when closed, so
// the pointer must not be used after that. Without a widget to lie over, it has no parent and
// assumes a window height of 720.
QDialog *expandedDeadlines(
    const PageContext &context, std::function<void(const Json &record)> openCase, QWidget *over)
{
    auto *dialog = new QDialog(over ? over->window() : nullptr);
    dialog->setObjectName(QStringLiteral("approved-deadlines-dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(context.text("مطلوب إجراء عاجل", "Urgent action required"));
    const int windowHeight = over ? over->window()->height() : 720;
    // The limit is 85 percent of the window's height but at least 200: 720 gives 612, while 200
    // would give 170 and is raised to 200. Multiplying before dividing matters, as 85 / 100 alone
    // is 0 in whole numbers.
    dialog->setMaximumSize(840, std::max(200, windowHeight * 85 / 100));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto [scroll, inner, list]
        = scrollingPart(dialog, { .margins = QMargins(16, 16, 16, 16), .spacing = std::nullopt });
    CaseDeadlinePanelOptions options = urgentView();
    // Closing only schedules the deletion for a later turn of the event loop, so the dialog's
    // contents and the captured openCase are still there for the lines after it.
    options.onOpenCase = [dialog, openCase = std::move(openCase)](const QString &caseId) {
        // The dialog goes first, so that the case opens over the dashboard.
        dialog->close();
        if (openCase) {
            openCase(caseRecord(caseId));
        }
    };
    auto *deadlines = new CaseDeadlinePanel(context, std::move(options), inner);
    deadlines->setObjectName(QStringLiteral("approved-expanded-deadlines"));
    list->addWidget(deadlines);
    list->addStretch();
    scroll->setWidget(inner);
    layout->addWidget(scroll);
    // The opening size equals the maximum set above, so the dialog starts at its largest and can
    // only be made smaller.
    dialog->resize(840, std::max(200, windowHeight * 85 / 100));
    return dialog;
}

QWidget *referenceDashboard(const PanelBuilder &panels, QWidget *parent)
{
    const ApprovedDashboardInputs &inputs = panels.inputs();
    const bool arabic = inputs.arabic;
    const bool previewing = panels.previewing();
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("approved-reference"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(statusBar(panels, box));
    layout->addSpacing(5);

    const PageContext &context = panels.context();
    // The scope is looked up from the parent and may hold no design, hence the null test in the
    // next statement.
    const DeveloperDesign *design = DesignScope::of(parent);
    // Images use the session of the design's owner when the design has one, otherwise the
    // signed-in user's. Actions and the owner check below stay with the signed-in session, so a
    // design never changes what the user may do in the header.
    AppSession *imageSession = design && design->ownerSession() ? design->ownerSession() : &context.session();
    const bool owner = context.session().role() == QLatin1String("OFFICE_OWNER");
    layout->addWidget(header(context,
        { .session = imageSession,
            .greeting = context.text("مرحبًا بك ", "Welcome back, ") + inputs.userName,
            .action = true,
            .actionSession = &context.session(),
            .owner = owner },
        box));
    auto *news = new ZezivNewsStrip(context, box);
    news->setProperty("homeKey", QStringLiteral("home-legal-news"));
    layout->addWidget(news);
    layout->addSpacing(gap);
    layout->addWidget(panels.quickActions(box));
    layout->addSpacing(gap);

    // Gives the module a panel leads to, or none when its permission is missing. It captures the
    // builder by reference, so it must be used only within this call.
    const auto destination = [&panels](const char *permission, const char *module) -> std::optional<QString> {
        if (panels.can(permission)) {
            return QString::fromLatin1(module);
        }
        return std::nullopt;
    };
    // One model serves both the todaySessions and the appointments panel. It stays null without
    // the permission, and that null is handed on to entries.
    const std::shared_ptr<const RecordListModel> sessions
        = panels.can("sessions.read") ? panels.displayed("today_sessions") : nullptr;
    std::shared_ptr<const RecordListModel> cases;
    // The permission comes before the preview check, so a user who may not read cases gets no
    // sample cases either. Documents follow the same rule below.
    if (panels.can("cases.read")) {
        cases = previewing ? entryLines(previewCases(arabic), true, context.strings()) : inputs.recentCases;
    }
    std::shared_ptr<const RecordListModel> documents;
    if (panels.can("documents.read")) {
        documents = previewing ? entryLines(previewDocuments(arabic), true, context.strings())
                               : inputs.recentDocuments;
    }
    // Uses the id both as the panel's key and to look up its title, so the two cannot drift apart.
    // Captures by reference and is called only while the rows are being built.
    const auto panel = [&](const char *id, QWidget *content, std::optional<QString> to) {
        const QString key = QString::fromLatin1(id);
        return panels.panel(key, panels.title(key), content, std::move(to), box);
    };
    // The shares in each row add up to ten: 7 and 3, then 4, 3 and 3, then 3, 4 and 3. Keeping
    // that sum lets a share be read as tenths and compared between rows. The order here is also
    // the order on screen, left to right and top to bottom.
    std::vector<std::vector<RowPanel>> rows = {
        {
            { panel("attention", panels.attention(box), destination("tasks.read", "tasks")), 7 },
            { panel("todaySessions", panels.entries(sessions, QStringLiteral("sessions"), box),
                  destination("sessions.read", "sessions")),
                3 },
        },
        {
            { panel("appointments", panels.entries(sessions, QStringLiteral("sessions"), box),
                  destination("sessions.read", "sessions")),
                4 },
            { panel("resume", panels.entries(cases, QStringLiteral("cases"), box),
                  destination("cases.read", "cases")),
                3 },
            { panel("calendar", panels.scrolledCalendar(box), std::nullopt), 3 },
        },
        {
            { panel("recentDocuments", panels.entries(documents, QStringLiteral("documents"), box),
                  destination("documents.read", "documents")),
                3 },
            { priorityCases(panels, box), 4 },
            { panel("intercom", panels.intercom(previewing, box), std::nullopt), 3 },
        },
    };
    // The panels were made as children of box and move under PanelRows here, so this layout
    // manages the rows as a single widget.
    layout->addWidget(new PanelRows(std::move(rows), box));
    layout->addSpacing(8);
    layout->addWidget(footer(context, box));
    return box;
}

} // namespace rarade::approved_dashboard
