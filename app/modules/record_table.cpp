#include "app/modules/record_table.h"

#include "app/modules/record_values.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/notice_card.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/registers.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QTextLayout>
#include <QVBoxLayout>

namespace rarade {

namespace {

// One page of records; it chooses its presentation for the width it is given.
class RecordPage : public QWidget {
public:
    using Builder = std::function<QWidget *(bool table, QWidget *parent)>;

    RecordPage(bool cards, Builder builder, QWidget *parent)
        : QWidget(parent)
        , cards_(cards)
        , builder_(std::move(builder))
    {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        if (cards_) {
            present(false);
        }
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const bool table = event->size().width() >= RecordTable::tableWidth;
        if (!cards_ && (!shown_ || *shown_ != table)) {
            present(table);
        }
    }
    QSize sizeHint() const override { return content_ ? content_->sizeHint() : QSize(480, 40); }

private:
    void present(bool table)
    {
        shown_ = table;
        if (content_) {
            retire(content_);
        }
        content_ = builder_(table, this);
        layout_->addWidget(content_);
        content_->show();
    }

    bool cards_;
    Builder builder_;
    QVBoxLayout *layout_;
    QWidget *content_ = nullptr;
    std::optional<bool> shown_;
};

// A cell's text on at most two lines, cut with an ellipsis, whatever font its table gives it.
class TwoLineText : public UserText {
public:
    TwoLineText(const QString &text, const std::optional<TextStyle> &style, QWidget *parent)
        : UserText(text_cut::shown(text), style, parent)
        , full_(text_cut::shown(text))
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        alignAtReadingStart(this);
        text_cut::keepFull(this, text);
    }

    QSize sizeHint() const override
    {
        const int advance = fontMetrics().horizontalAdvance(full_);
        const int w = std::min(RecordTable::cellWidth, advance + 4);
        return { w, fontMetrics().lineSpacing() * std::min(2, 1 + advance / std::max(1, w)) };
    }
    QSize minimumSizeHint() const override { return { 24, fontMetrics().lineSpacing() }; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        UserText::resizeEvent(event);
        fit(event->size().width());
    }
    void changeEvent(QEvent *event) override
    {
        UserText::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            fit(width());
        }
    }

private:
    void fit(int width)
    {
        QTextLayout layout(full_, font());
        layout.beginLayout();
        int lines = 0;
        int secondStart = -1;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1, width));
            if (++lines == 2) {
                secondStart = line.textStart();
            }
        }
        layout.endLayout();
        QString shown = full_;
        if (lines > 2 && secondStart >= 0) {
            shown = full_.left(secondStart)
                + fontMetrics().elidedText(full_.mid(secondStart), Qt::ElideRight, std::max(1, width));
        }
        if (shown != text()) {
            setText(shown);
        }
    }

    // The text as laid out: already cut, so that a megabyte never reaches the text engine.
    QString full_;
};

QLabel *cellLabel(const QString &text, const std::optional<TextStyle> &style, QWidget *parent)
{
    return new TwoLineText(text, style, parent);
}

} // namespace

QLabel *twoLineText(const QString &text, const std::optional<TextStyle> &style, QWidget *parent)
{
    return cellLabel(text, style, parent);
}

RecordTable::RecordTable(Strings strings, QString tableKey, const RecordListModel &model,
    RecordTableOptions options, QWidget *parent)
    : QWidget(parent)
    , strings_(std::move(strings))
    , tableKey_(std::move(tableKey))
    , options_(std::move(options))
    , model_(model)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new LocalResultsPage(
        false, [this](int first, int count, QWidget *page) { return buildPage(first, count, page); }, this);
    layout->addWidget(pages_);
    pages_->setItems(shownRows(), quintptr(&model_));
}

RecordTable::~RecordTable() = default;

QString RecordTable::cardText(int row) const
{
    return model_.value(row, "card").toString();
}

bool RecordTable::important(int row) const
{
    return model_.value(row, "important").toBool();
}

int RecordTable::shownRows() const
{
    return options_.shownRows ? std::min(*options_.shownRows, model_.rowCount()) : model_.rowCount();
}

QWidget *RecordTable::buildPage(int first, int count, QWidget *parent)
{
    if (count == 0) {
        auto *empty = new EmptyState(strings_, parent);
        empty->setObjectName(QStringLiteral("emptyRecords"));
        return empty;
    }
    const bool notificationsTable = tableKey_ == QLatin1String("notifications");
    const bool cards = notificationsTable || tableKey_ == QLatin1String("documents");
    const auto open = [this](int row) {
        return [this, record = model_.record(row)] {
            if (options_.onOpen) {
                options_.onOpen(record, tableKey_);
            }
        };
    };
    const auto title = [this](int row) { return model_.value(row, "heading").toString(); };
    const auto key = [this](int row) {
        return QStringLiteral("record-") + tableKey_ + QLatin1Char('-') + model_.value(row, "id").toString();
    };
    const int statusColumn = model_.columnOf("status");

    return new RecordPage(
        cards,
        [=, this](bool table, QWidget *page) -> QWidget * {
            // A page redrawn for a new width after its rows went draws what is left of them.
            const int end = std::min(first + count, model_.rowCount());
            auto *holder = new QWidget(page);
            auto *column = new QVBoxLayout(holder);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(10);
            if (cards) {
                for (int row = first; row < end; ++row) {
                    std::optional<bool> read;
                    if (notificationsTable) {
                        read = model_.value(row, "read").toBool();
                    }
                    const QString heading = title(row);
                    const QString text = cardText(row);
                    auto *card = new RaradeNoticeCard(text_cut::shown(heading), text_cut::shown(text),
                        tableKey_, notificationsTable && important(row), read, open(row), holder);
                    card->setObjectName(key(row));
                    if (text_cut::cut(heading) || text_cut::cut(text)) {
                        text_cut::keepFull(card, heading + QLatin1Char('\n') + text);
                    }
                    column->addWidget(card);
                }
                return holder;
            }
            if (table) {
                std::vector<ReferenceTableColumn> headers;
                for (const ColumnSpec &described : model_.columns()) {
                    headers.push_back({ textPiece(strings_(described.header)) });
                }
                std::vector<ReferenceTableRow> rows;
                for (int row = first; row < end; ++row) {
                    ReferenceTableRow tableRow;
                    tableRow.key = key(row);
                    for (int c = 0; c < model_.columnCount(); ++c) {
                        if (c == statusColumn) {
                            const QString status = model_.value(row, "statusKey").toString();
                            tableRow.cells.push_back([this, status](QWidget *cellParent) -> QWidget * {
                                return new StatusPill(strings_, status, false, cellParent);
                            });
                        } else {
                            const QString text
                                = writtenNumbers(model_.cell(row, c).toString(), strings_.isArabic());
                            tableRow.cells.push_back([text](QWidget *cellParent) -> QWidget * {
                                auto *label = cellLabel(text, std::nullopt, cellParent);
                                label->setMaximumWidth(cellWidth);
                                return label;
                            });
                        }
                    }
                    tableRow.onSelect = [select = open(row)](bool) { select(); };
                    rows.push_back(std::move(tableRow));
                }
                auto *referenceTable
                    = new ReferenceTable(std::move(headers), std::move(rows), tableMinimumWidth, holder);
                referenceTable->setObjectName(QStringLiteral("recordTable"));
                column->addWidget(referenceTable);
                return holder;
            }
            const Theme &theme = Theme::of(holder);
            for (int row = first; row < end; ++row) {
                auto *content = new QWidget;
                auto *lines = new QVBoxLayout(content);
                lines->setContentsMargins(0, 0, 0, 0);
                auto *top = new QHBoxLayout;
                top->addWidget(
                    new JourneyIcon(tableKey_, filledIcon("description"), theme.scheme.primary, 30, content));
                top->addWidget(cellLabel(writtenNumbers(title(row), strings_.isArabic()),
                                   TextStyle { .weight = 700 }, content),
                    1);
                if (model_.value(row, "attention").toBool() || (notificationsTable && important(row))) {
                    auto *pulse = new PriorityPulse(content, nullptr);
                    pulse->setObjectName(QStringLiteral("priorityPulse"));
                    top->addWidget(pulse);
                }
                if (statusColumn >= 0) {
                    top->addWidget(
                        new StatusPill(strings_, model_.value(row, "statusKey").toString(), false, content));
                }
                lines->addLayout(top);
                auto *divider = new QFrame(content);
                divider->setFrameShape(QFrame::HLine);
                lines->addWidget(divider);
                for (int c = 1; c < model_.columnCount(); ++c) {
                    if (c == statusColumn) {
                        continue;
                    }
                    auto *line = new QHBoxLayout;
                    line->addWidget(cellLabel(strings_(model_.columns()[size_t(c)].header),
                                        TextStyle { .color = theme.scheme.onSurfaceVariant }, content),
                        2);
                    line->addWidget(
                        cellLabel(writtenNumbers(model_.cell(row, c).toString(), strings_.isArabic()),
                            std::nullopt, content),
                        3);
                    lines->addLayout(line);
                }
                auto *strip = new RegisterStrip(std::nullopt, false, open(row), content, holder);
                strip->setObjectName(key(row));
                column->addWidget(strip);
            }
            return holder;
        },
        parent);
}

} // namespace rarade

#include "moc_record_table.cpp"
