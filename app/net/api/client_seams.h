#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

// The small seams of ApiClient that later parts of the application fill in. The request road calls
// them at fixed points; until their implementations come (the offline subsystem in app/offline/ and
// the sign-in issue), the null forms below stand in. net takes them at construction and never
// depends on the folders that implement them.
namespace rarade {

// Saved-session resumption: awaited before every request that carries a token (except the
// sign-in, sign-out and resumption paths). The implementation decides itself whether a resumption
// is due and reuses recent results; it never fails. Sign-in and resumption plug in here.
class SavedSessionResumption {
public:
    virtual ~SavedSessionResumption() = default;
    // True when the saved device session was resumed (or a recent resumption succeeded).
    virtual Task<bool> resumeSavedSession() = 0;
};

// Resumption that is never due.
class NeverDueResumption final : public SavedSessionResumption {
public:
    Task<bool> resumeSavedSession() override;
};

class ApiClient;

// The replay of pending direct uploads: one pass over the stored attempts of the user the client
// has bound (ApiClient::bindDirectIdentity). The client keeps the binding, the timer and the
// running flag, and passes itself, so that the encrypted pending-upload store and its replay plug
// in here without net knowing them.
class PendingUploadReplay {
public:
    virtual ~PendingUploadReplay() = default;
    // One pass; it reports nothing, a record that fails stays for the next pass.
    virtual Task<> resumePendingUploads(ApiClient &api) = 0;
};

// The direct object-storage upload: the file goes to a pre-signed storage address and the server
// records the result. The offline subsystem implements it over the encrypted pending-upload store.
class DirectObjectUploads {
public:
    virtual ~DirectObjectUploads() = default;
    // The server's receipt of the upload; fails with ApiFailure.
    virtual Task<Json> directUpload(ApiClient &api, QString fileName, QByteArray bytes, Json fields,
        QString path, std::optional<QString> key)
        = 0;
    // The same upload of a file the write journal keeps, and replays under key, until it is
    // answered: no pending record of its own. This default is directUpload.
    virtual Task<Json> journalledDirectUpload(
        ApiClient &api, QString fileName, QByteArray bytes, Json fields, QString path, QString key)
    {
        return directUpload(api, std::move(fileName), std::move(bytes), std::move(fields), std::move(path),
            std::optional<QString>(std::move(key)));
    }
};

} // namespace rarade
