#pragma once

#include "app/core/json.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

// The answers of a server that sends far more than a page lays out: a text of a megabyte in place
// of every text of a record.
namespace rarade::test {

// A megabyte of Arabic words.
inline const std::string &megabyte()
{
    static const std::string text = [] {
        std::string out;
        while (out.size() < (1u << 20)) {
            out += "موكل باسم طويل جدا ";
        }
        return out;
    }();
    return text;
}

// value with every text at any depth a megabyte long, but for the members whose key `kept` keeps.
inline Json inMegabytes(Json value, const std::function<bool(const std::string &key)> &kept = {})
{
    if (value.is_object()) {
        for (auto &[key, member] : value.items()) {
            if (member.is_string() && !(kept && kept(key))) {
                member = megabyte();
            } else if (member.is_structured()) {
                member = inMegabytes(std::move(member), kept);
            }
        }
    } else if (value.is_array()) {
        for (Json &member : value) {
            member = inMegabytes(std::move(member), kept);
        }
    }
    return value;
}

} // namespace rarade::test
