// libFuzzer harness of the parser of outside JSON: whatever the bytes, parse either refuses them
// with FormatError or gives a value that is the whole input (the same bytes with a byte after them
// are refused) and whose compact text parses again to the same value, and the canonical writer
// either refuses it or writes text that parses back.
#include "app/core/errors.h"
#include "app/core/json.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace rarade;
    Json value;
    try {
        value = json::parse(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const FormatError &) {
        return 0;
    }
    // No JSON text goes on with an 'x' after a whole value; a parse that stopped early would not see it.
    QByteArray extended(reinterpret_cast<const char *>(data), qsizetype(size));
    extended.append('x');
    bool extendedRefused = false;
    try {
        json::parse(extended);
    } catch (const FormatError &) {
        extendedRefused = true;
    }
    if (!extendedRefused) {
        std::abort();
    }
    const QByteArray compact = json::compact(value);
    if (json::parse(compact) != value) {
        std::abort();
    }
    try {
        const QByteArray canonical = json::canonical(value, { .allowFloats = true });
        json::parse(canonical);
    } catch (const FormatError &) {
        // Text that is not UTF-8 cannot reach here from parse; anything else refused is a fault.
        std::abort();
    }
    return 0;
}
