/*
 * Follows local copies of opened Word documents and uploads their changes as new versions. bind()
 * ties the list of followed entries to the signed-in identity and starts restore(), which reads
 * the list from the vault; a timer and the return to the foreground then run poll(), which takes
 * the entries one after another through pollEntry(). open() and stopFollowing() change the list
 * inside the restart barrier and store it through persist(). Since the session can change during
 * any await, steps carry the generation and identity they began with and stop when these no longer
 * hold.
 */
#include "app/offline/word_autosave.h"

#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/offline/sealed_box.h"

#include <algorithm>

namespace rarade::offline {

namespace {

const QString checkingState = QStringLiteral("checking");
const QString savedState = QStringLiteral("saved");
const QString localState = QStringLiteral("local");
const QString savingState = QStringLiteral("saving");

// Numbers are accepted too, so an id sent as 42 or as "42" gives the same text; a missing field or
// another type gives an empty string.
QString textOf(const Json &record, const char *key)
{
    const Json *value = json::find(record, key);
    if (!value) {
        return {};
    }
    if (auto text = json::asText(*value)) {
        return *text;
    }
    if (auto number = json::asInteger(*value)) {
        return QString::number(*number);
    }
    return {};
}

// Built locally with status 403, so that callers can handle it like a refusal from the server,
// though no request is sent.
ApiFailure forbidden()
{
    ApiFailure::Details details;
    details.status = 403;
    return ApiFailure(QStringLiteral("forbidden"), details);
}

} // namespace

// A pass or an open may outlive the manager (it dies with its session): every step after an await
// asks this first.
bool WordAutoSaveManager::stillValid(
    const QPointer<WordAutoSaveManager> &self, quint64 generation, const QString &identity)
{
    // The pointer is tested first: it turns null when the manager is deleted, and valid() reads
    // members.
    return self && self->valid(generation, identity);
}

// Tells whether a zip is written to its end, by finding the end-of-central-directory record and
// checking that it closes the file. Searching backwards, the first signature met decides. Fewer
// than 22 bytes give false, as the loop never starts.
bool completeWordZip(const QByteArray &bytes)
{
    const qsizetype length = bytes.size();
    // The record has 22 fixed bytes and a comment of at most 65,535, so it cannot begin more than
    // 65,557 bytes before the end.
    const qsizetype lowest = std::max<qsizetype>(0, length - 65'557);
    for (qsizetype at = length - 22; at >= lowest; --at) {
        if (bytes[at] == 0x50 && bytes[at + 1] == 0x4B && bytes[at + 2] == 0x05 && bytes[at + 3] == 0x06) {
            const auto low = quint8(bytes[at + 20]);
            const auto high = quint8(bytes[at + 21]);
            // Bytes 20 and 21 hold the comment length, low byte first: 44 and 1 mean 44 + 256 =
            // 300. In a file of 1,000 bytes without a comment the record starts at 978, and 978 +
            // 22 + 0 = 1,000.
            return at + 22 + (low | (high << 8)) == length;
        }
    }
    return false;
}

Task<Json> uploadWordVersion(ApiClient &api, WordVersionUpload upload)
{
    ApiClient::UploadOptions options;
    options.key = upload.key;
    options.path = upload.path;
    co_return co_await api.upload(upload.fileName, upload.bytes, upload.fields, options);
}

// The manager is a QObject child of the session, which therefore deletes it. Options left out fall
// back to the system clock and timers, the application's barrier and uploadWordVersion.
WordAutoSaveManager::WordAutoSaveManager(AppSession &session, Options options)
    : QObject(&session)
    , session_(&session)
    , documents_(options.documents ? std::move(options.documents) : std::make_shared<WordDocuments>())
    , clock_(options.clock ? *options.clock : Clock::system())
    , timers_(options.timers ? *options.timers : TimerSource::system())
    , barrier_(options.barrier ? *options.barrier : UpdateRestartBarrier::officeUpdateRestart())
    , upload_(options.upload ? std::move(options.upload) : uploadWordVersion)
    , ownsPendingVersion_(std::move(options.ownsPendingVersion))
{
    // Without a callback no newer server version counts as our own, so a 409 caused by one ends as
    // a conflict.
    if (!ownsPendingVersion_) {
        ownsPendingVersion_ = [](ApiClient &, QString, Json) -> Task<bool> { co_return false; };
    }
    sessionConnection_ = connect(&session, &AppSession::changed, this, &WordAutoSaveManager::bind);
    if (options.applicationState) {
        lifecycleConnection_ = connect(options.applicationState,
            &ApplicationStateSource::applicationStateChanged, this, [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) {
                    // Coming back to the foreground checks the copies at once instead of waiting
                    // for the next tick.
                    launch(this, poll(), [](const Error &) {});
                }
            });
    }
    // The session may be signed in already, in which case no change signal would announce it.
    bind();
}

WordAutoSaveManager::~WordAutoSaveManager()
{
    dispose();
}

// An empty text means that nobody is signed in. The parts are joined as a JSON array so that they
// cannot run together: "1","23" and "12","3" stay different.
QString WordAutoSaveManager::currentIdentity() const
{
    if (!session_ || session_->disposed() || !session_->principal()) {
        return {};
    }
    const ApiClient &api = session_->api();
    Json identity = Json::array();
    identity.push_back(json::toStd(api.server()));
    identity.push_back(json::toStd(api.office()));
    identity.push_back(json::toStd(session_->userId()));
    return QString::fromUtf8(json::compact(identity));
}

// Compares with the live session as well as the stored identity, because the session may have
// moved on before bind() has run. currentIdentity() comes before can(), as it also covers a
// session that is gone.
bool WordAutoSaveManager::valid(quint64 generation, const QString &identity) const
{
    return !disposed_ && generation == generation_ && identity == identity_ && currentIdentity() == identity
        && session_->can(permission);
}

std::shared_ptr<const WordAutoSaveEntry> WordAutoSaveManager::entry(const QString &id) const
{
    for (const auto &entry : entries_) {
        if (entry->id == id) {
            return entry;
        }
    }
    return nullptr;
}

// Compares pointers, not ids: a document that was stopped and opened again has a new entry, and
// steps still working on the old one must not take it for theirs.
bool WordAutoSaveManager::followed(const std::shared_ptr<WordAutoSaveEntry> &entry) const
{
    return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
}

// Registers with the barrier before the signal goes out, so that listeners who ask the barrier
// already see the new state.
void WordAutoSaveManager::notifyListeners()
{
    barrier_.track(this, !disposed_ && !entries_.empty());
    Q_EMIT changed();
}

void WordAutoSaveManager::bind()
{
    if (disposed_) {
        return;
    }
    const QString identity = currentIdentity();
    // The session also signals changes that leave the user the same; those must not drop the
    // followed entries.
    if (identity == identity_) {
        return;
    }
    identity_ = identity;
    // Raising the generation makes steps still waiting for the previous identity stop at their
    // next check, even if the same user signs in again later.
    ++generation_;
    pollTimer_.cancel();
    entries_.clear();
    restoreDone_.reset();
    vaultKey_.clear();
    if (!identity_.isEmpty()) {
        vaultKey_ = QStringLiteral("word_autosave:") + sha256Hex(identity_.toUtf8());
        // The running restore is kept so that openNow() can wait for it through restored().
        restoreDone_.emplace(restore(generation_));
    }
    notifyListeners();
}

Task<> WordAutoSaveManager::restored() const
{
    if (restoreDone_) {
        co_await restoreDone_->get();
    }
}

Task<> WordAutoSaveManager::restore(quint64 generation)
{
    QPointer<WordAutoSaveManager> self(this);
    std::optional<QString> value;
    try {
        auto read = co_await session_->api().vault().read(vaultKey_);
        value = std::move(read);
    } catch (const std::exception &) {
        value.reset();
    }
    // The manager may have been deleted, or bound to someone else, during the read; entries of the
    // old identity must not enter the new list.
    if (!self || disposed_ || generation != generation_) {
        co_return;
    }
    if (value) {
        try {
            const Json list = json::parse(value->toUtf8());
            if (list.is_array()) {
                for (const Json &item : list) {
                    if (entries_.size() >= size_t(maxFollowed)) {
                        break;
                    }
                    auto id = json::text(item, "id");
                    auto name = json::text(item, "name");
                    auto handle = json::text(item, "handle");
                    auto version = json::integer(item, "version");
                    auto saved = json::text(item, "saved_hash");
                    // An incomplete item ends the reading, as malformed JSON does; the items
                    // before it stay.
                    if (!id || !name || !handle || !version || !saved) {
                        break;
                    }
                    auto entry = std::make_shared<WordAutoSaveEntry>();
                    entry->id = *id;
                    entry->name = *name;
                    entry->handle = *handle;
                    entry->version = *version;
                    entry->savedDigest = *saved;
                    entry->state = checkingState;
                    // A repeated id keeps its last item, at the last position: A, B, A gives B, A.
                    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                       [&](const auto &other) { return other->id == entry->id; }),
                        entries_.end());
                    entries_.push_back(std::move(entry));
                }
            }
        } catch (const FormatError &) {
            // A malformed value ends the reading; what was read stays.
        }
    }
    armPollTimer();
    notifyListeners();
}

// Each tick arms the next one before it polls, so a slow or failed pass does not stop the timer,
// and the interval follows the storage mode in force at that moment.
void WordAutoSaveManager::armPollTimer()
{
    const Milliseconds interval = session_->api().directObjectStorage() ? directPollInterval : pollInterval;
    pollTimer_ = timers_.start(interval, [this] {
        armPollTimer();
        launch(this, poll(), [](const Error &) {});
    });
}

Task<> WordAutoSaveManager::writeVault(QString key, QByteArray value)
{
    const QString text = QString::fromUtf8(value);
    co_await session_->api().vault().write(key, text);
}

// Writes the whole list under the identity's key. State, pending digest, retry time and blocking
// are not stored, so a restored entry begins as "checking" with its last saved version and digest
// as the base.
Task<> WordAutoSaveManager::persist()
{
    if (identity_.isEmpty()) {
        co_return;
    }
    Json list = Json::array();
    for (const auto &entry : entries_) {
        Json item = Json::object();
        item["id"] = json::toStd(entry->id);
        item["name"] = json::toStd(entry->name);
        item["handle"] = json::toStd(entry->handle);
        item["version"] = entry->version;
        item["saved_hash"] = json::toStd(entry->savedDigest);
        list.push_back(std::move(item));
    }
    const QByteArray value = json::compact(list);
    co_await writeVault(vaultKey_, value);
}

Task<> WordAutoSaveManager::open(Json record, QByteArray bytes)
{
    if (!session_->can(permission) || json::boolean(record, "shared_read_only").value_or(false)
        || textOf(record, "source") == u"attachment") {
        throw forbidden();
    }
    // The record and bytes are captured by value, since the action runs as a coroutine and needs
    // them beyond this call. During a hand-off the barrier does not run it, and nothing is opened.
    std::function<Task<>()> action = [this, record, bytes] { return openNow(record, bytes); };
    const bool ran = co_await barrier_.withEditor(std::move(action));
    (void)ran;
}

Task<> WordAutoSaveManager::openNow(Json record, QByteArray bytes)
{
    const QPointer<WordAutoSaveManager> self(this);
    // The restored list must be in place first, or a document followed since an earlier run would
    // get a second copy. The generation is read after this wait, so it is the one the restore
    // belongs to.
    co_await restored();
    if (!self) {
        co_return;
    }
    const quint64 generation = generation_;
    const QString identity = identity_;
    if (!stillValid(self, generation, identity)) {
        co_return;
    }
    const QString id = textOf(record, "id");
    // A followed document is reopened from its existing copy, and the bytes passed in are not
    // used.
    if (auto existing = entry(id)) {
        co_await documents_->reopenTrackedWordDocument(existing->handle);
        co_return;
    }
    if (entries_.size() >= size_t(maxFollowed)) {
        throw ApiFailure(QStringLiteral("queueLimit"));
    }
    // The copy needs a plain file name; the versions go up under the document's own name.
    const QString copyName = plainWordFilename(textOf(record, "name"));
    const QString handle = co_await documents_->openTrackedWordDocument(bytes, copyName);
    auto hashing = [bytes] { return wordBytesHash(bytes); };
    // This digest is the base that later passes compare the copy with. Hashing runs on a worker to
    // keep a large document from stalling the calling thread.
    const QString digest = co_await runOnWorker(std::move(hashing));
    if (!stillValid(self, generation, identity)) {
        co_return;
    }
    if (entry(id)) {
        // Opened twice at once: the first one follows it.
        co_return;
    }
    auto made = std::make_shared<WordAutoSaveEntry>();
    made->id = id;
    made->handle = handle;
    made->name = textOf(record, "name");
    made->savedDigest = digest;
    made->version = json::integer(record, "version").value_or(0);
    made->state = savedState;
    entries_.push_back(std::move(made));
    // Registers at once: if persist() throws, notifyListeners() is not reached, yet the entry is
    // already followed and has to hold a restart back.
    barrier_.track(this, true);
    co_await persist();
    notifyListeners();
}

Task<StopFollowingResult> WordAutoSaveManager::stopFollowing(QString id, bool discardUnsaved)
{
    // The barrier's action returns nothing, so the outcome travels through this shared value. It
    // stays NotFollowed when the id is unknown or the session changes on the way; Dropped means
    // that a hand-off kept the action from running.
    auto result = std::make_shared<StopFollowingResult>(StopFollowingResult::NotFollowed);
    std::function<Task<>()> action
        = [this, id, discardUnsaved, result] { return stopNow(id, discardUnsaved, result); };
    const bool ran = co_await barrier_.withEditor(std::move(action));
    co_return ran ? *result : StopFollowingResult::Dropped;
}

Task<> WordAutoSaveManager::stopNow(
    QString id, bool discardUnsaved, std::shared_ptr<StopFollowingResult> result)
{
    const QPointer<WordAutoSaveManager> self(this);
    std::shared_ptr<WordAutoSaveEntry> target;
    for (const auto &entry : entries_) {
        if (entry->id == id) {
            target = entry;
        }
    }
    if (!target) {
        co_return;
    }
    const quint64 generation = generation_;
    const QString identity = identity_;
    if (!discardUnsaved) {
        // The copy is the truth: a change seen on a pass may have been reverted in Word since.
        bool unsaved = false;
        try {
            auto read = co_await documents_->readTrackedWordDocument(target->handle, target->savedDigest);
            unsaved = read.has_value();
        } catch (const std::exception &) {
            // A copy that cannot be read may hold edits: the user decides.
            unsaved = true;
        }
        // A pass, another stop or a sign-out may have run during the read, so both the session and
        // the entry are checked again before the list is touched.
        if (!stillValid(self, generation, identity) || !followed(target)) {
            co_return;
        }
        if (unsaved) {
            *result = StopFollowingResult::UnsavedChanges;
            co_return;
        }
    }
    if (!stillValid(self, generation, identity) || !followed(target)) {
        co_return;
    }
    const auto at = std::find(entries_.begin(), entries_.end(), target);
    const auto index = at - entries_.begin();
    // The entry leaves the list before persist(), which writes the list as it stands.
    entries_.erase(at);
    std::exception_ptr failure;
    try {
        co_await persist();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // When storing fails the entry returns to its old place, unless the document was opened
        // again meanwhile. The position is capped because the list may have shrunk: index 2 in a
        // list of one entry becomes 1, the end.
        if (stillValid(self, generation, identity) && !entry(id)) {
            entries_.insert(
                entries_.begin() + std::min<qsizetype>(index, qsizetype(entries_.size())), target);
        }
        if (stillValid(self, generation, identity)) {
            notifyListeners();
        }
        std::rethrow_exception(failure);
    }
    *result = StopFollowingResult::Stopped;
    if (stillValid(self, generation, identity)) {
        notifyListeners();
    }
}

Task<> WordAutoSaveManager::poll()
{
    // A timer tick and a return to the foreground can overlap; the second call ends here, so one
    // version is not uploaded twice side by side.
    if (polling_ || identity_.isEmpty() || disposed_ || !session_->can(permission)) {
        co_return;
    }
    polling_ = true;
    QPointer<WordAutoSaveManager> self(this);
    std::exception_ptr failure;
    try {
        co_await pass(generation_, identity_);
    } catch (...) {
        failure = std::current_exception();
    }
    // The flag is cleared on success and failure alike, or no later poll would run, but only if
    // the manager still exists.
    if (self) {
        polling_ = false;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Task<> WordAutoSaveManager::pass(quint64 generation, QString identity)
{
    const QPointer<WordAutoSaveManager> self(this);
    // Entries may be added or removed during the awaits, which would invalidate iterators of
    // entries_. The copy shares the entry objects, and followed() skips those removed since.
    const auto snapshot = entries_;
    for (const auto &entry : snapshot) {
        if (!stillValid(self, generation, identity)) {
            co_return;
        }
        // Nothing clears blocked on an existing entry: it is skipped until a new entry takes its
        // place, for example after stopping and opening again. The retry time is a mere delay.
        if (!followed(entry) || entry->blocked || clock_.nowUtc() < entry->retryAt) {
            continue;
        }
        co_await pollEntry(entry, generation, identity);
    }
}

// Brings one copy up to date. A change must show the same hash on two passes before it is
// uploaded: with A saved, a first pass that reads B marks it as local, and the next uploads B if
// it is still there; if it finds C instead, C waits for one more pass.
Task<> WordAutoSaveManager::pollEntry(
    std::shared_ptr<WordAutoSaveEntry> entry, quint64 generation, QString identity)
{
    const QPointer<WordAutoSaveManager> self(this);
    std::exception_ptr failure;
    try {
        auto read = co_await documents_->readTrackedWordDocument(entry->handle, entry->savedDigest);
        if (!stillValid(self, generation, identity)) {
            co_return;
        }
        // No bytes means that the copy matches the saved digest, so a change noted earlier has
        // been undone or saved.
        if (!read) {
            entry->pendingDigest.reset();
            if (entry->state != savedState) {
                entry->state = savedState;
                notifyListeners();
            }
            co_return;
        }
        const QByteArray bytes = std::move(*read);
        if (!isDocxBytes(bytes) || (session_->api().directObjectStorage() && !completeWordZip(bytes))) {
            // Word is still writing it.
            co_return;
        }
        auto hashing = [bytes] { return wordBytesHash(bytes); };
        const QString hash = co_await runOnWorker(std::move(hashing));
        if (!stillValid(self, generation, identity)) {
            co_return;
        }
        if (hash == entry->savedDigest) {
            entry->pendingDigest.reset();
            co_return;
        }
        // An empty pendingDigest equals no hash, so the first sight of a change lands here.
        if (hash != entry->pendingDigest) {
            entry->pendingDigest = hash;
            entry->state = localState;
            notifyListeners();
            co_return;
        }
        entry->state = savingState;
        notifyListeners();
        // The key depends on user, document, base version and content. Repeating a failed upload
        // of the same bytes sends the same key, while an edit or a new base version gives another.
        const QString key = sha256Hex(
            (identity + u'|' + entry->id + u'|' + QString::number(entry->version) + u'|' + hash).toUtf8());
        const QString versionsPath = QStringLiteral("/documents/") + entry->id + QStringLiteral("/versions");
        WordVersionUpload upload;
        upload.fileName = entry->name;
        upload.bytes = bytes;
        upload.fields = Json::object();
        // Names the version that the copy is based on; a 409 answer is taken below as the server's
        // disagreement with it.
        upload.fields["expected_version"] = entry->version;
        upload.fields["replace_previous"] = true;
        upload.path = versionsPath;
        upload.key = key;
        ApiClient &api = session_->api();
        std::optional<Json> answer;
        std::optional<ApiFailure> refused;
        try {
            auto sent = co_await upload_(api, std::move(upload));
            answer = std::move(sent);
        } catch (const ApiFailure &failure) {
            // Other refusals go to the handler at the end. A 409 is carried out of the catch block
            // because co_await is not allowed inside one, and the document has to be fetched next.
            if (failure.status() != 409) {
                throw;
            }
            refused = failure;
        }
        if (!stillValid(self, generation, identity)) {
            co_return;
        }
        if (!answer) {
            const QString documentPath = QStringLiteral("/documents/") + entry->id;
            const Json document = co_await api.get(documentPath);
            if (!stillValid(self, generation, identity)) {
                co_return;
            }
            // The server already holds exactly these bytes, for instance when an earlier upload
            // arrived but its answer was lost, so this counts as saved.
            if (json::text(document, "sha256") == hash) {
                answer = document;
            } else if (json::integer(document, "version") == entry->version) {
                // The version has not moved, so nobody else's save explains the refusal; the entry
                // stays unblocked and is tried again after rejectedRetry.
                entry->state = QStringLiteral("server_rejected");
                entry->retryAt = clock_.nowUtc().addMSecs(rejectedRetry.count());
                notifyListeners();
                co_return;
            } else {
                const bool owns = co_await ownsPendingVersion_(api, versionsPath, document);
                if (!stillValid(self, generation, identity)) {
                    co_return;
                }
                if (!owns) {
                    // The newer version belongs to someone else: the original 409 goes to the
                    // handler below, which blocks the entry as a conflict.
                    throw *refused;
                }
                // The newer version is our own, so it becomes the new base: with base 7 and server
                // version 8, the next upload expects 8. Clearing the pending digest sends the
                // local bytes through both passes again.
                entry->version = json::integer(document, "version").value_or(entry->version);
                entry->savedDigest = json::text(document, "sha256").value_or(entry->savedDigest);
                entry->pendingDigest.reset();
                entry->state = localState;
                co_await persist();
                if (stillValid(self, generation, identity)) {
                    notifyListeners();
                }
                co_return;
            }
        }
        if (auto version = json::integer(*answer, "version")) {
            entry->version = *version;
        }
        if (auto name = json::text(*answer, "name")) {
            entry->name = *name;
        }
        // This is the hash of the bytes sent, not of the copy as it is now, so edits made during
        // the upload still differ and are found on the next pass.
        entry->savedDigest = hash;
        entry->pendingDigest.reset();
        entry->state = savedState;
        co_await persist();
        if (stillValid(self, generation, identity)) {
            notifyListeners();
        }
        co_return;
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    if (!stillValid(self, generation, identity)) {
        co_return;
    }
    const QDateTime now = clock_.nowUtc();
    // Rethrowing sorts the failure by type, with the general handler last because it would also
    // catch the others.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiFailure &refusal) {
        // A failure without a status, such as a lost connection, becomes 0 and ends as "offline".
        const int status = refusal.status().value_or(0);
        entry->retryAt = now.addMSecs(failureRetry.count());
        // Conflicts and refused or missing documents block the entry, since repeating would not
        // help; the remaining cases are tried again after failureRetry.
        if (status == 409) {
            entry->blocked = true;
            entry->state = QStringLiteral("conflict");
        } else if (status == 401 || status == 403 || status == 404) {
            entry->blocked = true;
            entry->state = QStringLiteral("blocked");
        } else if (status == 413) {
            entry->state = QStringLiteral("too_large");
        } else if (status == 415 || status == 422) {
            entry->state = QStringLiteral("invalid");
        } else {
            entry->state = QStringLiteral("offline");
        }
    } catch (const PlatformFailure &platform) {
        entry->retryAt = now.addMSecs(localRetry.count());
        entry->state = platform.code() == u"file_too_large" ? QStringLiteral("too_large") : localState;
    } catch (const std::exception &) {
        entry->retryAt = now.addMSecs(localRetry.count());
        entry->state = localState;
    }
    notifyListeners();
}

void WordAutoSaveManager::dispose()
{
    if (disposed_) {
        return;
    }
    // Done explicitly because notifyListeners() is not called here; a manager left among the
    // holders would keep the application from restarting. The raised generation below stops steps
    // that are still waiting.
    barrier_.track(this, false);
    disposed_ = true;
    ++generation_;
    pollTimer_.cancel();
    disconnect(sessionConnection_);
    disconnect(lifecycleConnection_);
}

// Gives the session's one manager, found among its direct children. The options count on the first
// call alone; later calls return the existing manager and ignore them. The session owns the new
// object, so callers must not delete it.
WordAutoSaveManager &wordAutoSaveFor(AppSession &session, WordAutoSaveOptions options)
{
    if (auto *existing = session.findChild<WordAutoSaveManager *>(QString(), Qt::FindDirectChildrenOnly)) {
        return *existing;
    }
    return *new WordAutoSaveManager(session, std::move(options));
}

} // namespace rarade::offline
