#pragma once

#include <QString>

#include <exception>
#include <string>

// The local error kinds. Callers tell them apart by type, never by message: what() is the fixed
// English text for logs and tests. ApiFailure, the one failure pages see, lives in net/.
namespace rarade {

class Error : public std::exception {
public:
    explicit Error(std::string message)
        : message_(std::move(message))
    {
    }
    const char *what() const noexcept override { return message_.c_str(); }
    QString message() const { return QString::fromStdString(message_); }

private:
    std::string message_;
};

// A failure of an HTTP client itself: closed, busy, aborted, or a refused request.
class ClientError : public Error {
public:
    using Error::Error;
};

// A time limit expired (connect, headers, body silence, queue wait, an operation's own limit).
class TimeoutError : public Error {
public:
    using Error::Error;
};

// A failed connection or a broken socket; osError is the operating system's code, 0 when unknown.
class SocketError : public Error {
public:
    SocketError(std::string message, int osError)
        : Error(std::move(message))
        , osError_(osError)
    {
    }
    int osError() const noexcept { return osError_; }

private:
    int osError_;
};

// The TLS handshake failed: certificate not trusted, wrong name, protocol refused.
class TlsHandshakeError : public Error {
public:
    using Error::Error;
};

// Input that does not have the expected form; the text is a fixed code or English sentence.
class FormatError : public Error {
public:
    using Error::Error;
    QString text() const { return message(); }
};

// An operation asked of an object in a state that does not allow it.
class StateError : public Error {
public:
    using Error::Error;
};

// A file operation failed; path and errno say which and why.
class FileSystemError : public Error {
public:
    FileSystemError(std::string message, QString path, int osError)
        : Error(std::move(message))
        , path_(std::move(path))
        , osError_(osError)
    {
    }
    const QString &path() const noexcept { return path_; }
    int osError() const noexcept { return osError_; }

private:
    QString path_;
    int osError_;
};

// The failure of the local archive when the largest fixed disk cannot restrict access.
class LocalArchiveDiskFormat : public Error {
public:
    LocalArchiveDiskFormat()
        : Error("local archive disk format")
    {
    }
};

} // namespace rarade
