/*
 * Answers reads of the private library and the source directory with JSON built afresh on each
 * call, so no state passes from one request to the next. privateLibraryAnswer matches the two
 * fixed paths first, then recognises book pages and reference text by the number of path segments.
 * Lists are assembled from small builders, while text and pages are cut to a window chosen by the
 * query. File paths yield no JSON here: privateLibraryFile only recognises them, and the caller
 * has to supply the bytes.
 */
#include "app/net/demo/demo_private_library.h"

#include "app/net/demo/demo_office_transport.h"

#include <nlohmann/json.hpp>

#include <QStringList>

#include <algorithm>

namespace rarade::demo {

namespace {

// Shared shape of a library entry; book() starts from it and adds to it. The text and pdf flags
// are independent: an entry may have text without a PDF, as the judgment does, or neither, as the
// research paper does.
Json reference(const char *id, const char *kind, const char *title, const char *identifier, const char *date,
    const char *authority, const char *notes, bool text, bool pdf)
{
    Json entry = Json::object();
    entry["id"] = id;
    entry["kind"] = kind;
    entry["title"] = title;
    entry["identifier"] = identifier;
    entry["source_date"] = date;
    entry["authority"] = authority;
    entry["notes"] = notes;
    entry["text_available"] = text;
    // Without a PDF the key is left out rather than set to null, so a reader has to test for its
    // presence.
    if (pdf) {
        entry["media_type"] = "application/pdf";
    }
    entry["source_url"] = "https://qanoon.om/p/2013/rd2013029/";
    return entry;
}

Json book()
{
    Json entry = reference("priv-book-1", "book", "الوجيز في شرح قانون المعاملات المدنية العماني",
        "الطبعة الثانية، 2021", "2021", "publisher", "شرح فقهي لأحكام العقد والمسؤولية التقصيرية.", true,
        true);
    entry["author"] = "د. سالم بن حمد الهنائي";
    // The figures agree with the status: 212 of the 240 pages have text, which leaves 28 without.
    Json analysis = Json::object();
    analysis["status"] = "PARTIAL_OCR_REQUIRED";
    analysis["text_pages"] = 212;
    analysis["pages"] = 240;
    analysis["keywords"] = Json::array({ "العقد", "الإيجاب والقبول", "التعويض", "المسؤولية التقصيرية" });
    // The explicit Json around the pairs makes an object of them, so the excerpts stay an array
    // even with a single element.
    analysis["excerpts"] = Json::array({ Json { { "page", 5 },
        { "text",
            "يتناول هذا الكتاب أحكام المعاملات المدنية في سلطنة عمان كما صدرت بالمرسوم السلطاني رقم "
            "29/2013." } } });
    analysis["headings"] = Json::array({ Json { { "title", "الباب الأول: مصادر الالتزام" }, { "page", 11 } },
        Json { { "title", "الفصل الأول: العقد" }, { "page", 14 } },
        Json { { "title", "الباب الثاني: آثار الالتزام" }, { "page", 97 } } });
    entry["book_analysis"] = std::move(analysis);
    return entry;
}

Json privateList()
{
    Json items = Json::array();
    items.push_back(reference("priv-ref-1", "law", "قانون المعاملات المدنية", "مرسوم سلطاني 29/2013",
        "2013-05-06", "official", "النص الكامل كما نُشر في الجريدة الرسمية.", true, true));
    items.push_back(reference("priv-ref-2", "judgment", "حكم المحكمة العليا في التعويض عن الضرر المعنوي",
        "الطعن 512/2023 — الدائرة المدنية", "2024-03-11", "official", "مبدأ: التعويض يشمل ما فات من كسب.",
        true, false));
    items.push_back(reference("priv-ref-3", "research", "Arbitration clauses in Omani commercial contracts",
        "Working paper 4/2022", "2022-09-01", "academic", "Review notes: compare with Royal Decree 47/97.",
        false, false));
    items.push_back(book());
    Json body = Json::object();
    body["items"] = std::move(items);
    body["version"] = 7;
    return body;
}

// One window of the reference's retained text: the demo's text, repeated to a believable length.
Json textWindow(const QUrl &url)
{
    const RequestQuery query(url);
    QString whole;
    // The text is rebuilt on each call with the same 400 numbered articles, so an offset returned
    // by one call points to the same place in the next.
    for (int article = 1; article <= 400; ++article) {
        whole += QStringLiteral("المادة (%1)\nتسري أحكام هذا القانون على المعاملات المدنية ما لم يرد نص خاص "
                                "بخلاف ذلك، ويُرجع فيما لم يرد فيه نص إلى قواعد الفقه الإسلامي.\n\n")
                     .arg(article);
    }
    // A missing or non-numeric offset parses to 0, the start of the text.
    qint64 offset = query.value(QStringLiteral("offset")).value_or(QString()).toLongLong();
    const QString search = query.value(QStringLiteral("q")).value_or(QString());
    // A search replaces the requested offset with the place of the first match, and a word that is
    // not found leads back to the start. Searching for "المادة (2)", for instance, opens the
    // window exactly where the second article begins.
    if (!search.isEmpty()) {
        const qsizetype found = whole.indexOf(search);
        offset = found < 0 ? 0 : found;
    }
    // The upper bound is the size itself, not the last character: an offset past the end becomes
    // the size and gives an empty text instead of an error.
    offset = std::clamp<qint64>(offset, 0, whole.size());
    Json body = Json::object();
    body["text"] = json::toStd(whole.mid(offset, 12000));
    // The offset actually used goes back, not the one asked for, so the caller learns where a
    // search landed. It counts in the same QString units as total_characters, and adding the
    // length of the received text gives the next window's offset.
    body["offset"] = offset;
    body["total_characters"] = whole.size();
    return body;
}

// Filters first and pages afterwards, so page numbers count within the matches and not within the
// book.
Json bookPages(const QUrl &url)
{
    const RequestQuery query(url);
    const QString search = query.value(QStringLiteral("q")).value_or(QString());
    // A missing page means 1, and zero, negative or non-numeric values are raised to 1, which
    // keeps the start index below from going negative.
    const int page = std::max(1, query.value(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt());
    // The last text is empty and stands for a page without text. Such pages appear in the plain
    // listing but drop out of a search, since an empty string contains no non-empty word.
    const QStringList texts {
        QStringLiteral("ينعقد العقد بمجرد ارتباط الإيجاب بالقبول مع مراعاة ما يقرره القانون من أوضاع معينة."),
        QStringLiteral("كل إضرار بالغير يلزم فاعله ولو غير مميز بالتعويض."),
        QStringLiteral("يقدر التعويض بقدر ما لحق المضرور من ضرر وما فاته من كسب."),
        QString(),
    };
    Json all = Json::array();
    // The texts repeat over 37 entries whose page numbers run from 14 to 14 + 36 * 6 = 230, inside
    // the 240 pages that book() states. A search for "التعويض" matches the second and third texts,
    // 9 entries each, so 18 matches fill one page of ten and one of eight.
    for (int i = 0; i < 37; ++i) {
        const QString text = texts.at(i % texts.size());
        if (!search.isEmpty() && !text.contains(search)) {
            continue;
        }
        all.push_back(Json { { "page", 14 + i * 6 }, { "text", json::toStd(text) } });
    }
    Json items = Json::array();
    // Unfiltered, page 4 covers indexes 30 to 36. Page 5 would start at 40, beyond the 37 entries,
    // and comes back empty with the total unchanged.
    for (int i = (page - 1) * 10; i < std::min<int>(int(all.size()), page * 10); ++i) {
        items.push_back(all.at(size_t(i)));
    }
    Json body = Json::object();
    body["items"] = std::move(items);
    body["total"] = all.size();
    return body;
}

// Unlike media_type in reference(), contact_url is present in each entry; a source without a
// contact page passes an empty string.
Json source(const char *id, const char *name, const char *url, const char *contact, const char *country,
    const char *authority, const char *category, const char *notes)
{
    Json entry = Json::object();
    entry["id"] = id;
    entry["name"] = name;
    entry["url"] = url;
    entry["contact_url"] = contact;
    entry["country"] = country;
    entry["authority"] = authority;
    entry["category"] = category;
    entry["notes"] = notes;
    return entry;
}

Json sourceDirectory()
{
    Json items = Json::array();
    items.push_back(source("src-om-1", "وزارة العدل والشؤون القانونية", "https://www.mjla.gov.om",
        "https://www.mjla.gov.om/contact", "OM", "official", "legislation",
        "Official gazette and Royal Decrees; linking allowed, content integration needs written approval."));
    items.push_back(source("src-om-2", "المجلس الأعلى للقضاء", "https://www.scj.gov.om", "", "OM", "official",
        "judgments", "مبادئ المحكمة العليا المنشورة؛ الربط مسموح دون نسخ المحتوى."));
    items.push_back(source("src-sa-1", "هيئة الخبراء بمجلس الوزراء", "https://laws.boe.gov.sa",
        "https://laws.boe.gov.sa/contact", "SA", "official", "legislation",
        "الأنظمة السعودية بنصوصها الرسمية."));
    items.push_back(source("src-qa-1", "الميزان — البوابة القانونية القطرية", "https://www.almeezan.qa", "",
        "QA", "official", "legislation", "Qatar's legal portal; reference links only."));
    items.push_back(source("src-gcc-1", "الأمانة العامة لمجلس التعاون", "https://www.gcc-sg.org",
        "https://www.gcc-sg.org/contact", "GCC", "official", "research",
        "الاتفاقيات والقوانين الاسترشادية الخليجية."));
    Json body = Json::object();
    body["items"] = std::move(items);
    body["version"] = 3;
    // The platform owner manages the directory; the demo refuses the save itself.
    body["can_manage"] = true;
    return body;
}

} // namespace

std::optional<Json> privateLibraryAnswer(const QString &path, const QUrl &url)
{
    if (path == u"/zeziv/source-directory") {
        return sourceDirectory();
    }
    if (path == u"/platform/private-library") {
        return privateList();
    }
    // The leading slash yields an empty first part, so the segment counts below are one higher
    // than the number of names in the path.
    const QStringList parts = path.split(u'/');
    // Six parts are "", platform, private-library, books, the id and pages. The id is not read, so
    // whichever book is named gets the same pages.
    if (parts.size() == 6 && path.startsWith(u"/platform/private-library/books/")
        && parts.at(5) == u"pages") {
        return bookPages(url);
    }
    // Four parts end at the reference's id, which is not read either. A path ending in "/file" has
    // five parts and falls through to none, leaving it to privateLibraryFile.
    if (parts.size() == 4 && path.startsWith(u"/platform/private-library/")) {
        return textWindow(url);
    }
    return std::nullopt;
}

bool privateLibraryFile(const QString &path)
{
    const QStringList parts = path.split(u'/');
    return parts.size() == 5 && path.startsWith(u"/platform/private-library/") && parts.at(4) == u"file";
}

} // namespace rarade::demo
