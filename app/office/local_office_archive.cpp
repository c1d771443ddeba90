/*
 * Copies an office's clients, execution files, cases and case documents from the server into a
 * folder tree on disk. run() takes a snapshot of the session, claims the office and user for
 * itself, then reads each list page by page and passes the records to write(), which stages the
 * bytes before it touches the target. A document whose local digest already matches is not fetched
 * again. Session checks surround the awaits, since the session can change while a run is
 * suspended. The switch for later runs is stored last, once the lists are read to their end.
 */
#include "app/office/local_office_archive.h"

#include "app/core/errors.h"
#include "app/native/digest.h"
#include "app/native/local_files.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/net/session/session_rules.h"
#include "app/net/session/token_vault.h"
#include "app/offline/sealed_box.h"
#include "app/ui/form_labels.h"

#include <nlohmann/json.hpp>

#include <QFile>

#include <set>
#include <zip.h>

namespace rarade {

namespace {

// The keys whose run is going, shared by every caller of the process.
std::set<QString> &running()
{
    static std::set<QString> keys;
    return keys;
}

// Held for one run: the key leaves the set however the run ends.
class RunningKey {
public:
    // The key must already be in the set: the constructor only takes over its removal. Making one
    // before the insert succeeded would release a key that another run holds.
    explicit RunningKey(QString key)
        : key_(std::move(key))
    {
    }
    RunningKey(const RunningKey &) = delete;
    RunningKey &operator=(const RunningKey &) = delete;
    ~RunningKey() { running().erase(key_); }

private:
    QString key_;
};

// A value's text as the names and ids are made from it: its text form, a missing value "null",
// and a list or object its JSON, so that two of them never share a file.
QString valueText(const Json *value)
{
    if (!value || value->is_null()) {
        return QStringLiteral("null");
    }
    if (value->is_structured()) {
        return QString::fromUtf8(json::compact(*value));
    }
    return forms::textForm(value);
}

// The member, or null when missing.
const Json &member(const Json &record, std::string_view key)
{
    // Static, because the reference handed out must outlive the call. When the member exists, the
    // reference points into the record, which has to live as long as it is used.
    static const Json missing;
    const Json *value = json::find(record, key);
    return value ? *value : missing;
}

QString fieldText(const Json &record, std::string_view key)
{
    return valueText(json::find(record, key));
}

// The session as a run found it; any change ends the run at its next check.
class Snapshot {
public:
    explicit Snapshot(AppSession &session)
        : session_(session)
        , server_(session.api().server())
        , office_(session.api().office())
        , token_(session.api().token())
        , user_(session.userId())
    {
    }

    void check() const
    {
        const ApiClient &api = session_.api();
        // The token is compared too, so a new token for the same user also ends the run.
        if (!local_office_archive::available(session_) || api.server() != server_ || api.office() != office_
            || api.token() != token_ || session_.userId() != user_) {
            throw StateError("Session changed");
        }
    }

private:
    AppSession &session_;
    QString server_;
    QString office_;
    std::optional<QString> token_;
    QString user_;
};

// A server list read 100 records a page until the running count reaches "total". A page without a
// numeric "total" is still handed over; the failure comes at the next call.
class Rows {
public:
    // The client and the snapshot are held by reference and must outlive the rows. The query is
    // the caller's filter, to which each request adds its page number and size.
    Rows(ApiClient &api, const Snapshot &snapshot, QString path, url::QueryItems query = {})
        : api_(api)
        , snapshot_(snapshot)
        , path_(std::move(path))
        , query_(std::move(query))
    {
    }

    // The next page's records, or none after the last.
    Task<std::optional<std::vector<Json>>> next()
    {
        if (incomplete_) {
            throw FormatError("Incomplete archive source");
        }
        if (done_) {
            co_return std::nullopt;
        }
        // Checked before the request, so nothing is asked in the name of a changed session, and
        // again after it, because the answer belongs to the session that asked.
        snapshot_.check();
        url::QueryItems query = query_;
        query.emplace_back(QStringLiteral("page"), QString::number(page_));
        query.emplace_back(QStringLiteral("page_size"), QStringLiteral("100"));
        ApiClient::GetOptions options;
        options.query = std::move(query);
        Json answer;
        try {
            auto got = co_await api_.get(path_, std::move(options));
            answer = std::move(got);
        } catch (const ApiFailure &) {
            // A sign-out during the read fails it "unauthorized"; the run tells it as what it is.
            snapshot_.check();
            throw;
        }
        snapshot_.check();
        std::vector<Json> records = api::records(answer);
        const Json *total = json::find(answer, "total");
        if (!total || !total->is_number()) {
            incomplete_ = true;
            co_return records;
        }
        const double expected = total->get<double>();
        // With a total of 250 the pages hold 100, 100 and 50 records and the count goes 100, 200,
        // 250; the third call sets done_ and the fourth returns none without a request. An empty
        // page below the total ends the run, since more empty pages would never raise the count. A
        // total of 0 gives one empty page and is done.
        count_ += qint64(records.size());
        if (records.empty() && double(count_) < expected) {
            throw FormatError("Incomplete archive source");
        }
        done_ = double(count_) >= expected;
        ++page_;
        co_return records;
    }

private:
    ApiClient &api_;
    const Snapshot &snapshot_;
    QString path_;
    url::QueryItems query_;
    qint64 page_ = 1;
    qint64 count_ = 0;
    bool done_ = false;
    bool incomplete_ = false;
};

QString joined(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

// Makes the folder when nothing is there, then looks a second time: only a path that now is a
// folder is handed back. A file already lying under that name is left as it is and ends the run.
QString folderIn(native::LocalFiles &files, const QString &parent, const QString &name)
{
    const QString path = joined(parent, name);
    if (files.kind(path) == native::PathKind::None) {
        files.makeFolder(path);
    }
    if (files.kind(path) != native::PathKind::Folder) {
        throw StateError("Unsafe archive directory");
    }
    return path;
}

// A clean-up step after the stage was used; a step that fails once is tried again, so that one
// passing fault leaves no stage behind.
template<class Step> void tidy(Step step)
{
    try {
        step();
    } catch (const FileSystemError &) {
        step();
    }
}

// Replaces one file through a stage: the bytes go in full to a uniquely named folder next to the
// target, and only then does replace() put them in its place. If writing them fails, the target
// has not been touched yet.
void write(native::LocalFiles &files, const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString target = joined(folder, name);
    const native::PathKind kind = files.kind(target);
    if (kind != native::PathKind::None && kind != native::PathKind::File) {
        throw StateError("Unsafe archive file");
    }
    const QString stage = files.makeUniqueFolder(folder, QStringLiteral(".writing-"));
    const QString data = joined(stage, QStringLiteral("data"));
    std::exception_ptr failure;
    try {
        files.writeDurably(data, bytes);
        files.replace(data, target);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        tidy([&] { files.remove(data); });
        tidy([&] { files.removeFolder(stage); });
    } catch (...) {
        // A failed clean-up is reported only when the write itself went well; otherwise the
        // write's own error is the one to pass on.
        if (!failure) {
            throw;
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// The SHA-256 of a file read in pieces, on a worker; none when it cannot be read.
Task<std::optional<QString>> fileDigest(QString path)
{
    return runOnWorker([path]() -> std::optional<QString> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        native::Sha256 hash;
        // Pieces of 1 << 20 bytes, 1,048,576, keep the memory the same for a file of whatever
        // size. A piece can come back shorter, which is why only n bytes are hashed.
        QByteArray piece(1 << 20, Qt::Uninitialized);
        for (;;) {
            const qint64 n = file.read(piece.data(), piece.size());
            if (n < 0) {
                return std::nullopt;
            }
            if (n == 0) {
                break;
            }
            hash.add(QByteArrayView(piece.constData(), n));
        }
        return QString::fromLatin1(hash.result().toHex());
    });
}

// Goes over the text once, character by character, so the ampersand of an inserted entity is not
// escaped again: the 3 characters A&B come out as A, one entity and B, 7 characters in all.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&#39;");
            break;
        case '/':
            out += QStringLiteral("&#47;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString sheetLine(const Json &client, const char *label, std::string_view key)
{
    const Json *value = json::find(client, key);
    // Unlike in valueText(), a missing or null member shows as a dash here, since the line is for
    // reading and not for a file name. Label and value are escaped together.
    const QString shown = value && !value->is_null() ? valueText(value) : QStringLiteral("—");
    return escaped(QString::fromUtf8(label) + QStringLiteral(" · ") + shown);
}

// Builds a ZIP in memory: the constructor opens an archive on an empty buffer, add() registers
// entries, and finish() has libzip write them and reads the buffer back. The order is add() as
// often as needed, then finish() once.
class ZipWriter {
public:
    ZipWriter()
    {
        zip_error_t error;
        zip_error_init(&error);
        source_ = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (source_) {
            archive_ = zip_open_from_source(source_, ZIP_TRUNCATE, &error);
        }
        zip_error_fini(&error);
        if (!archive_) {
            fail();
        }
        // zip_close() gives up the archive's hold on the source. The extra reference keeps the
        // buffer alive for finish() to read and is the one the destructor frees.
        zip_source_keep(source_);
    }
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;
    ~ZipWriter()
    {
        if (archive_) {
            zip_discard(archive_);
        }
        if (source_) {
            zip_source_free(source_);
        }
    }

    void add(const char *name, QByteArray bytes)
    {
        // libzip reads the entries at close; they are kept until then.
        entries_.push_back(std::move(bytes));
        // The vector may move its QByteArray objects when it grows, but their character data stays
        // where it is, so pointers given to libzip for earlier entries remain valid. The final 0
        // tells libzip not to free that data itself.
        const QByteArray &held = entries_.back();
        zip_source_t *entry = zip_source_buffer(archive_, held.constData(), zip_uint64_t(held.size()), 0);
        if (!entry) {
            fail();
        }
        const zip_int64_t index = zip_file_add(archive_, name, entry, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add() takes over the entry only when it succeeds; after a failure it is
            // still ours to free.
            zip_source_free(entry);
            fail();
        }
        if (zip_set_file_compression(archive_, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0) {
            fail();
        }
    }

    QByteArray finish()
    {
        // archive_ is null from here on, so the destructor does not discard an archive already
        // handed to zip_close(). Neither add() nor a second finish() may follow.
        if (zip_close(std::exchange(archive_, nullptr)) != 0) {
            fail();
        }
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_source_stat(source_, &stat) != 0 || zip_source_open(source_) != 0) {
            fail();
        }
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t read = zip_source_read(source_, bytes.data(), stat.size);
        zip_source_close(source_);
        if (read != zip_int64_t(stat.size)) {
            fail();
        }
        return bytes;
    }

private:
    [[noreturn]] static void fail() { throw FormatError("Could not write the client sheet"); }

    zip_source_t *source_ = nullptr;
    zip_t *archive_ = nullptr;
    std::vector<QByteArray> entries_;
};

} // namespace

QString LocalOfficeArchive::key(const AppSession &session)
{
    return QStringLiteral("office-local-archive/") + session.api().office() + QLatin1Char('/')
        + session.userId();
}

QString LocalOfficeArchive::id(const Json &value)
{
    // 24 hex digits are 96 bits of the digest, made only of 0-9 and a-f whatever the value
    // contains.
    return native::sha256Hex(valueText(&value).toUtf8()).left(24);
}

// The order matters: replace, trim, cut, then strip the end. The text "a/b: c." becomes "a_b_ c."
// and, with its final dot gone, "a_b_ c". Different values can give one name, so run() joins it
// with an id.
QString LocalOfficeArchive::name(const Json &value)
{
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    QString text = valueText(&value);
    for (QChar &c : text) {
        if (c.unicode() < 32 || forbidden.contains(c)) {
            c = QLatin1Char('_');
        }
    }
    text = text.trimmed();
    qsizetype units = 0;
    for (int points = 0; units < text.size() && points < 80; ++points) {
        // Counts code points, up to 80, and steps over both halves of a surrogate pair, so the cut
        // never splits one; 80 characters that need a pair take 160 units.
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    }
    text.truncate(units);
    // Done after the cut, because shortening can leave a dot or a space at the end, which Windows
    // does not keep in a file name. A text of dots alone ends up empty and gets the fallback name.
    while (!text.isEmpty() && (text.back() == QLatin1Char('.') || text.back().isSpace())) {
        text.chop(1);
    }
    return text.isEmpty() ? QStringLiteral("ملف") : text;
}

QByteArray LocalOfficeArchive::clientSheet(const Json &client)
{
    QString body;
    const std::pair<const char *, std::string_view> lines[] = { { "الاسم", "name" }, { "الهاتف", "phone" },
        { "البريد الإلكتروني", "email" }, { "الفرع", "branch" } };
    for (const auto &[label, key] : lines) {
        body += QStringLiteral("<w:p><w:pPr><w:bidi/></w:pPr><w:r><w:t>") + sheetLine(client, label, key)
            + QStringLiteral("</w:t></w:r></w:p>");
    }
    ZipWriter zip;
    zip.add("[Content_Types].xml",
        QByteArrayLiteral(
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"));
    zip.add("_rels/.rels",
        QByteArrayLiteral(
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"r1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "officeDocument\" Target=\"word/document.xml\"/></Relationships>"));
    zip.add("word/document.xml",
        QByteArrayLiteral(
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
            "<w:body>")
            + body.toUtf8() + QByteArrayLiteral("<w:sectPr><w:bidi/></w:sectPr></w:body></w:document>"));
    return zip.finish();
}

Task<std::optional<QString>> LocalOfficeArchive::run(AppSession &session, RunOptions options)
{
    if (!local_office_archive::available(session)) {
        co_return std::nullopt;
    }
    const Snapshot snapshot(session);
    const QString switchKey = key(session);
    ApiClient &api = session.api();
    if (!options.enable) {
        auto value = co_await api.vault().read(switchKey);
        // An absent value is not equal either, so without enable a switch that was never set stops
        // the run here, before a folder is made.
        if (value != QStringLiteral("yes")) {
            co_return std::nullopt;
        }
    }
    // insert() reports false when the key is already there. No await lies between this and the
    // guard below, so a claimed key cannot be left without its owner.
    if (!running().insert(switchKey).second) {
        co_return std::nullopt;
    }
    const RunningKey held(switchKey);
    native::LocalFiles &files = options.files ? *options.files : *native::PosixFiles::system();

    const QString root = native::preparePrivateArchiveRoot(options.root);
    snapshot.check();
    const QString office
        = folderIn(files, root, QStringLiteral("المكتب-") + id(Json(json::toStd(api.office()))));
    const QString cases = folderIn(files, office, QStringLiteral("القضايا"));
    const QString clients = folderIn(files, office, QStringLiteral("الموكلون"));
    const QString executions = folderIn(files, office, QStringLiteral("التنفيذ"));

    Rows clientRows(api, snapshot, QStringLiteral("/clients"));
    for (;;) {
        auto page = co_await clientRows.next();
        if (!page) {
            break;
        }
        for (const Json &client : *page) {
            snapshot.check();
            // The id keeps two clients of the same name apart. As the name is part of the file
            // name, a renamed client gets a new sheet and the old one stays.
            write(files, clients,
                name(member(client, "name")) + QLatin1Char('-') + id(member(client, "id"))
                    + QStringLiteral(".docx"),
                clientSheet(client));
        }
    }

    Rows executionRows(api, snapshot, QStringLiteral("/execution-files"));
    for (;;) {
        auto page = co_await executionRows.next();
        if (!page) {
            break;
        }
        for (const Json &record : *page) {
            snapshot.check();
            write(
                files, executions, id(member(record, "id")) + QStringLiteral(".json"), json::compact(record));
        }
    }

    Rows caseRows(api, snapshot, QStringLiteral("/cases"));
    for (;;) {
        auto page = co_await caseRows.next();
        if (!page) {
            break;
        }
        for (const Json &record : *page) {
            snapshot.check();
            // One text serves the folder's id, the query and the comparison with each document's
            // case_id, so the three cannot disagree over how the id is written.
            const QString caseId = fieldText(record, "id");
            const Json caseIdValue(json::toStd(caseId));
            const QString caseFolder
                = folderIn(files, cases, name(member(record, "number")) + QLatin1Char('-') + id(caseIdValue));
            write(files, caseFolder, QStringLiteral("بيانات القضية.json"), json::compact(record));

            url::QueryItems query { { QStringLiteral("case_id"), caseId } };
            Rows documentRows(api, snapshot, QStringLiteral("/documents"), std::move(query));
            for (;;) {
                auto documents = co_await documentRows.next();
                if (!documents) {
                    break;
                }
                for (const Json &document : *documents) {
                    snapshot.check();
                    const auto digest = json::text(document, "sha256");
                    const auto owner = json::text(document, "case_id");
                    // One document that names another case or none, or lacks a well-formed digest,
                    // fails the whole run: its place or its content could not be verified.
                    if (owner != caseId || !digest || !offline::isDigestName(*digest)) {
                        throw FormatError("Invalid document metadata");
                    }
                    const QString documentId = fieldText(document, "id");
                    const QString fileName = id(Json(json::toStd(documentId))) + QLatin1Char('-')
                        + name(member(document, "name"));
                    const QString target = joined(caseFolder, fileName);
                    // Saves the download when the copy on disk is already right. A file that
                    // cannot be read gives no digest, which does not equal the expected one, and
                    // is fetched again.
                    if (files.kind(target) == native::PathKind::File) {
                        auto local = co_await fileDigest(target);
                        if (local == *digest) {
                            continue;
                        }
                    }
                    const QString contentPath = api::path({ "documents", api::Id { documentId }, "content" });
                    QByteArray bytes;
                    try {
                        auto got = co_await api.download(contentPath);
                        bytes = std::move(got);
                    } catch (const ApiFailure &) {
                        snapshot.check();
                        throw;
                    }
                    snapshot.check();
                    // Compared before the write, so bytes that do not match never take the place
                    // of an earlier copy.
                    if (native::sha256Hex(bytes) != *digest) {
                        throw FormatError("Document integrity check failed");
                    }
                    write(files, caseFolder, fileName, bytes);
                }
            }
        }
    }

    snapshot.check();
    if (options.enable) {
        co_await api.vault().write(switchKey, QStringLiteral("yes"));
    }
    co_return office;
}

} // namespace rarade
