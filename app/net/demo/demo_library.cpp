/*
 * Answers the library reads of the demo office from a fixed shelf held in memory, with placeholder
 * text composed on demand. A catalogue read passes a list of entries through libraryAnswer, which
 * filters and pages it but draws the summary from the unfiltered list. Reads of text and of single
 * units look the id up on the shelf by a linear scan and compose their Arabic text from the title
 * and a page or article number. An id that is not on the shelf still gets an answer, built from
 * the id itself. The shelf is the only shared state; it is built on first use and is const from
 * then on.
 */
#include "app/net/demo/demo_library.h"

#include "app/net/demo/demo_office_transport.h"

#include <nlohmann/json.hpp>

#include <QCryptographicHash>
#include <QRegularExpression>

#include <algorithm>

namespace rarade::demo {

namespace {

// Counted in UTF-16 units of the QString, as are the offset and the "total" in libraryText. A
// reader that adds the length of each piece to its offset must count in the same units, not in
// UTF-8 bytes.
constexpr qint64 textWindow = 12'000;
// The pages of the original every entry of the demo opens.
constexpr int sourcePages = 24;

// Builds one catalogue record. The fixed values (country, status, text flag, source address) hold
// for a plain entry, and further adds keys or replaces these.
Json entry(const char *id, const char *title, const char *kind, const char *authority, const char *excerpt,
    Json further = Json::object())
{
    Json record = Json::object();
    record["id"] = id;
    record["title"] = title;
    record["kind"] = kind;
    record["publishing_authority"] = authority;
    record["country"] = "OM";
    record["status"] = "REVIEWED";
    record["text_available"] = true;
    record["excerpt"] = excerpt;
    record["source_url"] = "https://qanoon.om/";
    // Runs after the defaults so that the extras win: the comparative book passes a country of
    // "EG", which replaces the "OM" set above. Extras merged first would be overwritten.
    for (auto &[key, value] : further.items()) {
        record[key] = value;
    }
    return record;
}

} // namespace

// Each entry must meet all the filters given and the search words; the survivors are then cut to
// one page. Entries keep their order throughout, so paging is stable between calls with the same
// query.
Json libraryAnswer(const Json &entries, const QUrl &url)
{
    const RequestQuery query(url);
    const struct {
        const char *parameter;
        const char *key;
    } filters[] = {
        { "kind", "kind" },
        { "authority", "publishing_authority" },
        { "country", "country" },
    };
    Json kept = Json::array();
    for (const Json &record : entries) {
        bool keep = true;
        for (const auto &filter : filters) {
            // A parameter that is absent or empty does not filter, so "kind=" answers the same as
            // no kind at all. Otherwise the whole value must match exactly; the publisher is read
            // from "publishing_authority" although the query calls it "authority".
            const std::optional<QString> wanted = query.value(QString::fromLatin1(filter.parameter));
            if (wanted && !wanted->isEmpty() && json::text(record, filter.key) != wanted) {
                keep = false;
            }
        }
        // The words are one phrase, not a list: after trimming, the text must occur as it stands,
        // letter case included, in the title or in the excerpt. Two words that stand apart in a
        // title do not match.
        const QString words = query.value(QStringLiteral("q")).value_or(QString()).trimmed();
        if (!words.isEmpty() && !json::textOr(record, "title").contains(words)
            && !json::textOr(record, "excerpt").contains(words)) {
            keep = false;
        }
        if (keep) {
            kept.push_back(record);
        }
    }
    // A missing or unreadable offset converts to 0, and a negative one is raised to 0. An offset
    // past the last kept entry is no error: the loop below does not run and "items" stays an empty
    // array.
    const qint64 offset
        = std::max<qint64>(0, query.value(QStringLiteral("offset")).value_or(QString()).toLongLong());
    // Only an absent limit means 20. A limit that is present but unreadable, zero or negative
    // becomes 1, so a page has room for at least one entry.
    const qint64 limit = std::max<qint64>(
        1, query.value(QStringLiteral("limit")).value_or(QStringLiteral("20")).toLongLong());
    Json items = Json::array();
    // With 13 entries kept, an offset of 10 and a limit of 5, this copies entries 10, 11 and 12
    // and stops at the end of the list.
    for (qint64 i = offset; i < qint64(kept.size()) && i < offset + limit; ++i) {
        items.push_back(kept.at(size_t(i)));
    }

    // From here on the counts run over entries, not kept, so the choices offered by publisher and
    // kind do not shrink as a filter narrows the list. With kind=judgment on the demo shelf,
    // "total" is 2 while the summary's total stays 13.
    Json authorities = Json::array();
    Json byKind = Json::object();
    Json byPublisher = Json::object();
    qint64 withText = 0;
    for (const Json &record : entries) {
        // The publisher and, below, the kind are read with at() and get, which throw when the key
        // is missing or is not a string. Any list passed in must carry both on each record.
        const std::string authority = record.at("publishing_authority").get<std::string>();
        // byPublisher doubles as the record of publishers already seen, so "authorities" holds
        // each name once, in the order of first appearance.
        if (!byPublisher.contains(authority)) {
            authorities.push_back(authority);
            byPublisher[authority] = 0;
        }
        byPublisher[authority] = byPublisher.at(authority).get<qint64>() + 1;
        const std::string kind = record.at("kind").get<std::string>();
        // A kind seen for the first time counts from 0; indexing before the check would insert a
        // null that get cannot read as a number.
        byKind[kind] = (byKind.contains(kind) ? byKind.at(kind).get<qint64>() : 0) + 1;
        withText += json::boolean(record, "text_available") == true ? 1 : 0;
    }
    Json summary = Json::object();
    summary["total"] = static_cast<qint64>(entries.size());
    summary["text_available"] = withText;
    summary["by_kind"] = std::move(byKind);
    summary["by_publisher"] = std::move(byPublisher);

    Json body = Json::object();
    body["items"] = std::move(items);
    body["total"] = static_cast<qint64>(kept.size());
    body["authorities"] = std::move(authorities);
    body["summary"] = std::move(summary);
    // The full list in its given order, neither filtered nor paged and not sorted by date. A query
    // that keeps nothing still gets it.
    body["recent"] = entries;
    return body;
}

// The lambda runs once, on the first call, and the language makes that initialisation safe across
// threads. Callers get a reference that stays valid until the program ends, and the order written
// here is the order the catalogue shows.
const Json &officeLibrary()
{
    static const Json entries = [] {
        const char *justice = "وزارة العدل والشؤون القانونية";
        const char *labour = "وزارة العمل";
        const char *court = "المجلس الأعلى للقضاء";
        Json book = Json::object();
        book["author"] = "د. سالم بن راشد الهنائي";
        book["edition"] = "الطبعة الثانية";
        book["language"] = "العربية";
        book["pages_total"] = 412;
        // A copy of the shared book fields, so that the match scope and page number added next
        // belong to the labour-law book alone.
        Json passage = book;
        passage["match_scope"] = "source_passage";
        passage["page_number"] = 12;
        // Copied from book rather than from passage, so it has no match scope or page number. It
        // replaces the author and edition, keeps the language and page count, and adds a country
        // that overrides the default in entry.
        Json comparative = book;
        comparative["author"] = "د. عبد الرزاق السنهوري";
        comparative["country"] = "EG";
        comparative["edition"] = "طبعة مزيدة";
        return Json::array({
            entry("om-law-labour-2023", "قانون العمل الصادر بالمرسوم السلطاني رقم 53/2023", "law", justice,
                "يهدف هذا القانون إلى تنظيم علاقات العمل بين أصحاب العمل والعمال في القطاع الخاص."),
            entry("om-law-penal-2018", "قانون الجزاء الصادر بالمرسوم السلطاني رقم 7/2018", "law", justice,
                "لا جريمة ولا عقوبة إلا بناء على قانون، ولا عقاب إلا على الأفعال اللاحقة لنفاذه."),
            entry("om-law-civil-2013", "قانون المعاملات المدنية الصادر بالمرسوم السلطاني رقم 29/2013", "law",
                justice, "العقد ارتباط الإيجاب بالقبول على وجه يثبت أثره في المعقود عليه."),
            entry("om-law-companies-2019", "قانون الشركات التجارية الصادر بالمرسوم السلطاني رقم 18/2019",
                "law", "وزارة التجارة والصناعة وترويج الاستثمار",
                "تسري أحكام هذا القانون على الشركات التجارية في سلطنة عُمان."),
            entry("om-rd-2023-53", "مرسوم سلطاني رقم 53/2023 بإصدار قانون العمل", "royal_decree", justice,
                "يعمل بأحكام القانون المرفق، ويلغى كل ما يخالفه أو يتعارض مع أحكامه."),
            entry("om-rd-1997-32", "مرسوم سلطاني رقم 32/97 بإصدار قانون الأحوال الشخصية", "royal_decree",
                justice, "يعمل بأحكام قانون الأحوال الشخصية المرافق لهذا المرسوم."),
            entry("om-md-labour-2024-235", "قرار وزاري رقم 235/2024 بإصدار لائحة تنظيم العمل",
                "ministerial_decision", labour,
                "تحدد هذه اللائحة ساعات العمل والإجازات وضوابط العمل الإضافي."),
            entry("om-md-health-2023-41", "قرار وزاري رقم 41/2023 بشأن تنظيم مزاولة المهن الصحية",
                "ministerial_decision", "وزارة الصحة",
                "يحظر مزاولة أي من المهن الصحية دون ترخيص من الوزارة."),
            entry("om-sc-2022-118", "حكم المحكمة العليا في الطعن رقم 118/2022 — الدائرة المدنية", "judgment",
                court, "التعويض عن الضرر يشمل ما لحق المضرور من خسارة وما فاته من كسب.",
                Json { { "match_scope", "complete_judgment" } }),
            entry("om-sc-2021-77", "حكم المحكمة العليا في الطعن رقم 77/2021 — الدائرة العمالية", "judgment",
                court, "إنهاء عقد العمل دون سبب مشروع يرتب للعامل حق التعويض."),
            entry("om-gazette-1500", "الجريدة الرسمية — العدد 1500", "gazette", justice,
                "يتضمن هذا العدد مراسيم سلطانية وقرارات وزارية وإعلانات رسمية."),
            entry("om-book-labour", "الوسيط في شرح قانون العمل العُماني", "book", "مراجع قانونية",
                "الفصل الثالث: إنهاء عقد العمل ومكافأة نهاية الخدمة.", passage),
            entry("eg-book-civil", "الوسيط في شرح القانون المدني", "reference", "مراجع مقارنة",
                "مصادر الالتزام: العقد والإرادة المنفردة والعمل غير المشروع.", comparative),
        });
    }();
    return entries;
}

// Composes the whole text afresh on each call and cuts one window from it. The text depends on the
// id alone, so windows fetched by separate calls fit together.
Json libraryText(const QString &id, const QUrl &url)
{
    // The id stands in as the title when no entry matches, so an unknown id is answered as "ready"
    // too.
    QString title = id;
    for (const Json &record : officeLibrary()) {
        if (json::text(record, "id") == id) {
            title = json::textOr(record, "title");
        }
    }
    QString whole = title + QStringLiteral("\n\n");
    // Forty short articles stay well below the window of 12,000, so for a title of the shelf the
    // first read at offset 0 already returns everything.
    for (int article = 1; article <= 40; ++article) {
        whole += QStringLiteral("المادة ") + QString::number(article)
            + QStringLiteral("\nنص تجريبي لهذه المادة في المكتب التجريبي، يبيّن طريقة قراءة النص المستخرج من "
                             "الأصل؛ راجع الأصل الرسمي قبل الاستناد إليه.\n\n");
    }
    const RequestQuery query(url);
    // An offset beyond the end is pulled back to the length, which gives an empty text with the
    // true "total"; a negative or unreadable one reads from the start.
    const qint64 offset = std::clamp<qint64>(
        query.value(QStringLiteral("offset")).value_or(QString()).toLongLong(), 0, whole.size());
    Json body = Json::object();
    body["text"] = json::toStd(whole.mid(offset, textWindow));
    body["total"] = static_cast<qint64>(whole.size());
    body["status"] = "ready";
    return body;
}

// The id is first split into a source and a page, then the source decides the shape of the answer.
// "om-book-labour.p7" gives page 7 of "om-book-labour"; the bare id with page=30 in the query is
// held to page 24 and answered under the id "om-book-labour.p24".
Json libraryUnit(const QString &id, const QUrl &url)
{
    // The first digit may not be 0 and there are at most six, so the number fits an int. An id
    // ending in ".p0" does not match and is taken whole as the source.
    static const QRegularExpression pageSuffix(QStringLiteral("^(.+)\\.p([1-9][0-9]{0,5})$"));
    const QRegularExpressionMatch named = pageSuffix.match(id);
    const QString source = named.hasMatch() ? named.captured(1) : id;
    // Stays an empty object for an unknown source. The kind is then not a judgment, and the title
    // and publisher below fall back to the source id and a fixed text.
    Json found = Json::object();
    for (const Json &record : officeLibrary()) {
        if (json::text(record, "id") == source) {
            found = record;
        }
    }
    const bool judgment = json::text(found, "kind") == QLatin1String("judgment");
    // A page in the id takes precedence over the one in the query. A missing or unreadable query
    // page converts to 0, which the clamp below turns into page 1.
    int page = named.hasMatch() ? named.captured(2).toInt()
                                : RequestQuery(url).value(QStringLiteral("page")).value_or(QString()).toInt();
    page = std::clamp(page, 1, sourcePages);
    const QString title = json::textOr(found, "title", source);

    Json item = Json::object();
    // A judgment, or an id that already names a page, keeps the id it was asked by. A bare id of
    // another kind gains the suffix of the clamped page, so that the unit returned can be asked
    // for again directly.
    item["id"] = json::toStd(
        named.hasMatch() || judgment ? id : source + QStringLiteral(".p") + QString::number(page));
    item["title"] = json::toStd(title);
    item["reference_title"] = json::toStd(title);
    item["publishing_authority"]
        = json::toStd(json::textOr(found, "publishing_authority", QStringLiteral("مراجع قانونية")));
    item["source_entry_id"] = json::toStd(source);
    // The hash of the source id's UTF-8 bytes, not of a file's content. It is the same for all
    // pages of one source and differs between sources.
    item["file_sha256"]
        = QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha256).toHex().toStdString();
    Json body = Json::object();
    QString text;
    if (judgment) {
        // A judgment has a fixed span and comes as one text, so the requested page has no
        // influence here and no neighbouring pages are given.
        item["start_page"] = 3;
        item["end_page"] = 5;
        text = title
            + QStringLiteral("\n\nبعد الاطلاع على الأوراق وسماع المرافعة والمداولة قانوناً:\n\n"
                             "ومن حيث إن الطعن استوفى أوضاعه الشكلية فهو مقبول شكلاً.\n\n"
                             "ومن حيث إن التعويض عن الضرر يشمل ما لحق المضرور من خسارة وما فاته من كسب، "
                             "متى كان ذلك نتيجة طبيعية للفعل الضار.\n\n"
                             "فلهذه الأسباب حكمت المحكمة بقبول الطعن شكلاً ورفضه موضوعاً.");
        body["page_number"] = 3;
        body["display"] = "complete_judgment";
        body["complete"] = true;
    } else {
        item["start_page"] = page;
        text = QStringLiteral("الصفحة ") + QString::number(page) + QStringLiteral(" من ") + title
            + QStringLiteral("\n\nنص تجريبي لهذه الصفحة في المكتب التجريبي، يبيّن قراءة المرجع صفحة "
                             "بعد صفحة؛ راجع الأصل قبل الاستناد إليه.\n\n"
                             "ينتهي عقد العمل بانتهاء مدته أو بإنجاز العمل المتفق عليه، وللعامل مكافأة "
                             "نهاية الخدمة وفق أحكام القانون.");
        body["page_number"] = page;
        body["display"] = "source_text_pages";
        // Both keys are present on each page, with null where there is no neighbour: page 1 has a
        // null previous page and 2 as next, page 24 has 23 as previous and a null next.
        body["previous_page"] = page > 1 ? Json(page - 1) : Json();
        body["next_page"] = page < sourcePages ? Json(page + 1) : Json();
        body["complete"] = false;
    }
    body["item"] = std::move(item);
    body["text"] = json::toStd(text);
    return body;
}

// Parsed anew from the literal on each call, so the caller owns its copy. The times are fixed text
// and do not follow the clock. The sources come in three shapes a reader must handle: health with
// a success only, health with a success and an error, and no health at all.
Json officialUpdates()
{
    return json::parse(R"({
  "sources": [
    {"name": "الجريدة الرسمية — وزارة العدل والشؤون القانونية", "url": "https://qanoon.om",
     "health": {"last_success": "2026-12-28T05:45:00Z"}},
    {"name": "مجلس الوزراء — القرارات", "url": "https://www.cm.gov.om",
     "health": {"last_success": "2026-12-27T21:30:00Z", "error": "انتهت مهلة الاتصال بالمصدر"}},
    {"name": "هيئة الخدمات المالية", "url": "https://www.fsa.gov.om"}
  ],
  "items": [
    {"title": "مرسوم سلطاني رقم 12/2026 بإصدار قانون الإجراءات المدنية والتجارية",
     "url": "https://qanoon.om/p/2026/rd2026012/", "discovered_at": "2026-12-28T05:40:00Z",
     "previous_sha256": null},
    {"title": "قرار وزاري رقم 88/2026 بتعديل اللائحة التنفيذية لقانون العمل",
     "url": "https://qanoon.om/p/2026/mol088/", "discovered_at": "2026-12-27T10:15:00Z",
     "previous_sha256": "4be1c0a9f3d27e56b8a04f1c9d2e7a3b6c5f8e1d0a9b8c7d6e5f4a3b2c1d0e9f"}
  ]
})");
}

} // namespace rarade::demo
