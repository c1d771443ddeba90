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
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade::case_documents {

namespace {

QString textOf(const Json &record, const char *key)
{
    return json::text(record, key).value_or(QString());
}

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

bool printable(const Json &document)
{
    const QString media = textOf(document, "media_type");
    return media == QLatin1String("application/pdf") || media == QLatin1String("image/jpeg")
        || media == QLatin1String("image/png");
}

QWidget *card(CasePage &page, const Json &document, const QSet<QString> &duplicates, QWidget *parent)
{
    CasePageController &state = page.controller();
    const Strings &s = state.s();
    const DesktopPalette palette = Theme::of(parent).paletteOrDefault();
    const QColor error = Theme::of(parent).scheme.error;
    const QString id = json::text(document, "id").value_or(forms::textForm(json::find(document, "id")));
    const QString badge = fileBadge(document, s);
    const bool writable = state.canWrite("documents.write");
    const bool attachment = textOf(document, "source") == QLatin1String("attachment");
    const bool sharedReadOnly = json::boolean(document, "shared_read_only") == true;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->addWidget(new GlyphIcon(outlinedIcon("description"), 26, palette.ink(), content), 0, Qt::AlignTop);
    auto *title = plainLabel(forms::recordTitle(document), content);
    title->setObjectName(QStringLiteral("document-title"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(17);
    titleFont.setWeight(QFont::Black);
    title->setFont(titleFont);
    top->addWidget(title, 1);
    column->addLayout(top);
    QStringList facts { badge,
        s(QStringLiteral("version")) + QLatin1Char(' ')
            + (json::contains(document, "version") && !json::find(document, "version")->is_null()
                    ? forms::textForm(json::find(document, "version"))
                    : QStringLiteral("—")) };
    const QString type = textOf(document, "document_type").trimmed();
    if (!type.isEmpty()) {
        facts << type;
    }
    auto *line = plainLabel(writtenNumbers(facts.join(QStringLiteral(" · ")), s.isArabic()), content);
    line->setObjectName(QStringLiteral("document-facts"));
    column->addWidget(line);
    if (duplicates.contains(nameKey(document))) {
        auto *duplicate = plainLabel(state.bilingual("اسم مكرر", "Duplicate name"), content);
        duplicate->setObjectName(QStringLiteral("document-duplicate"));
        tint(duplicate, error);
        column->addWidget(duplicate);
    }

    auto *actions = new QHBoxLayout;
    actions->setSpacing(4);
    auto *open = new QPushButton(
        glyphIcon(filledIcon("folder_open"), 18, palette.ink()), state.bilingual("فتح", "Open"), content);
    open->setObjectName(QStringLiteral("document-open"));
    QObject::connect(open, &QPushButton::clicked, &page,
        [&page, document] { page.run(page.controller().previewDocument(document)); });
    actions->addWidget(open);

    Json menuDocument = document;
    menuDocument["case_id"] = json::toStd(state.caseId());
    QWidget *menu = nullptr;
    if (page.options().pieces) {
        const Json args { { "document", menuDocument }, { "writable", writable } };
        menu = page.options().pieces(QStringLiteral("DocumentActionsButton"), args, content);
    }
    if (menu) {
        menu->setObjectName(QStringLiteral("document-actions"));
        // A change the menu made reads the case again.
        if (menu->metaObject()->indexOfSignal("changed()") >= 0) {
            QObject::connect(menu, SIGNAL(changed()), &page, SLOT(reloadCase()));
        }
        const bool signable = writable && !sharedReadOnly && !attachment
            && (badge == QLatin1String("PDF") || badge == QLatin1String("DOCX"));
        if (signable) {
            auto *sign = iconButton("draw", state.bilingual("التوقيع الإلكتروني", "Electronic signature"),
                "document-sign", content);
            QObject::connect(sign, &QToolButton::clicked, menu, [menu] {
                QMetaObject::invokeMethod(menu, "action", Q_ARG(QString, QStringLiteral("sign")));
            });
            actions->addWidget(sign);
        }
        actions->addWidget(menu);
    }
    if (printable(document)) {
        auto *print = iconButton("print", s(QStringLiteral("smartPrintPacket")), "document-print", content);
        QObject::connect(print, &QToolButton::clicked, &page,
            [&page, document] { page.run(page.controller().printPacket(document)); });
        actions->addWidget(print);
    }
    CasePlace place(content, [actions](QWidget *control) { actions->addWidget(control); });
    page.fillRow(page.options().seams.documentCard, document, place);
    actions->addStretch(1);
    column->addLayout(actions);

    auto *box = new ReferenceCard(content, false, false, {}, QMargins(14, 14, 14, 14), parent);
    box->setObjectName(QStringLiteral("document-card-") + id);
    return box;
}

} // namespace

QString nameKey(const Json &document)
{
    return forms::recordTitle(document).trimmed().toLower();
}

QString fileBadge(const Json &document, const Strings &strings)
{
    // Blanks around a name are no part of its extension.
    const QString title = forms::recordTitle(document).trimmed();
    const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && title.size() - dot - 1 <= 7) {
        return title.mid(dot + 1).toUpper();
    }
    const QString media = textOf(document, "media_type");
    if (media == QLatin1String("application/pdf")) {
        return QStringLiteral("PDF");
    }
    if (media == QLatin1String("application/vnd.openxmlformats-officedocument.wordprocessingml.document")) {
        return QStringLiteral("DOCX");
    }
    if (media == QLatin1String("application/msword")) {
        return QStringLiteral("DOC");
    }
    return inlineText(strings.isArabic(), "ملف", "File");
}

QString fileGroup(const Json &document, const Strings &strings)
{
    const QString badge = fileBadge(document, strings);
    if (badge == QLatin1String("DOCX") || badge == QLatin1String("DOC")) {
        return QStringLiteral("Word");
    }
    return badge;
}

QSet<QString> duplicateNames(const std::vector<Json> &documents)
{
    QSet<QString> seen;
    QSet<QString> twice;
    for (const Json &document : documents) {
        const QString name = nameKey(document);
        if (name.isEmpty()) {
            continue;
        }
        if (seen.contains(name)) {
            twice.insert(name);
        }
        seen.insert(name);
    }
    return twice;
}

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
    search->setPlaceholderText(state.bilingual("بحث بنوع المستند", "Search document type"));
    search->setAccessibleName(search->placeholderText());
    search->show();
    searchRow->addWidget(search, 1);
    auto *find = iconButton("search", search->placeholderText(), "document-type-search-button", content);
    QObject::connect(find, &QToolButton::clicked, &page, [&page] { page.controller().reload(); });
    searchRow->addWidget(find);
    column->addLayout(searchRow);

    const std::vector<Json> &documents = state.documents();
    qint64 word = 0;
    qint64 pdf = 0;
    for (const Json &document : documents) {
        const QString group = fileGroup(document, s);
        word += group == QLatin1String("Word");
        pdf += group == QLatin1String("PDF");
    }
    auto *chips = new WrappingRow(8, content);
    const struct {
        const char *kind;
        QString label;
        qint64 count;
    } kinds[] = { { "All", state.bilingual("الكل", "All"), state.documentsTotal() },
        { "Word", QStringLiteral("Word"), word }, { "PDF", QStringLiteral("PDF"), pdf } };
    for (const auto &kind : kinds) {
        const QString key = QString::fromLatin1(kind.kind);
        auto *chip = new ReferenceChoice(kind.label + QStringLiteral(" · ") + QString::number(kind.count),
            outlinedIcon(key == QLatin1String("All") ? "folder_open" : "description"),
            state.fileKindFilter() == key, [&page, key](bool) { page.controller().chooseFileKind(key); });
        chip->setObjectName(QStringLiteral("document-kind-") + key);
        chip->setAccessibleName(kind.label + QStringLiteral(" · ") + QString::number(kind.count));
        chips->add(chip);
    }
    column->addWidget(chips);

    const QSet<QString> duplicates = duplicateNames(documents);
    if (!duplicates.isEmpty()) {
        auto *warning = plainLabel(state.bilingual("تنبيه قبل الطباعة · أسماء متكررة في الملفات المعروضة",
                                       "Check duplicate file names before printing"),
            content);
        warning->setObjectName(QStringLiteral("document-duplicates-warning"));
        QFont bold = warning->font();
        bold.setBold(true);
        warning->setFont(bold);
        tint(warning, Theme::of(parent).scheme.error);
        column->addWidget(warning);
    }

    auto *cards = new CaseTiles(2, 230, content);
    cards->setObjectName(QStringLiteral("document-cards"));
    for (const Json &document : documents) {
        if (state.fileKindFilter() != QLatin1String("All")
            && fileGroup(document, s) != state.fileKindFilter()) {
            continue;
        }
        cards->add(card(page, document, duplicates, cards));
    }
    column->addWidget(cards);
    if (static_cast<qint64>(documents.size()) < state.documentsTotal()) {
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
