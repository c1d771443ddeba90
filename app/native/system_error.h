#pragma once

#include "app/core/errors.h"

// A refusal of the operating system that is not about one path: the fixed text names the step that
// failed, code is the system's error number (errno, or the code the step gives).
namespace rarade {

class SystemError : public Error {
public:
    SystemError(std::string message, int code)
        : Error(std::move(message))
        , code_(code)
    {
    }
    int code() const noexcept { return code_; }

private:
    int code_;
};

} // namespace rarade
