#pragma once

#include <QString>

#include <optional>

// The account a page works for: the server address, the office, the access token and the user. A
// page or flow that waits on the network or the user acts on what comes back only while this is
// unchanged.
namespace rarade {

class PageContext;

struct AccountIdentity {
    QString server;
    QString office;
    std::optional<QString> token;
    QString user;
    bool operator==(const AccountIdentity &) const = default;
};

// The context's account as it is now.
AccountIdentity accountIdentity(const PageContext &context);

} // namespace rarade
