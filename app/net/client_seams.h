#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QByteArray>
#include <QString>

#include <optional>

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

// The replay of pending direct uploads: started (not awaited) when a lost connection returns, and
// stopped when the token is discarded. The encrypted pending-upload store and its replay plug in
// here.
class PendingUploadReplay {
public:
    virtual ~PendingUploadReplay() = default;
    // Starts one replay pass without waiting for it; failures stay inside the replay.
    virtual void resumePendingUploads() = 0;
    // Cancels the replay timer and unbinds direct uploads.
    virtual void stopPendingUploads() = 0;
};

class ApiClient;

// The direct object-storage upload: the file goes to a pre-signed storage address and the server
// records the result. The offline subsystem implements it over the encrypted pending-upload store.
class DirectObjectUploads {
public:
    virtual ~DirectObjectUploads() = default;
    // The server's receipt of the upload; fails with ApiFailure.
    virtual Task<Json> directUpload(ApiClient &api, QString fileName, QByteArray bytes, Json fields,
        QString path, std::optional<QString> key)
        = 0;
};

// No pending uploads: direct object storage is off in every session of this release.
class NoPendingUploads final : public PendingUploadReplay {
public:
    void resumePendingUploads() override { }
    void stopPendingUploads() override { }
};

} // namespace rarade
