/*
 * Builds the case page's document section from the controller's loaded documents: search row, file
 * kind chips, duplicate warning, cards and the button for more. The section filters the model's
 * rows by the chosen kind and hands the row numbers on. Up to a limit all cards are made at once
 * in tiles; beyond it a scrolling window makes and retires them as the view moves. Both ways use
 * the same card builder, whose buttons start their work through the page, so the cards hold no
 * state of their own.
 */
#include "app/case_page/case_documents.h"

#include "app/case_page/case_page.h"
#include "app/case_page/case_page_layout.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace rarade::case_documents {

namespace {

// The button shows only a glyph, so the tip doubles as its accessible name. The ink colour comes
// from the parent's theme, which is why a parent must be given.
QToolButton *iconButton(const char *icon, const QString &tip, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(glyphIcon(filledIcon(icon), 20, Theme::of(parent).paletteOrDefault().ink()));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    return button;
}

// Here row is a row of the documents' model, not a position in the filtered list. A titleWidth of
// 0 lets the title wrap; a positive one holds it to a single line cut to that many pixels.
QWidget *card(CasePage &page, int row, const QSet<QString> &duplicates, int titleWidth, QWidget *parent)
{
    CasePageController &state = page.controller();
    const RecordListModel &model = state.documentsModel();
    const Json &document = model.record(row);
    const Strings &s = state.s();
    const DesktopPalette palette = Theme::of(parent).paletteOrDefault();
    const QColor error = Theme::of(parent).scheme.error;
    const QString badge = model.value(row, "badge").toString();
    const bool writable = state.canWrite("documents.write");

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->addWidget(new GlyphIcon(outlinedIcon("description"), 26, palette.ink(), content), 0, Qt::AlignTop);
    const QString titleText = model.value(row, "title").toString();
    auto *title = plainLabel(titleText, content);
    title->setObjectName(QStringLiteral("document-title"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(17);
    titleFont.setWeight(QFont::Black);
    title->setFont(titleFont);
    if (titleWidth > 0) {
        // A card of a long list stands in a slot of one height: its title keeps to one line.
        title->setWordWrap(false);
        // Measured with the title's own font, as the label's default font would give another width
        // for the same text.
        title->setText(QFontMetrics(titleFont).elidedText(titleText, Qt::ElideRight, titleWidth));
    }
    // Takes the uncut title, since the label's text may have been shortened twice: by the model's
    // column and by the elision above.
    text_cut::keepFull(title, model.value(row, "full_title").toString());
    top->addWidget(title, 1);
    column->addLayout(top);
    auto *line = plainLabel(model.value(row, "facts").toString(), content);
    line->setObjectName(QStringLiteral("document-facts"));
    column->addWidget(line);
    if (duplicates.contains(model.value(row, "name_key").toString())) {
        auto *duplicate = plainLabel(state.context().text("اسم مكرر", "Duplicate name"), content);
        duplicate->setObjectName(QStringLiteral("document-duplicate"));
        tint(duplicate, error);
        column->addWidget(duplicate);
    }

    auto *actions = new QHBoxLayout;
    actions->setSpacing(4);
    auto *open = new QPushButton(glyphIcon(filledIcon("folder_open"), 18, palette.ink()),
        state.context().strings()(QStringLiteral("openAction")), content);
    open->setObjectName(QStringLiteral("document-open"));
    // The lambda copies the record behind the reference, so a later change of the model does not
    // alter what this card opens.
    QObject::connect(open, &QPushButton::clicked, &page,
        [&page, document] { page.run(page.controller().previewDocument(document)); });
    actions->addWidget(open);

    QWidget *menu = nullptr;
    if (page.options().pieces) {
        // The case id is written into a copy, so the model's record stays as it was loaded.
        Json menuDocument = document;
        menuDocument["case_id"] = json::toStd(state.caseId());
        const Json args { { "document", std::move(menuDocument) }, { "writable", writable } };
        menu = page.options().pieces(QStringLiteral("DocumentActionsButton"), args, content);
    }
    if (menu) {
        // The menu is known here only as a QWidget, so its signal is looked up and connected by
        // name. Without the lookup, a menu that has no such signal would make connect() fail with
        // a warning.
        menu->setObjectName(QStringLiteral("document-actions"));
        // A change the menu made reads the case again.
        if (menu->metaObject()->indexOfSignal("changed()") >= 0) {
            QObject::connect(menu, SIGNAL(changed()), &page, SLOT(reloadCase()));
        }
        // The record's own flag is not enough: the user must be allowed to write and the badge
        // must be PDF or DOCX. A signable DOC file therefore gets no sign button.
        const bool signable = writable && model.value(row, "signable").toBool()
            && (badge == QLatin1String("PDF") || badge == QLatin1String("DOCX"));
        if (signable) {
            auto *sign = iconButton("draw",
                state.context().text("التوقيع الإلكتروني", "Electronic signature"), "document-sign", content);
            // The sign button is a shortcut to the menu's own "action" method, invoked by name as
            // its class is not known here. With the menu as context the captured pointer is not
            // used after the menu is gone. Without a menu there is no sign button either.
            QObject::connect(sign, &QToolButton::clicked, menu, [menu] {
                QMetaObject::invokeMethod(menu, "action", Q_ARG(QString, QStringLiteral("sign")));
            });
            actions->addWidget(sign);
        }
        actions->addWidget(menu);
    }
    if (model.value(row, "printable").toBool()) {
        auto *print = iconButton("print", s(QStringLiteral("smartPrintPacket")), "document-print", content);
        QObject::connect(print, &QToolButton::clicked, &page,
            [&page, document] { page.run(page.controller().printPacket(document)); });
        actions->addWidget(print);
    }
    // Hooked controls, such as the one for assigning a document, join the same line. This must
    // come before the stretch, or they would stand apart at the far end.
    CasePlace place(content, [actions](QWidget *control) { actions->addWidget(control); });
    page.fillRow(page.options().seams.documentCard, model, row, place);
    actions->addStretch(1);
    column->addLayout(actions);

    auto *box = new ReferenceCard(content, false, false, {}, QMargins(14, 14, 14, 14), parent);
    box->setObjectName(QStringLiteral("document-card-") + model.value(row, "id").toString());
    return box;
}

// The cards of a long list, two a line as the short list's tiles stand, made only for the lines in
// view and a screen on either side: thousands of documents cost the widgets of a few dozen. Every
// card is one slot high, its title on one line.
class CardWindow : public QWidget {
public:
    // Both limits also serve the short list's tiles, so the two layouts break into columns alike.
    static constexpr int maxColumns = 2;
    static constexpr int minWidth = 230;

    CardWindow(CasePage &page, std::vector<int> rows, QWidget *parent)
        : QWidget(parent)
        , page_(page)
        , model_(&page.controller().documentsModel())
        , rows_(std::move(rows))
    {
        setObjectName(QStringLiteral("document-cards"));
        // The height depends on the width: a list too narrow for two columns needs about twice as
        // many lines.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    // Rounds the lines up and drops the gap after the last: 5 cards in 2 columns give (5 + 2 - 1)
    // / 2 = 3 lines, so three slots and two gaps. Until a slot has been measured its height counts
    // as 0; place() asks for a new layout once it is known.
    int heightForWidth(int width) const override
    {
        const TileGrid grid = TileGrid::of(width, maxColumns, minWidth);
        const int lines = int((rows_.size() + size_t(grid.columns) - 1) / size_t(grid.columns));
        return lines > 0 ? lines * (slotHeight(grid) + TileGrid::gap) - TileGrid::gap : 0;
    }
    QSize sizeHint() const override { return { 700, heightForWidth(700) }; }
    // The cards made now, by the row of the model each shows.
    const std::map<int, QWidget *> &cards() const { return cards_; }

protected:
    // The scroll area is looked for at the first show rather than in the constructor, as the
    // section may be put into the page only after it is built. The nearest one above is taken, and
    // it is connected only once while it lives.
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        if (!scroll_) {
            for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
                if (auto *scroll = qobject_cast<QAbstractScrollArea *>(up)) {
                    connect(
                        scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
                    scroll_ = scroll;
                    break;
                }
            }
        }
        place();
    }
    // A new width can change the columns, the card width and the slot height, all of which place()
    // works out again.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    // Takes off the card's two side margins of 14, the 26 of the glyph and 12 more: a tile of 230
    // leaves 164. The floor of 40 also keeps the result above 0, which card() would read as
    // permission to wrap.
    int titleWidth(const TileGrid &grid) const { return std::max(40, int(grid.tileWidth) - 28 - 26 - 12); }

    // Measured once for a width on a card of the first row, with room for the duplicate mark.
    int slotHeight(const TileGrid &grid) const
    {
        const int width = int(grid.tileWidth);
        // A retired drawing may still be asked for its height once its page and model are gone.
        if (slotFor_ != width && !rows_.empty() && model_ && isVisible()) {
            // Made under the list, never shown: a parentless card would read the theme of no page.
            auto *probe = card(page_, rows_.front(), {}, titleWidth(grid), const_cast<CardWindow *>(this));
            // Polishing applies the style first, so the measured size is that of a card as it
            // would be shown.
            probe->ensurePolished();
            const int height
                = probe->hasHeightForWidth() ? probe->heightForWidth(width) : probe->sizeHint().height();
            // Deleted at once, unlike the shown cards: the probe was never visible, so no event of
            // its own can be running.
            delete probe;
            const QSet<QString> &duplicates = page_.controller().duplicateDocumentNames();
            // The probe is made without a duplicate mark. If the case has any duplicate, each slot
            // gets one text line and the column's spacing of 6: a card of 140 with a line of 16
            // makes a slot of 162.
            slot_ = height + (duplicates.isEmpty() ? 0 : fontMetrics().lineSpacing() + 6);
            slotFor_ = width;
        }
        return slot_;
    }

    // Brings the made cards in line with the view, on show, resize and scroll. It settles the slot
    // height and columns first, then retires cards outside the wanted range and adds those
    // lacking, so repeated calls with nothing changed make no widgets.
    void place()
    {
        if (!isVisible() || rows_.empty() || !model_) {
            return;
        }
        const TileGrid grid = TileGrid::of(width(), maxColumns, minWidth);
        const int measured = slot_;
        const int slot = slotHeight(grid) + TileGrid::gap;
        if (slot_ != measured) {
            // Measured only now that the list is shown: its height follows.
            updateGeometry();
        }
        // Cards of another width have their titles cut for that width, so none can be kept. The
        // column count starts at 0, so the first pass enters here and sets it before it is used as
        // a divisor.
        if (grid.columns != columns_ || int(grid.tileWidth) != tileWidth_) {
            for (auto &[row, shown] : cards_) {
                retire(shown);
            }
            cards_.clear();
            columns_ = grid.columns;
            tileWidth_ = int(grid.tileWidth);
        }
        // The part of the list inside the page's scrolled view; all of it outside one.
        QRect seen = rect();
        if (scroll_) {
            const QWidget *view = scroll_->viewport();
            // The viewport's corner is mapped into the list's own coordinates, then clipped to the
            // list.
            seen = QRect(mapFrom(view, QPoint(0, 0)), view->size()).intersected(rect());
        }
        // One visible height on either side, but at least 400, which also covers an empty visible
        // part.
        const int margin = std::max(seen.height(), 400);
        const int lines = int((rows_.size() + size_t(columns_) - 1) / size_t(columns_));
        // With slots of 200 including the gap and a view from 1000 to 1599, the margin is 600: the
        // first line is (1000 - 600) / 200 = 2 and the last (1599 + 600) / 200 = 10. In two
        // columns that makes cards 4 to 21, with end at 22.
        const int firstLine = std::max(0, (seen.top() - margin) / slot);
        const int lastLine = std::min(lines - 1, (seen.bottom() + margin) / slot);
        const std::size_t first = std::size_t(firstLine) * size_t(columns_);
        const std::size_t end = std::min(rows_.size(), std::size_t(lastLine + 1) * size_t(columns_));
        for (auto it = cards_.begin(); it != cards_.end();) {
            if (it->first < int(first) || it->first >= int(end)) {
                // A scroll may come from within the card: it goes once its events are through.
                retire(it->second);
                // erase() gives the next position; advancing the erased iterator would be invalid.
                it = cards_.erase(it);
            } else {
                ++it;
            }
        }
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        const QSet<QString> &duplicates = page_.controller().duplicateDocumentNames();
        for (std::size_t i = first; i < end; ++i) {
            // A card still in range is kept as it stands: its place depends only on its index, the
            // columns and the slot.
            if (cards_.count(int(i))) {
                continue;
            }
            QWidget *shown = card(page_, rows_[i], duplicates, titleWidth(grid), this);
            const int column = int(i % size_t(columns_));
            const int x = int(column * (grid.tileWidth + TileGrid::gap));
            const int tile = int(grid.tileWidth);
            // No layout manages these cards, so right-to-left order is mirrored by hand. In a list
            // 700 wide with tiles of 345, the first column starts at 700 - 0 - 345 = 355.
            shown->setGeometry(rightToLeft ? width() - x - tile : x, int(i / size_t(columns_)) * slot, tile,
                slot - TileGrid::gap);
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            shown->show();
            cards_.emplace(int(i), shown);
        }
    }

    CasePage &page_;
    // Becomes null when the model is destroyed, which place() and slotHeight() take as the sign to
    // leave page_ alone.
    QPointer<RecordListModel> model_;
    // The filtered rows of the model, fixed when the list is built; a different filter needs a new
    // window.
    std::vector<int> rows_;
    // By the index into rows_.
    std::map<int, QWidget *> cards_;
    // The columns and tile width the present cards were made for; a difference from the current
    // grid discards them.
    int columns_ = 0;
    int tileWidth_ = 0;
    QPointer<QAbstractScrollArea> scroll_;
    // Cached from const methods, since heightForWidth() may have to measure too. Only the latest
    // width is remembered, and -1 matches no width, so the first request measures.
    mutable int slot_ = 0;
    mutable int slotFor_ = -1;
};

} // namespace

// The search field is passed in rather than made here, so its text does not depend on this section
// being built anew. The section becomes its parent: deleting the section deletes the field too,
// unless it was moved to another parent first.
QWidget *section(CasePage &page, QLineEdit *search, QWidget *parent)
{
    CasePageController &state = page.controller();
    const Strings &s = state.s();
    auto *content = new QWidget(parent);
    content->setObjectName(QStringLiteral("case-documents"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *searchRow = new QHBoxLayout;
    search->setParent(content);
    search->setPlaceholderText(state.context().text("بحث بنوع المستند", "Search document type"));
    search->setAccessibleName(search->placeholderText());
    // setParent() hides a widget, so the field must be shown again after the move.
    search->show();
    searchRow->addWidget(search, 1);
    auto *find = iconButton("search", search->placeholderText(), "document-type-search-button", content);
    QObject::connect(find, &QToolButton::clicked, &page, [&page] { page.controller().reload(); });
    searchRow->addWidget(find);
    column->addLayout(searchRow);

    const RecordListModel &model = state.documentsModel();
    // These counts cover only the loaded documents, while the chip for all shows the total. With
    // 100 of 250 loaded, that chip says 250 and the other two count within the 100.
    qint64 word = 0;
    qint64 pdf = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString group = model.value(row, "group").toString();
        word += group == QLatin1String("Word");
        pdf += group == QLatin1String("PDF");
    }
    auto *chips = new WrappingRow(8, content);
    const struct {
        const char *kind;
        QString label;
        qint64 count;
    } kinds[] = { { "All", state.context().text("الكل", "All"), state.documentsTotal() },
        { "Word", QStringLiteral("Word"), word }, { "PDF", QStringLiteral("PDF"), pdf } };
    for (const auto &kind : kinds) {
        // The key stays the same in both languages while the label may be translated. It must
        // equal what fileGroup() returns, as the filter below compares the two.
        const QString key = QString::fromLatin1(kind.kind);
        auto *chip = new ReferenceChoice(kind.label + QStringLiteral(" · ") + QString::number(kind.count),
            outlinedIcon(key == QLatin1String("All") ? "folder_open" : "description"),
            state.fileKindFilter() == key, [&page, key](bool) { page.controller().chooseFileKind(key); });
        chip->setObjectName(QStringLiteral("document-kind-") + key);
        chip->setAccessibleName(kind.label + QStringLiteral(" · ") + QString::number(kind.count));
        chips->add(chip);
    }
    column->addWidget(chips);

    const QSet<QString> &duplicates = state.duplicateDocumentNames();
    if (!duplicates.isEmpty()) {
        auto *warning
            = plainLabel(state.context().text("تنبيه قبل الطباعة · أسماء متكررة في الملفات المعروضة",
                             "Check duplicate file names before printing"),
                content);
        warning->setObjectName(QStringLiteral("document-duplicates-warning"));
        QFont bold = warning->font();
        bold.setBold(true);
        warning->setFont(bold);
        tint(warning, Theme::of(parent).scheme.error);
        column->addWidget(warning);
    }

    // Collects row numbers of the model, not records, because card() reads its values by row.
    std::vector<int> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (state.fileKindFilter() == QLatin1String("All")
            || model.value(row, "group").toString() == state.fileKindFilter()) {
            rows.push_back(row);
        }
    }
    // A list of exactly the limit is still made whole; only a longer one goes to the window.
    if (rows.size() > size_t(cardsMadeWhole)) {
        column->addWidget(new CardWindow(page, std::move(rows), content));
    } else {
        auto *cards = new CaseTiles(CardWindow::maxColumns, CardWindow::minWidth, content);
        cards->setObjectName(QStringLiteral("document-cards"));
        for (const int row : rows) {
            // The width of 0 lets long titles wrap, as these cards need not share one height.
            cards->add(card(page, row, duplicates, 0, cards));
        }
        column->addWidget(cards);
    }
    // Compares the loaded rows, not the filtered ones, with the total, so the button remains even
    // when the chosen kind matches nothing loaded so far. It is disabled while a further page is
    // being read.
    if (static_cast<qint64>(model.rowCount()) < state.documentsTotal()) {
        auto *more = new QPushButton(s(QStringLiteral("showMore")), content);
        more->setObjectName(QStringLiteral("documents-more"));
        more->setEnabled(!state.loadingMore());
        QObject::connect(
            more, &QPushButton::clicked, &page, [&page] { page.run(page.controller().moreDocuments()); });
        column->addWidget(more, 0, Qt::AlignHCenter);
    }
    return content;
}

} // namespace rarade::case_documents
