/*
 * Shows one page of a controller's records in a stack that switches between skeleton, empty state,
 * failure and rows. The controller holds the state and the model; the widget sends it searches,
 * sort orders and page turns, and redraws on its changed signal and on the model's signals.
 * refresh() alone derives what is visible from controller state, row count and notice, so it can
 * run any number of times. In strip mode rebuildStrips() makes one widget per row before calling
 * it. The controller is held by reference and must outlive the page.
 */
#include "app/ui/kit/list_page.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace rarade {

// The layout is created without a parent, so the caller installs it in a widget or another layout,
// which then owns it.
StripTexts stripTexts(const QString &title, TextRole titleRole, const QString &subtitle, QWidget *parent)
{
    const Theme &theme = Theme::of(parent);
    StripTexts texts { .layout = new QVBoxLayout,
        .title = new UserText(title, theme.text[titleRole], parent),
        .subtitle = new UserText(subtitle, theme.text[TextRole::bodySmall], parent) };
    tint(texts.subtitle, theme.scheme.onSurfaceVariant);
    // A text that begins in the other script would otherwise follow its own direction to the far
    // side of the strip.
    texts.layout->addWidget(texts.title, 0, Qt::AlignLeading);
    texts.layout->addWidget(texts.subtitle, 0, Qt::AlignLeading);
    return texts;
}

ListPage::ListPage(PagedListController &controller, Strings strings, ListPageOptions options, QWidget *parent)
    : QWidget(parent)
    , controller_(controller)
    , strings_(std::move(strings))
    , options_(std::move(options))
{
    const Theme theme = Theme::of(parent);
    const bool arabic = strings_.isArabic();
    auto *layout = new QVBoxLayout(this);
    header_ = new QVBoxLayout;
    layout->addLayout(header_);

    if (options_.searchPlaceholder) {
        search_ = new QLineEdit(this);
        search_->setObjectName(QStringLiteral("search"));
        search_->setPlaceholderText(*options_.searchPlaceholder);
        search_->addAction(
            glyphIcon(filledIcon("search"), 18, theme.scheme.onSurfaceVariant), QLineEdit::LeadingPosition);
        // The arrow points the way the page reads.
        QAction *go = search_->addAction(
            glyphIcon(filledIcon(arabic ? "arrow_back" : "arrow_forward"), 18, theme.scheme.primary),
            QLineEdit::TrailingPosition);
        go->setObjectName(QStringLiteral("go"));
        connect(search_, &QLineEdit::returnPressed, this, [this] { controller_.search(search_->text()); });
        connect(go, &QAction::triggered, this, [this] { controller_.search(search_->text()); });
        if (options_.order) {
            // The callback uses orderSearch_, which is null until this assignment completes, so it
            // can only work when called after construction.
            orderSearch_ = new RegisterSearch(
                search_, *options_.order, arabic,
                [this](RegisterOrder order) {
                    orderSearch_->setOrder(order);
                    controller_.setSort(registerOrderName(order));
                },
                this);
            layout->addWidget(orderSearch_);
        } else {
            layout->addWidget(search_);
        }
    }

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    tint(message_, theme.scheme.error);
    message_->hide();
    layout->addWidget(message_);

    // A reload under rows already shown: only the bar.
    progress_ = new ResultsSkeleton(0, arabic, this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setMaximumHeight(6);
    progress_->hide();
    layout->addWidget(progress_);

    content_ = new QStackedWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    layout->addWidget(content_, 1);
    skeleton_ = new ResultsSkeleton(options_.skeletonRows, arabic, content_);
    skeleton_->setObjectName(QStringLiteral("skeleton"));
    content_->addWidget(skeleton_);
    empty_ = options_.emptyText ? new EmptyState(*options_.emptyText, content_)
                                : new EmptyState(strings_, content_);
    empty_->setObjectName(QStringLiteral("empty"));
    content_->addWidget(empty_);
    // A permanent page of the stack: refresh() puts the failure widget in it and replaces it
    // there, so the stack's own pages stay fixed.
    errorHolder_ = new QWidget(content_);
    new QVBoxLayout(errorHolder_);
    content_->addWidget(errorHolder_);

    RecordListModel &model = controller_.model();
    // An empty std::function is false, so leaving out the builder selects the table; exactly one
    // of stripColumn_ and table_ is set from here on.
    if (options_.strip) {
        const auto [scroll, column, strips]
            = scrollingPart(content_, { .name = "strips", .margins = QMargins(0, 0, 0, 0), .spacing = 0 });
        stripColumn_ = strips;
        // This stretch stays the last item for good: it pushes the strips to the top, and
        // rebuildStrips() counts on it.
        stripColumn_->addStretch();
        rows_ = scroll;
        connect(&model, &QAbstractItemModel::modelReset, this, &ListPage::rebuildStrips);
        connect(&model, &QAbstractItemModel::rowsInserted, this, &ListPage::rebuildStrips);
        connect(&model, &QAbstractItemModel::rowsRemoved, this, &ListPage::rebuildStrips);
        // A strip is built from its row once, so changed data calls for a rebuild too. The table
        // below repaints changed cells itself and needs refresh() only when the row count may
        // differ.
        connect(&model, &QAbstractItemModel::dataChanged, this, &ListPage::rebuildStrips);
    } else {
        table_ = new QTableView(content_);
        table_->setObjectName(QStringLiteral("table"));
        table_->setModel(&model);
        table_->setSelectionBehavior(QAbstractItemView::SelectRows);
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table_->setShowGrid(false);
        table_->setWordWrap(false);
        table_->verticalHeader()->hide();
        table_->horizontalHeader()->setStretchLastSection(true);
        table_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        const TableLook &look = theme.table;
        table_->verticalHeader()->setDefaultSectionSize(int(look.rowMinHeight.value_or(40)));
        table_->setFont(theme.font(look.cell.value_or(theme.text[TextRole::bodyMedium])));
        table_->horizontalHeader()->setFont(theme.font(look.heading.value_or(TextStyle { .weight = 700 })));
        QPalette p = table_->palette();
        p.setColor(QPalette::Base, theme.scheme.surface);
        p.setColor(QPalette::Window, theme.scheme.surface);
        p.setColor(QPalette::Text, theme.scheme.onSurface);
        p.setColor(QPalette::WindowText, theme.scheme.onSurfaceVariant);
        p.setColor(QPalette::Highlight, withAlpha(theme.scheme.primary, 40));
        p.setColor(QPalette::HighlightedText, theme.scheme.onSurface);
        table_->setPalette(p);
        rows_ = table_;
        connect(&model, &QAbstractItemModel::modelReset, this, &ListPage::refresh);
        connect(&model, &QAbstractItemModel::rowsInserted, this, &ListPage::refresh);
        connect(&model, &QAbstractItemModel::rowsRemoved, this, &ListPage::refresh);
    }
    content_->addWidget(rows_);

    pager_ = new Pager(strings_(options_.previousKey), strings_(options_.nextKey), this);
    layout->addWidget(pager_);
    connect(pager_, &Pager::previousClicked, &controller_, &PagedListController::previousPage);
    connect(pager_, &Pager::nextClicked, &controller_, &PagedListController::nextPage);

    connect(&controller_, &PagedListController::changed, this, &ListPage::refresh);
    // In table mode this returns at once, which is why refresh() is called again after it.
    rebuildStrips();
    refresh();
}

// refresh() gives the notice precedence over a failure; passing nullopt lets a failure above rows
// that are still shown come back.
void ListPage::setNotice(std::optional<QString> text)
{
    notice_ = std::move(text);
    refresh();
}

void ListPage::retext()
{
    pager_->setTexts(strings_(options_.previousKey), strings_(options_.nextKey));
    rebuildStrips();
}

// Remembered as well as applied, because rebuildStrips() creates fresh buttons and calls this
// again with the kept value. It reaches buttons at any depth in a strip, whatever state the
// builder gave them, and in table mode only stores the flag.
void ListPage::setRowActionsEnabled(bool enabled)
{
    rowActionsEnabled_ = enabled;
    for (QWidget *strip : strips()) {
        for (QAbstractButton *button : strip->findChildren<QAbstractButton *>()) {
            button->setEnabled(enabled);
        }
    }
}

QWidget *ListPage::shownContent() const
{
    return content_->currentWidget();
}

// The trailing stretch is a layout item without a widget and is skipped here; in table mode the
// list is empty.
QList<QWidget *> ListPage::strips() const
{
    QList<QWidget *> out;
    if (!stripColumn_) {
        return out;
    }
    for (int i = 0; i < stripColumn_->count(); ++i) {
        if (QWidget *widget = stripColumn_->itemAt(i)->widget()) {
            out.push_back(widget);
        }
    }
    return out;
}

// Throws away all strips and builds them from the model again; nothing is matched to old rows, so
// focus or other state inside a strip is lost with it.
void ListPage::rebuildStrips()
{
    if (!stripColumn_) {
        return;
    }
    while (stripColumn_->count() > 1) {
        // The button that started this rebuild may be inside a strip: let it finish its signal.
        QLayoutItem *item = stripColumn_->takeAt(0);
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // takeAt() hands over the item, and deleting it leaves the widget alone.
        delete item;
    }
    const RecordListModel &model = controller_.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        // Built under the column, so that its texts take the theme in force here from the start.
        QWidget *content = options_.strip(model, row, stripColumn_->parentWidget());
        auto *strip = new RegisterStrip(std::nullopt, false, {}, content);
        // Before the stretch: with it alone the count is 1 and the strip goes to 0; the next sees
        // 2 and goes to 1, which keeps row order.
        stripColumn_->insertWidget(stripColumn_->count() - 1, strip);
    }
    setRowActionsEnabled(rowActionsEnabled_);
    refresh();
}

// Rows win whatever the status; without them failed shows the error holder, loaded the empty
// state, and every other status the skeleton. So a reload that fails over 20 rows keeps the rows,
// shows the failure above them and leaves the pager up.
void ListPage::refresh()
{
    using Status = PagedListController::Status;
    const PagedListController::State &state = controller_.state();
    const bool rows = controller_.model().rowCount() > 0;
    QWidget *shown = rows_;
    if (!rows) {
        // The failure widget is made again only when its text or its retry flag differs, so a
        // refresh for another reason, such as a new notice, leaves the button under the user's
        // pointer in place.
        if (state.status == Status::failed
            && (!error_ || errorText_ != state.failure || errorRetry_ != state.retry)) {
            errorText_ = state.failure;
            errorRetry_ = state.retry;
            if (error_) {
                // Hidden first because deleteLater() keeps it in the layout until the event loop
                // runs; the retry button being clicked may be inside it.
                error_->hide();
                error_->deleteLater();
            }
            if (options_.failureAsText) {
                auto *text
                    = new UserText(state.failure, Theme::of(this).text[TextRole::bodyLarge], errorHolder_);
                text->setObjectName(QStringLiteral("errorText"));
                text->setWordWrap(true);
                text->setAlignment(Qt::AlignCenter);
                error_ = text;
            } else {
                error_ = new ErrorCard(strings_, state.failure,
                    state.retry ? std::function<void()>([this] { controller_.retry(); })
                                : std::function<void()>(),
                    errorHolder_);
                if (auto *retry = error_->findChild<QWidget *>(QStringLiteral("retry"));
                    retry && !state.retry) {
                    retry->hide();
                }
            }
            errorHolder_->layout()->addWidget(error_);
        }
        if (state.status == Status::failed) {
            shown = errorHolder_;
        } else if (state.status == Status::loaded) {
            shown = empty_;
        } else {
            shown = skeleton_;
        }
    }
    content_->setCurrentWidget(shown);
    progress_->setVisible(rows && state.status == Status::loading);

    std::optional<QString> message = notice_;
    // Needs rows, since without them the same text is already in the content area.
    if (!message && rows && state.status == Status::failed) {
        message = state.failure;
    }
    message_->setText(message.value_or(QString()));
    message_->setVisible(message.has_value());

    pager_->setVisible(shown == rows_ || (shown == empty_ && options_.pagerWhenEmpty));
    pager_->setPage(
        controller_.page(), options_.pageCount ? std::optional<int>(controller_.pageCount()) : std::nullopt);
    pager_->setAllowed(controller_.canGoBack(), controller_.canGoForward());
}

} // namespace rarade

#include "moc_list_page.cpp"
