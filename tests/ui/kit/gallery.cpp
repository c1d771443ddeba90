// The kit's gallery: every piece in both languages and both palettes, side by side. With
// --screenshot <file> it renders the window to a PNG and quits; --arabic/--english and
// --olive/--red pick one language and palette instead of all four; --first/--second one column.
#include "app/ui/fonts.h"
#include "app/ui/kit/case_widgets.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/notice_card.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/registers.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/work_strips.h"
#include "app/ui/reading_direction_style.h"
#include "app/ui/theme.h"
#include "app/ui/theme_arabic_dates.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace rarade;

namespace {

// Builds the first half of a gallery page for one language and one palette. The page has no parent
// here: main() adds it to the window's grid, and the grid makes it a child of the window, which
// then deletes it with every piece below.
QWidget *column(bool arabic, bool olive)
{
    auto *page = new QWidget;
    const Theme theme = officeReadableText(withOfficeDepth(Theme::plain(DesktopPalette { .olive = olive })));
    // The theme is set on this page and not on the application, because pages of both palettes can
    // stand in one window at the same time.
    Theme::set(page, theme);
    // Child widgets inherit the direction, so this one call turns all the rows below: in Arabic a
    // QHBoxLayout places its first piece at the right.
    page->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    // A child widget does not fill its own background unless told to. Without this line the Window
    // colour set below would not be painted behind the pieces.
    page->setAutoFillBackground(true);
    QPalette p = page->palette();
    p.setColor(QPalette::Window, theme.canvas);
    p.setColor(QPalette::WindowText, theme.scheme.onSurface);
    page->setPalette(p);
    const Strings strings(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
    // Picks one of two UTF-8 literals. It holds the flag by value, so copies of it stay valid
    // after this function has returned.
    auto t = [arabic](const char *ar, const char *en) { return QString::fromUtf8(arabic ? ar : en); };
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(10);

    auto *refresh = new QPushButton(page);
    refresh->setIcon(glyphIcon(filledIcon("refresh"), 22, theme.scheme.primary));
    setButtonVariant(refresh, "text");
    layout->addWidget(new ReferencePageHeader(
        t("القضايا", "Cases"), t("مكتب المحاماة", "Law office"), filledIcon("gavel"), refresh, page));
    layout->addWidget(new BrandMark(page));

    auto *icons = new QHBoxLayout;
    // Each icon gets the same glyph, colour and size, so a difference between icons in this row
    // can come only from the key.
    for (const char *key : { "cases", "clients", "sessions", "documents", "notifications", "dailyBag",
             "finance", "settings", "archive" }) {
        icons->addWidget(
            new JourneyIcon(QString::fromLatin1(key), filledIcon("info"), theme.scheme.primary, 34, page));
    }
    icons->addWidget(new ReferenceIcon(filledIcon("balance"), 40, true, page));
    icons->addWidget(new ReferenceIcon(filledIcon("search"), 40, false, page));
    // The stretch takes the spare width, which keeps the icons together at the start edge instead
    // of spreading them over the row.
    icons->addStretch();
    layout->addLayout(icons);

    auto *chips = new QHBoxLayout;
    // One choice is on and one is off. The callbacks do nothing, as the gallery has no list to
    // filter.
    chips->addWidget(new ReferenceChoice(
        t("مفتوحة", "Open"), filledIcon("folder_open"), true, [](bool) {}, page));
    chips->addWidget(new ReferenceChoice(
        t("مغلقة", "Closed"), filledIcon("check"), false, [](bool) {}, page));
    // The list's type is written out because a loop cannot deduce it from nested braces. "open"
    // comes twice, once with caseMode and once without, so both readings of the same status can be
    // compared.
    for (const auto &[status, caseMode] : std::initializer_list<std::pair<const char *, bool>> {
             { "open", true }, { "on_hold", true }, { "closed", true }, { "open", false }, { "", false } }) {
        chips->addWidget(new StatusPill(strings, QString::fromLatin1(status), caseMode, page));
    }
    chips->addStretch();
    layout->addLayout(chips);

    auto *buttons = new QHBoxLayout;
    // The text is the same on all four buttons, which leaves the variant as the only difference.
    for (const char *variant : { "filled", "outlined", "elevated", "text" }) {
        auto *b = new QPushButton(t("حفظ", "Save"), page);
        setButtonVariant(b, variant);
        buttons->addWidget(b);
    }
    auto *field = new QLineEdit(page);
    field->setPlaceholderText(t("بحث", "Search"));
    // Only the field has a stretch, so it takes the width that the four buttons leave.
    buttons->addWidget(field, 1);
    layout->addLayout(buttons);

    layout->addWidget(new ReferenceMetrics(
        { { t("القضايا المفتوحة", "Open cases"), QStringLiteral("128"), filledIcon("gavel") },
            { t("الجلسات", "Hearings"), QStringLiteral("14"), filledIcon("event_note") },
            { t("المبلغ", "Amount"), displayAmount(QStringLiteral("1250.500")),
                filledIcon("account_balance") } },
        page));
    // The date is fixed, so the picture does not change from one day to the next.
    auto *dates = new QLabel(WesternDigitArabicMaterial::formatDate(
                                 QDate(2026, 3, 14), WesternDigitArabicMaterial::DateFormat::longDate),
        page);
    auto *cardContent = new QWidget;
    auto *cardLayout = new QVBoxLayout(cardContent);
    cardLayout->addWidget(dates);
    // Three cards of equal stretch: the first has neither flag, the second only the first flag,
    // the third only the second. The first gets a callback that does nothing, while {} gives the
    // other two no callback at all.
    auto *cards = new QHBoxLayout;
    cards->addWidget(new ReferenceCard(
                         cardContent, false, false, [] {}, QMargins(16, 16, 16, 16), page),
        1);
    cards->addWidget(new ReferenceCard(new QLabel(t("البطاقة المختارة", "Selected card")), true, false, {},
                         QMargins(16, 16, 16, 16), page),
        1);
    cards->addWidget(new ReferenceCard(new QLabel(t("بطاقة اللوحة", "Panel card")), false, true, {},
                         QMargins(16, 16, 16, 16), page),
        1);
    layout->addLayout(cards);

    // The builder gets a row index that starts at 0 and shows it counted from 1, so index 0 reads
    // "Case no. 1" and index 22 would read "Case no. 23". It captures t by copy: a reference to
    // the local lambda would dangle if a row were built after column() had returned.
    auto *sectionBody = new PagedResultRows(23, 1, [t](int i, QWidget *parent) {
        return new QLabel(t("القضية رقم ", "Case no. ") + QString::number(i + 1), parent);
    });
    auto *pill = new StatusPill(strings, QStringLiteral("open"), true);
    layout->addWidget(new ReferenceSection(t("سجل القضايا", "Case register"), filledIcon("folder_open"),
        sectionBody, t("آخر التحديثات", "Latest updates"), pill, false, page));

    // The empty, failed and loading states share the row in equal parts, so their heights and
    // margins can be compared directly.
    auto *states = new QHBoxLayout;
    states->addWidget(new EmptyState(strings, page), 1);
    states->addWidget(new ErrorCard(
                          strings, t("تعذر الاتصال بالخادم", "Could not reach the server"), [] {}, page),
        1);
    states->addWidget(new ResultsSkeleton(2, arabic, page), 1);
    layout->addLayout(states);

    auto *sideContent = new QWidget;
    auto *sideLayout = new QVBoxLayout(sideContent);
    sideLayout->addWidget(OfficeSidebar::row(filledIcon("gavel"), t("القضايا", "Cases"), true));
    sideLayout->addWidget(OfficeSidebar::row(filledIcon("person"), t("الموكلون", "Clients"), false));
    // With stretches of 1 and 2 the sidebar gets about a third of the row and the banner the rest,
    // as far as their size limits allow.
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new OfficeSidebar(sideContent, page), 1);
    bottom->addWidget(new MobilePageBanner(t("المكتبة القانونية", "Legal library"), page), 2);
    layout->addLayout(bottom);
    // Pages in one grid row are equally tall. The stretch collects the spare height of a shorter
    // page at its foot, so its pieces do not drift apart.
    layout->addStretch();
    return page;
}

// The registers, case pieces, notices and work pieces, beside the first column.
QWidget *secondColumn(bool arabic, bool olive)
{
    // The same page set-up as in column(). A change to theme, palette, direction or margins
    // belongs in both functions, or the two halves of a page no longer match.
    auto *page = new QWidget;
    const Theme theme = officeReadableText(withOfficeDepth(Theme::plain(DesktopPalette { .olive = olive })));
    Theme::set(page, theme);
    page->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    page->setAutoFillBackground(true);
    QPalette p = page->palette();
    p.setColor(QPalette::Window, theme.canvas);
    p.setColor(QPalette::WindowText, theme.scheme.onSurface);
    page->setPalette(p);
    const Strings strings(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
    auto t = [arabic](const char *ar, const char *en) { return QString::fromUtf8(arabic ? ar : en); };
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(10);

    auto *field = new QLineEdit;
    field->setPlaceholderText(t("ابحث في القضايا", "Search cases"));
    layout->addWidget(new RegisterSearch(
        field, RegisterOrder::newest, arabic, [](RegisterOrder) {}, page));
    // The same search piece again, now held to a width of 300, while the one above has the full
    // width of the page.
    auto *narrow = new QHBoxLayout;
    auto *narrowField = new QLineEdit;
    narrowField->setPlaceholderText(t("بحث", "Search"));
    auto *narrowSearch = new RegisterSearch(
        narrowField, RegisterOrder::alphabetical, arabic, [](RegisterOrder) {}, page);
    narrowSearch->setFixedWidth(300);
    // Aligned to the top, the search keeps its own height. Without the alignment its cell would
    // stretch it to the height of the strips beside it.
    narrow->addWidget(narrowSearch, 0, Qt::AlignTop);
    auto *strips = new QVBoxLayout;
    strips->addWidget(new RegisterStrip(
        std::nullopt, false, [] {}, new QLabel(t("قضية إيجار ٢٠٢٤/١٢", "Lease case 12/2024")), page));
    // fromRgba() reads the alpha from the top byte, so the leading FF is what makes the colour
    // opaque. The strip before this one passes no colour.
    strips->addWidget(new RegisterStrip(
        QColor::fromRgba(0xFF187849), true, [] {}, new QLabel(t("القضية المختارة", "Selected case")), page));
    narrow->addLayout(strips, 1);
    layout->addLayout(narrow);

    std::vector<ReferenceTableRow> rows;
    const char *names[][2] = { { "سالم الحارثي", "Salim Al-Harthi" },
        { "مريم البلوشية", "Maryam Al-Balushi" }, { "خالد الراشدي", "Khalid Al-Rashdi" } };
    // Four rows from three names: for i = 3 the remainder is 0 and the first name comes again,
    // while the key "employee-3" stays distinct. A row is told apart by its key, not by its text.
    for (int i = 0; i < 4; ++i) {
        ReferenceTableRow row;
        row.key = QStringLiteral("employee-%1").arg(i);
        // The cells follow the order of the headings given to the table below: name, role, salary.
        // The amount grows by 10 a row, from 1200.500 for i = 0 to 1230.500 for i = 3.
        row.cells = { textPiece(t(names[i % 3][0], names[i % 3][1])), textPiece(t("محامٍ", "Lawyer")),
            textPiece(displayAmount(QStringLiteral("%1.500").arg(1200 + i * 10))) };
        row.onSelect = [](bool) {};
        rows.push_back(std::move(row));
    }
    auto *table = new ReferenceTable({ { textPiece(t("الاسم", "Name")) }, { textPiece(t("الوظيفة", "Role")) },
                                         { textPiece(t("الراتب", "Salary")) } },
        std::move(rows), 640, page);
    layout->addWidget(table);

    auto *actions = new QWidget;
    auto *actionRow = new QHBoxLayout(actions);
    // A layout on a widget brings the style's margins with it. Zero margins let the button line up
    // with the rest of the header.
    actionRow->setContentsMargins(0, 0, 0, 0);
    auto *edit = new QPushButton(t("تعديل", "Edit"));
    setButtonVariant(edit, "outlined");
    actionRow->addWidget(edit);
    actionRow->addStretch();
    // The lawyer's entry holds an invalid QVariant, which shows how the header treats a field
    // without a value beside three that have one.
    layout->addWidget(new CaseFileHeader(t("القضية", "Case"), QStringLiteral("2024/118"),
        t("الموكل", "Client"), t("سالم بن خالد الحارثي", "Salim bin Khalid Al-Harthi"),
        { { t("رقم الملف", "File number"), QStringLiteral("F-77") },
            { t("المحكمة", "Court"), t("محكمة مسقط", "Muscat court") },
            { t("المحامي", "Lawyer"), QVariant() },
            { t("الهاتف", "Phone"), QStringLiteral("+968 9123 4567") } },
        new StatusPill(strings, QStringLiteral("open"), true), actions, page));

    auto *mid = new QHBoxLayout;
    // Counts and labels are two separate lists joined by the status key, so a status added to one
    // needs its entry in the other. The counts add up to 12 + 4 + 9 = 25.
    mid->addWidget(
        new RaradeCaseStatusDonut({ { QStringLiteral("open"), 12 }, { QStringLiteral("on_hold"), 4 },
                                      { QStringLiteral("closed"), 9 } },
            { { QStringLiteral("open"), strings(QStringLiteral("open")) },
                { QStringLiteral("on_hold"), strings(QStringLiteral("on_hold")) },
                { QStringLiteral("closed"), strings(QStringLiteral("closed")) } },
            strings(QStringLiteral("cases")), page),
        1);
    // The two cards are opposites: the first is important and unread and has a second line, the
    // other is plain and read and has none.
    auto *notices = new QVBoxLayout;
    notices->addWidget(new RaradeNoticeCard(
        t("تأجيل الجلسة", "Hearing postponed"),
        t("محكمة مسقط · الأحد ١٠ صباحًا", "Muscat court · Sunday 10:00"), QStringLiteral("notifications"),
        true, false, [] {}, page));
    notices->addWidget(new RaradeNoticeCard(
        t("تم رفع المستند", "Document uploaded"), QString(), QStringLiteral("documents"), false, true, [] {},
        page));
    mid->addLayout(notices, 2);
    layout->addLayout(mid);

    layout->addWidget(new WorkStatusStrip(
        t("جلسة نفقة", "Alimony hearing"), t("محكمة صحار", "Sohar court"), t("متأخرة", "Late"),
        QColor::fromRgba(0xFFBA202B), filledIcon("gavel"), [] {}, nullptr, page));
    // The strip above takes a callback and no extra widget. This one takes no callback and carries
    // its own button.
    auto *open = new QPushButton(t("فتح", "Open"));
    setButtonVariant(open, "text");
    layout->addWidget(new WorkStatusStrip(t("مهمة صياغة", "Drafting task"), QString(), t("منجزة", "Done"),
        QColor::fromRgba(0xFF187849), filledIcon("task_alt"), {}, open, page));

    // Seven days in a row, 8 to 14 March 2026, which is a Sunday to a Saturday. The list of
    // numbers passed below has one entry for each day, so the two must stay equally long.
    std::vector<QDate> days;
    for (int i = 0; i < 7; ++i) {
        days.push_back(QDate(2026, 3, 8).addDays(i));
    }
    layout->addWidget(new WorkdayCards(
        days, { 3, 1, 0, 2, 5, 0, 0 }, arabic, 1, [](int) {}, page));

    auto *chips = new QHBoxLayout;
    using namespace shortcut_filter;
    // The key is used twice: it selects the artwork, and "late" is the one key whose filter is
    // passed true.
    for (const auto &[key, ar, en] :
        std::initializer_list<std::tuple<const char *, const char *, const char *>> {
            { "pending", "قيد الانتظار", "Pending" }, { "late", "متأخرة", "Late" },
            { "done", "منجزة", "Done" }, { "today", "اليوم", "Today" } }) {
        const QString k = QString::fromLatin1(key);
        chips->addWidget(shortcutFilter(
            t(ar, en), [](bool) {}, k == u"late", { .artwork = workFilterArtwork(k) }, page));
    }
    chips->addWidget(
        shortcutFilter(t("مكتبة", "Library"), {}, false, { .artwork = QStringLiteral("books") }, page));
    chips->addStretch();
    layout->addLayout(chips);
    layout->addStretch();
    return page;
}

} // namespace

// Lays out one grid row per palette and, within it, the pages of each language. It returns 0 or 1
// for a saved or failed picture, and otherwise the result of the event loop.
int main(int argc, char **argv)
{
    // The application object has to exist before fonts, style or widgets are touched. Font and
    // style come before the pages, so that the pages are measured with them.
    QApplication app(argc, argv);
    installApplicationFont();
    installReadingDirectionStyle();
    const QStringList args = app.arguments();
    QString shot;
    // If --screenshot is the last argument there is no file name after it; shot stays empty and
    // the gallery opens as an ordinary window.
    const auto at = args.indexOf(QStringLiteral("--screenshot"));
    if (at >= 0 && at + 1 < args.size()) {
        shot = args[at + 1];
    }
    // True stands for Arabic in the first list and for olive in the second. Their order is the
    // order on screen: Arabic before English, red above olive. Where both options of a pair are
    // given, the one tested first wins.
    QList<bool> languages { true, false }, palettes { false, true };
    if (args.contains(QStringLiteral("--arabic"))) {
        languages = { true };
    } else if (args.contains(QStringLiteral("--english"))) {
        languages = { false };
    }
    if (args.contains(QStringLiteral("--olive"))) {
        palettes = { true };
    } else if (args.contains(QStringLiteral("--red"))) {
        palettes = { false };
    }
    // --first or --second shows one of the two columns of pieces.
    const bool onlyFirst = args.contains(QStringLiteral("--first"));
    const bool onlySecond = args.contains(QStringLiteral("--second"));
    // The window is declared after the application, so it and its pages are destroyed first, while
    // the application still exists.
    QWidget window;
    auto *grid = new QGridLayout(&window);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    int r = 0;
    for (const bool olive : palettes) {
        // The count runs on over the languages. With no options Arabic takes grid columns 0 and 1
        // and English 2 and 3, so the window is 4000 wide.
        int c = 0;
        for (const bool arabic : languages) {
            QWidget *page = onlySecond ? nullptr : column(arabic, olive);
            QWidget *second = onlyFirst ? nullptr : secondColumn(arabic, olive);
            // The second column continues at the end side of the first.
            for (QWidget *w : arabic ? QList { second, page } : QList { page, second }) {
                // A half that was not asked for is null and does not advance the count, so it
                // leaves no gap in the grid.
                if (w) {
                    w->setFixedWidth(1000);
                    grid->addWidget(w, r, c++);
                }
            }
        }
        ++r;
    }
    // adjustSize() would cap the window at two thirds of the screen; the picture holds all of it.
    window.resize(window.sizeHint());
    window.show();
    if (!shot.isEmpty()) {
        // Pending layout and paint events are handled first, so that the picture shows the
        // finished layout.
        app.processEvents();
        // save() returns false when the file cannot be written or its suffix names no known image
        // format. The exit code then tells a calling script.
        return window.grab().save(shot) ? 0 : 1;
    }
    return app.exec();
}
