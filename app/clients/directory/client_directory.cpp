/*
 * Shows a client register: counts, filter chips, a search row, and a table with the selected
 * client's details. The owner hands in data and callbacks as ClientDirectoryInputs; rebuild()
 * derives figures_ from them and the chosen filter, and the metrics, chips and body are then drawn
 * anew from both. The search row is made once and outlives those rebuilds. Clicks on clients,
 * cases and buttons go out through the callbacks, and a new selection appears when the owner
 * passes new inputs. A change of width rebuilds the body alone, and only when its arrangement
 * changes.
 */
#include "app/clients/directory/client_directory.h"

#include "app/clients/directory/client_avatar.h"
#include "app/clients/directory/client_labels.h"
#include "app/core/clock.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/master_detail.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/registers.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

using client_labels::leftToRight;

// A cell of the wide table: it takes its column's share of the row and never asks for more.
QLabel *cell(const QString &text, QWidget *parent)
{
    auto *label = client_labels::plain(text, parent);
    // Ignored makes the layout disregard the text's own width, so the stretch factors alone divide
    // the row. Otherwise a long email would widen its cell in one row and push it out of line with
    // the heads.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("—") : text;
}

} // namespace

ClientDirectory::ClientDirectory(ClientDirectoryInputs inputs, QWidget *parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("clientDirectory"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(12);

    auto *title
        = client_labels::plain(inlineText(inputs_.arabic, "سجل الموكلين وبياناتهم وقضاياهم وجلساتهم القادمة",
                                   "Client directory, cases and upcoming hearings"),
            this, TextStyle { .size = 18, .weight = 700 });
    title->setObjectName(QStringLiteral("clientDirectoryTitle"));
    layout_->addWidget(title);

    auto *cardContent = new QWidget;
    cardColumn_ = new QVBoxLayout(cardContent);
    cardColumn_->setContentsMargins(0, 0, 0, 0);
    cardColumn_->setSpacing(12);
    registerTitle_ = client_labels::plain(QString(), cardContent, TextStyle { .size = 16, .weight = 700 });
    registerTitle_->setObjectName(QStringLiteral("clientRegisterTitle"));
    cardColumn_->addWidget(registerTitle_);
    auto *card = new ReferenceCard(cardContent, false, true, {}, QMargins(16, 16, 16, 16), this);
    card->setObjectName(QStringLiteral("clientMetricsCard"));
    layout_->addWidget(card);

    // The search row: the owner's field with its hint and a search button, inside the owner's
    // order control. Made once, so what the user typed and where the cursor stands hold.
    auto *searchRow = new QWidget(this);
    searchRow->setObjectName(QStringLiteral("clientSearchRow"));
    auto *searchLine = new QHBoxLayout(searchRow);
    searchLine->setContentsMargins(0, 0, 0, 0);
    const Theme &theme = Theme::of(this);
    // The field belongs to the owner and may be null, in which case the row holds just the button.
    // setParent() hides a widget, so show() must follow it.
    if (QLineEdit *search = inputs_.search) {
        search->setPlaceholderText(inlineText(
            inputs_.arabic, "ابحث بالاسم أو الهاتف أو رقم القضية", "Search by name, phone or case number"));
        search->setParent(searchRow);
        search->show();
        searchLine->addWidget(search, 1);
        connect(search, &QLineEdit::returnPressed, this, [this] {
            // The connection is made once, while setInputs() can replace the callback, so it is
            // looked up and checked at each press instead of being captured.
            if (inputs_.onSearch) {
                inputs_.onSearch();
            }
        });
    }
    auto *searchButton = new QToolButton(searchRow);
    searchButton->setObjectName(QStringLiteral("clientSearch"));
    searchButton->setIcon(glyphIcon(filledIcon("search"), 20, theme.scheme.primary));
    searchButton->setToolTip(Strings::forLanguage(inputs_.arabic)(QStringLiteral("search")));
    connect(searchButton, &QToolButton::clicked, this, [this] {
        if (inputs_.onSearch) {
            inputs_.onSearch();
        }
    });
    searchLine->addWidget(searchButton);
    // The owner may wrap the row in a control of its own; whatever comes back takes the row's
    // place in the layout. Without that function the row itself goes in.
    QWidget *searchPiece = inputs_.orderControl ? inputs_.orderControl(searchRow) : searchRow;
    searchPiece->setParent(this);
    layout_->addWidget(searchPiece);
    rebuild();
}

void ClientDirectory::setInputs(ClientDirectoryInputs inputs)
{
    // The search row was built from the first inputs and is not built again, so its field and
    // order control are carried over and any new values for them are ignored. filter_ is not part
    // of the inputs, so the chosen chip also survives.
    inputs.search = inputs_.search;
    inputs.orderControl = inputs_.orderControl;
    inputs_ = std::move(inputs);
    rebuild();
}

void ClientDirectory::setFilter(ClientFilter filter)
{
    filter_ = filter;
    rebuild();
}

void ClientDirectory::rebuild()
{
    // The clock is read at every rebuild and the day is not stored, so a register left open moves
    // to the new day at its next rebuild. A null clock means the system clock.
    const QDateTime day = client_directory::dayStart(inputs_.clock ? *inputs_.clock : Clock::system());
    // This must come before the three steps below, which read figures_. Its filtered and selected
    // entries are positions in figures_.clients and lose their meaning once the figures are
    // derived again, so nothing that outlives a rebuild should keep them.
    figures_ = client_directory::figures(inputs_, filter_, day);
    rebuildMetrics();
    rebuildChips();
    rebuildBody();
}

void ClientDirectory::rebuildMetrics()
{
    // The note warns that the counts cover the loaded records and not the whole register: 50
    // records of a total of 120 get it, 50 of 50 do not.
    registerTitle_->setText(inlineText(inputs_.arabic, "سجل الموكلين", "Client register")
        + (qint64(inputs_.records.size()) < inputs_.total
                ? inlineText(inputs_.arabic, " · مؤشرات الصفحة الحالية", " · Current page metrics")
                : QString()));
    if (metrics_) {
        retire(metrics_);
    }
    metrics_ = new ColumnGrid(fourMetricsWidth, 4, 2, 12);
    metrics_->setObjectName(QStringLiteral("clientMetrics"));
    // An unknown count shows as a dash, so that it is not mistaken for a real zero, which shows as
    // 0.
    const auto count
        = [](std::optional<qint64> value) { return value ? QString::number(*value) : QStringLiteral("—"); };
    const ClientDirectoryMetrics &m = figures_.metrics;
    const struct {
        const char *key, *arabic, *english;
        QString value;
    } tiles[] = {
        { "clients", "الموكلون", "Clients", count(m.clients) },
        { "openCases", "قضايا مفتوحة", "Open cases", count(m.openCases) },
        { "upcomingHearings", "جلسات قادمة", "Upcoming hearings", count(m.upcomingHearings) },
        { "missingDetails", "بيانات ناقصة", "Missing details", count(m.missingDetails) },
    };
    for (const auto &tile : tiles) {
        auto *piece = new QWidget;
        auto *column = new QVBoxLayout(piece);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(client_labels::plain(
            inlineText(inputs_.arabic, tile.arabic, tile.english), piece, TextStyle { .size = 13 }));
        auto *value = client_labels::plain(tile.value, piece, TextStyle { .size = 22, .weight = 800 });
        // The object name is built from the key, for example metric-openCases, and so stays the
        // same in both languages.
        value->setObjectName(QStringLiteral("metric-") + QLatin1String(tile.key));
        column->addWidget(value);
        metrics_->add(piece);
    }
    cardColumn_->addWidget(metrics_);
    // A child that joins a parent already on screen starts hidden, so each rebuilt piece is shown
    // explicitly. The chips and the body do the same.
    metrics_->show();
}

void ClientDirectory::rebuildChips()
{
    // On the first call the title, the card and the search row hold places 0 to 2, so the chips go
    // in at 3. Later the place is taken from the old row, and must be read before that row is
    // retired. A plain append would put the chips below the body, and a new piece placed above
    // them must change the 3.
    const int at = chips_ ? layout_->indexOf(chips_) : 3;
    if (chips_) {
        retire(chips_);
    }
    auto *chips = new WrappingRow(8, this);
    chips_ = chips;
    chips_->setObjectName(QStringLiteral("clientFilters"));
    const struct {
        ClientFilter filter;
        const char *key, *arabic, *english, *artwork;
        // The open cases chip depends on case data, so it is disabled when the owner has given
        // none; the other two need just the client records.
        bool enabled;
    } filters[] = {
        { ClientFilter::all, "all", "الكل", "All", "busts_in_silhouette", true },
        { ClientFilter::openCases, "openCases", "لديه قضايا مفتوحة", "Open cases", "balance_scale",
            inputs_.cases.has_value() },
        { ClientFilter::missingDetails, "missingDetails", "بيانات ناقصة", "Missing details", "memo", true },
    };
    for (const auto &entry : filters) {
        shortcut_filter::ChipOptions options;
        options.artwork = QString::fromLatin1(entry.artwork);
        options.key = QString::fromLatin1(entry.key);
        // Stays empty for a disabled entry, so its chip has no way to reach setFilter().
        std::function<void(bool)> choose;
        if (entry.enabled) {
            // The chip's new state is ignored: pressing the chosen chip again sets the same
            // filter, and the way back is the chip for all. The call rebuilds the register and
            // retires the very chip being pressed, so no work on that chip may follow it.
            choose = [this, filter = entry.filter](bool) { setFilter(filter); };
        }
        auto *chip = shortcut_filter::shortcutFilter(inlineText(inputs_.arabic, entry.arabic, entry.english),
            std::move(choose), filter_ == entry.filter, options);
        chip->setObjectName(QStringLiteral("filter-") + *options.key);
        chips->add(chip);
    }
    if (inputs_.onArchive) {
        auto *archive = new QPushButton(inlineText(inputs_.arabic, "الأرشيف", "Archive"));
        archive->setObjectName(QStringLiteral("archive"));
        archive->setIcon(glyphIcon(filledIcon("archive"), 18, Theme::of(this).scheme.primary));
        connect(archive, &QPushButton::clicked, this, [this] {
            if (inputs_.onArchive) {
                inputs_.onArchive();
            }
        });
        chips->add(archive);
    }
    layout_->insertWidget(at, chips_);
    chips_->show();
}

void ClientDirectory::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool selected = figures_.selected.has_value();
    const int width = event->size().width();
    // A negative builtFor_ stands for no body built yet. Otherwise the shape at the new width is
    // compared with the shape at the width the body was built for, so dragging the window edge
    // does not recreate every row at each step. cellsWidth takes part because rows change there
    // from stacked lines to cells.
    if (builtFor_ < 0
        || MasterDetail::shapeAt(width, selected, cellsWidth)
            != MasterDetail::shapeAt(builtFor_, selected, cellsWidth)) {
        // rebuildBody() reads width() itself, which already holds the new size when Qt delivers
        // the resize event.
        rebuildBody();
    } else {
        // The same arrangement: only the table's share of the width moves.
        body_->follow(width);
        tableWidth_ = body_->tableWidth();
    }
}

QString ClientDirectory::caseTotalText(const ClientFigures &client) const
{
    // Without case data the total would read as no cases, so a dash takes its place.
    return inputs_.cases ? QString::number(client.caseTotal) : QStringLiteral("—");
}

void ClientDirectory::rebuildBody()
{
    // The floor of 1 keeps builtFor_ positive, so a widget without any width yet is not taken for
    // one whose body was never built.
    const int width = std::max(1, this->width());
    builtFor_ = width;
    if (body_) {
        retire(body_);
    }
    body_ = new MasterDetail(width, figures_.selected.has_value(), MasterDetail::Share::fixedWidth, this);
    body_->setObjectName(QStringLiteral("clientBody"));
    // The body decides whether table and detail fit side by side and how much width the table
    // gets. The rows are chosen by that share and not by the full width, so an open detail can
    // turn cells into stacked lines.
    sideBySide_ = body_->sideBySide();
    tableWidth_ = body_->tableWidth();

    table_ = new QWidget(body_);
    table_->setObjectName(QStringLiteral("clientTable"));
    auto *rows = new QVBoxLayout(table_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    // The old header belonged to the retired body. In the narrow form the pointer stays null, as
    // there are no columns to head.
    header_ = nullptr;
    if (tableWidth_ >= cellsWidth) {
        header_ = buildHeader(table_);
        rows->addWidget(header_);
    }
    for (const size_t client : figures_.filtered) {
        rows->addWidget(row(client, tableWidth_, table_));
    }
    if (figures_.filtered.empty()) {
        auto *none = client_labels::plain(inlineText(inputs_.arabic, "لا توجد نتائج", "No results"), table_);
        none->setObjectName(QStringLiteral("noResults"));
        rows->addWidget(none);
    }
    // Compares the rows that pass the filter with the whole register, not with the loaded page: 12
    // matches among 50 loaded records of 120 read 12 / 120.
    foot_ = client_labels::plain(inlineText(inputs_.arabic, "المعروض: ", "Showing: ")
            + QString::number(figures_.filtered.size()) + QStringLiteral(" / ")
            + QString::number(inputs_.total),
        table_);
    foot_->setObjectName(QStringLiteral("clientFoot"));
    rows->addWidget(foot_);
    body_->setTable(table_);

    // The old detail went with the old body, so the pointer is cleared first and stays null when
    // no client is selected.
    detail_ = nullptr;
    if (figures_.selected) {
        detail_ = buildDetail(*figures_.selected, body_);
        body_->setDetail(detail_);
    }
    layout_->addWidget(body_);
    body_->show();
}

QWidget *ClientDirectory::buildHeader(QWidget *parent) const
{
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("clientTableHeader"));
    auto *line = new QHBoxLayout(header);
    // The rows' own padding, so that the heads stand over their cells.
    line->setContentsMargins(16, 0, 16, 0);
    line->setSpacing(8);
    const std::pair<const char *, const char *> heads[]
        = { { "الموكل", "Client" }, { "الهاتف", "Phone" }, { "البريد", "Email" }, { "القضايا", "Cases" },
              { "الجلسة القادمة", "Next hearing" }, { "الحالة", "Status" } };
    for (size_t i = 0; i < std::size(heads); ++i) {
        auto *head = cell(inlineText(inputs_.arabic, heads[i].first, heads[i].second), header);
        // cell() returns a QLabel pointer, and this unchecked cast relies on
        // client_labels::plain() making a UserText. If that changes, the cast must change with it.
        static_cast<UserText *>(head)->setStyle(TextStyle { .weight = 700 });
        head->setObjectName(QStringLiteral("column-") + QString::number(i));
        // Heads and row cells take their stretch from the same columnWeights and use the same
        // spacing of 8; changing one side alone would shift the columns. The table needs a weight
        // for each of the six heads.
        line->addWidget(head, columnWeights[i]);
    }
    return header;
}

QWidget *ClientDirectory::row(size_t index, int width, QWidget *parent)
{
    // index is a position in figures_.clients, not in the filtered list, so the loop over filtered
    // passes its values and not its counter.
    const ClientFigures &client = figures_.clients[index];
    const bool arabic = inputs_.arabic;
    const QString email = client.email.isEmpty() ? inlineText(inputs_.arabic, "بلا بريد", "No email")
                                                 : leftToRight(client.email, arabic);
    const QString next = leftToRight(client_directory::dayText(client.nextHearing), arabic);

    auto *content = new QWidget;
    // Builds the avatar with the name and, if there is one, the branch. Both forms of the row use
    // it, and the parent is passed in so that the holder belongs to the row's content.
    const auto who = [&](QWidget *under) {
        auto *holder = new QWidget(under);
        auto *line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        line->addWidget(new ClientAvatar(client.name, 38, holder), 0, Qt::AlignTop);
        auto *names = new QVBoxLayout;
        names->setSpacing(2);
        auto *name = client_labels::plain(client.name, holder, TextStyle { .weight = 700 });
        name->setObjectName(QStringLiteral("clientName"));
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        names->addWidget(name);
        if (!client.branch.isEmpty()) {
            names->addWidget(cell(client.branch, holder));
        }
        line->addLayout(names, 1);
        return holder;
    };
    if (width >= cellsWidth) {
        auto *line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        QWidget *first = who(content);
        // The first column needs the same policy as the other cells, or a long name would claim
        // more than its share and move the rest.
        first->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(first, columnWeights[0]);
        const QString cells[] = { leftToRight(client.phone, arabic), email, caseTotalText(client), next,
            client.sharedReadOnly ? inlineText(inputs_.arabic, "للقراءة", "Read only")
                                  : inlineText(inputs_.arabic, "نشط", "Active") };
        for (size_t i = 0; i < std::size(cells); ++i) {
            auto *piece = cell(cells[i], content);
            piece->setObjectName(QStringLiteral("cell-") + QString::number(i + 1));
            // Column 0 is the name built above, so the array is one behind the heads: cells[0],
            // the phone, is named cell-1 and takes columnWeights[1].
            line->addWidget(piece, columnWeights[i + 1]);
        }
    } else {
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addWidget(who(content));
        // The narrow form has no heads, so the case count carries its own label here. The status
        // appears in the wide form alone.
        const QString joined = QStringList { leftToRight(client.phone, arabic), email,
            inlineText(inputs_.arabic, "القضايا", "Cases") + QStringLiteral(": ") + caseTotalText(client),
            next }
                                   .join(QStringLiteral("  ·  "));
        auto *line = client_labels::plain(joined, content);
        line->setObjectName(QStringLiteral("clientLine"));
        column->addWidget(line);
    }
    // The strip keeps the id and not the position, since a position would point to another client
    // after the next rebuild.
    const QString id = client.id;
    // An empty selection compares unequal to every index, so no strip is marked when no client is
    // selected.
    const bool selected = figures_.selected == index;
    auto *strip = new RegisterStrip(
        std::nullopt, selected,
        [this, id] {
            if (inputs_.onSelect) {
                inputs_.onSelect(id);
            }
        },
        content, parent);
    strip->setObjectName(QStringLiteral("client-") + id);
    strip->setProperty("selected", selected);
    return strip;
}

QWidget *ClientDirectory::buildDetail(size_t index, QWidget *parent)
{
    const ClientFigures &client = figures_.clients[index];
    // The same index reads both lists, so figures_.clients must match inputs_.records entry for
    // entry; filtering has to leave clients whole. The record is copied because the button
    // handlers below keep it beyond this set of inputs.
    const Json record = inputs_.records[index];
    const bool arabic = inputs_.arabic;
    const Theme &theme = Theme::of(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    auto *avatar = new ClientAvatar(client.name, 56, content);
    avatar->setObjectName(QStringLiteral("detailAvatar"));
    head->addWidget(avatar);
    auto *name = client_labels::plain(client.name, content, TextStyle { .size = 17, .weight = 700 });
    name->setObjectName(QStringLiteral("detailName"));
    head->addWidget(name, 1);
    column->addLayout(head);

    // Adds one line of label and value to the column. It captures locals by reference, so it may
    // be used only while this function runs and must not be stored in a connection.
    const auto pair = [&](const char *key, const QString &label, const QString &value) {
        auto *line = new QHBoxLayout;
        line->addWidget(
            client_labels::plain(label, content, TextStyle { .color = theme.scheme.onSurfaceVariant }));
        auto *shown = client_labels::plain(value, content, TextStyle { .weight = 600 });
        shown->setObjectName(QStringLiteral("detail-") + QLatin1String(key));
        // Lets the user select a phone number or an email with mouse or keyboard in order to copy
        // it.
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        line->addWidget(shown, 1);
        column->addLayout(line);
    };
    // The dash appears for empty text, so leftToRight() has to leave an empty value empty for it
    // to show.
    pair("phone", inlineText(inputs_.arabic, "الهاتف", "Phone"), orDash(leftToRight(client.phone, arabic)));
    pair("email", inlineText(inputs_.arabic, "البريد الإلكتروني", "Email"),
        orDash(leftToRight(client.email, arabic)));
    pair("branch", inlineText(inputs_.arabic, "الفرع", "Branch"), orDash(client.branch));

    column->addWidget(client_labels::plain(inlineText(inputs_.arabic, "القضايا المرتبطة", "Linked cases"),
        content, TextStyle { .weight = 700 }));
    // Missing case data and a client without cases are told apart, so that a gap in the data is
    // not read as a client with no cases.
    if (!inputs_.cases) {
        auto *none = client_labels::plain(
            inlineText(inputs_.arabic, "بيانات القضايا غير متاحة", "Case data unavailable"), content);
        none->setObjectName(QStringLiteral("noCaseData"));
        column->addWidget(none);
    } else if (client.cases.empty()) {
        auto *none = client_labels::plain(
            inlineText(inputs_.arabic, "لا توجد قضايا ظاهرة", "No visible cases"), content);
        none->setObjectName(QStringLiteral("noCases"));
        column->addWidget(none);
    } else {
        const auto &cases = *inputs_.cases;
        // client.cases holds positions in *inputs_.cases, and at most shownCases of them get a
        // strip; the rest are left out without a note.
        for (size_t i = 0; i < client.cases.size() && i < size_t(shownCases); ++i) {
            // Inside the loop this name means the case and hides the client's record from above.
            // It is a reference into inputs_, but the handler's capture copies the case, so a
            // click does not depend on that list still being there.
            const Json &record = cases[client.cases[i]];
            auto *caseContent = new QWidget;
            auto *lines = new QVBoxLayout(caseContent);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(2);
            lines->addWidget(
                client_labels::plain(writtenNumbers(client_directory::trimmedText(record, "number"), arabic)
                        + QStringLiteral(" · ") + client_directory::trimmedText(record, "title"),
                    caseContent, TextStyle { .weight = 600 }));
            lines->addWidget(client_labels::plain(client_directory::trimmedText(record, "court"), caseContent,
                TextStyle { .size = 12, .color = theme.scheme.onSurfaceVariant }));
            auto *entry = new RegisterStrip(
                std::nullopt, false,
                [this, record] {
                    if (inputs_.onOpenCase) {
                        inputs_.onOpenCase(record);
                    }
                },
                caseContent, content);
            entry->setObjectName(QStringLiteral("linkedCase-") + client_directory::trimmedText(record, "id"));
            column->addWidget(entry);
        }
    }

    auto *buttons = new WrappingRow(8, content);
    auto *open = new QPushButton(inlineText(inputs_.arabic, "فتح ملف الموكل", "Open profile"));
    open->setObjectName(QStringLiteral("openProfile"));
    open->setIcon(glyphIcon(filledIcon("person"), 18, theme.scheme.primary));
    connect(open, &QPushButton::clicked, this, [this, record] {
        if (inputs_.onOpenClient) {
            inputs_.onOpenClient(record);
        }
    });
    buttons->add(open);
    // A client shared for reading gets no button for a new case, even when the owner supplies the
    // callback.
    if (inputs_.onNewCase && !client.sharedReadOnly) {
        auto *create = new QPushButton(inlineText(inputs_.arabic, "قضية جديدة", "New case"));
        create->setObjectName(QStringLiteral("newCase"));
        create->setIcon(glyphIcon(filledIcon("library_add"), 18, theme.scheme.primary));
        connect(create, &QPushButton::clicked, this, [this, record] {
            if (inputs_.onNewCase) {
                inputs_.onNewCase(record);
            }
        });
        buttons->add(create);
    }
    column->addWidget(buttons);

    // Names just the details that are absent: a client with a phone but no email gets a line with
    // the email label alone. The line comes after the buttons because pair() appends to the end of
    // the column.
    if (client.missingDetails()) {
        QStringList missing;
        if (client.missingPhone()) {
            missing << inlineText(inputs_.arabic, "الهاتف", "Phone");
        }
        if (client.missingEmail()) {
            missing << inlineText(inputs_.arabic, "البريد الإلكتروني", "Email");
        }
        pair("missing", inlineText(inputs_.arabic, "بيانات ناقصة", "Missing details"),
            missing.join(QStringLiteral(" · ")));
    }
    // Takes up the spare height, so that in a tall card the lines stay together at the top instead
    // of spreading out.
    column->addStretch();
    auto *card = new ReferenceCard(content, false, false, {}, QMargins(16, 16, 16, 16), parent);
    card->setObjectName(QStringLiteral("clientDetail"));
    return card;
}

} // namespace rarade

#include "moc_client_directory.cpp"
